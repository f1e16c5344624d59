// Fuzz target: a vocabulary table file loaded into the interpreter, then a
// script checked and (when bounded) run under that vocabulary. Input: one
// byte choosing the table (even: the token alias table, odd: the
// identifier table), two bytes giving the file's length, the file, then the
// script (the shipped sample's first lines when none is left).
#include <filesystem>

#include "fuzz_support.h"
#include "platform/exception.h"

namespace lvfuzz {

namespace {

// A script using blocks, operators, routines and both vocabularies.
constexpr std::string_view kDefaultScript =
    "var x: Integer = 2;\r\n"
    "begin if x > 1 then result := Format('%d', x) + 'a' else result := not (x = 1) end\r\n";

}  // namespace

void FuzzVocabulary(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const bool identTable = in.Byte() & 1;
  const size_t length = (size_t{in.Byte()} << 8) | in.Byte();
  const std::string file = in.Bytes(length);
  std::string script = in.Rest();
  if (script.empty()) script = kDefaultScript;

  FuzzHost host;
  host.SetOptions(0);
  const std::string path = ScratchFile("vocabulary");
  WriteFile(path, file);
  try {
    if (identTable)
      host.interpreter.IdentTable.LoadFromFile(path);
    else
      host.interpreter.StringParser.TokenTable.LoadFromFile(path);
  } catch (const lv::Exception&) {
    // a refused file leaves the vocabulary as it was
  }
  std::filesystem::remove(path);
  CheckAndRunBounded(host.interpreter, script);
}

}  // namespace lvfuzz

#ifdef LORVANE_FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lvfuzz::FuzzVocabulary(data, size);
  return 0;
}
#endif
