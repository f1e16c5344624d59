// The SIGINT handler of run and check. It does only what is safe in a
// signal handler: lock-free atomic operations (the interpreter's stop
// request is one) and _exit.
#include "cli/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

#include "cli/exit_codes.h"
#include "engine/gdInterpreter.h"

namespace lv::cli {

namespace {

std::atomic<TgdInterpreter*> g_target{nullptr};  // the run a SIGINT stops
std::atomic<bool> g_interrupted{false};          // a SIGINT came for it
struct sigaction g_previous;                     // the handler before ours

static_assert(std::atomic<TgdInterpreter*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
  if (g_interrupted.exchange(true)) _exit(kExitInterrupted);
  if (TgdInterpreter* target = g_target.load()) target->RequestStop();
}

}  // namespace

InterruptStopsRun::InterruptStopsRun(TgdInterpreter& interpreter) {
  g_interrupted = false;
  g_target = &interpreter;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &g_previous);
}

InterruptStopsRun::~InterruptStopsRun() {
  sigaction(SIGINT, &g_previous, nullptr);
  g_target = nullptr;
}

bool InterruptStopsRun::Interrupted() const {
  return g_interrupted;
}

}  // namespace lv::cli
