// The standard routine library through the binary: each of the 33
// routines by its English name and by its Chinese alias, each of the 13
// constants, some of their errors, and the shipped sample script (the data
// file tests/data/sample.txt, kept equal to the workbench's copy).
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli_process.h"
#include "platform/cp950.h"
#include "runtime/gdSupportFuns.h"

namespace {

using lv::cp950::Lit;
using lvclitest::Lorvane;
using lvclitest::Outcome;
using lvclitest::ReportAfterPlace;

// A one-line script, what standard input holds for its dialogs, and what
// it prints (the dialogs' lines, then the result line).
struct Case {
  // UTF-8, passed as the -e argument. Words and Uses also search this text for routine names.
  const char* script;
  // Empty means that standard input ends at once, and a dialog then takes its default answer.
  const char* input;
  const char* out;
};

// The identifier words of a script (ASCII letters, digits, "_" and every
// non-ASCII character), in order.
std::vector<std::string> Words(std::string_view script) {
  std::vector<std::string> out;
  std::string word;
  for (char ch : script) {
    // isalnum is undefined for negative values, and a plain char may be negative for the bytes of
    // a Chinese character.
    const unsigned char b = static_cast<unsigned char>(ch);
    // Keeping every byte from 0x80 up holds UTF-8 names together: 取4捨5入(-2.7) gives 取4捨5入, 2 and
    // 7. Quotes only separate, so words inside a string literal count too.
    if (std::isalnum(b) || b == '_' || b >= 0x80) {
      word += ch;
    } else if (!word.empty()) {
      out.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // collected.
      word.clear();
    }
  }
  // A script such as idNo ends inside a word, which no separator has stored yet.
  if (!word.empty()) out.push_back(word);
  return out;
}

// True when some case's script uses `name` (UTF-8) as a word.
bool Uses(std::span<const Case> cases, const std::string& name) {
  // Whole words are compared with letter case, so Round45(2.5) does not count as a use of Round,
  // nor IDNO as one of idNo.
  for (const Case& c : cases)
    for (const std::string& w : Words(c.script))
      if (w == name) return true;
  return false;
}

class Routines : public Lorvane {
 protected:
  // Standard error must be empty as well, so a case that prints the right result along with a
  // complaint still fails.
  void Expect(const Case& c) {
    Outcome o = Run({"run", "-e", c.script}, c.input);
    EXPECT_EQ(o.status, 0) << c.script << "\n" << o.err;
    EXPECT_EQ(o.out, c.out) << c.script;
    EXPECT_EQ(o.err, "") << c.script;
  }
};

TEST_F(Routines, EveryRoutineByNameAndByAlias) {
  // Round takes halves to the even neighbour (2.5 gives 2, 3.5 gives 4), Round45 away from zero.
  // Pos counts code page 950 bytes: 乙 takes two, so A after it is at 3. Day 0 is Saturday 30
  // December 1899, weekday 7, and fractions are parts of a day, so 0.75 is 18 o'clock. Dialog
  // cases print the prompt, then the result: answering no gives 7, the value of idNo.
  const Case cases[] = {
      {"Round(2.5)", "", "2\n"},
      {"取整數(3.5)", "", "4\n"},
      {"RoundTo(1234.5678, -2)", "", "1234.57\n"},
      {"取至n位(1234.5678, 2)", "", "1200\n"},
      {"Round45(2.5)", "", "3\n"},
      {"取4捨5入(-2.7)", "", "-3\n"},
      {"Int(-2.75)", "", "-2\n"},
      {"捨去小數(2.75)", "", "2\n"},
      {"Frac(-2.75)", "", "-0.75\n"},
      {"捨去整數(2.25)", "", "0.25\n"},
      {"Sqr(3)", "", "9\n"},
      {"平方(-4)", "", "16\n"},
      {"Sqrt(16)", "", "4\n"},
      {"平方根(2.25)", "", "1.5\n"},
      {"Abs(-3)", "", "3\n"},
      {"絕對值(-2.5)", "", "2.5\n"},
      {"Max(1, 2)", "", "2\n"},
      {"最大值('b', 'a')", "", "b\n"},
      {"Min(1, 2)", "", "1\n"},
      {"最小值('b', 'a')", "", "a\n"},
      {"Exp(0)", "", "1\n"},
      {"指數(1)", "", "2.71828182845905\n"},
      {"Ln(1)", "", "0\n"},
      {"對數(Exp(2))", "", "2\n"},
      {"Power(2, 10)", "", "1024\n"},
      {"求n次方(0, 0)", "", "1\n"},
      {"LogN(2, 8)", "", "3\n"},
      {"對數n(2, 1024)", "", "10\n"},
      {"Copy('abcdef', 2, 3)", "", "bcd\n"},
      {"複製('abc', 0, 2)", "", "ab\n"},
      {"Delete('abcdef', 2, 3)", "", "aef\n"},
      {"刪除('abc', 0, 1)", "", "abc\n"},
      {"Pos('cd', 'abcdef')", "", "3\n"},
      {"位置('A', '乙A')", "", "3\n"},
      {"UpperCase('abc字')", "", "ABC字\n"},
      {"轉大寫('x乙y')", "", "X乙Y\n"},
      {"LowerCase('XYZ')", "", "xyz\n"},
      {"轉小寫('A兀B')", "", "a兀b\n"},
      {"Format('%d 元', 5)", "", "5 元\n"},
      {"格式化('%d 個', 12)", "", "12 個\n"},
      {"YearOf(0)", "", "1899\n"},
      {"年部分(1)", "", "1899\n"},
      {"MonthOf(0)", "", "12\n"},
      {"月部分(3)", "", "1\n"},
      {"DayOf(0)", "", "30\n"},
      {"日部分(2)", "", "1\n"},
      {"HourOf(0.75)", "", "18\n"},
      {"時部分(0.5)", "", "12\n"},
      {"MinuteOf(0.5 + 1 / 1440)", "", "1\n"},
      {"分部分(2 / 1440)", "", "2\n"},
      {"SecondOf(2 / 86400)", "", "2\n"},
      {"秒部分(3 / 86400)", "", "3\n"},
      {"WeekOf(0)", "", "52\n"},
      {"周部分(3)", "", "1\n"},  // Monday 1 January 1900
      {"WeekOfMonth(0)", "", "4\n"},
      {"每月第幾周(0)", "", "4\n"},
      {"DayOfWeek(0)", "", "7\n"},
      {"星期幾(1)", "", "1\n"},
      {"GetDate > 43000", "", "True\n"},
      {"YearOf(現在時間) >= 2024", "", "True\n"},
      {"InputBox('c', 'p', 'd')", "typed\n", "p\ntyped\n"},
      {"輸入視窗('標題', '請輸入', '預設')", "", "請輸入\n預設\n"},
      {"MessageBox('m', 'c', MB_YesNo)", "no\n", "m\n7\n"},
      {"訊息視窗('m', 'c', MB_OkCancel)", "cancel\n", "m\n2\n"},
      {"begin ShowMessage('hi'); end", "", "hi\n\n"},
      {"開始 顯示訊息('嗨' + 1); 結束", "", "嗨1\n\n"},
  };
  for (const Case& c : cases) Expect(c);
  // The table leaves none of the library's routines out, under either name.
  std::vector<TStdRoutine> routines = TgdStdFuns::FuncCatalogue();
  routines.insert(routines.end(), TgdStdFuns::ProcCatalogue().begin(),
                  TgdStdFuns::ProcCatalogue().end());
  // A routine added to the library fails here until the count is raised, and below until the table
  // has a case for each of its two names.
  EXPECT_EQ(routines.size(), 33u);
  for (const TStdRoutine& r : routines) {
    EXPECT_TRUE(Uses(cases, r.Key)) << r.Key;
    // The catalogue keeps aliases in code page 950 while the scripts here are UTF-8, hence the
    // conversion.
    EXPECT_TRUE(Uses(cases, lv::cp950::ToUtf8(r.Alias))) << r.Key;
  }
}

TEST_F(Routines, EveryConstant) {
  const Case cases[] = {
      {"MB_AbortRetryIgnore", "", "2\n"},
      {"MB_Ok", "", "0\n"},
      {"MB_OkCancel", "", "1\n"},
      {"MB_RetryCancel", "", "5\n"},
      {"MB_YesNo", "", "4\n"},
      {"MB_YesNoCancel", "", "3\n"},
      {"idOk", "", "1\n"},
      {"idCancel", "", "2\n"},
      {"idAbort", "", "3\n"},
      {"idRetry", "", "4\n"},
      {"idIgnore", "", "5\n"},
      {"idYes", "", "6\n"},
      {"idNo", "", "7\n"},
      // Constants ignore letter case.
      {"mb_yesnocancel + IDNO", "", "10\n"},
  };
  for (const Case& c : cases) Expect(c);
  EXPECT_EQ(TgdStdFuns::ConstCatalogue().size(), 13u);
  // The mixed-case row cannot stand in for a missing constant, since Uses compares letter case.
  for (const TStdConst& k : TgdStdFuns::ConstCatalogue())
    EXPECT_TRUE(Uses(cases, k.Name)) << k.Name;
}

// The numbers are chosen to pass a limit: 1e200 squared is 1e400, above the largest double of
// about 1.8e308, and 1e15 is above the largest Currency value of about 9.2e14.
TEST_F(Routines, ErrorsReachTheReport) {
  struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"平方根(-1)", "Invalid floating point operation"},
      {"Ln(0)", "Floating point division by zero"},
      {"Sqr(1e200)", "Floating point overflow"},
      {"取4捨5入(1e15)", "Overflow while converting variant of type (Double) into type (Currency)"},
      {"Format('%s')", " Format 函數至少需傳入兩個參數"},
      {"Round(Null)", "Could not convert variant of type (Null) into type (Double)"},
  };
  for (const auto& c : cases) {
    Outcome o = Run({"run", "-e", c.script});
    EXPECT_EQ(o.status, 1) << c.script;
    EXPECT_EQ(o.out, "") << c.script;
    EXPECT_EQ(ReportAfterPlace(o.err),
              "於 0列: " + std::string(c.script) + "\n錯  誤: " + c.message + "\n");
  }
}

