// Tests of the identifier table: the built-in vocabulary, how names are
// classified (aliases, letter case, locals first, stale rows), automatic
// creation (also of locals, which are reused), rows a user edited, and
// changes of the vocabulary (tables, routines, symbols) in the middle of a
// run.
#include <memory>
#include <string>
#include <vector>

#include "engine/gdStringParser.h"
#include "platform/variant_ops.h"
#include "script_fixture.h"
#include "test_library.h"

namespace lvtest {
namespace {

using IdentTableTest = ScriptTest;

// The row with `alias` and `kind`: "key|comment", or "none".
std::string RowOf(const TgdInterpreter& interp, const std::string& alias, int kind) {
  const lv::Table& t = interp.IdentTable;
  for (int row = 0; row < t.RowCount(); ++row) {
    if (t.StringAt(row, 0) == Cp(alias) && t.IntAt(row, 1) == kind)
      return U8(t.StringAt(row, 2)) + "|" + U8(t.StringAt(row, 3));
  }
  return "none";
}

TEST(IdentKindNames, ByOrdinal) {
  const char* names[] = {"idKeyWord",   "idConst",     "idVariable",     "idObjectVariable",
                         "idFunction",  "idProcedure", "idDefineFunc",   "idDefineProc",
                         "idBasicType", "idClass",     "idLocalVariable"};
  for (int i = 0; i < kIdentKindCount; ++i) EXPECT_STREQ(IdentKindName(i), names[i]);
  EXPECT_STREQ(IdentKindName(-1), "");
  EXPECT_STREQ(IdentKindName(kIdentKindCount), "");
}

TEST_F(IdentTableTest, TheBuiltinVocabulary) {
  EXPECT_EQ(interp.IdentTable.RowCount(), 48);
  struct Row {
    const char* alias;
    int kind;
    const char* keyAndComment;
  };
  const Row rows[] = {
      {"True", 1, "T|"},
      {"真", 1, "T|代表常數 布林(Boolean)值真"},
      {"unassigned", 1, "E|代表常數 未指定"},
      {"結果", 2, "result|內定變數，代表於整個Script執行結果或自訂函數的傳回值。"},
      {"否則", 0, "else|"},
      {"遞減到", 0, "downto|"},
      {"定義函數", 0, "function|用來定義函數的保留字"},
      {"OleVariant", 8, "Variant|"},
      {"實數", 8, "Double|實數型態，以倍精度浮點數表示含小數的數值"},
      {"幣別", 8, "Currency|幣別型態，此型態可表示四位小數，可避免小數表示誤差"},
      {"新可變", 8, "Variant|新可變型態"},
  };
  for (const Row& r : rows) EXPECT_EQ(RowOf(interp, r.alias, r.kind), r.keyAndComment) << r.alias;
  // The longest comment fits its field.
  EXPECT_NE(RowOf(interp, "從", 0), "none");
  EXPECT_EQ(Describe(*interp.FConsts.VarObjs(std::string("T"))), "Boolean:True");
  EXPECT_EQ(Describe(*interp.FConsts.VarObjs(std::string("F"))), "Boolean:False");
  EXPECT_EQ(Describe(*interp.FConsts.VarObjs(std::string("N"))), "Null:");
  EXPECT_EQ(Describe(*interp.FConsts.VarObjs(std::string("E"))), "Empty:");
  EXPECT_EQ(interp.FVariables.Count(), 1);
  EXPECT_EQ(Result(), "Null:");
}

TEST_F(IdentTableTest, AliasesIgnoreAsciiCase) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"真", "= Boolean:True"}, {"TRUE", "= Boolean:True"}, {"true", "= Boolean:True"},
      {"NULL", "= Null:"},      {"Unassigned", "= Empty:"}, {"假 = FALSE", "= Boolean:True"},
  };
  for (const auto& [script, expected] : cases) EXPECT_EQ(Outcome(script), expected) << script;
  EXPECT_TRUE(Run("BEGIN RESULT := 1; 結果 := 結果 + 1 END"));
  EXPECT_EQ(Result(), "Integer:2");
}

TEST_F(IdentTableTest, LocalsComeFirstAndMatchExactly) {
  // Inside a function "結果" is its own result; "RESULT" (not the local's
  // case) is the global variable.
  ASSERT_TRUE(
      Run("var g: Integer; function f: Integer; begin 結果 := 1; RESULT := 2 end; "
          "begin g := f end"));
  EXPECT_EQ(Var("g"), "Integer:1");
  EXPECT_EQ(Result(), "Integer:2");
  // Inside a procedure there is no local result: 結果 is the global.
  ASSERT_TRUE(Run("procedure p; begin 結果 := 5 end; begin p end"));
  EXPECT_EQ(Result(), "Integer:5");
}

