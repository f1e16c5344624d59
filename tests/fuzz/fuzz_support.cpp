// The bounded check and run shared by the script targets.
#include "fuzz_support.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp950.h"

namespace lvfuzz {

namespace {

// How far a fuzzed pass may go before it is stopped: enough statements and
// time for every ordinary script of the corpora to end by itself, few
// enough that an endless loop or runaway recursion costs the fuzzer little.
constexpr int kMaxSteps = 20000;
constexpr std::chrono::milliseconds kMaxPassTime{250};

// Counts the statements a run executes (the run steps into each of them)
// and asks it to stop past kMaxSteps.
class TStepBound : public IgdRunHost {
 public:
  TgdStepMode OnPause(TgdInterpreter& sender, const TgdPauseEvent&) override {
    if (++steps_ <= kMaxSteps) return TgdStepMode::StepInto;
    sender.RequestStop();
    return TgdStepMode::Continue;
  }

 private:
  int steps_ = 0;  // statements executed so far
};

// Runs `pass` (Run or SyntaxCheck) with the step bound attached and a
// watchdog that stops it after kMaxPassTime, for the time spent between
// statements (an empty loop body executes none). The interpreter is left
// as the host had it: no run host, no stop request pending.
template <class Pass>
bool Bounded(TgdInterpreter& interpreter, Pass pass) {
  TStepBound bound;
  interpreter.SetRunHost(&bound);
  interpreter.SetStepMode(TgdStepMode::StepInto);
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (!finished.wait_for(lock, kMaxPassTime, [&] { return done; })) interpreter.RequestStop();
  });
  const bool ok = pass();
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  finished.notify_one();
  watchdog.join();
  interpreter.ClearStopRequest();
  interpreter.SetStepMode(TgdStepMode::Continue);
  interpreter.SetRunHost(nullptr);
  return ok;
}

// The texts of the C++ library's own errors, which a report must never
// carry as its message (the engine's messages quote tokens inside their
// own words, so a script's text cannot stand at the message's start).
constexpr std::string_view kLibraryTexts[] = {"std::", "basic_string", "vector::", "cannot create"};

// A report is the engine's own: present exactly when the pass failed, and
// its message one of the engine's or the platform's.
void ExpectOrdinary(bool ok, const TgdInterpreter& interpreter) {
  const std::string& report = interpreter.ErrorMessage;
  FuzzAssert(ok == report.empty());
  if (ok) return;
  static const std::string marker = lv::cp950::Lit("\r\n錯  誤: ");
  const size_t at = report.rfind(marker);
  FuzzAssert(at != std::string::npos);
  const std::string_view message = std::string_view(report).substr(at + marker.size());
  for (std::string_view t : kLibraryTexts) FuzzAssert(message.substr(0, t.size()) != t);
}

}  // namespace

void CheckAndRunBounded(TgdInterpreter& interpreter, std::string_view script) {
  interpreter.SetSource(script);
  ExpectOrdinary(Bounded(interpreter, [&] { return interpreter.SyntaxCheck(); }), interpreter);
  interpreter.SetSource(script);
  ExpectOrdinary(Bounded(interpreter, [&] { return interpreter.Run(); }), interpreter);
}

std::string ScratchFile(std::string_view tag) {
  const std::string name =
      "lorvane-fuzz-" + std::to_string(getpid()) + "-" + std::string(tag) + ".cds";
  return (std::filesystem::temp_directory_path() / name).string();
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace lvfuzz