// ---- the shipped sample script ----

const std::string kSampleFile = LORVANE_TEST_DATA "/sample.txt";

// Gives an empty string when the file cannot be opened, which the callers test for. Binary mode
// keeps the line ends as they are.
std::string ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A line feed at the end of the text adds no empty last line, and a CR would stay part of its
// line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST_F(Lorvane, TheSampleScriptPrintsItsFourResults) {
  // The first four lines are the messages the script shows; the empty one after them is its
  // result, which it never sets.
  const std::string expected =
      "for迴圈版的1+2+3...+n的結果為:55\n"
      "While迴圈版的1+2+3...+n的結果為:55\n"
      "Repeat迴圈版的1+2+3...+n的結果為:55\n"
      "遞回版的1+2+3...+n的結果為:55\n"
      "\n";
  const std::string sample = ReadText(kSampleFile);
  ASSERT_FALSE(sample.empty()) << kSampleFile;
  for (const std::string& file : {kSampleFile, File("big5.txt", Lit(sample))}) {
    Outcome o = Run({"run", file});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, expected) << file;
    EXPECT_EQ(o.err, "");
  }
  Outcome c = Run({"check", kSampleFile});
  EXPECT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(c.out, "語法檢查成功\n");  // a check shows no message
}

// The workbench holds the sample as one string literal per line; the data
// file must hold the same lines, trailing blanks included.
TEST(SampleScript, TheDataFileEqualsTheWorkbenchsCopy) {
  const std::string source = ReadText(LORVANE_SOURCE_DIR "/workbench/SampleScript.cpp");
  if (source.empty()) GTEST_SKIP() << "no workbench sources";
  // The list is cut out of the C++ source as text, so these two markers must stay as they are in
  // that file.
  const size_t begin = source.find("lines = {");
  const size_t end = source.find("};", begin);
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  std::vector<std::string> workbench;
  for (const std::string& line : Lines(source.substr(begin, end - begin))) {
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    // Lines without a pair of quotes, such as the opening one, are passed over, while "" still
    // gives an empty line. Escapes are not undone: the text between the outer quotes is taken as
    // written.
    if (open != std::string::npos && close > open)
      workbench.push_back(line.substr(open + 1, close - open - 1));
  }
  const std::vector<std::string> data = Lines(ReadText(kSampleFile));
  EXPECT_EQ(data, workbench);
  EXPECT_EQ(data.size(), 32u);
  // If both copies lost their trailing blanks they would still be equal, so one such line is
  // checked by itself.
  EXPECT_EQ(data[7], "開始 ");  // a line that ends in a blank
}

}  // namespace
