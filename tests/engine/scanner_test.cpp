// Tests of the token scanner TgdStringParser.
//
// In order: the vocabulary (kind names, default rows, symbol set), token
// tables (input text and the tokens it yields), wide literals, the scanner
// error, user-edited rows, positions (NextToken / PreviewNextToken / Back /
// QuickSkip, Row, Col, PrevPos), InitParser's two forms and the history,
// the line map, robustness against odd positions and long inputs, and the
// deferred history.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/gdStringParser.h"
#include "platform/cp950.h"
#include "platform/exception.h"

namespace {

using lv::cp950::Lit;

struct Tok {
  TTokenKind kind;
  std::string text;  // UTF-8; for tkWStr the wide text converted to UTF-8
  bool operator==(const Tok&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Tok& t) {
  return os << TokenKindName(t.kind) << " \"" << t.text << "\"";
}

Tok Current(const TgdStringParser& p, TTokenKind kind) {
  if (kind == tkWStr) return {kind, lv::cp950::Utf16ToUtf8(p.WideTokenStr())};
  return {kind, lv::cp950::ToUtf8(p.TokenStr())};
}

// Every token of `utf8` (given to InitParser as code page 950) up to tkEOF.
std::vector<Tok> Scan(TgdStringParser& p, const std::string& utf8) {
  p.InitParser(Lit(utf8));
  std::vector<Tok> out;
  for (int guard = 0; guard < 10000; ++guard) {
    TTokenKind k = p.NextToken();
    if (k == tkEOF) return out;
    out.push_back(Current(p, k));
  }
  ADD_FAILURE() << "no tkEOF";
  return out;
}

std::vector<Tok> Scan(const std::string& utf8, bool ignoreComment = true) {
  TgdStringParser p;
  p.SetIgnoreComment(ignoreComment);
  return Scan(p, utf8);
}

// ---- vocabulary ----

TEST(ScannerVocabulary, KindNamesByOrdinal) {
  const char* names[] = {"tkEOF",   "tkIdent", "tkSymbol",  "tkStr",    "tkInt", "tkFloat",
                         "tkWStr",  "tkRelOp", "tkMulOp",   "tkAddOp",  "tkNot", "tkAssign",
                         "tkBegin", "tkEnd",   "tkComment", "tkUnKnown"};
  for (int k = 0; k < kTokenKindCount; ++k) EXPECT_STREQ(TokenKindName(k), names[k]) << k;
  EXPECT_STREQ(TokenKindName(-1), "");
  EXPECT_STREQ(TokenKindName(kTokenKindCount), "");
}

TEST(ScannerVocabulary, DefaultRowsInIndexOrderAndSymbolSet) {
  TgdStringParser p;
  ASSERT_EQ(p.TokenTable.RowCount(), 27);
  ASSERT_EQ(p.TokenTable.FieldCount(), 3);
  EXPECT_EQ(p.TokenTable.Field(0).name, "TokenAlias");
  EXPECT_EQ(p.TokenTable.Field(1).name, "TokenKind");
  EXPECT_EQ(p.TokenTable.Field(2).name, "TokenKey");
  // Every default row is found by its alias and gives its kind and key.
  struct Row {
    const char* alias;
    int kind;
    const char* key;
  } rows[] = {
      {"+", 9, "+"},      {"-", 9, "-"},       {"OR", 9, "OR"},        {"或", 9, "OR"},
      {"XOR", 9, "XOR"},  {"*", 8, "*"},       {"/", 8, "/"},          {"DIV", 8, "DIV"},
      {"MOD", 8, "MOD"},  {"AND", 8, "AND"},   {"且", 8, "AND"},       {"SHL", 8, "SHL"},
      {"SHR", 8, "SHR"},  {">", 7, ">"},       {"<", 7, "<"},          {"=", 7, "="},
      {"<>", 7, "<>"},    {">=", 7, ">="},     {"<=", 7, "<="},        {"NOT", 10, "NOT"},
      {"非", 10, "NOT"},  {":=", 11, ":="},    {"begin", 12, "BEGIN"}, {"開始", 12, "BEGIN"},
      {"end", 13, "END"}, {"結束", 13, "END"}, {"//", 14, "//"}};
  for (const Row& r : rows) {
    int at = p.TokenTable.FindFirst(Lit(r.alias));
    ASSERT_GE(at, 0) << r.alias;
    EXPECT_EQ(p.TokenTable.StringAt(at, 0), Lit(r.alias));
    EXPECT_EQ(p.TokenTable.IntAt(at, 1), r.kind) << r.alias;
    EXPECT_EQ(p.TokenTable.StringAt(at, 2), r.key) << r.alias;
  }
  for (int i = 1; i < p.TokenTable.RowCount(); ++i)
    EXPECT_LE(lv::cp950::CompareText(p.TokenTable.StringAt(i - 1, 0), p.TokenTable.StringAt(i, 0)),
              0);

  std::string set;
  for (int b = 0; b < 256; ++b)
    if (p.SymbolCharSet.test(b)) set += static_cast<char>(b);
  EXPECT_EQ(set, "()*+,-./:;<=>{}");
  EXPECT_TRUE(p.IgnoreComment());
  EXPECT_EQ(p.Row(), 0);
  EXPECT_EQ(p.Col(), 0);
  EXPECT_EQ(p.CurrPos(), 0);
}

// ---- token tables ----

struct ScanCase {
  const char* name;
  const char* text;  // UTF-8
  std::vector<Tok> tokens;
};

class ScannerTokens : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerTokens, YieldsTokens) {
  const ScanCase& c = GetParam();
  EXPECT_EQ(Scan(c.text), c.tokens) << c.name;
}

const ScanCase kScanCases[] = {
    {"empty", "", {}},
    {"blanks only", " \t\r\n \x01 \r\n", {}},
    {"assignment", "x:=1", {{tkIdent, "x"}, {tkAssign, ":="}, {tkInt, "1"}}},
    {"run retried on its first byte only",
     "x:=(1)",
     {{tkIdent, "x"},
      {tkSymbol, ":"},
      {tkRelOp, "="},
      {tkSymbol, "("},
      {tkInt, "1"},
      {tkSymbol, ")"}}},
    {"no other prefix is tried", ":=-", {{tkSymbol, ":"}, {tkRelOp, "="}, {tkAddOp, "-"}}},
    {"two symbols", ");", {{tkSymbol, ")"}, {tkSymbol, ";"}}},
    {"not equal", "<>", {{tkRelOp, "<>"}}},
    {"less then minus", "<-", {{tkRelOp, "<"}, {tkAddOp, "-"}}},
    {"two-byte relations",
     "a>=b<=c",
     {{tkIdent, "a"}, {tkRelOp, ">="}, {tkIdent, "b"}, {tkRelOp, "<="}, {tkIdent, "c"}}},
    {"or in every case",
     "OR or Or 或",
     {{tkAddOp, "OR"}, {tkAddOp, "OR"}, {tkAddOp, "OR"}, {tkAddOp, "OR"}}},
    {"begin in every case",
     "BEGIN begin 開始 End 結束",
     {{tkBegin, "BEGIN"}, {tkBegin, "BEGIN"}, {tkBegin, "BEGIN"}, {tkEnd, "END"}, {tkEnd, "END"}}},
    {"word operators",
     "and 且 not 非 xor div mod shl shr",
     {{tkMulOp, "AND"},
      {tkMulOp, "AND"},
      {tkNot, "NOT"},
      {tkNot, "NOT"},
      {tkAddOp, "XOR"},
      {tkMulOp, "DIV"},
      {tkMulOp, "MOD"},
      {tkMulOp, "SHL"},
      {tkMulOp, "SHR"}}},
    {"double-byte word continues with ASCII", "連加到N_1", {{tkIdent, "連加到N_1"}}},
    {"ASCII word stops at double-byte", "N_1連加", {{tkIdent, "N_1"}, {tkIdent, "連加"}}},
    {"full-width space belongs to the word", "開始　", {{tkIdent, "開始　"}}},
    {"full-width punctuation belongs to the word", "結束；", {{tkIdent, "結束；"}}},
    {"second byte in the ASCII range is not read alone",
     "乙兀(",
     {{tkIdent, "乙兀"}, {tkSymbol, "("}}},
    {"dot inside a word", "x.y", {{tkIdent, "x.y"}}},
    {"at sign", "@abc", {{tkIdent, "@abc"}}},
    {"leading dot", ".5", {{tkSymbol, "."}, {tkInt, "5"}}},
    {"quote doubled", "'It''s'", {{tkStr, "It's"}}},
    {"codes inside", "'a'#13#10'b'", {{tkStr, "a\r\nb"}}},
    {"codes only", "#65#66", {{tkStr, "AB"}}},
    {"hash without digits is NUL", "#", {{tkStr, std::string(1, '\0')}}},
    {"code 127 is narrow", "#127", {{tkStr, "\x7f"}}},
    {"empty literal", "''", {{tkStr, ""}}},
    {"literal ends at a blank", "'a' 'b'", {{tkStr, "a"}, {tkStr, "b"}}},
    {"double-byte text in a literal", "'價格'", {{tkStr, "價格"}}},
    {"hexadecimal", "$1F", {{tkInt, "$1F"}}},
    {"hexadecimal stops at a non-hex letter", "$1fG", {{tkInt, "$1f"}, {tkIdent, "G"}}},
    {"dollar alone", "$", {{tkInt, "$"}}},
    {"integer", "123", {{tkInt, "123"}}},
    {"fraction", "1.5", {{tkFloat, "1.5"}}},
    {"exponent", "1e10", {{tkFloat, "1e10"}}},
    {"negative exponent", "2E-3", {{tkFloat, "2E-3"}}},
    {"signed exponent", "1e+5", {{tkFloat, "1e+5"}}},
    {"range dots", "1..5", {{tkFloat, "1..5"}}},
    {"two dots", "1.2.3", {{tkFloat, "1.2.3"}}},
    {"digits then word", "12abc", {{tkInt, "12"}, {tkIdent, "abc"}}},
    {"e taken by the number", "12end", {{tkFloat, "12e"}, {tkIdent, "nd"}}},
    {"sign after a non-exponent", "1.+2", {{tkFloat, "1."}, {tkAddOp, "+"}, {tkInt, "2"}}},
    {"unknown bytes",
     "[]^!%&|~?\"",
     {{tkUnKnown, "["},
      {tkUnKnown, "]"},
      {tkUnKnown, "^"},
      {tkUnKnown, "!"},
      {tkUnKnown, "%"},
      {tkUnKnown, "&"},
      {tkUnKnown, "|"},
      {tkUnKnown, "~"},
      {tkUnKnown, "?"},
      {tkUnKnown, "\""}}},
    {"comment skipped", "a // note\r\nb", {{tkIdent, "a"}, {tkIdent, "b"}}},
    {"comment runs to the limit", "a // note", {{tkIdent, "a"}}},
    {"comments back to back", "//x\r\n//y\r\n\r\nz", {{tkIdent, "z"}}},
    {"comment mark inside a longer run is no comment",
     "//-x",
     {{tkMulOp, "/"}, {tkMulOp, "/"}, {tkAddOp, "-"}, {tkIdent, "x"}}},
    {"braces are symbols", "{x}", {{tkSymbol, "{"}, {tkIdent, "x"}, {tkSymbol, "}"}}},
    {"the sample's first line",
     "定義函數  連加到N_1(N:整數):整數;  //For 迴圈版本",
     {{tkIdent, "定義函數"},
      {tkIdent, "連加到N_1"},
      {tkSymbol, "("},
      {tkIdent, "N"},
      {tkSymbol, ":"},
      {tkIdent, "整數"},
      {tkSymbol, ")"},
      {tkSymbol, ":"},
      {tkIdent, "整數"},
      {tkSymbol, ";"}}},
};

INSTANTIATE_TEST_SUITE_P(Table, ScannerTokens, ::testing::ValuesIn(kScanCases));

TEST(ScannerComments, ComeOutAsTokensWhenNotIgnored) {
  EXPECT_EQ(Scan("a // note\r\nb", false),
            (std::vector<Tok>{{tkIdent, "a"}, {tkComment, "// note"}, {tkIdent, "b"}}));
  EXPECT_EQ(Scan("x //For 迴圈版本 ", false),
            (std::vector<Tok>{{tkIdent, "x"}, {tkComment, "//For 迴圈版本 "}}));
  EXPECT_EQ(Scan("//", false), (std::vector<Tok>{{tkComment, "//"}}));
}

// A lead byte standing at the limit position is never paired with the byte
// after it (the CR of the appended line break).
TEST(ScannerLimit, LeadByteAtTheLimit) {
  struct {
    std::string text;  // code page 950 bytes
    std::vector<Tok> tokens;
  } cases[] = {
      {"\xA4", {{tkUnKnown, ""}}},
      {"ab\xA4", {{tkIdent, "ab"}, {tkUnKnown, ""}}},
      {Lit("開") + "\xA4", {{tkIdent, "開"}, {tkUnKnown, ""}}},
      {Lit("開a"), {{tkIdent, "開a"}}},
  };
  for (const auto& c : cases) {
    TgdStringParser p;
    p.InitParser(c.text);
    std::vector<Tok> got;
    for (TTokenKind k; (k = p.NextToken()) != tkEOF;) {
      // A lone lead byte is no UTF-8 text: compare the raw byte instead.
      if (k == tkUnKnown) {
        EXPECT_EQ(p.TokenStr(), "\xA4");
        got.push_back({k, ""});
      } else {
        got.push_back(Current(p, k));
      }
    }
    EXPECT_EQ(got, c.tokens);
  }
}

TEST(ScannerLimit, QuoteOpenAtTheLimitEndsWithoutError) {
  EXPECT_EQ(Scan("x 'abc"), (std::vector<Tok>{{tkIdent, "x"}, {tkStr, "abc"}}));
  EXPECT_EQ(Scan("'It''"), (std::vector<Tok>{{tkStr, "It'"}}));
}

// ---- wide literals ----

struct WideCase {
  const char* text;       // UTF-8 source
  std::u16string wide;    // the expected wide text
  std::string currToken;  // expected CurrTokenStr, code page 950
};

TEST(ScannerWide, QuotedPartsAreDecodedAndCodesKept) {
  const WideCase cases[] = {
      {"#8364", u"\u20AC", Lit("€")},
      {"'價格'#8364", u"價格\u20AC", Lit("價格€")},
      {"#8364'It''s 價格'#20013", u"\u20ACIt's 價格中", Lit("€It's 價格中")},
      {"#65536", std::u16string(1, u'\0'), std::string(1, '\0')},
      {"#65601", u"A", "A"},  // 65601 mod 65536 = 65
      {"#128#0", std::u16string{u'\x80', u'\0'}, std::string("\x80\0", 2)},
  };
  for (const WideCase& c : cases) {
    TgdStringParser p;
    p.InitParser(Lit(c.text));
    EXPECT_EQ(p.NextToken(), tkWStr) << c.text;
    EXPECT_EQ(p.WideTokenStr(), c.wide) << c.text;
    EXPECT_EQ(p.TokenStr(), "") << c.text;
    EXPECT_EQ(p.CurrTokenStr, c.currToken) << c.text;
    EXPECT_EQ(p.NextToken(), tkEOF) << c.text;
  }
}

// Characters code page 950 cannot hold become "?" in CurrTokenStr, one per
// character; the wide text itself keeps them.
TEST(ScannerWide, UnconvertibleCharactersBecomeQuestionMarks) {
  const WideCase cases[] = {
      {"#55357", std::u16string(1, char16_t(0xD83D)), "?"},
      {"'a'#55357'b'", u"a" + std::u16string(1, char16_t(0xD83D)) + u"b", "a?b"},
      {"#55357#56832", u"\U0001F600", "?"},  // a surrogate pair is one character
      {"#56832#55357", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "??"},
      {"#200'A'", u"\u00C8A", "?A"},
      {"'價'#9731'格'", u"價\u2603格", Lit("價") + "?" + Lit("格")},
  };
  for (const WideCase& c : cases) {
    TgdStringParser p;
    p.InitParser(Lit(c.text));
    ASSERT_EQ(p.NextToken(), tkWStr) << c.text;
    EXPECT_EQ(p.WideTokenStr(), c.wide) << c.text;
    EXPECT_EQ(p.CurrTokenStr, c.currToken) << c.text;
  }
  EXPECT_EQ(TgdStringParser::WideToCodePage(u"x\u00C8y"), "x?y");
  EXPECT_EQ(TgdStringParser::WideToCodePage(u"價"), Lit("價"));
}

// Bytes of a quoted part that are no code page 950 character keep their
// numeric value as the UTF-16 unit; the rest of the part still decodes.
TEST(ScannerWide, UndecodableBytesKeepTheirValue) {
  TgdStringParser p;
  p.InitParser("'\xA4'#8364'" + Lit("價") + "\xFF'");
  ASSERT_EQ(p.NextToken(), tkWStr);
  EXPECT_EQ(p.WideTokenStr(), u"\u00A4\u20AC價\u00FF");
}

// ---- the scanner error ----

struct ErrorCase {
  const char* name;
  std::string text;  // code page 950 bytes, given to InitParser
  int tokensBefore;  // NextToken calls that succeed first
  int col, row;      // the counters the message names
  int32_t currPos;   // where NextToken leaves CurrPos
};

TEST(ScannerError, OpenQuoteBeforeTheLineEnd) {
  const ErrorCase cases[] = {
      {"after two tokens", "x := 'abc\r\ny", 2, 5, 1, 10},
      {"at a line start", "a\r\n'x\r\n", 1, 1, 2, 6},
      {"after a code", "b #65'x\r\n", 1, 2, 1, 8},
      {"lone LF", "'ab\nc", 0, 1, 1, 4},
      {"NUL inside", std::string("'a\0b'", 5), 0, 1, 1, 3},
      {"after a skipped comment", "// c\r\n  'q\r\n", 0, 1, 2, 11},
  };
  for (const ErrorCase& c : cases) {
    TgdStringParser p;
    p.InitParser(c.text);
    for (int i = 0; i < c.tokensBefore; ++i) p.NextToken();
    std::string expected = Lit("解析文字時,在") + std::to_string(c.col) + Lit("行") +
                           std::to_string(c.row) + Lit(",列發生錯誤:") + Lit("無效的字串常數");
    // The preview raises the same error and leaves CurrPos, Row and Col.
    int32_t pos = p.CurrPos();
    int row = p.Row(), col = p.Col();
    try {
      p.PreviewNextToken();
      ADD_FAILURE() << c.name << ": no error from the preview";
    } catch (const lv::Exception& e) {
      EXPECT_EQ(e.Message(), expected) << c.name;
    }
    EXPECT_EQ(p.CurrPos(), pos) << c.name;
    EXPECT_EQ(p.Row(), row) << c.name;
    EXPECT_EQ(p.Col(), col) << c.name;
    try {
      p.NextToken();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const lv::Exception& e) {
      EXPECT_EQ(typeid(e), typeid(lv::Exception)) << c.name << ": the general class itself";
      EXPECT_EQ(e.Message(), expected) << c.name;
    }
    EXPECT_EQ(p.CurrPos(), c.currPos) << c.name;
  }
}

// ---- user-edited rows ----

TEST(ScannerUserRows, AnyKindAndKeyAndEditsTakeEffectAtOnce) {
  TgdStringParser p;
  p.InitParser("hundred rem x\r\n");
  EXPECT_EQ(p.NextToken(), tkIdent);
  p.TokenTable.Append({std::string("Hundred"), int32_t{tkInt}, std::string("100")});
  p.TokenTable.Append({std::string("rem"), int32_t{tkComment}, std::string("//")});
  p.SetCurrPos(1);
  EXPECT_EQ(p.NextToken(), tkInt);
  EXPECT_EQ(p.TokenStr(), "100");
  // A word of kind tkComment is only renamed: the rest of its line is
  // scanned, even with comments ignored.
  EXPECT_EQ(p.NextToken(), tkComment);
  EXPECT_EQ(p.TokenStr(), "//");
  EXPECT_EQ(p.NextToken(), tkIdent);
  EXPECT_EQ(p.TokenStr(), "x");
  EXPECT_EQ(p.NextToken(), tkEOF);
}

// Every way of changing the table is seen by the next token.
TEST(ScannerUserRows, EveryTableEditTakesEffectAtTheNextToken) {
  TgdStringParser p;
  std::string saved = ::testing::TempDir() + "scanner_tokens.cds";
  p.TokenTable.SaveToFile(saved);
  auto kindOf = [&p](const char* text) {
    p.InitParser(text);
    return p.NextToken();
  };
  ASSERT_EQ(kindOf("or"), tkAddOp);
  int row = p.TokenTable.FindFirst("OR");
  p.TokenTable.SetValue(row, 1, int32_t{tkMulOp});
  EXPECT_EQ(kindOf("or"), tkMulOp);
  p.TokenTable.SetValue(p.TokenTable.FindFirst("OR"), 2, std::string("ODER"));
  EXPECT_EQ(kindOf("or"), tkMulOp);
  EXPECT_EQ(p.TokenStr(), "ODER");
  p.TokenTable.DeleteRow(p.TokenTable.FindFirst("OR"));
  EXPECT_EQ(kindOf("or"), tkIdent);
  ASSERT_TRUE(p.TokenTable.Locate("TokenAlias", {std::string(":=")}));
  p.TokenTable.Delete();
  EXPECT_EQ(kindOf(":="), tkSymbol);
  p.TokenTable.LoadFromFile(saved);
  EXPECT_EQ(kindOf("or"), tkAddOp);
  EXPECT_EQ(p.TokenStr(), "OR");
  EXPECT_EQ(kindOf(":="), tkAssign);
  std::remove(saved.c_str());
}

TEST(ScannerUserRows, CaseFoldsOnlyAsciiLetters) {
  TgdStringParser p;
  p.TokenTable.Append({Lit("乙"), int32_t{tkBegin}, std::string("BEGIN")});  // A4 41
  EXPECT_EQ(Scan(p, "乙 兀"), (std::vector<Tok>{{tkBegin, "BEGIN"}, {tkIdent, "兀"}}));
}

TEST(ScannerUserRows, SymbolRunsMatchExactly) {
  TgdStringParser p;
  p.SymbolCharSet.set('x');
  p.TokenTable.Append({std::string("=X"), int32_t{tkAssign}, std::string(":=")});
  p.TokenTable.Append({std::string("=x="), int32_t{tkAssign}, std::string("EQX")});
  EXPECT_EQ(
      Scan(p, "=x =x= =X"),
      (std::vector<Tok>{
          {tkRelOp, "="}, {tkIdent, "x"}, {tkAssign, "EQX"}, {tkRelOp, "="}, {tkIdent, "X"}}));
}

// A symbol run is looked up whole and, when it is no alias, cut after its
// first byte. A run is read no further than the longest alias can reach,
// and that reach follows every edit of the table.
TEST(ScannerUserRows, LongRunsFollowTheLongestAlias) {
  TgdStringParser p;
  const std::string ten(10, '(');
  const Tok paren{tkSymbol, "("};
  const Tok tenTok{tkAssign, "TEN"};
  p.TokenTable.Append({ten, int32_t{tkAssign}, std::string("TEN")});
  EXPECT_EQ(Scan(p, ten), (std::vector<Tok>{tenTok}));
  EXPECT_EQ(Scan(p, ten + "("), (std::vector<Tok>{paren, tenTok}));
  EXPECT_EQ(Scan(p, ten + "(("), (std::vector<Tok>{paren, paren, tenTok}));
  EXPECT_EQ(
      Scan(p, ten + "+"),
      (std::vector<Tok>{
          paren, paren, paren, paren, paren, paren, paren, paren, paren, paren, {tkAddOp, "+"}}))
      << "\"((((((((((+\" is no alias, nor is any run after its first byte";
  p.TokenTable.DeleteRow(p.TokenTable.FindFirst(ten));
  EXPECT_EQ(Scan(p, ten), std::vector<Tok>(10, paren));
  const std::string forty(40, ')');
  p.TokenTable.Append({forty, int32_t{tkEnd}, std::string("END")});
  EXPECT_EQ(Scan(p, ")" + forty), (std::vector<Tok>{{tkSymbol, ")"}, {tkEnd, "END"}}));
  p.TokenTable.ClearRows();
  EXPECT_EQ(Scan(p, "(("), (std::vector<Tok>{paren, paren}));
}

TEST(ScannerUserRows, UserCommentMarkAndEmptyTable) {
  TgdStringParser p;
  p.TokenTable.Append({std::string("{"), int32_t{tkComment}, std::string("{")});
  EXPECT_EQ(Scan(p, "a { note\r\nb"), (std::vector<Tok>{{tkIdent, "a"}, {tkIdent, "b"}}));
  p.TokenTable.ClearRows();
  EXPECT_EQ(
      Scan(p, "begin := +"),
      (std::vector<Tok>{{tkIdent, "begin"}, {tkSymbol, ":"}, {tkSymbol, "="}, {tkSymbol, "+"}}));
  p.SymbolCharSet.reset();
  EXPECT_EQ(Scan(p, "+"), (std::vector<Tok>{{tkUnKnown, "+"}}));
}

// ---- positions ----

TEST(ScannerPositions, RowColAndPrevPosFollowLineFeeds) {
  TgdStringParser p;
  p.InitParser("ab  cd\r\n\r\n  e\r\n");
  EXPECT_EQ(p.Row(), 1);
  EXPECT_EQ(p.Col(), 1);
  EXPECT_EQ(p.CurrPos(), 1);
  struct Step {
    TTokenKind kind;
    int32_t prev, curr;
    int row, col;
  } steps[] = {
      {tkIdent, 1, 3, 1, 3},    // "ab"
      {tkIdent, 3, 7, 1, 7},    // "cd": Col counts the blanks before it
      {tkIdent, 11, 14, 3, 4},  // "e": PrevPos just after the last LF passed
      {tkEOF, 16, 16, 4, 1},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(p.NextToken(), s.kind);
    EXPECT_EQ(p.PrevPos(), s.prev);
    EXPECT_EQ(p.CurrPos(), s.curr);
    EXPECT_EQ(p.Row(), s.row);
    EXPECT_EQ(p.Col(), s.col);
  }
  EXPECT_EQ(p.NextToken(), tkEOF);  // and again, beyond the limit
}

TEST(ScannerPositions, PreviewThenBackAcrossALineBreak) {
  // The begin on the next line: Back lands on the start of that line.
  TgdStringParser p;
  p.InitParser("a;\r\nbegin\r\n");
  p.NextToken();
  ASSERT_EQ(p.NextToken(), tkSymbol);
  ASSERT_EQ(p.PreviewNextToken(), tkBegin);
  EXPECT_EQ(p.TokenStr(), "BEGIN");
  EXPECT_EQ(p.CurrTokenStr, ";");  // no history shift
  EXPECT_EQ(p.NextPos(), 10);
  EXPECT_EQ(p.PrevPos(), 5);
  p.Back();
  EXPECT_EQ(p.CurrPos(), 5);
  EXPECT_EQ(p.NextPos(), 3);
  EXPECT_EQ(p.NextToken(), tkBegin);

  // The begin on the same line: Back lands where the scan for ";" started.
  p.InitParser("a ; begin\r\n");
  p.NextToken();
  ASSERT_EQ(p.NextToken(), tkSymbol);
  ASSERT_EQ(p.PreviewNextToken(), tkBegin);
  p.Back();
  EXPECT_EQ(p.CurrPos(), 2);
  EXPECT_EQ(p.NextToken(), tkSymbol);
}

TEST(ScannerPositions, PreviewMovesPrevPosPastASkippedComment) {
  TgdStringParser p;
  p.InitParser("x // c\r\ny\r\n");
  p.NextToken();
  EXPECT_EQ(p.PrevPos(), 1);
  EXPECT_EQ(p.PreviewNextToken(), tkIdent);
  EXPECT_EQ(p.PrevPos(), 9);
  EXPECT_EQ(p.NextPos(), 10);
  EXPECT_EQ(p.CurrPos(), 2);
  EXPECT_EQ(p.Row(), 1);
  EXPECT_EQ(p.Col(), 2);
}

TEST(ScannerPositions, QuickSkipAcceptsThePreview) {
  TgdStringParser p;
  p.InitParser("alpha  beta gamma\r\n");
  // NextToken, Back, QuickSkip: back where NextToken left it.
  p.NextToken();
  int32_t after = p.CurrPos();
  p.Back();
  EXPECT_EQ(p.CurrPos(), 1);
  p.QuickSkip();
  EXPECT_EQ(p.CurrPos(), after);
  EXPECT_EQ(p.PrevPos(), 1);
  // PreviewNextToken, QuickSkip: where NextToken would have left it, with
  // no history shift and no Row/Col advance.
  int col = p.Col(), row = p.Row();
  EXPECT_EQ(p.PreviewNextToken(), tkIdent);
  p.QuickSkip();
  EXPECT_EQ(p.CurrPos(), 12);
  EXPECT_EQ(p.PrevPos(), after);
  EXPECT_EQ(p.TokenStr(), "beta");
  EXPECT_EQ(p.CurrTokenStr, "alpha");
  EXPECT_EQ(p.PCurrTokenStr, "");
  EXPECT_EQ(p.Col(), col);
  EXPECT_EQ(p.Row(), row);
  EXPECT_EQ(p.NextToken(), tkIdent);
  EXPECT_EQ(p.TokenStr(), "gamma");
}

TEST(ScannerPositions, WritesArePlainAssignments) {
  TgdStringParser p;
  p.InitParser("a b\r\n");
  p.SetCurrPos(3);
  p.SetPrevPos(77);
  p.SetNextPos(99);
  EXPECT_EQ(p.CurrPos(), 3);
  EXPECT_EQ(p.PrevPos(), 77);
  EXPECT_EQ(p.NextPos(), 99);
  EXPECT_EQ(p.Row(), 1);
  EXPECT_EQ(p.NextToken(), tkIdent);
  EXPECT_EQ(p.TokenStr(), "b");
}

// Scanning the same position again (as loops do) gives what a first scan
// would give under the current settings, and repeats the row counting.
TEST(ScannerPositions, RescanningAPositionFollowsEveryChange) {
  TgdStringParser p;
  p.InitParser("a // c\r\n\r\n+-\r\n");
  auto scanAt = [&p](int32_t pos) {
    p.SetCurrPos(pos);
    TTokenKind k = p.NextToken();
    return Tok{k, p.TokenStr()};
  };
  for (int round = 0; round < 3; ++round) {
    int row = p.Row();
    EXPECT_EQ(scanAt(1), (Tok{tkIdent, "a"})) << round;
    EXPECT_EQ(scanAt(2), (Tok{tkAddOp, "+"})) << round;
    EXPECT_EQ(p.CurrTokenStr, "+") << round;
    EXPECT_EQ(p.PCurrTokenStr, "a") << round;
    EXPECT_EQ(p.PPCurrTokenStr, round == 0 ? "" : "+") << round;
    EXPECT_EQ(p.Row(), row + 2) << round;  // "a" is on the first line
    EXPECT_EQ(p.Col(), 2) << round;
    EXPECT_EQ(p.PrevPos(), 11) << round;
    EXPECT_EQ(p.CurrPos(), 12) << round;
  }
  p.SetIgnoreComment(false);
  EXPECT_EQ(scanAt(2), (Tok{tkComment, "// c"}));
  p.SetIgnoreComment(true);
  EXPECT_EQ(scanAt(2), (Tok{tkAddOp, "+"}));
  p.SymbolCharSet.reset('+');
  EXPECT_EQ(scanAt(2), (Tok{tkUnKnown, "+"}));
  p.SymbolCharSet.set('+');
  p.TokenTable.Append({std::string("+-"), int32_t{tkAssign}, std::string("PM")});
  EXPECT_EQ(scanAt(2), (Tok{tkAssign, "PM"}));
  p.TokenTable.ClearRows();
  EXPECT_EQ(scanAt(1), (Tok{tkIdent, "a"}));
  EXPECT_EQ(scanAt(2), (Tok{tkSymbol, "/"}));  // no comment mark any more
  // A new text at the same positions.
  p.InitParser("zz");
  EXPECT_EQ(scanAt(1), (Tok{tkIdent, "zz"}));
  // The same text with a shorter limit.
  p.InitParser("x y\r\n");
  EXPECT_EQ(scanAt(2), (Tok{tkIdent, "y"}));
  int32_t pos = 2;
  EXPECT_EQ(p.ParseString(pos, 2), tkEOF);
  // Errors are raised again on every scan.
  p.InitParser("x 'open\r\n");
  for (int i = 0; i < 2; ++i) {
    p.SetCurrPos(2);
    EXPECT_THROW(p.NextToken(), lv::Exception);
    EXPECT_EQ(p.CurrPos(), 8);
  }
}

// ---- InitParser and the history ----

TEST(ScannerInit, TextFormTakesTheLimitFromTheText) {
  // Lone LF: the joined text is longer than the text, so "b" lies beyond
  // the limit.
  EXPECT_EQ(Scan("a\nb"), (std::vector<Tok>{{tkIdent, "a"}}));
  EXPECT_EQ(Scan("a\r\nb"), (std::vector<Tok>{{tkIdent, "a"}, {tkIdent, "b"}}));
  TgdStringParser p;
  p.InitParser("a\nb");
  EXPECT_EQ(p.Count(), 2);
  EXPECT_EQ(p.JoinedText(), "a\r\nb\r\n");
  p.InitParser();  // the limit of the joined text
  EXPECT_EQ(p.NextToken(), tkIdent);
  EXPECT_EQ(p.NextToken(), tkIdent);
  EXPECT_EQ(p.TokenStr(), "b");
}

TEST(ScannerInit, HistoryShiftsAndOnlyTheTextFormClearsIt) {
  TgdStringParser p;
  p.InitParser("x := 'q'\r\n");
  p.NextToken();
  p.NextToken();
  p.NextToken();
  EXPECT_EQ(p.CurrTokenStr, "q");
  EXPECT_EQ(p.PCurrTokenStr, ":=");
  EXPECT_EQ(p.PPCurrTokenStr, "x");
  p.InitParser();
  EXPECT_EQ(p.CurrTokenStr, "q");
  EXPECT_EQ(p.PPCurrTokenStr, "x");
  EXPECT_EQ(p.CurrPos(), 1);
  EXPECT_EQ(p.NextToken(), tkIdent);
  EXPECT_EQ(p.PCurrTokenStr, "q");
  p.InitParser("y");
  EXPECT_EQ(p.CurrTokenStr, "");
  EXPECT_EQ(p.PCurrTokenStr, "");
  EXPECT_EQ(p.PPCurrTokenStr, "");
  p.NextToken();
  EXPECT_EQ(p.NextToken(), tkEOF);
  EXPECT_EQ(p.CurrTokenStr, "");
  EXPECT_EQ(p.PCurrTokenStr, "y");
}

TEST(ScannerInit, LinesSetDirectlyAreReadAfterInitParser) {
  TgdStringParser p;
  p.Add("begin");
  p.Add("end");
  p.InitParser();
  EXPECT_EQ(p.NextToken(), tkBegin);
  EXPECT_EQ(p.NextToken(), tkEnd);
  EXPECT_EQ(p.Row(), 2);
  EXPECT_EQ(p.NextToken(), tkEOF);
}

// ---- the line map ----

TEST(ScannerLines, LineEndsAndPositionToLine) {
  TgdStringParser p;
  p.InitParser("a\r\n\r\nb\r\n");
  EXPECT_EQ(p.LineEndPosList, (std::vector<int32_t>{3, 5, 8}));
  int expected[] = {0, 0, 0, 0, 1, 1, 2, 2, 2, 2};  // positions 0..9
  for (int pos = 0; pos < 10; ++pos) EXPECT_EQ(p.PosAtLine(pos), expected[pos]) << pos;
  EXPECT_EQ(p.PosAtLine(1000), 2);

  p.InitParser("");
  EXPECT_TRUE(p.LineEndPosList.empty());
  EXPECT_EQ(p.PosAtLine(1), -1);

  p.InitParser("one line");
  EXPECT_EQ(p.LineEndPosList, (std::vector<int32_t>{10}));
  EXPECT_EQ(p.PosAtLine(50), 0);
}

// ---- robustness ----

TEST(ScannerRobustness, PositionsOutsideTheTextReadNothingOutside) {
  TgdStringParser p;
  p.InitParser("ab\r\n");
  for (int32_t pos : {-5, 0}) {
    p.SetCurrPos(pos);
    EXPECT_EQ(p.NextToken(), tkIdent);
    EXPECT_EQ(p.TokenStr(), "ab");
  }
  p.SetCurrPos(1000);
  EXPECT_EQ(p.NextToken(), tkEOF);
  int32_t pos = 1;
  EXPECT_EQ(p.ParseString(pos, 1 << 30), tkIdent);  // a limit beyond the text
  EXPECT_EQ(p.ParseString(pos, 1 << 30), tkEOF);
  TgdStringParser fresh;  // before any InitParser
  EXPECT_EQ(fresh.NextToken(), tkEOF);
  EXPECT_EQ(fresh.PreviewNextToken(), tkEOF);
}

TEST(ScannerRobustness, ManyCommentLinesAreSkippedWithoutDeepCalls) {
  std::string text;
  for (int i = 0; i < 300000; ++i) text += "// line\r\n";
  text += "z\r\n";
  TgdStringParser p;
  p.InitParser(text);
  EXPECT_EQ(p.NextToken(), tkIdent);
  EXPECT_EQ(p.Row(), 300001);
  EXPECT_EQ(p.PrevPos(), 300000 * 9 + 1);
}

TEST(ScannerRobustness, HugeCodesAndLongLiterals) {
  EXPECT_EQ(Scan("#99999999999999999999999999"), (std::vector<Tok>{{tkWStr, "\xEF\xBF\xBF"}}))
      << "kept modulo 65536 (0xFFFF)";
  std::string longText = "'" + std::string(100000, 'a') + "'";
  TgdStringParser p;
  p.InitParser(longText);
  EXPECT_EQ(p.NextToken(), tkStr);
  EXPECT_EQ(p.TokenStr().size(), 100000u);
}

// A million symbol characters without blanks are a million tokens, each
// found without reading the rest of the run again.
TEST(ScannerRobustness, MillionSymbolsInOneRun) {
  const int n = 1000000;
  TgdStringParser p;
  p.InitParser(std::string(n, '(') + std::string(n, ')'));
  int opening = 0, closing = 0;
  for (TTokenKind k = p.NextToken(); k != tkEOF; k = p.NextToken()) {
    ASSERT_EQ(k, tkSymbol);
    (p.TokenStr() == "(" ? opening : closing) += 1;
  }
  EXPECT_EQ(opening, n);
  EXPECT_EQ(closing, n);
  EXPECT_EQ(p.CurrPos(), 2 * n + 1);  // the limit is the text's own length
  EXPECT_EQ(p.Col(), 2 * n + 1);
}

// ---- the deferred history ----

// Everything a caller can see of a scanner, the history texts included.
struct ScannerState {
  int32_t curr, prev, next, row, col;
  std::string token;
  std::u16string wide;
  std::string c, p, pp;
  bool operator==(const ScannerState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const ScannerState& s) {
  return os << "curr " << s.curr << " prev " << s.prev << " next " << s.next << " row " << s.row
            << " col " << s.col << " token \"" << s.token << "\" history \"" << s.c << "\" \""
            << s.p << "\" \"" << s.pp << "\"";
}

ScannerState StateOf(const TgdStringParser& p) {
  return {p.CurrPos(),  p.PrevPos(),      p.NextPos(),    p.Row(),         p.Col(),
          p.TokenStr(), p.WideTokenStr(), p.CurrTokenStr, p.PCurrTokenStr, p.PPCurrTokenStr};
}

// One step of a pseudo-random walk over a text: the stepping operations,
// jumps back to earlier positions (as loops make them), and edits of the
// settings a scan depends on. Returns the kind a scan returned, -1 for a
// step that scans nothing, -2 when the step raised.
int Step(TgdStringParser& p, uint32_t choice, int32_t textLength) {
  try {
    switch (choice % 16) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
        return p.NextToken();
      case 5:
      case 6:
      case 7:
        return p.PreviewNextToken();
      case 8:
        p.Back();
        break;
      case 9:
        p.QuickSkip();
        break;
      case 10:
      case 11:
        p.SetCurrPos(static_cast<int32_t>(choice / 16 % (textLength + 2)));
        break;
      case 12:
        // A position the scan memo keeps in the same place as the current
        // one (its size is 4096), or one near the start.
        if (choice / 16 % 2)
          p.SetCurrPos(p.CurrPos() + (p.CurrPos() > 4096 ? -4096 : 4096));
        else
          p.SetCurrPos(static_cast<int32_t>(choice / 16 % 64));
        break;
      case 13:
        p.SetIgnoreComment(choice / 16 % 4 != 0);
        break;
      case 14:
        if (choice / 16 % 8 == 0) {
          // Code outside the engine edits the symbol set: with the history
          // deferred, only while the deferral is paused.
          TDeferredHistory::Pause outside(p);
          p.SymbolCharSet.flip(choice / 128 % 2 ? '+' : '=');
        }
        break;
      case 15:
        if (choice / 16 % 8 == 0) {
          const int row = p.TokenTable.FindFirst("DIV");
          if (row >= 0)
            p.TokenTable.DeleteRow(row);
          else
            p.TokenTable.Append({std::string("DIV"), int32_t{tkMulOp}, std::string("DIV")});
        }
        break;
    }
  } catch (const lv::Exception&) {
    return -2;
  }
  return -1;
}

// A remembered scan the deferred history refers to is written out before it
// is reused for another position.
TEST(ScannerHistory, HistoryIsWrittenBeforeItsScanIsReused) {
  std::string text = "alpha beta";
  text += std::string(4096 - text.size(), ' ') + "gamma\r\n";  // "gamma" at 4097
  TgdStringParser p;
  p.InitParser(text);
  {
    TDeferredHistory defer(p);
    EXPECT_EQ(p.NextToken(), tkIdent);  // "alpha", remembered for position 1
    p.SetCurrPos(4097);
    EXPECT_EQ(p.NextToken(), tkIdent);  // "gamma", remembered where "alpha" was
    EXPECT_EQ(p.TokenStr(), "gamma");
    p.SetCurrPos(1);
    EXPECT_EQ(p.NextToken(), tkIdent);  // "alpha" again, where "gamma" was
  }
  EXPECT_EQ(p.CurrTokenStr, "alpha");
  EXPECT_EQ(p.PCurrTokenStr, "gamma");
  EXPECT_EQ(p.PPCurrTokenStr, "alpha");
}

// The same walk on two scanners, one of them with its history deferred:
// every step sees the same positions and token, and the history texts agree
// whenever they are written out (a pause, the end of the deferral). The
// text is longer than the scan memo, so remembered scans the deferred
// history still refers to are reused along the way. (A pause on the eager
// scanner changes nothing.)
TEST(ScannerHistory, DeferredHistoryAgreesWithTheEagerOne) {
  std::string text;
  for (int i = 0; i < 300; ++i)
    text += "x" + std::to_string(i) + " := y div 2 + 'a''b' // c\r\n\r\n  #300'w' <> 1.5e3;\r\n";
  text += "z := 'open\r\n";
  const int32_t length = static_cast<int32_t>(text.size());
  ASSERT_GT(length, 2 * 4096);
  TgdStringParser eager, deferred;
  eager.InitParser(text);
  deferred.InitParser(text);
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 4;
  };
  for (int round = 0; round < 20; ++round) {
    {
      TDeferredHistory defer(deferred);
      for (int i = 0; i < 5000; ++i) {
        const uint32_t choice = next();
        const int eagerKind = Step(eager, choice, length);
        ASSERT_EQ(Step(deferred, choice, length), eagerKind) << round << " " << i;
        ScannerState e = StateOf(eager), d = StateOf(deferred);
        e.c = e.p = e.pp = d.c = d.p = d.pp = "";  // the deferred texts lag behind
        ASSERT_EQ(d, e) << round << " " << i;
        if (i % 997 == 0) {
          TDeferredHistory::Pause pause(deferred);
          ASSERT_EQ(StateOf(deferred), StateOf(eager)) << round << " " << i;
        }
      }
    }
    ASSERT_EQ(StateOf(deferred), StateOf(eager)) << round;
  }
}

}  // namespace