TEST_F(IdentTableTest, UnknownNamesAndAutomaticCreation) {
  EXPECT_EQ(Outcome("abc"), "識別字'abc'尚未定義");
  EXPECT_EQ(RowOf(interp, "ABC", 2), "none");
  interp.SetAutoCreateVariabe(true);
  EXPECT_EQ(Outcome("begin abc := 1 end"), "= Null:");
  EXPECT_EQ(RowOf(interp, "ABC", 2), "ABC|ScriptDefine");
  EXPECT_EQ(Var("abc"), "Integer:1");
  EXPECT_EQ(Outcome("abc"), "= Empty:");  // a new run: created afresh, unassigned
}

// Only single-byte letters are capitalised: "乙" (A4 41) and "兀" (A4 61)
// stay two names, and "始x" becomes "始X".
TEST_F(IdentTableTest, CreationCapitalisesSingleByteLettersOnly) {
  interp.SetAutoCreateVariabe(true);
  ASSERT_TRUE(Run("begin 乙 := 1; 兀 := 2; 始x := 3; result := 乙 * 100 + 兀 * 10 + 始X end"));
  EXPECT_EQ(Result(), "Integer:123");
  EXPECT_EQ(RowOf(interp, "乙", 2), "乙|ScriptDefine");
  EXPECT_EQ(RowOf(interp, "兀", 2), "兀|ScriptDefine");
  EXPECT_EQ(RowOf(interp, "始X", 2), "始X|ScriptDefine");
  EXPECT_EQ(Var("兀"), "Integer:2");
}

// An auto-created local is reused by every later use of its name instead
// of being appended again, and reads what it wrote. (That the loop stays
// linear is measured by bench_interpreter's auto-created local workload.)
TEST_F(IdentTableTest, AutoCreatedLocalsAreReused) {
  interp.SetAutoCreateVariabe(true);
  EXPECT_EQ(Outcome("function f: Integer; begin for i := 1 to 1000 do total := total + i; "
                    "result := total end; begin result := f end"),
            "= Integer:500500");
}

TEST_F(IdentTableTest, StaleRowsAreRemovedWhenMet) {
  interp.IdentTable.Append({std::string("ghost"), int32_t{2}, std::string("ghost")});
  interp.IdentTable.Append({std::string("phantom"), int32_t{1}, std::string("phantom")});
  EXPECT_EQ(Outcome("ghost"), "識別字'ghost'尚未定義");
  EXPECT_EQ(RowOf(interp, "ghost", 2), "none");
  EXPECT_EQ(Outcome("phantom"), "識別字'phantom'尚未定義");
  EXPECT_EQ(RowOf(interp, "phantom", 1), "none");
}

TEST_F(IdentTableTest, UserRowsOfAnyKindNeverCrash) {
  auto add = [this](const char* alias, int kind, const char* key) {
    interp.IdentTable.Append({Cp(alias), int32_t(kind), Cp(key)});
  };
  add("如果", 0, "if");
  add("result", 0, "result");  // found before the variable row
  add("odd", 42, "odd");
  add("neg", -1, "neg");
  add("loc", 10, "loc");
  add("cls", 9, "cls");
  add("kw", 0, "nothing");
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"begin 如果 1 則 結果 := 5 end", "= Integer:5"},
      {"result", "運算式語法錯誤(使用錯誤的'result'保留字)"},
      {"odd", "運算式語法錯誤(識別字'odd'類型不正確)"},
      {"begin odd := 1 end", "錯誤的陳述語法，不正確的常數用法(odd)"},
      {"neg", "識別字'neg'尚未定義"},
      {"loc", "識別字'loc'尚未定義"},
      {"begin loc := 1 end", "錯誤的陳述語法，無法辨識的識別字(loc)"},
      {"begin for loc := 1 to 2 do end", "for迴圈後面必須接變數識別字,而不是'loc'"},
      {"cls", "運算式語法錯誤(識別字'cls'類型不正確)"},
      {"var c: cls; begin end", "= Integer:5"},
      {"begin kw end", "錯誤的陳述語法，不正確的保留字用法(nothing)"},
  };
  for (const auto& [script, expected] : cases) EXPECT_EQ(Outcome(script), expected) << script;
  EXPECT_EQ(CheckOutcome("begin for loc := 1 to 2 do end"),
            "for迴圈後面必須接變數識別字,而不是'loc'");
}

