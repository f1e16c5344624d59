// Fuzz target: table files and filter texts, on the interpreter's own two
// tables. Input: one byte (bit 0: a filter text rather than a file; bit 1:
// the token alias table rather than the identifier table), then the file or
// the filter text. A refused file leaves the table as it was; an accepted
// one saves and loads back identical; a filter shows the same rows to the
// cursor as to VisibleRows.
#include <filesystem>

#include "fuzz_support.h"
#include "platform/exception.h"
#include "platform/table.h"

namespace lvfuzz {

namespace {

lv::Table& Pick(TgdInterpreter& interpreter, bool tokenTable) {
  return tokenTable ? interpreter.StringParser.TokenTable : interpreter.IdentTable;
}

void LoadFile(bool tokenTable, const std::string& file) {
  TgdInterpreter interpreter;
  lv::Table& table = Pick(interpreter, tokenTable);
  const std::string input = ScratchFile("input"), before = ScratchFile("before"),
                    after = ScratchFile("after"), again = ScratchFile("again");
  WriteFile(input, file);
  table.SaveToFile(before);
  bool accepted = true;
  try {
    table.LoadFromFile(input);
  } catch (const lv::Exception&) {
    accepted = false;
  }
  table.SaveToFile(after);
  if (!accepted) {
    FuzzAssert(ReadFile(before) == ReadFile(after));
  } else {
    TgdInterpreter other;
    lv::Table& copy = Pick(other, tokenTable);
    copy.LoadFromFile(after);  // what was saved must load
    copy.SaveToFile(again);
    FuzzAssert(ReadFile(after) == ReadFile(again));
  }
  for (const std::string* p : {&input, &before, &after, &again}) std::filesystem::remove(*p);
}

void Filter(bool tokenTable, const std::string& text) {
  static TgdInterpreter* interpreter = new TgdInterpreter;  // the tables stay as built
  lv::Table& table = Pick(*interpreter, tokenTable);
  try {
    table.SetFilter(text);
  } catch (const lv::Exception&) {
    return;  // refused: the old filter stays
  }
  table.SetFiltered(true);
  size_t walked = 0;
  for (table.First(); !table.Eof(); table.Next()) ++walked;
  FuzzAssert(walked == table.VisibleRows().size());
  table.SetFiltered(false);
  table.SetFilter("");
}

}  // namespace

void FuzzTable(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t mode = in.Byte();
  const std::string rest = in.Rest();
  if (mode & 1)
    Filter(mode & 2, rest);
  else
    LoadFile(mode & 2, rest);
}

}  // namespace lvfuzz

#ifdef LORVANE_FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lvfuzz::FuzzTable(data, size);
  return 0;
}
#endif