// Steps recorded in two parts and composed into one leave the scanner as
// taking them directly does (positions, row, column, the latest token and
// the history), wherever the walk is cut and whatever line breaks either
// part passes.
TEST(ScannerSteps, ComposedStepsActAsBothPartsInTurn) {
  const std::string text = "a := b\r\n  + c;\r\nif x then\r\n\r\n y := (1 + 2) else z := 3;\r\n";
  // N: NextToken, P: PreviewNextToken, B: Back, Q: QuickSkip; B and Q only
  // after the step whose position they read.
  const std::string walk = "NNPQNNBNPNPQNNNPNBNNNNPQN";
  const auto take = [](TgdStringParser& p, char step) {
    switch (step) {
      case 'N':
        p.NextToken();
        break;
      case 'P':
        p.PreviewNextToken();
        break;
      case 'B':
        p.Back();
        break;
      default:
        p.QuickSkip();
        break;
    }
  };
  const auto flushed = [](TgdStringParser& p) {
    TDeferredHistory::Pause pause(p);
    return StateOf(p);
  };
  int composed = 0;
  for (size_t cut = 1; cut < walk.size(); ++cut) {
    // A part does not start with a step that reads what the step before
    // it set (no recorded steps do).
    if (walk[cut] == 'B' || walk[cut] == 'Q') continue;
    TgdStringParser p;
    p.InitParser(text);
    TDeferredHistory defer(p);
    for (const char step : walk) take(p, step);  // every scan remembered
    p.SetCurrPos(1);
    p.NextToken();
    const TgdStringParser::TStepState start = p.SaveSteps();
    TgdStringParser::TStepsTaken first, second, both;
    TgdStringParser::TStepsMark mark = p.MarkSpan();
    for (size_t i = 0; i < cut; ++i) take(p, walk[i]);
    const bool firstHolds = p.RecordSpan(mark, first);
    mark = p.MarkSpan();
    for (size_t i = cut; i < walk.size(); ++i) take(p, walk[i]);
    ASSERT_TRUE(p.RecordSpan(mark, second)) << "cut after " << cut;
    ASSERT_TRUE(firstHolds) << "cut after " << cut;
    const ScannerState direct = flushed(p);
    ASSERT_TRUE(TgdStringParser::ComposeSteps(first, second, both));
    p.RestoreSteps(start);
    p.RetakeSteps(both);
    EXPECT_EQ(flushed(p), direct) << "cut after " << cut;
    ++composed;
  }
  EXPECT_GT(composed, static_cast<int>(walk.size()) / 2);
  // Parts that do not meet do not compose.
  TgdStringParser::TStepsTaken a, b, out;
  a.curr = 5;
  b.from = 6;
  EXPECT_FALSE(TgdStringParser::ComposeSteps(a, b, out));
}
