// Tests of token marking (TgdInterpreter::MarkDifferentTokens) into a fake
// editor.
//
// In order: the shipped sample script with the shipped vocabulary; formats
// by token kind and by identifier kind (user rows included); spans and
// blanks; the caret-line variant; the scanner error that stops marking;
// the state left behind (caret, highlight, comment skipping) however the
// marking ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gdInterpreter.h"
#include "fake_rich_edit.h"
#include "platform/cp950.h"
#include "runtime/gdSupportFuns.h"
#include "sample_script.h"

namespace {

using lv::cp950::Lit;

constexpr TgdColor kBlack{0, 0, 0};
constexpr TgdColor kGray{128, 128, 128};
constexpr TgdColor kBlue{0, 0, 255};
constexpr TgdColor kTeal{0, 128, 128};
constexpr TgdColor kRed{255, 0, 0};
constexpr TgdColor kPurple{128, 0, 128};
constexpr TgdColor kGreen{0, 128, 0};

constexpr Format kPlain{TgdFontStyle::Regular, kBlack};
constexpr Format kKeyword{TgdFontStyle::Bold, kBlack};
constexpr Format kConst{TgdFontStyle::Regular, kGray};
constexpr Format kRoutine{TgdFontStyle::Regular, kBlue};
constexpr Format kType{TgdFontStyle::Regular, kTeal};
constexpr Format kString{TgdFontStyle::Regular, kRed};
constexpr Format kBlock{TgdFontStyle::Regular, kPurple};
constexpr Format kComment{TgdFontStyle::Italic, kGreen};

const std::vector<std::string> kSampleLines = sample::Lines();

// Lines joined as an editor holds them: CR LF after every line but the last.
std::string EditorText(const std::vector<std::string>& utf8Lines) {
  std::string out;
  for (size_t i = 0; i < utf8Lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += Lit(utf8Lines[i]);
  }
  return out;
}

// Every byte offset at which `needle` (code page 950) starts in `text` on a
// character boundary.
std::vector<size_t> Occurrences(const std::string& text, const std::string& needle) {
  std::vector<size_t> out;
  for (int from = 1;;) {
    int p = lv::cp950::Pos(needle, text, from);
    if (p == 0) return out;
    out.push_back(static_cast<size_t>(p - 1));
    from = p + static_cast<int>(needle.size());
    if (from > static_cast<int>(text.size())) return out;
  }
}

// An interpreter with the shipped vocabulary: built-ins and the library.
class TokenMarking : public ::testing::Test {
 protected:
  TokenMarking() { interp.SetSupportFuncs(&library); }
  ~TokenMarking() override { interp.SetSupportFuncs(nullptr); }

  // Appends a user row to the identifier table.
  void AddRow(const std::string& aliasUtf8, int kind, const std::string& keyUtf8) {
    interp.IdentTable.Append({Lit(aliasUtf8), kind, Lit(keyUtf8)});
  }

  // Marks the whole of `utf8` and returns the editor.
  FakeRichEdit MarkWhole(const std::string& utf8, int32_t caret = 0) {
    FakeRichEdit editor(Lit(utf8), caret);
    interp.MarkDifferentTokens(editor, true);
    return editor;
  }