TEST_F(IdentTableTest, KeywordAliasesAddedByAUserWork) {
  interp.IdentTable.Append({Cp("如果"), int32_t{0}, std::string("if")});
  interp.IdentTable.Append({Cp("那麼"), int32_t{0}, std::string("then")});
  EXPECT_EQ(Outcome("begin 如果 1 那麼 結果 := 5 end"), "= Integer:5");
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

// Lookups are remembered only while nothing they depend on changes: edits
// of the table or the value lists between runs are seen by the next run.
TEST_F(IdentTableTest, EditsBetweenRunsAreSeen) {
  interp.FVariables.AddVariant("zz", lv::Variant(int32_t{1}));
  interp.IdentTable.Append({std::string("zz"), int32_t{2}, std::string("zz")});
  EXPECT_EQ(Outcome("zz + zz"), "= Integer:2");
  // The value goes, the row stays: the row is stale and goes when met.
  int index;
  ASSERT_TRUE(interp.FVariables.Find("zz", index));
  interp.FVariables.Delete(index);
  EXPECT_EQ(Outcome("zz"), "識別字'zz'尚未定義");
  EXPECT_EQ(RowOf(interp, "zz", 2), "none");

  EXPECT_EQ(Outcome("begin 如果 1 則 結果 := 5 end"), "錯誤的陳述語法，無法辨識的識別字(如果)");
  interp.IdentTable.Append({Cp("如果"), int32_t{0}, std::string("if")});
  EXPECT_EQ(Outcome("begin 如果 1 則 結果 := 5 end"), "= Integer:5");
  interp.IdentTable.Append({Cp("則"), int32_t{0}, std::string("do")});
  interp.IdentTable.Append({Cp("則"), int32_t{0}, std::string("else")});
  EXPECT_EQ(Outcome("begin 如果 0 則 結果 := 5 則 結果 := 6 end"), "= Integer:6");
}

}  // namespace
}  // namespace lvtest

namespace lvtest {
namespace {

// An interpreter whose library can change the vocabulary in the middle of
// a run: Teach(n) makes change n (see the test below), G is a function
// that answers 1 until Teach(3) replaces it.
class Teachable {
 public:
  Teachable()
      : library_({{"Teach",
                   "",
                   false,
                   1,
                   {"N"},
                   nullptr,
                   [this](TCommandList& a) { Teach(lv::VarToInt32(a.GetItem(0)->Value)); }},
                  {"G",
                   "",
                   true,
                   0,
                   {},
                   [](TCommandList&) { return lv::Variant(int32_t{1}); },
                   nullptr}}) {
    interp.SetSupportFuncs(&library_);
    // "!!" stands for "+" once "!" is a symbol character.
    interp.StringParser.TokenTable.Append({std::string("!!"), int32_t{tkAddOp}, std::string("+")});
  }
  ~Teachable() { interp.SetSupportFuncs(nullptr); }

  // "= Kind:text" of `result`, or the report's message.
  std::string Outcome(const std::string& script) {
    interp.SetSource(Cp(script));
    if (!interp.Run()) return U8(interp.ErrorMessage);
    return "= " + Describe(interp.GetVariables("result"));
  }

  TgdInterpreter interp;

 private:
  void Teach(int change) {
    lv::Table& tokens = interp.StringParser.TokenTable;
    lv::Table& idents = interp.IdentTable;
    switch (change) {
      case 1:  // "-" now adds
        for (int row = 0; row < tokens.RowCount(); ++row)
          if (tokens.StringAt(row, 0) == "-") tokens.SetValue(row, 2, std::string("+"));
        break;
      case 2:  // the name Y now stands for the variable X
        for (int row = 0; row < idents.RowCount(); ++row)
          if (idents.StringAt(row, 0) == "Y") idents.SetValue(row, 2, std::string("X"));
        break;
      case 3: {  // G now answers 5
        int index;
        ASSERT_TRUE(interp.FuncList.Find("G", index));
        interp.FuncList.SetObject(
            index,
            std::make_unique<TProcObj>([](TCommandList&) { return lv::Variant(int32_t{5}); }, 0));
        break;
      }
      case 4:  // "!" is a symbol character
        interp.StringParser.SymbolCharSet.set('!');
        break;
    }
  }

