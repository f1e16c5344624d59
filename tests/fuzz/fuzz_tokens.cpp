// Fuzz target: the token listing of a text (comments listed as tokens, as
// the workbench and "lorvane tokens" list them). Every token must move the
// scanner on, so the listing ends.
#include "engine/gdStringParser.h"
#include "fuzz_support.h"
#include "platform/exception.h"

namespace lvfuzz {

void FuzzTokens(const uint8_t* data, size_t size) {
  static TgdStringParser* scanner = new TgdStringParser;  // built once: its tables are fixed
  scanner->InitParser(std::string(reinterpret_cast<const char*>(data), size));
  scanner->SetIgnoreComment(false);
  size_t tokens = 0;
  try {
    for (TTokenKind kind; (kind = scanner->NextToken()) != tkEOF;) {
      if (kind == tkWStr)
        (void)scanner->WideTokenStr();
      else
        (void)scanner->TokenStr();
      FuzzAssert(++tokens <= 2 * size + 2);  // lines are joined with CR LF
    }
  } catch (const lv::Exception&) {
    // a broken literal ends the listing with its message
  }
  scanner->SetIgnoreComment(true);
}

}  // namespace lvfuzz

#ifdef LORVANE_FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lvfuzz::FuzzTokens(data, size);
  return 0;
}
#endif
