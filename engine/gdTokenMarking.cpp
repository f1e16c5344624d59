// Token marking of TgdInterpreter: colours a script in a rich-text editor
// by the kind of each token, using the interpreter's own scanner and
// identifier table, so that configured aliases are coloured like the words
// they stand for.
//
// In this file, in order: the colours, the format tables (by token kind and
// by identifier kind), the choice of the text to scan, and
// MarkDifferentTokens.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/gdEditorIntf.h"
#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "platform/exception.h"

namespace {

constexpr TgdColor kBlack{0, 0, 0};
constexpr TgdColor kGray{128, 128, 128};
constexpr TgdColor kBlue{0, 0, 255};
constexpr TgdColor kTeal{0, 128, 128};
constexpr TgdColor kRed{255, 0, 0};
constexpr TgdColor kPurple{128, 0, 128};
constexpr TgdColor kGreen{0, 128, 0};

struct TokenFormat {
  TgdFontStyle style;
  TgdColor color;
};

constexpr TokenFormat kPlain{TgdFontStyle::Regular, kBlack};

// Format by token kind, indexed by the TTokenKind ordinal (order matters).
// An identifier's format comes from its identifier-table kind instead
// (below).
constexpr TokenFormat kTokenFormats[] = {
    /* tkEOF     */ kPlain,
    /* tkIdent   */ kPlain,
    /* tkSymbol  */ kPlain,
    /* tkStr     */ {TgdFontStyle::Regular, kRed},
    /* tkInt     */ kPlain,
    /* tkFloat   */ kPlain,
    /* tkWStr    */ kPlain,  // a literal beyond the single-byte range
    /* tkRelOp   */ kPlain,
    /* tkMulOp   */ kPlain,
    /* tkAddOp   */ kPlain,
    /* tkNot     */ kPlain,
    /* tkAssign  */ kPlain,
    /* tkBegin   */ {TgdFontStyle::Regular, kPurple},
    /* tkEnd     */ {TgdFontStyle::Regular, kPurple},
    /* tkComment */ {TgdFontStyle::Italic, kGreen},
    /* tkUnKnown */ kPlain,
};
static_assert(std::size(kTokenFormats) == kTokenKindCount);

// Format of an identifier by the kind of its first identifier-table row,
// indexed by the TIdentKind ordinal (order matters). A name without a row
// is plain.
constexpr TokenFormat kIdentFormats[] = {
    /* idKeyWord        */ {TgdFontStyle::Bold, kBlack},
    /* idConst          */ {TgdFontStyle::Regular, kGray},
    /* idVariable       */ kPlain,
    /* idObjectVariable */ kPlain,
    /* idFunction       */ {TgdFontStyle::Regular, kBlue},
    /* idProcedure      */ {TgdFontStyle::Regular, kBlue},
    /* idDefineFunc     */ {TgdFontStyle::Regular, kBlue},
    /* idDefineProc     */ {TgdFontStyle::Regular, kBlue},
    /* idBasicType      */ {TgdFontStyle::Regular, kTeal},
    /* idClass          */ {TgdFontStyle::Regular, kTeal},
    /* idLocalVariable  */ kPlain,
};
static_assert(std::size(kIdentFormats) == kIdentKindCount);

// The format of the token just read: `kind` with the text `text`.
TokenFormat FormatOf(const lv::Table& identTable, TTokenKind kind, const std::string& text) {
  if (kind != tkIdent) {
    return kind >= 0 && kind < kTokenKindCount ? kTokenFormats[kind] : kPlain;
  }
  // The first row in index order (the smallest kind) decides; the lookup
  // ignores the filter and leaves the table's cursor where it is.
  const int row = identTable.FindFirst(text);
  if (row < 0) return kPlain;
  const int32_t identKind = identTable.IntAt(row, kIdentTypeField);
  return identKind >= 0 && identKind < kIdentKindCount ? kIdentFormats[identKind] : kPlain;
}

constexpr bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

// The part of the editor's text to scan and its offset in that text.
struct ScanRange {
  std::string_view text;
  int32_t offset = 0;
};

// The caret's line of `text`: from just after the nearest line break
// before the caret (or the start) to the nearest one after it (or the end).
ScanRange CaretLine(std::string_view text, int32_t caret) {
  const size_t at =
      static_cast<size_t>(std::clamp<int64_t>(caret, 0, static_cast<int64_t>(text.size())));
  size_t start = at;
  while (start > 0 && !IsLineBreak(text[start - 1])) --start;
  size_t end = at;
  while (end < text.size() && !IsLineBreak(text[end])) ++end;
  return {text.substr(start, end - start), static_cast<int32_t>(start)};
}

}  // namespace

void TgdInterpreter::MarkDifferentTokens(IgdRichEdit& editor, bool wholeText) {
  const int32_t caret = editor.SelStart();
  CommentsAsTokens comments(StringParser);

  const std::string text = editor.Text();
  ScanRange range{text, 0};
  if (!wholeText) {
    range = CaretLine(text, caret);
    if (range.text.empty()) return;  // an empty line: nothing to mark
  }
  StringParser.InitParser(range.text);

  // The selections made for formatting are not shown; the highlight comes
  // back, with the caret where it was, also when the marking fails.
  editor.SetHideSelection(true);
  auto restore = [&] {
    editor.Select(caret, 0);
    editor.SetHideSelection(false);
  };
  try {
    for (;;) {
      TTokenKind kind;
      try {
        kind = StringParser.NextToken();
      } catch (const lv::Exception&) {
        break;  // a scanner error (a broken string) ends the marking quietly
      }
      if (kind == tkEOF) break;
      // The span from the end of the previous token (or the start of the
      // token's line) to the end of this one: blanks take the token's format.
      const int32_t from = StringParser.PrevPos();
      const int32_t to = StringParser.CurrPos();
      const TokenFormat format = FormatOf(IdentTable, kind, StringParser.TokenStr());
      editor.Select(range.offset + from - 1, to - from);
      editor.SetSelAttributes(format.style, format.color);
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
}
