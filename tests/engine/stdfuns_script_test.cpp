// The standard routine library inside a real interpreter: scripts call the
// routines and constants by English name and by Chinese alias, the
// library attaches, re-attaches, detaches and goes away through
// SupportFuncs without leaving or doubling anything, and the shipped
// sample script shows its four results through the dialogs.
#include <gtest/gtest.h>

#include <memory>

#include "runtime/fake_dialogs.h"
#include "runtime/gdSupportFuns.h"
#include "sample_script.h"
#include "script_fixture.h"

namespace lvtest {
namespace {

class StdFunsScript : public ScriptTest {
 protected:
  void SetUp() override {
    lib.SetDialogs(&dialogs);
    interp.SetSupportFuncs(&lib);
  }
  void TearDown() override { interp.SetSupportFuncs(nullptr); }

  TgdStdFuns lib;
  lvrt::FakeDialogs dialogs;
};

struct Case {
  const char* script;
  const char* outcome;  // "= Kind:text" or the error message
};

TEST_F(StdFunsScript, RoutinesAnswerToTheirNamesAndAliases) {
  const Case cases[] = {
      {"取整數(2.5)", "= Int64:2"},
      {"Round(3.5)", "= Int64:4"},
      {"取4捨5入(2.5)", "= Int64:3"},
      {"Round45(-2.7)", "= Int64:-3"},
      {"取至n位(1234.5678, -2)", "= Double:1234.57"},
      {"RoundTo(1234.5678, 2)", "= Double:1200"},
      {"捨去小數(-2.75) + 捨去整數(-2.75)", "= Double:-2.75"},
      {"平方(3) + 平方根(16) + 絕對值(-3)", "= Double:16"},
      {"最大值(1, 1.0)", "= Double:1"},
      {"Min('b', 'a')", "= OleStr:a"},
      {"指數(0) + 對數(1)", "= Double:1"},
      {"求n次方(2, 10)", "= Double:1024"},
      {"對數n(2, 8)", "= Double:3"},
      {"複製('abcdef', 2, 3)", "= String:bcd"},
      {"刪除('abcdef', 2, 3)", "= String:aef"},
      {"位置('A', '乙A')", "= Integer:3"},
      {"轉大寫('abc字') + 轉小寫('XYZ')", "= String:ABC字xyz"},
      {"格式化('%d 元', 5)", "= String:5 元"},
      {"年部分(0) * 10000 + 月部分(0) * 100 + 日部分(0)", "= Int64:18991230"},
      {"時部分(0.75)", "= Word:18"},
      {"周部分(0) + 每月第幾周(0) + 星期幾(0)", "= Int64:63"},
      {"MinuteOf(0.5 + 1 / 1440) + SecondOf(2 / 86400)", "= Int64:3"},
      {"現在時間 > 43000", "= Boolean:True"},  // called without parentheses
      {"MB_YesNo + idNo", "= Integer:11"},
      {"mb_yesno", "= Integer:4"},  // constants ignore letter case
  };
  for (const Case& c : cases) EXPECT_EQ(Outcome(c.script), c.outcome) << c.script;
}

TEST_F(StdFunsScript, RoutineErrorsReachTheReport) {
  const Case cases[] = {
      {"平方根(-1)", "Invalid floating point operation"},
      {"對數(0)", "Floating point division by zero"},
      {"平方(1e200)", "Floating point overflow"},
      {"Round45(1e15)", "Overflow while converting variant of type (Double) into type (Currency)"},
      {"格式化('%s')", " Format 函數至少需傳入兩個參數"},
      {"Round(Null)", "Could not convert variant of type (Null) into type (Double)"},
      // The call machinery's own checks come before the routine runs (and
      // the expression around the call wraps them).
      {"取整數(1, 2)", "運算式語法錯誤(第2個參數語法錯誤(參數數量超過1個))"},
      {"複製('abc', 1)", "運算式語法錯誤(參數數量少於3個)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Outcome(c.script), c.outcome) << c.script;
}

TEST_F(StdFunsScript, DialogsAnswerThroughTheLibrarysDialogs) {
  dialogs.buttons = {6};
  dialogs.inputs = {"甲"};
  EXPECT_EQ(Outcome("訊息視窗('要繼續嗎?', '問題', MB_YesNo) = idYes"), "= Boolean:True");
  EXPECT_EQ(Outcome("輸入視窗('標題', '請輸入', '預設') + InputBox('c', 'p', 'd')"),
            "= String:甲d");
  ASSERT_TRUE(Run("開始 顯示訊息('嗨'); ShowMessage(1 + 1); 結束"));
  EXPECT_EQ(dialogs.shown,
            (std::vector<std::string>{"MessageBox(要繼續嗎?,問題,4)", "InputBox(標題,請輸入,預設)",
                                      "InputBox(c,p,d)", "ShowMessage(嗨)", "ShowMessage(2)"}));
  // A syntax check parses the calls but shows nothing.
  EXPECT_TRUE(Check("開始 顯示訊息('不會出現'); 結束"));
  EXPECT_EQ(dialogs.shown.size(), 5u);

  lib.SetDialogs(nullptr);
  EXPECT_EQ(Outcome("開始 顯示訊息('x'); 結束"), "尚未設定對話視窗，無法執行'ShowMessage'");
}

TEST_F(StdFunsScript, TheSampleScriptShowsFourResultsEndingIn55) {
  const std::string kSample = sample::Text();
  ASSERT_TRUE(Run(kSample)) << Report();
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{
                               "ShowMessage(for迴圈版的1+2+3...+n的結果為:55)",
                               "ShowMessage(While迴圈版的1+2+3...+n的結果為:55)",
                               "ShowMessage(Repeat迴圈版的1+2+3...+n的結果為:55)",
                               "ShowMessage(遞回版的1+2+3...+n的結果為:55)",
                           }));
}

// The reference path re-reads every token from the text and every name
// from the tables, remembering nothing. Whatever a host can observe must
// be the same as on the caching path: the value or the report (with its
// row), the dialogs, where the scanner stopped, the token history, the
// table's rows, and the same again for a syntax check.
TEST_F(StdFunsScript, TheReferencePathGivesWhatTheCachesGive) {
  const std::string scripts[] = {
      sample::Text(),
      "var s, i: Integer; begin for i := 1 to 300 do s := s + i; result := s end",
      "var s, i: Integer; begin i := 1; while i <= 300 do begin s := s + i; i := i + 1 end; "
      "result := s end",
      "var s, i: Integer; begin i := 1; repeat s := s + i; i := i + 1 until i > 300; "
      "result := s end",
      "function fib(n: Integer): Integer;\nbegin\n  if n < 2 then result := n else "
      "result := fib(n - 1) + fib(n - 2);\nend;\nbegin\n  result := fib(12);\nend",
      "function add3(a, b, c: Integer): Integer;\nbegin\n  result := a + b + c;\nend;\n"
      "var s, i: Integer;\nbegin\n  for i := 1 to 300 do s := add3(s, i, 1);\n  "
      "result := s;\nend",
      // Locals created on first use, then an error inside a routine's loop.
      "procedure p(n: Integer);\nbegin\n  for k := 1 to n do t := t + k;\n  "
      "ShowMessage(t);\n  x := 1 / (n - n)\nend;\nbegin\n  p(3)\nend",
  };
  interp.SetAutoCreateVariabe(true);
  auto observe = [&](const std::string& script, bool reference) {
    interp.SetReferencePath(reference);
    EXPECT_EQ(interp.ReferencePath(), reference);
    dialogs.shown.clear();
    std::string seen;
    for (const bool execute : {true, false}) {
      interp.SetSource(Cp(script));
      const bool ok = execute ? interp.Run() : interp.SyntaxCheck();
      const TgdStringParser& p = interp.StringParser;
      seen += (ok ? Result() : Report()) + "|" + std::to_string(p.CurrPos()) + "|" +
              U8(p.PPCurrTokenStr) + " " + U8(p.PCurrTokenStr) + " " + U8(p.CurrTokenStr) + "|" +
              std::to_string(interp.IdentTable.RowCount()) + "\n";
    }
    for (const std::string& dialog : dialogs.shown) seen += dialog + "\n";
    return seen;
  };
  for (const std::string& script : scripts) {
    const std::string cached = observe(script, false);
    EXPECT_EQ(observe(script, true), cached) << script;
    EXPECT_EQ(observe(script, false), cached) << script;  // and back again
  }
}

// ---- attaching and detaching ----

// What the library adds to an interpreter, counted.
struct Footprint {
  int routines, consts, rows;
  bool operator==(const Footprint&) const = default;
};
Footprint Measure(const TgdInterpreter& i) {
  return {i.FuncList.Count(), i.FConsts.Count(), i.IdentTable.RowCount()};
}
std::ostream& operator<<(std::ostream& os, const Footprint& f) {
  return os << "{" << f.routines << " routines, " << f.consts << " consts, " << f.rows << " rows}";
}

TEST(StdFunsAttach, SupportFuncsRegistersOnceAndUnregistersCompletely) {
  TgdInterpreter interp;
  const Footprint bare = Measure(interp);
  const Footprint with{bare.routines + 33, bare.consts + 13, bare.rows + 66 + 13};

  TgdStdFuns lib;
  interp.SetSupportFuncs(&lib);
  EXPECT_EQ(interp.SupportFuncs(), &lib);
  EXPECT_EQ(Measure(interp), with);
  interp.SetSupportFuncs(&lib);  // the library already attached: nothing happens
  EXPECT_EQ(Measure(interp), with);

  interp.SetSupportFuncs(nullptr);
  EXPECT_EQ(Measure(interp), bare);
  interp.SetSource(Cp("取整數(2.5)"));
  EXPECT_FALSE(interp.Run());
  EXPECT_NE(U8(interp.ErrorMessage).find("識別字'取整數'尚未定義"), std::string::npos)
      << U8(interp.ErrorMessage);

  interp.SetSupportFuncs(&lib);  // attached again
  EXPECT_EQ(Measure(interp), with);
  interp.SetSource(Cp("取整數(2.5)"));
  EXPECT_TRUE(interp.Run()) << U8(interp.ErrorMessage);

  // Moving to another library: the first one's entries go, the second's come.
  TgdStdFuns other;
  lvrt::FakeDialogs otherDialogs;
  other.SetDialogs(&otherDialogs);
  interp.SetSupportFuncs(&other);
  EXPECT_EQ(interp.SupportFuncs(), &other);
  EXPECT_EQ(Measure(interp), with);
  interp.SetSource(Cp("開始 顯示訊息('to other'); 結束"));
  EXPECT_TRUE(interp.Run()) << U8(interp.ErrorMessage);
  EXPECT_EQ(otherDialogs.shown, (std::vector<std::string>{"ShowMessage(to other)"}));
  interp.SetSupportFuncs(nullptr);
  EXPECT_EQ(Measure(interp), bare);
}

TEST(StdFunsAttach, ALibraryDestroyedFirstIsDetachedBeforeItGoes) {
  TgdInterpreter interp;
  const Footprint bare = Measure(interp);
  {
    auto lib = std::make_unique<TgdStdFuns>();
    interp.SetSupportFuncs(lib.get());
    ASSERT_NE(Measure(interp), bare);
  }
  EXPECT_EQ(interp.SupportFuncs(), nullptr);
  EXPECT_EQ(Measure(interp), bare);
  interp.SetSource(Cp("Round(2.5)"));
  EXPECT_FALSE(interp.Run());  // no descriptor bound to the gone library is left to call
}

TEST(StdFunsAttach, AnInterpreterDestroyedFirstTakesTheEntriesWithIt) {
  TgdStdFuns lib;
  {
    TgdInterpreter a, b;
    a.SetSupportFuncs(&lib);
    b.SetSupportFuncs(&lib);  // one library may serve two interpreters
    b.SetSource(Cp("Round(2.5)"));
    EXPECT_TRUE(b.Run());
  }
  // The library outlives both and, destroyed at the end of the test, has no
  // interpreter left to notify.
  TgdInterpreter c;
  c.SetSupportFuncs(&lib);
  c.SetSource(Cp("取整數(3.5)"));
  EXPECT_TRUE(c.Run());
  c.SetSupportFuncs(nullptr);
}

}  // namespace
}  // namespace lvtest
