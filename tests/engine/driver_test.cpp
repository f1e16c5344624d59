// Tests of the interpreter component and its run driver: Run and
// SyntaxCheck, the error report, the main block, the declaration pass's
// clean-up, ClearVariables, Variables, and attaching a routine library.
#include <memory>
#include <string>

#include "platform/variant_ops.h"
#include "script_fixture.h"
#include "test_library.h"

namespace lvtest {
namespace {

using DriverTest = ScriptTest;

// ---- empty scripts ----

TEST_F(DriverTest, EmptyScriptsSucceedAndChangeNothing) {
  // With automatic creation on, any name taken from a blank text or a note would show up as an
  // extra identifier row or variable in the counts below.
  interp.SetAutoCreateVariabe(true);
  for (const char* script : {"", "   ", "\n\n", "// only a note", "  // one\n// two\n"}) {
    const int rows = interp.IdentTable.RowCount();
    const int vars = interp.FVariables.Count();
    // The planted text shows that a successful pass clears the message itself. Without it, an
    // empty message could just be one that was never set.
    interp.ErrorMessage = "stale";
    EXPECT_TRUE(Run(script)) << script;
    EXPECT_EQ(interp.ErrorMessage, "") << script;
    interp.ErrorMessage = "stale";
    EXPECT_TRUE(Check(script)) << script;
    EXPECT_EQ(interp.ErrorMessage, "") << script;
    EXPECT_EQ(interp.IdentTable.RowCount(), rows) << script;
    EXPECT_EQ(interp.FVariables.Count(), vars) << script;
  }
}

// ---- the report ----

TEST_F(DriverTest, ExpressionScriptGivesResultAndTrailingTokenFails) {
  // A script without a block is evaluated as one expression and its value lands in the result
  // variable. A semicolon after it is refused, because nothing may follow the expression.
  EXPECT_EQ(Outcome("1+2"), "= Int64:3");
  EXPECT_FALSE(Run("1+2;"));
  EXPECT_EQ(Report(), "於 0列: 1+2;\r\n錯  誤: 運算式結尾不正確(;)\r\n");
}

TEST_F(DriverTest, ReportNamesTheZeroBasedLineRightAligned) {
  EXPECT_FALSE(Run("begin\n  result := 1;\n  result := 1 +\nend"));
  // The error is found at the end, on the last line (index 3).
  EXPECT_EQ(Report(), "於 3列: end\r\n錯  誤: 運算式語法錯誤('END'語法錯誤)\r\n");

  std::string script = "begin\n";
  for (int i = 0; i < 11; ++i) script += "  result := 1;\n";
  script += "  nosuch := 2\nend";
  EXPECT_FALSE(Run(script));
  // The statement's first token is only previewed: the scanner stands after
  // the ";" of line 11.
  EXPECT_EQ(Report(),
            "於11列:   result := 1;\r\n錯  誤: 錯誤的陳述語法，無法辨識的識別字(nosuch)\r\n");
}

// The first token is previewed inside the error guard: a script that
// starts with a broken string literal is an ordinary failure.
TEST_F(DriverTest, BrokenStringAtTheStartIsReported) {
  // The run comes first and the check second, and both must give the identical report.
  for (bool check : {false, true}) {
    EXPECT_FALSE(check ? Check("'abc") : Run("'abc"));
    EXPECT_EQ(Report(), "於 0列: 'abc\r\n錯  誤: 解析文字時,在1行1,列發生錯誤:無效的字串常數\r\n");
  }
}

// The only block here serves as the body of f, so no main block is left. The text is then read as
// an expression from its start, where the routine keyword is refused.
TEST_F(DriverTest, DeclarationsWithoutMainBlockFailAtTheFirstKeyword) {
  EXPECT_EQ(Outcome("定義函數 f:整數; 開始 結束"), "運算式語法錯誤(使用錯誤的'定義函數'保留字)");
}

// ---- the main block ----

TEST_F(DriverTest, OnlyTheLastTopLevelBlockRuns) {
  // The first block must be passed over: x keeps its initial 0 and the result is 1. Had both
  // blocks run, it would be 6.
  EXPECT_EQ(Outcome("var x: Integer; 開始 x := 5 結束 開始 結果 := x + 1 結束"), "= Integer:1");
  EXPECT_EQ(Outcome("開始 結果 := 1 結束\n開始 結果 := 2 結束"), "= Integer:2");
}

TEST_F(DriverTest, BeginWithoutEndLeavesTheScannerAfterThatBegin) {
  EXPECT_EQ(Outcome("開始 結果 := 1"), "陳述區塊不完整，Begin無法找到對應的End");
  EXPECT_EQ(interp.StringParser.CurrPos(), 5);  // "開始" is four bytes
  EXPECT_EQ(CheckOutcome("begin\n begin result := 1 end"),
            "陳述區塊不完整，Begin無法找到對應的End");
  EXPECT_EQ(interp.StringParser.CurrPos(), 6);
  EXPECT_EQ(ReportRow(), 0);
}

// The second script assigns nothing, so the 7 can only come from the first run. A host that wants
// a fresh result has to reset it itself.
TEST_F(DriverTest, ResultIsNotResetByARun) {
  EXPECT_TRUE(Run("begin result := 7 end"));
  EXPECT_TRUE(Run("begin end"));
  EXPECT_EQ(Result(), "Integer:7");
}

// Nothing is rolled back on failure: x starts at 5, becomes 6, and keeps that value although the
// next statement stops the run.
TEST_F(DriverTest, AFailedRunKeepsWhatItAssigned) {
  EXPECT_EQ(Outcome("var x: Integer = 5; begin x := 6; nosuch := 1 end"),
            "錯誤的陳述語法，無法辨識的識別字(nosuch)");
  EXPECT_EQ(Var("x"), "Integer:6");
}

// ---- syntax check ----

TEST_F(DriverTest, SyntaxCheckRunsNothingButChecksEveryBody) {
  // A real run sets 1 first, so that a check which executed its script would give itself away by
  // leaving 99.
  EXPECT_TRUE(Run("begin result := 1 end"));
  EXPECT_TRUE(Check("begin result := 99 end"));
  EXPECT_EQ(Result(), "Integer:1");

  const std::string script =
      "定義函數 f:整數;\n"
      "開始\n"
      "  結果 := 1 + ;\n"
      "結束;\n"
      "開始 結束";
  EXPECT_TRUE(Run(script));  // the body is never called
  // The same text that just ran now fails, since the check reads the body of f although nothing
  // calls it. The broken expression is on the third line, hence row 2.
  EXPECT_FALSE(Check(script));
  EXPECT_EQ(Message(), "運算式語法錯誤(使用錯誤的符號';')");
  EXPECT_EQ(ReportRow(), 2);
  // The check stopped inside a routine body, so this pins that the pointer to that routine's
  // locals is not left set after the failure.
  EXPECT_EQ(interp.LocalVariables, nullptr);
}

TEST_F(DriverTest, SyntaxCheckGivesEachBodyItsParametersAndResult) {
  // With automatic creation off, a, b and the result name are accepted only because the check sets
  // them up for the body. In the second script c is neither a parameter nor a local, so it is
  // refused.
  interp.SetAutoCreateVariabe(false);
  EXPECT_EQ(CheckOutcome("function f(a: Integer): Integer; var b: Integer; "
                         "begin b := a; 結果 := b end; begin end"),
            "ok");
  EXPECT_EQ(CheckOutcome("procedure p(a: Integer); begin c := a end; begin end"),
            "錯誤的陳述語法，無法辨識的識別字(c)");
}

// ---- what a run leaves and the next one removes ----

TEST_F(DriverTest, ScriptDefinitionsStayUntilTheNextRun) {
  const std::string script =
      "var x: Integer = 3; function f: Integer; begin result := 1 end; "
      "begin result := x end";
  ASSERT_TRUE(Run(script));
  const int x = interp.IdentTable.FindFirst("x");
  ASSERT_GE(x, 0);
  // Column 3 of the identifier table marks rows that a script declared, as opposed to those of the
  // built-in vocabulary.
  EXPECT_EQ(interp.IdentTable.StringAt(x, 3), "ScriptDefine");
  const int f = interp.IdentTable.FindFirst("f");
  ASSERT_GE(f, 0);
  EXPECT_EQ(interp.IdentTable.IntAt(f, 1), idDefineFunc);
  EXPECT_EQ(interp.DefineFuncList.Count(), 1);

  // Even a script that declares nothing clears the earlier declarations, from the identifier
  // table, the variable list and the routine list alike. The result variable is not among them and
  // still holds the 3 copied from x.
  ASSERT_TRUE(Run("begin end"));
  EXPECT_EQ(interp.IdentTable.FindFirst("x"), -1);
  EXPECT_EQ(interp.IdentTable.FindFirst("f"), -1);
  EXPECT_EQ(interp.FVariables.VarObjs(std::string("x")), nullptr);
  EXPECT_EQ(interp.DefineFuncList.Count(), 0);
  EXPECT_EQ(Result(), "Integer:3");
}

// The three extra rows are the declared a, the procedure p and the automatically created b, so the
// clean-up must cover created names as well as declared ones. The result variable survives, still
// Null because no statement assigned it.
TEST_F(DriverTest, ClearScriptDefineKeepsTheVocabulary) {
  const int rows = interp.IdentTable.RowCount();
  interp.SetAutoCreateVariabe(true);
  ASSERT_TRUE(Run("var a: Integer; procedure p; begin end; begin b := 1 end"));
  EXPECT_EQ(interp.IdentTable.RowCount(), rows + 3);
  interp.ClearScriptDefine();
  EXPECT_EQ(interp.IdentTable.RowCount(), rows);
  EXPECT_EQ(Var("result"), "Null:");
}

// Three rows go, those of a, b and the automatically created c. Both names of the result variable
// stay and lead to the one variable left. The table must also come back without a filter on it.
TEST_F(DriverTest, ClearVariablesKeepsOnlyResult) {
  interp.SetAutoCreateVariabe(true);
  ASSERT_TRUE(Run("var a, b: Integer; begin a := 1; c := 2; result := 3 end"));
  const int rows = interp.IdentTable.RowCount();
  interp.ClearVariables();
  EXPECT_EQ(Var("a"), "");
  EXPECT_EQ(Var("c"), "");
  EXPECT_EQ(Var("result"), "Integer:3");
  EXPECT_EQ(Var("結果"), "Integer:3");
  EXPECT_EQ(interp.IdentTable.RowCount(), rows - 3);
  EXPECT_EQ(interp.FVariables.Count(), 1);
  EXPECT_FALSE(interp.IdentTable.Filtered());
}

// ---- Variables ----

TEST_F(DriverTest, VariablesByAnyAlias) {
  // Both spellings lead to one variable, whichever is used to write or to read, and letter case
  // does not matter.
  interp.SetVariables(Cp("結果"), lv::Variant(int32_t{4}));
  EXPECT_EQ(Describe(interp.GetVariables("result")), "Integer:4");
  EXPECT_EQ(Describe(interp.GetVariables("RESULT")), "Integer:4");
  interp.SetVariables("result", lv::Variant::FromString("x"));
  EXPECT_EQ(Describe(interp.GetVariables(Cp("結果"))), "String:x");
}

TEST_F(DriverTest, VariablesRefusesNamesThatAreNoVariable) {
  // The first name is unknown; the others are words of the language that name something other than
  // a variable. Reading and writing must both throw, and the failure line inside the try is
  // reached only when the read does not.
  for (const char* name : {"nosuch", "True", "if", "Integer"}) {
    try {
      interp.GetVariables(Cp(name));
      ADD_FAILURE() << name;
    } catch (const lv::Exception& e) {
      EXPECT_EQ(U8(e.Message()), std::string("變數[") + name + "]不存在");
    }
    EXPECT_THROW(interp.SetVariables(Cp(name), lv::Variant()), lv::Exception) << name;
  }
}

// ---- the routine library ----

// A library of one function (with an alias), one procedure and one
// constant.
std::unique_ptr<TestLibrary> MakeLibrary() {
  // A function fills the first callback slot and a procedure the second, with the other left null.
  // Noop has an empty alias, so the library adds four identifier rows: Twice, its alias, Noop and
  // Answer.
  return std::make_unique<TestLibrary>(
      std::vector<TestRoutine>{{"Twice",
                                "兩倍",
                                true,
                                1,
                                {"X"},
                                [](TCommandList& a) {
                                  return lv::VarBinaryOp(lv::VarOp::Mul, a.GetItem(0)->Value,
                                                         lv::Variant(int32_t{2}));
                                },
                                nullptr},
                               {"Noop", "", false, 0, {}, nullptr, [](TCommandList&) {}}},
      std::vector<TestConst>{{"Answer", lv::Variant(int32_t{42})}});
}

class LibraryTest : public ScriptTest {
 protected:
  int Rows() const { return interp.IdentTable.RowCount(); }
};

TEST_F(LibraryTest, AttachRegistersOnceAndDetachUnregisters) {
  auto library = MakeLibrary();
  const int rows = Rows();
  interp.SetSupportFuncs(library.get());
  EXPECT_EQ(interp.SupportFuncs(), library.get());
  // The count is three per attachment, not one per entry: the empty library in the switching test
  // also reaches three.
  EXPECT_EQ(library->registerCalls, 3);
  EXPECT_EQ(interp.FuncList.Count(), 2);
  EXPECT_EQ(Rows(), rows + 4);
  // Answer is 42, so the sum is 84 + 2 = 86. The procedure call after it assigns nothing, which is
  // why the same 86 is read again.
  EXPECT_EQ(Outcome("兩倍(Answer) + Twice(1)"), "= Integer:86");
  EXPECT_EQ(Outcome("begin Noop end"), "= Integer:86");

  // Attaching the library that is already attached must return early; registering again would
  // raise the count and could duplicate the entries.
  interp.SetSupportFuncs(library.get());  // the same library again: nothing
  EXPECT_EQ(library->registerCalls, 3);
  EXPECT_EQ(library->unregisterCalls, 0);

  interp.SetSupportFuncs(nullptr);
  EXPECT_EQ(library->unregisterCalls, 3);
  EXPECT_EQ(interp.SupportFuncs(), nullptr);
  EXPECT_EQ(interp.FuncList.Count(), 0);
  EXPECT_EQ(interp.FConsts.VarObjs(std::string("Answer")), nullptr);
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(Outcome("Twice(1)"), "識別字'Twice'尚未定義");
}

TEST_F(LibraryTest, SwitchingLibrariesUnregistersTheOldOne) {
  auto first = MakeLibrary();
  auto second = std::make_unique<TestLibrary>(std::vector<TestRoutine>{});
  interp.SetSupportFuncs(first.get());
  interp.SetSupportFuncs(second.get());
  EXPECT_EQ(first->unregisterCalls, 3);
  EXPECT_EQ(second->registerCalls, 3);
  // The second library has no routines, so a count of zero shows that those of the first one are
  // gone.
  EXPECT_EQ(interp.FuncList.Count(), 0);
  first.reset();  // no longer attached: its destruction touches nothing
  EXPECT_EQ(interp.SupportFuncs(), second.get());
  interp.SetSupportFuncs(nullptr);
}

TEST_F(LibraryTest, DestroyingTheLibraryDetachesIt) {
  auto library = MakeLibrary();
  const int rows = Rows();
  interp.SetSupportFuncs(library.get());
  library.reset();  // unregisters while still whole, then the interpreter forgets it
  EXPECT_EQ(interp.SupportFuncs(), nullptr);
  EXPECT_EQ(interp.FuncList.Count(), 0);
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(Outcome("1"), "= Int64:1");
}

// The scanner's token history (CurrTokenStr and the two before it) after a
// run and after a failed one, and as a routine called during the run finds
// it: the texts of the tokens read last.
TEST_F(LibraryTest, TheTokenHistoryIsThatOfTheTokensReadLast) {
  std::vector<std::string> seen;  // the history each call of Probe found, UTF-8
  TestLibrary library({{"Probe",
                        "",
                        true,
                        1,
                        {"X"},
                        [&](TCommandList& a) {
                          const TgdStringParser& p = interp.StringParser;
                          // Oldest token first, the same order that the history helper below uses
                          // after a run.
                          seen.push_back(U8(p.PPCurrTokenStr) + " " + U8(p.PCurrTokenStr) + " " +
                                         U8(p.CurrTokenStr));
                          return a.GetItem(0)->Value;
                        },
                        nullptr}});
  interp.SetSupportFuncs(&library);
  auto history = [this] {
    const TgdStringParser& p = interp.StringParser;
    return U8(p.PPCurrTokenStr) + " " + U8(p.PCurrTokenStr) + " " + U8(p.CurrTokenStr);
  };
  EXPECT_TRUE(Run("begin\n  result := Probe(7);\nend"));
  // When the routine is called its closing bracket has been read, but the semicolon after it has
  // not.
  EXPECT_EQ(seen, (std::vector<std::string>{"7 ) )"}));
  EXPECT_EQ(history(), "; ; END");
  seen.clear();
  // A quoted text followed directly by a character code is one token, so its joined value appears
  // as a single entry.
  EXPECT_TRUE(Run("begin result := Probe('價格'#8364) + Probe(2) end"));
  EXPECT_EQ(seen, (std::vector<std::string>{"價格€ ) )", "2 ) )"}));
  EXPECT_EQ(history(), ") END END");
  // The unknown argument is the last token read, so the history ends there.
  EXPECT_FALSE(Run("begin result := 1 + Probe(undefined) end"));
  EXPECT_EQ(history(), "Probe ( undefined");
  // The unterminated literal leaves the current token empty, which is why the expected text ends
  // in a space.
  EXPECT_FALSE(Run("begin result := 'open\nend"));
  EXPECT_EQ(history(), "result := ");
  EXPECT_TRUE(Check("var i: Integer; begin for i := 1 to 3 do result := Probe(i) end"));
  EXPECT_EQ(history(), ") END END");
  // The library is a local and the interpreter belongs to the fixture, so it is detached before
  // the library goes out of scope.
  interp.SetSupportFuncs(nullptr);
}

// The inner scope ends the interpreter while the library is still attached. The library must not
// be called to unregister then, and its own destruction afterwards must not reach for the
// interpreter that is gone.
TEST(LibraryLifetime, DestroyingTheInterpreterFirstIsHarmless) {
  auto library = MakeLibrary();
  {
    TgdInterpreter interp;
    interp.SetSupportFuncs(library.get());
    EXPECT_EQ(interp.FuncList.Count(), 2);
  }
  EXPECT_EQ(library->unregisterCalls, 0);  // the entries died with the lists
  library.reset();
}

// The interpreter is handed to its owner at construction and must not be deleted here. The library
// has no owner, so it is deleted by hand, and the interpreter has to drop its pointer at that
// moment.
TEST(LibraryLifetime, OwnedComponentsGoWithTheirOwner) {
  lv::TComponent owner;
  auto* interp = new TgdInterpreter(&owner);
  auto* library = new TestLibrary({});
  interp->SetSupportFuncs(library);
  delete library;
  EXPECT_EQ(interp->SupportFuncs(), nullptr);
  // `owner` destroys the interpreter.
}

}  // namespace
}  // namespace lvtest