  TestLibrary library_;
};

// What a run learns about its words is replayed on every loop turn; a
// change of the vocabulary made by a built-in in the middle of the run (at
// the start of the third turn) is seen by the statements after it, and by
// the next run of the same script. The reference path, which remembers
// nothing, gives the same outcomes.
TEST(VocabularyTest, ChangesDuringARunAreSeenByTheNextStatementAndRun) {
  struct Case {
    const char* what;
    const char* body;    // the loop's statement after Teach
    const char* after;   // the statement after the loop
    const char* first;   // the first run's outcome
    const char* second;  // the second run's
  };
  const Case cases[] = {
      {"a token alias", "r := r + 10 - 1", "", "= Integer:29", "= Integer:33"},
      // The declarations make the row of Y afresh.
      {"an identifier row", "r := r * 10 + Y", "", "= Integer:221", "= Integer:221"},
      {"a built-in routine", "r := r * 10 + G", "", "= Integer:115", "= Integer:555"},
      {"a symbol character", "r := r * 10 + 1", "r := r !! 100;", "= Integer:211", "= Integer:211"},
  };
  for (bool reference : {false, true}) {
    int change = 0;
    for (const Case& c : cases) {
      ++change;
      const std::string script =
          "var r, i, X, Y: Integer;\nbegin\n  X := 1; Y := 2;\n  for i := 1 to 3 do\n  begin\n"
          "    if i = 3 then Teach(" +
          std::to_string(change) + ");\n    " + c.body + "\n  end;\n  " + c.after +
          "\n  result := r\nend";
      Teachable t;
      t.interp.SetReferencePath(reference);
      EXPECT_EQ(t.Outcome(script), c.first) << c.what << (reference ? " (reference)" : "");
      EXPECT_EQ(t.Outcome(script), c.second) << c.what << (reference ? " (reference)" : "");
    }
    // A script routine defined anew by the next script, called in a loop.
    Teachable t;
    t.interp.SetReferencePath(reference);
    const std::string loop =
        "var r, i: Integer;\nbegin\n  for i := 1 to 3 do r := r * 10 + f;\n"
        "  result := r\nend";
    EXPECT_EQ(t.Outcome("function f: Integer;\nbegin\n  result := 1\nend;\n" + loop),
              "= Integer:111");
    EXPECT_EQ(t.Outcome("function f: Integer;\nbegin\n  result := 2\nend;\n" + loop),
              "= Integer:222");
    // A change made inside a call counts for the rest of the expression that
    // made the call: the "- 1" after k(3) already adds.
    Teachable inCall;
    inCall.interp.SetReferencePath(reference);
    EXPECT_EQ(inCall.Outcome("function k(n: Integer): Integer;\nbegin\n  if n = 3 then Teach(1);\n"
                             "  result := n\nend;\nvar r, i: Integer;\nbegin\n"
                             "  for i := 1 to 4 do r := r + k(i) - 1;\n  result := r\nend"),
              "= Integer:10");
  }
}

// A routine called often runs its body by a compiled form; a change of the
// vocabulary made inside the body (by a call in a statement, in a
// condition, in a nested block, in a branch) counts for the rest of the
// body from there: wherever k's third call makes "-" add, its "n - 1"
// gives n + 1 from then on.
TEST(VocabularyTest, ChangesInsideARoutineBodyCountForTheRestOfIt) {
  const struct {
    const char* where;
    const char* body;  // k's statements
    int w;             // what the body leaves in w
  } cases[] = {
      {"a then branch without else", "if n = 3 then Teach(1);\n  result := n - 1", 0},
      {"a then branch with an else",
       "if n = 3 then Teach(1) else w := w + 1;\n  if n > 2 then w := w + 10 else w := w;\n"
       "  result := n - 1",
       23},
      {"a condition", "if t(n) = 1 then result := n - 1 else result := 0", 0},
      {"a nested block", "begin w := n; if t(n) = 1 then w := 0 end;\n  result := n - 1", 0},
      {"an else branch", "if n <> 3 then result := n - 1 else begin Teach(1); result := n - 1 end",
       0},
  };
  for (bool reference : {false, true}) {
    for (const auto& c : cases) {
      const std::string script =
          "function t(n: Integer): Integer;\nbegin\n  if n = 3 then Teach(1);\n"
          "  result := 1\nend;\n"
          "function k(n: Integer): Integer;\nbegin\n  " +
          std::string(c.body) +
          "\nend;\nvar r, i, w: Integer;\nbegin\n"
          "  for i := 1 to 4 do r := r * 10 + k(i);\n  result := r + w * 10000\nend";
      Teachable t;
      t.interp.SetReferencePath(reference);
      const std::string what = std::string(c.where) + (reference ? " (reference)" : "");
      const auto outcome = [&](int r) { return "= Integer:" + std::to_string(r + c.w * 10000); };
      EXPECT_EQ(t.Outcome(script), outcome(145)) << what;
      // From the start of the next run on, "-" adds everywhere.
      EXPECT_EQ(t.Outcome(script), outcome(2345)) << what;
    }
  }
}

}  // namespace
}  // namespace lvtest