  TgdStdFuns library;
  TgdInterpreter interp;
};

// ---- the shipped sample ----

TEST_F(TokenMarking, SampleScriptColours) {
  FakeRichEdit editor(EditorText(kSampleLines), 5);
  interp.MarkDifferentTokens(editor, true);

  // Every occurrence of each word has the word's format.
  struct Word {
    const char* word;
    Format format;
  };
  const Word words[] = {
      {"定義函數", kKeyword},
      {"定義變數", kKeyword},
      {"整數", kType},
      {"開始", kBlock},
      {"結束", kBlock},
      {"顯示訊息", kRoutine},
      {"從", kKeyword},
      {"遞增到", kKeyword},
      {"成立條件", kKeyword},
      {"重複", kKeyword},
      {"直到", kKeyword},
      {"若", kKeyword},
      {"則", kKeyword},
      {"否則", kKeyword},
      {"連加到N_1", kPlain},
      {"'for迴圈版的1+2+3...+n的結果為:'", kString},
      {"'While迴圈版的1+2+3...+n的結果為:'", kString},
      {"'Repeat迴圈版的1+2+3...+n的結果為:'", kString},
      {"'遞回版的1+2+3...+n的結果為:'", kString},
      {"//For 迴圈版本", kComment},
      {"//While 迴圈版本", kComment},
      {"//Repeat 迴圈版本", kComment},
      {"//遞回版本", kComment},
  };
  for (const Word& w : words) {
    const std::string word = Lit(w.word);
    const auto at = Occurrences(editor.text, word);
    ASSERT_FALSE(at.empty()) << w.word;
    for (size_t offset : at)
      EXPECT_EQ(editor.FormatOf(offset, word.size()), std::optional<Format>(w.format))
          << w.word << " at " << offset;
  }

  // Names that also stand inside the literals, checked where they stand as
  // tokens of their own: the parameter N, the local i and 結果 are black.
  struct InContext {
    const char* context;
    const char* token;  // its first occurrence in the context
  };
  const InContext names[] = {
      {"(N:", "N"},     {" i :", "i"}, {"i := 1", "i"},     {" + i;", "i"},      {"N > 0", "N"},
      {":= N -1", "N"}, {"+ N;", "N"}, {"結果 :=", "結果"}, {"=  結果", "結果"}, {"N_4( N", " N"},
  };
  for (const InContext& n : names) {
    const std::string context = Lit(n.context), token = Lit(n.token);
    const auto at = Occurrences(editor.text, context);
    ASSERT_FALSE(at.empty()) << n.context;
    for (size_t offset : at)
      EXPECT_EQ(editor.FormatOf(offset + context.find(token), token.size()),
                std::optional<Format>(kPlain))
          << n.context << " at " << offset;
  }

  // The spans are in order, disjoint and inside the text; the last one ends
  // the text, whose last token is the closing 結束.
  for (size_t i = 1; i < editor.records.size(); ++i)
    EXPECT_GE(editor.records[i].start, editor.records[i - 1].start + editor.records[i - 1].length);
  ASSERT_FALSE(editor.records.empty());
  EXPECT_EQ(editor.records.back().start + editor.records.back().length,
            static_cast<int32_t>(editor.text.size()));

  // Afterwards: nothing selected, the caret where it was, the highlight
  // shown, comments skipped again.
  EXPECT_EQ(editor.selStart, 5);
  EXPECT_EQ(editor.selLength, 0);
  EXPECT_EQ(editor.hideCalls, (std::vector<bool>{true, false}));
  EXPECT_TRUE(interp.StringParser.IgnoreComment());
}

TEST_F(TokenMarking, ScriptRoutinesTurnBlueAfterACheck) {
  const std::string text = EditorText(kSampleLines);
  const std::string name = Lit("連加到N_4");
  FakeRichEdit before(text);
  interp.MarkDifferentTokens(before, true);
  EXPECT_EQ(before.FormatOf(Occurrences(text, name).back(), name.size()),
            std::optional<Format>(kPlain));

  interp.SetSource(text);
  ASSERT_TRUE(interp.SyntaxCheck()) << lv::cp950::ToUtf8(interp.ErrorMessage);
  FakeRichEdit after(text);
  interp.MarkDifferentTokens(after, true);
  for (size_t offset : Occurrences(text, name))
    EXPECT_EQ(after.FormatOf(offset, name.size()), std::optional<Format>(kRoutine)) << offset;
}

// ---- formats ----

// A text that is one token, with the format of that whole token.
struct OneToken {
  const char* text;
  Format format;
};

TEST_F(TokenMarking, FormatByTokenKind) {
  const OneToken cases[] = {
      {"'abc'", kString},
      {"'It''s'#13#10'x'", kString},
      {"#8364", kPlain},
      {"'abc'#8364", kPlain},  // beyond one byte: tkWStr
      {"123", kPlain},
      {"$1F", kPlain},
      {"1.5e3", kPlain},
      {"begin", kBlock},
      {"END", kBlock},
      {"開始", kBlock},
      {"結束", kBlock},
      {"// note", kComment},
      {"//", kComment},
      {":=", kPlain},
      {"<>", kPlain},
      {"或", kPlain},
      {"and", kPlain},
      {"非", kPlain},
      {"(", kPlain},
      {"!", kPlain},
      {"若", kKeyword},
      {"IF", kKeyword},
      {"定義函數", kKeyword},
      {"真", kConst},
      {"true", kConst},
      {"MB_Ok", kConst},
      {"結果", kPlain},
      {"result", kPlain},
      {"整數", kType},
      {"OleVariant", kType},
      {"Round", kRoutine},
      {"取整數", kRoutine},
      {"showmessage", kRoutine},
      {"not_a_name", kPlain},
  };
  for (const OneToken& c : cases) {
    const FakeRichEdit editor = MarkWhole(c.text);
    ASSERT_EQ(editor.records.size(), 1u) << c.text;
    EXPECT_EQ(editor.records[0],
              (FormatRecord{0, static_cast<int32_t>(editor.text.size()), c.format}))
        << c.text;
  }
}

TEST_F(TokenMarking, FormatByKindOfAUserRow) {
  struct Case {
    int kind;
    Format format;
  };
  const Case cases[] = {
      {0, kKeyword}, {1, kConst},   {2, kPlain},   {3, kPlain}, {4, kRoutine},
      {5, kRoutine}, {6, kRoutine}, {7, kRoutine}, {8, kType},  {9, kType},
      {10, kPlain},  {11, kPlain},  {-1, kPlain},
  };
  for (const Case& c : cases) {
    TgdInterpreter fresh;
    fresh.IdentTable.Append({Lit("甲別名"), c.kind, std::string("Key")});
    FakeRichEdit editor(Lit("  甲別名"));
    fresh.MarkDifferentTokens(editor, true);
    ASSERT_EQ(editor.records.size(), 1u) << c.kind;
    EXPECT_EQ(editor.records[0], (FormatRecord{0, 8, c.format})) << c.kind;
  }
}

TEST_F(TokenMarking, UserConstantAliasIsGray) {
  AddRow("MyAnswer", 1, "idYes");
  for (const char* written : {"MyAnswer", "MYANSWER", "myanswer"}) {
    const FakeRichEdit editor = MarkWhole(std::string("x := ") + written + ";");
    EXPECT_EQ(editor.FormatOf(5, 8), std::optional<Format>(kConst)) << written;
  }
}

TEST_F(TokenMarking, SmallestKindOfAnAliasDecides) {
  AddRow("雙重", 4, "Round");
  AddRow("雙重", 1, "T");
  EXPECT_EQ(MarkWhole("雙重").records.at(0).format, kConst);
}

// ---- spans ----

TEST_F(TokenMarking, BlanksBeforeATokenTakeItsFormat) {
  const FakeRichEdit editor = MarkWhole("x   := 'a';\r\n   若\r\n");
  EXPECT_EQ(editor.records, (std::vector<FormatRecord>{
                                {0, 1, kPlain},     // x
                                {1, 5, kPlain},     // "   :="
                                {6, 4, kString},    // " 'a'"
                                {10, 1, kPlain},    // ;
                                {13, 5, kKeyword},  // "   若", from the line's start
                            }));
}

TEST_F(TokenMarking, CommentOnlyLineIsGreenToItsEnd) {
  const std::string line = "  // 只有註解 <#tag#> 'x";
  const FakeRichEdit editor = MarkWhole("x := 1;\r\n" + line + "\r\ny");
  const size_t start = 9, length = Lit(line).size();
  EXPECT_EQ(editor.FormatOf(start, length), std::optional<Format>(kComment));
  ASSERT_EQ(editor.records.size(), 6u);
  EXPECT_EQ(editor.records[4], (FormatRecord{9, static_cast<int32_t>(length), kComment}));
  EXPECT_EQ(editor.records[5].format, kPlain);  // y, after the line break
}

// ---- the caret's line ----

TEST_F(TokenMarking, CaretLineMarksOnlyThatLine) {
  // Line 0 "x := 1;" at 0..6, line 1 "  若 // c" at 9..17, line 2 empty at
  // 20, line 3 "z" at 22.
  const std::string text = "x := 1;\r\n  若 // c\r\n\r\nz";
  const std::vector<FormatRecord> line0 = {
      {0, 1, kPlain}, {1, 3, kPlain}, {4, 2, kPlain}, {6, 1, kPlain}};
  const std::vector<FormatRecord> line1 = {{9, 4, kKeyword}, {13, 5, kComment}};
  const std::vector<FormatRecord> line3 = {{22, 1, kPlain}};
  struct Case {
    int32_t caret;
    std::vector<FormatRecord> expected;
  };
  const Case cases[] = {
      {0, line0},  {3, line0},  {7, line0},   // start, middle, end of line 0
      {9, line1},  {11, line1}, {18, line1},  // start, inside 若, before the CR
      {22, line3}, {23, line3},               // start of the last line, end of the text
      {20, {}},                               // the empty line
  };
  for (const Case& c : cases) {
    FakeRichEdit editor(Lit(text), c.caret);
    interp.MarkDifferentTokens(editor, false);
    EXPECT_EQ(editor.records, c.expected) << "caret " << c.caret;
    EXPECT_EQ(editor.selStart, c.caret);
    EXPECT_EQ(editor.selLength, 0);
    EXPECT_FALSE(editor.hidden);
    EXPECT_TRUE(interp.StringParser.IgnoreComment());
  }
}

TEST_F(TokenMarking, EmptyCaretLineChangesNothing) {
  struct Case {
    const char* text;
    int32_t caret;
  };
  const Case cases[] = {{"", 0}, {"a\r\n\r\nb", 3}, {"a\r\n", 3}, {"a\r\n\r\n", 5}};
  for (const Case& c : cases) {
    FakeRichEdit editor(Lit(c.text), c.caret);
    interp.MarkDifferentTokens(editor, false);
    EXPECT_TRUE(editor.records.empty()) << c.caret;
    EXPECT_EQ(editor.selectCalls, 0) << c.caret;
    EXPECT_TRUE(editor.hideCalls.empty()) << c.caret;
    EXPECT_EQ(editor.selStart, c.caret);
  }
  // Comments are skipped afterwards as before.
  EXPECT_TRUE(interp.StringParser.IgnoreComment());
  interp.StringParser.InitParser("// c\r\nx");
  EXPECT_EQ(interp.StringParser.NextToken(), tkIdent);
}

// ---- errors ----

TEST_F(TokenMarking, UnterminatedStringStopsTheMarking) {
  const std::string text = "a := 1;\r\nb := 'open\r\nc := 2";
  FakeRichEdit editor(Lit(text), 4);
  interp.MarkDifferentTokens(editor, true);  // no error reaches the caller
  EXPECT_EQ(editor.records, (std::vector<FormatRecord>{{0, 1, kPlain},
                                                       {1, 3, kPlain},
                                                       {4, 2, kPlain},
                                                       {6, 1, kPlain},
                                                       {9, 1, kPlain},
                                                       {10, 3, kPlain}}));
  EXPECT_TRUE(editor.Untouched(13, editor.text.size() - 13));
  EXPECT_EQ(editor.selStart, 4);
  EXPECT_EQ(editor.selLength, 0);
  EXPECT_EQ(editor.hideCalls, (std::vector<bool>{true, false}));
  EXPECT_TRUE(interp.StringParser.IgnoreComment());
}

TEST_F(TokenMarking, OpenStringAtTheEndOfTheCaretLineIsAString) {
  // The caret's line is scanned without its line break, so the literal
  // runs to the end of the line instead of breaking at it.
  FakeRichEdit editor(Lit("a := 1;\r\nb := 'open\r\nc := 2"), 12);
  interp.MarkDifferentTokens(editor, false);
  EXPECT_EQ(editor.records,
            (std::vector<FormatRecord>{{9, 1, kPlain}, {10, 3, kPlain}, {13, 6, kString}}));
}

TEST_F(TokenMarking, EditorFailureStillRestoresState) {
  FakeRichEdit editor(Lit("x // c"), 2);
  editor.throwOnAttributes = true;
  EXPECT_THROW(interp.MarkDifferentTokens(editor, true), lv::Exception);
  EXPECT_TRUE(interp.StringParser.IgnoreComment());
  EXPECT_FALSE(editor.hidden);
  EXPECT_EQ(editor.selStart, 2);
  EXPECT_EQ(editor.selLength, 0);
}

TEST_F(TokenMarking, EditedTablesTakeEffectAtTheNextMarking) {
  // A block-word alias the user added is purple at once.
  interp.StringParser.TokenTable.Append({Lit("起"), int32_t{tkBegin}, std::string("BEGIN")});
  const FakeRichEdit editor = MarkWhole("起");
  EXPECT_EQ(editor.records.at(0).format, kBlock);
}

}  // namespace
