// Tests of the keyword converter (ConvertScript) with the shipped
// vocabulary: scripts converted both ways byte for byte, conversions that
// go one way only, the refusals, the sample round trip and tables the user
// edited.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gdConvert.h"
#include "engine/gdInterpreter.h"
#include "platform/cp950.h"
#include "runtime/gdSupportFuns.h"
#include "sample_script.h"

namespace {

using lv::cp950::Lit;
constexpr TKeywordLanguage kEn = TKeywordLanguage::English;
constexpr TKeywordLanguage kZh = TKeywordLanguage::Chinese;

class Convert : public ::testing::Test {
 protected:
  Convert() { interp.SetSupportFuncs(&library); }
  ~Convert() override { interp.SetSupportFuncs(nullptr); }

  // The conversion of a UTF-8 script, back in UTF-8; the refusal's message
  // when it is refused.
  std::string To(TKeywordLanguage target, const std::string& utf8) {
    const TConvertResult r = ConvertScript(interp, Lit(utf8), target);
    return lv::cp950::ToUtf8(r.ok ? r.text : "REFUSED " + r.message);
  }

  TgdStdFuns library;
  TgdInterpreter interp;
};

// Each script converts to the other language and back, byte for byte.
TEST_F(Convert, BothWaysByteForByte) {
  struct {
    const char* zh;
    const char* en;
  } cases[] = {
      {"若 x = 1 則 y := 2 否則 y := 3", "if x = 1 then y := 2 else y := 3"},
      {"從 i := 1 遞增到 10 做 s := s + i; 從 i := 9 遞減到 0 做 s := s - i",
       "for i := 1 to 10 do s := s + i; for i := 9 downto 0 do s := s - i"},
      {"成立條件 n > 0 做 n := n - 1", "while n > 0 do n := n - 1"},
      {"重複 n := n - 1; 直到 n = 0", "repeat n := n - 1; until n = 0"},
      {"開始\r\n  結果 := 1;\r\n結束\r\n", "begin\r\n  result := 1;\r\nend\r\n"},
      {"開始\n\t結果 := 1;\r結束", "begin\n\tresult := 1;\rend"},
      {"定義變數 a, b: 整數; c: 實數; d: 幣別; e: 時間; f: 字串; g: 可變;",
       "var a, b: Integer; c: Double; d: Currency; e: TDateTime; f: String; g: Variant;"},
      {"定義函數 f(x: 整數): 字串;\n開始 結果 := x; 結束;\n定義程序 p;\n開始 結束;",
       "function f(x: Integer): String;\nbegin result := x; end;\nprocedure p;\nbegin end;"},
      {"x := 非 (a 或 b) 且 c", "x := NOT (a OR b) AND c"},
      {"x := 真; y := 假; z := Null; w := unassigned; v := MB_Ok",
       "x := True; y := False; z := Null; w := unassigned; v := MB_Ok"},
      {"顯示訊息(取整數(2.5) + 取至n位(x, 2) + 現在時間)",
       "ShowMessage(Round(2.5) + RoundTo(x, 2) + GetDate)"},
      {"若 x 則 y := '若 則 begin 結果' // 若 then 結束 開始",
       "if x then y := '若 則 begin 結果' // 若 then 結束 開始"},
      {"連加到N_1 := 若干 + 結果 + N_1連加;  // 使用者的名稱不動",
       "連加到N_1 := 若干 + result + N_1連加;  // 使用者的名稱不動"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(To(kEn, c.zh), c.en) << c.zh;
    EXPECT_EQ(To(kZh, c.en), c.zh) << c.en;
    // A script already in the target language comes back unchanged.
    EXPECT_EQ(To(kZh, c.zh), c.zh);
    EXPECT_EQ(To(kEn, c.en), c.en);
  }
}

// Conversions that do not come back to where they started: words already
// in the target language keep their letter case; a second alias converts
// to the word's form; a converted word that would run into its neighbour
// is kept apart by one blank.
TEST_F(Convert, OneWay) {
  struct {
    TKeywordLanguage target;
    const char* from;
    const char* to;
  } cases[] = {
      {kEn, "IF x THEN 結果 := 1 ELSE Result := 2", "IF x THEN result := 1 ELSE Result := 2"},
      {kZh, "If x Then RESULT := 1 Else begin End", "若 x 則 結果 := 1 否則 開始 結束"},
      {kZh, "x := 1 Or 2 and 3; y := not z", "x := 1 或 2 且 3; y := 非 z"},
      {kZh, "定義變數 v: OleVariant;", "定義變數 v: 可變;"},
      {kEn, "定義變數 v: 新可變;", "var v: Variant;"},
      {kEn, "開始 a:=1結束", "begin a:=1 end"},
      {kZh, "begin甲 := 1; end", "開始 甲 := 1; 結束"},
      {kEn, "x := mb_ok + 真", "x := mb_ok + True"},
  };
  for (const auto& c : cases) EXPECT_EQ(To(c.target, c.from), c.to) << c.from;
}

// A word that cannot be converted without changing the script's meaning
// is refused with the word and its line; nothing is converted.
TEST_F(Convert, Refusals) {
  struct {
    TKeywordLanguage target;
    const char* script;
    const char* word;
    int line;
    const char* message;
  } cases[] = {
      {kZh, "x := 1;\nx := 7 div 2", "div", 1, "第2列的「div」沒有中文別名，無法轉換"},
      {kZh, "x := 1 xor 2 shl 3", "xor", 0, "第1列的「xor」沒有中文別名，無法轉換"},
      // The parameter 若 would take the place of the keyword if.
      {kZh,
       "function f(若: Integer): Integer;\nbegin\n  if 若 > 0 then result := 1;\nend;\nbegin "
       "end",
       "if", 2, "第3列的「if」轉換後為「若」，與腳本自己的名稱相同，無法轉換"},
      // A local called 則: which 則 is the keyword depends on where it stands.
      {kEn, "定義函數 f: 整數;\n定義變數 則: 整數;\n開始 若 則 > 0 則 結果 := 1; 結束;", "則", 1,
       "第2列的「則」是腳本自己定義的名稱，也是語言的詞，無法轉換"},
      {kEn, "開始\n  x := 'abc;\n結束", "", 1, nullptr},
  };
  for (const auto& c : cases) {
    const TConvertResult r = ConvertScript(interp, Lit(c.script), c.target);
    EXPECT_FALSE(r.ok) << c.script;
    EXPECT_EQ(r.text, "") << c.script;
    EXPECT_EQ(lv::cp950::ToUtf8(r.word), c.word) << c.script;
    EXPECT_EQ(r.line, c.line) << c.script;
    if (c.message)
      EXPECT_EQ(lv::cp950::ToUtf8(r.message), c.message) << c.script;
    else
      EXPECT_NE(lv::cp950::ToUtf8(r.message).find("無效的字串常數"), std::string::npos)
          << lv::cp950::ToUtf8(r.message);
  }
}

// The shipped sample goes to English and back byte for byte, with LF and
// with CR LF line breaks.
TEST_F(Convert, SampleRoundTrip) {
  const std::string lf = Lit(sample::Text());
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& zh : {lf, crlf}) {
    const TConvertResult en = ConvertScript(interp, zh, kEn);
    ASSERT_TRUE(en.ok) << lv::cp950::ToUtf8(en.message);
    const std::string enText = lv::cp950::ToUtf8(en.text);
    EXPECT_EQ(enText.rfind("function  連加到N_1(N:Integer):Integer;  //For 迴圈版本", 0), 0u)
        << enText;
    for (const char* word : {"while N > 0 do", "repeat", "until N = 0;", "if N = 1 then",
                             "else  result :=", "ShowMessage('for迴圈版的", "for  i := 1 to N do"})
      EXPECT_NE(enText.find(word), std::string::npos) << word;
    const TConvertResult back = ConvertScript(interp, en.text, kZh);
    ASSERT_TRUE(back.ok) << lv::cp950::ToUtf8(back.message);
    EXPECT_EQ(back.text, zh);
  }
}

// Conversion follows the tables as the user edited them.
TEST_F(Convert, WithEditedTables) {
  // An alias 整除 for div: now div converts, and back as the key spells it.
  interp.StringParser.TokenTable.Append({Lit("整除"), static_cast<int32_t>(tkMulOp), "DIV"});
  EXPECT_EQ(To(kZh, "x := 7 div 2"), "x := 7 整除 2");
  EXPECT_EQ(To(kEn, "x := 7 整除 2"), "x := 7 DIV 2");
  // Without an English alias for then, a Chinese then cannot go to English.
  interp.IdentTable.DeleteRow(interp.IdentTable.FindFirst("then"));
  EXPECT_EQ(To(kEn, "若 x 則 y := 1"), "REFUSED 第1列的「則」沒有英文別名，無法轉換");
  // A documented alias of the user's own is the Chinese form, before the
  // undocumented 否則.
  interp.IdentTable.Append({Lit("不然"), static_cast<int32_t>(idKeyWord), "else", Lit("否則")});
  EXPECT_EQ(To(kZh, "if x then y := 1 else y := 2"), "若 x then y := 1 不然 y := 2");
}

// A run leaves the script's rows in the identifier table; they are the
// script's names, not vocabulary.
TEST_F(Convert, RowsOfARunAreTheScriptsNames) {
  interp.SetSource(Lit("定義變數 總數: 整數;\n開始 總數 := 1; 結束"));
  ASSERT_TRUE(interp.SyntaxCheck()) << interp.ErrorMessage;
  EXPECT_EQ(To(kEn, "定義變數 總數: 整數;\n開始 總數 := 1; 結束"),
            "var 總數: Integer;\nbegin 總數 := 1; end");
}

}  // namespace
