// The bounded check and run shared by the script targets.
#include "fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp950.h"
#include "platform/table.h"

namespace lvfuzz {

namespace {

// The keys of the keywords that repeat or recurse.
constexpr std::string_view kUnboundedKeys[] = {"while", "for", "repeat", "function", "procedure"};

// True when `script` holds no alias of those keywords, letter case ignored,
// anywhere (a comment or a string too: the test errs on the safe side).
bool CannotLoop(const TgdInterpreter& interpreter, std::string_view script) {
  const std::string folded = lv::cp950::LowerCase(script);
  const lv::Table& table = interpreter.IdentTable;
  for (int row = 0; row < table.RowCount(); ++row) {
    if (table.IntAt(row, 1) != 0) continue;  // keywords only
    const std::string key = lv::cp950::LowerCase(table.StringAt(row, 2));
    bool unbounded = false;
    for (std::string_view k : kUnboundedKeys) unbounded |= key == k;
    if (!unbounded) continue;
    const std::string alias = lv::cp950::LowerCase(table.StringAt(row, 0));
    if (alias.empty() || folded.find(alias) != std::string::npos) return false;
  }
  return true;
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
  ExpectOrdinary(interpreter.SyntaxCheck(), interpreter);
  if (!CannotLoop(interpreter, script)) return;
  interpreter.SetSource(script);
  ExpectOrdinary(interpreter.Run(), interpreter);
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
