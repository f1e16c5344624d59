// Tests of routine calls: built-ins through their descriptors, script
// functions and procedures with value and var parameters, the argument
// checks and their wrapping, recursion, and the shipped sample's four
// functions.
#include <string>
#include <vector>

#include "platform/cp950.h"
#include "platform/variant_ops.h"
#include "sample_script.h"
#include "script_fixture.h"
#include "test_library.h"

namespace lvtest {
namespace {

using Case = ScriptCase;

class CallsTest : public ScriptTest {
 protected:
  CallsTest()
      : library({
            {"Twice",
             "兩倍",
             true,
             1,
             {"X"},
             [this](TCommandList& a) {
               ++calls;
               seenLocals = interp.LocalVariables == &a;
               return lv::VarBinaryOp(lv::VarOp::Mul, a.GetItem(0)->Value, lv::Variant(int32_t{2}));
             },
             nullptr},
            {"Sum3",
             "",
             true,
             3,
             {"A", "B", "C"},
             [](TCommandList& a) {
               return lv::VarBinaryOp(
                   lv::VarOp::Add,
                   lv::VarBinaryOp(lv::VarOp::Add, a.GetItem(0)->Value, a.GetItem(1)->Value),
                   a.GetItem(2)->Value);
             },
             nullptr},
            {"Join",
             "",
             true,
             -1,
             {},
             [](TCommandList& a) {
               std::string out;
               for (int i = 0; i < a.GetCount(); ++i)
                 out += a.GetItem(i)->Msg + "=" + lv::VarToText(a.GetItem(i)->Value) + ";";
               return lv::Variant::FromString(out);
             },
             nullptr},
            {"Seven",
             "",
             true,
             0,
             {},
             [](TCommandList&) { return lv::Variant(int32_t{7}); },
             nullptr},
            {"Show",
             "顯示",
             false,
             1,
             {"Message"},
             nullptr,
             [this](TCommandList& a) { shown += U8(lv::VarToText(a.GetItem(0)->Value)) + "|"; }},
        }) {
    interp.SetSupportFuncs(&library);
  }
  ~CallsTest() override { interp.SetSupportFuncs(nullptr); }

  int calls = 0;            // calls of Twice
  bool seenLocals = false;  // Twice saw its argument list as LocalVariables
  std::string shown;        // what Show was given, "|" after each
  TestLibrary library;
};

TEST_F(CallsTest, BuiltinsThroughTheirDescriptors) {
  ExpectAll({
      {"Twice(21)", "= Integer:42"},
      {"兩倍(1.5)", "= Double:3"},
      {"Sum3(1, 2, 3)", "= Integer:6"},
      {"Seven + 1", "= Int64:8"},
      {"Join(1, 'a', 2.5)", "= String:p1=1;p2=a;p3=2.5;"},
  });
  EXPECT_TRUE(seenLocals);
  EXPECT_EQ(interp.LocalVariables, nullptr);
  EXPECT_TRUE(Run("begin Show('a'); 顯示(1 + 1); Twice(1) end"));
  EXPECT_EQ(shown, "a|2|");
}

TEST_F(CallsTest, ArgumentCountErrors) {
  ExpectAll({
      {"begin Show(1, 2) end", "第2個參數語法錯誤(參數數量超過1個)"},
      {"Twice(1, 2)", "運算式語法錯誤(第2個參數語法錯誤(參數數量超過1個))"},
      {"begin result := Sum3(1, 2) end", "運算式語法錯誤(參數數量少於3個)"},
      {"begin Sum3(1, 2) end", "參數數量少於3個"},
      {"Twice", "運算式語法錯誤('Twice'函數後面必須輸入參數(缺少左括號))"},
      {"begin 顯示 end", "'顯示'函數後面必須輸入參數(缺少左括號)"},
      {"Twice(1", "運算式語法錯誤('Twice'函數輸入參數寫法不完整(缺少右括號))"},
      {"兩倍(1;", "運算式語法錯誤('兩倍'函數輸入參數寫法不完整(缺少右括號))"},
      {"Join()", "運算式語法錯誤(第1個參數語法錯誤(運算式語法錯誤(使用錯誤的符號')')))"},
      {"Twice(nosuch)", "運算式語法錯誤(第1個參數語法錯誤(識別字'nosuch'尚未定義))"},
      {"Twice(Twice(1, 2))",
       "運算式語法錯誤(第1個參數語法錯誤(運算式語法錯誤(第2個參數語法錯誤(參數數量超過1個))))"},
      {"begin result := Seven(1) end", "陳述句區塊內的陳述句必須以分號作為分隔"},
  });
}

TEST_F(CallsTest, SyntaxCheckCountsArgumentsButCallsNothing) {
  calls = 0;
  EXPECT_EQ(CheckOutcome("begin Show(Twice(1)) end"), "ok");
  EXPECT_EQ(CheckOutcome("begin Show(1, 2) end"), "第2個參數語法錯誤(參數數量超過1個)");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(shown, "");
}

TEST_F(CallsTest, RoutineRowWithoutDescriptor) {
  interp.IdentTable.Append({std::string("ghost"), int32_t{4}, std::string("ghost")});
  interp.IdentTable.Append({Cp("鬼"), int32_t{5}, std::string("ghost")});
  interp.IdentTable.Append({Cp("魂"), int32_t{6}, std::string("ghost")});
  ExpectAll({
      {"ghost(1)", "尚未建立此'ghost'函數處理程式"},
      {"begin 鬼(1) end", "尚未建立此'鬼'函數處理程式"},
      {"begin ghost end", "尚未建立此'ghost'函數處理程式"},
      // Rows of script routines go at the start of every run.
      {"1 + 魂", "識別字'魂'尚未定義"},
  });
  // A descriptor without the entry its row's kind calls for.
  interp.IdentTable.Append({std::string("Show2"), int32_t{4}, std::string("Show")});
  EXPECT_EQ(Outcome("Show2(1)"), "尚未建立此'Show2'函數處理程式");
}

// A routine whose descriptor is replaced or removed while the script runs
// (by a routine of the library, here) is called through what the list
// holds at the time of each call.
TEST_F(CallsTest, EveryCallUsesTheDescriptorTheListHoldsThen) {
  auto seven = [](int32_t v) {
    return std::make_unique<TProcObj>([v](TCommandList&) { return lv::Variant(v); }, 0);
  };
  TestLibrary swapper({{"Swap",
                        "",
                        false,
                        0,
                        {},
                        nullptr,
                        [&](TCommandList&) {
                          int index;
                          ASSERT_TRUE(interp.FuncList.Find("Seven", index));
                          interp.FuncList.SetObject(index, seven(8));
                        }},
                       {"Drop", "", false, 0, {}, nullptr, [&](TCommandList&) {
                          int index;
                          ASSERT_TRUE(interp.FuncList.Find("Seven", index));
                          interp.FuncList.Delete(index);
                        }}});
  interp.SetSupportFuncs(nullptr);
  interp.SetSupportFuncs(&library);
  // Both libraries' rows and routines, the second registered by hand.
  swapper.RegisterProcs(interp.FuncList, interp.IdentTable);
  EXPECT_EQ(Outcome("begin result := Seven; Swap; result := result * 10 + Seven end"),
            "= Integer:78");
  EXPECT_EQ(Outcome("begin result := Seven; Drop; result := Seven end"),
            "尚未建立此'Seven'函數處理程式");
  swapper.UnRegisterProcs(interp.FuncList, interp.IdentTable);
}

TEST_F(CallsTest, ScriptFunctionsAndProcedures) {
  ExpectAll({
      {"function f(a, b: Integer): Integer; begin result := a - b end; begin result := f(5, 3) end",
       "= Integer:2"},
      {"function f: Integer; begin end; begin result := f end", "= Empty:"},
      {"function f: Integer; begin 結果 := 'x' end; begin 結果 := f + f end", "= OleStr:xx"},
      {"var g: Integer; procedure p(a: Integer); begin g := a * 2; result := 9 end; "
       "begin result := 1; p(4); result := result * 100 + g end",
       "= Integer:908"},
      {"function f(a: Integer): Integer; var t: Integer = 3; begin t := t + a; result := t end; "
       "begin result := f(1) * 10 + f(1) end",
       "= Integer:44"},
      {"function f(s: String): String; begin result := s + '!' end; begin result := f('a') end",
       "= OleStr:a!"},
  });
}

TEST_F(CallsTest, AutoCreatedNamesInsideARoutineAreLocals) {
  interp.SetAutoCreateVariabe(true);
  EXPECT_EQ(Outcome("function f: Integer; begin x := 2; x := x + 1; result := x end; "
                    "begin result := f end"),
            "= Integer:3");
  EXPECT_EQ(Var("x"), "");  // no global was made
  EXPECT_EQ(interp.IdentTable.FindFirst("X"), -1);
}

// A local is found where its routine's calls keep it: a name's place in one
// routine says nothing of another's, of a global, or of the names a call
// creates in an order of its own.
TEST_F(CallsTest, EachRoutineFindsItsOwnLocals) {
  interp.SetAutoCreateVariabe(true);
  ExpectAll({
      {"function f(a, b: Integer): Integer; begin result := b end; "
       "function g(b: Integer): Integer; begin result := b * 10 + f(1, 2) end; "
       "begin result := g(3) * 100 + f(4, 5) end",
       "= Integer:3205"},
      {"var a: Integer = 7; function g: Integer; begin result := a end; "
       "function f(a: Integer): Integer; begin result := a + g end; "
       "begin result := f(1) * 100 + g end",
       "= Integer:807"},
      {"function f(k: Integer): Integer; begin if k = 1 then begin X := 1; Y := 2 end "
       "else begin Y := 20; X := 10 end; result := X * 100 + Y end; "
       "begin result := f(1) * 10000 + f(2) + f(1) end",
       "= Integer:1021122"},
      {"function f(k: Integer): Integer; begin if k > 0 then Y := 1 else Z := 2; "
       "if k > 0 then Z := 3; result := Z end; begin result := f(1) * 10 + f(0) + f(1) end",
       "= Integer:35"},
  });
}

// A routine called again and again keeps its frame's items between calls;
// what a call leaves there (an auto-created local) is gone at the next
// call, and a routine defined anew by the next script (another order or
// number of parameters, the same name) gets frames of its own.
TEST_F(CallsTest, EveryCallStartsWithTheFrameItsRoutineDeclares) {
  interp.SetAutoCreateVariabe(true);
  EXPECT_EQ(Outcome("function f(a, b: Integer): Integer; begin if T = 5 then result := 99 "
                    "else result := a * 10 + b; if a = 2 then T := 5 end; var i, r: Integer; "
                    "begin for i := 1 to 4 do r := r * 100 + f(i, 1); result := r end"),
            "= Integer:11213141");
  EXPECT_EQ(Outcome("function f(b, a, c: Integer): Integer; begin result := a * 100 + b + c "
                    "end; var i, r: Integer; begin for i := 1 to 3 do r := r + f(i, 2, 0); "
                    "result := r end"),
            "= Integer:606");
  EXPECT_EQ(Outcome("procedure f(var x: Integer); begin x := x + 1 end; var i, r: Integer; "
                    "begin for i := 1 to 3 do f(r); result := r end"),
            "= Integer:3");
}

TEST_F(CallsTest, VarParameters) {
  ExpectAll({
      {"var g: Integer = 1; procedure inc(var v: Integer); begin v := v + 10 end; "
       "begin inc(g); inc(g); result := g end",
       "= Integer:21"},
      {"var g: Integer; procedure p(var v: Integer); begin end; begin p(5) end",
       "第1個參數語法錯誤(此參數(5)類型必須為變數)"},
      {"var g: Integer; procedure p(var v: Integer); begin end; "
       "procedure q(x: Integer); begin p(x) end; begin q(1) end",
       "第1個參數語法錯誤(此識別(x)字類型必須為變數)"},
      {"var g: Integer; procedure p(var v: Integer); begin end; begin p(True) end",
       "第1個參數語法錯誤(此識別(True)字類型必須為變數)"},
      {"var g: Integer; procedure p(var v: Integer); begin end; begin p(g + 1) end",
       "'p'函數輸入參數寫法不完整(缺少右括號)"},
  });
  interp.SetAutoCreateVariabe(true);
  EXPECT_EQ(
      Outcome("procedure p(var v: Integer); begin v := 3 end; begin p(fresh); result := fresh end"),
      "= Integer:3");
  EXPECT_EQ(Outcome("procedure p(var v: Integer); begin v := 3 end; "
                    "procedure q; begin p(fresh) end; begin q end"),
            "第1個參數語法錯誤(此識別(fresh)字類型必須為變數)");
}

TEST_F(CallsTest, RecursionSeesItsOwnParameters) {
  ExpectAll({
      {"function fact(n: Integer): Integer; begin if n <= 1 then result := 1 "
       "else result := n * fact(n - 1) end; begin result := fact(10) end",
       "= Integer:3628800"},
      {"function fib(n: Integer): Integer; begin if n < 2 then result := n "
       "else result := fib(n - 1) + fib(n - 2) end; begin result := fib(15) end",
       "= Integer:610"},
  });
}

TEST_F(CallsTest, AnErrorInsideABodyIsReportedOnTheBodysLine) {
  EXPECT_FALSE(
      Run("function f(n: Integer): Integer;\n"
          "begin\n"
          "  result := n div 0\n"
          "end;\n"
          "begin result := f(1) end"));
  EXPECT_EQ(Message(), "計算過程中導致除0計算");
  EXPECT_EQ(ReportRow(), 2);
  EXPECT_EQ(interp.LocalVariables, nullptr);
  // Inside an argument the error comes wrapped.
  EXPECT_FALSE(
      Run("function f(n: Integer): Integer;\nbegin\n  result := n div 0\nend;\n"
          "begin Show(f(1)) end"));
  EXPECT_EQ(Message(), "第1個參數語法錯誤(計算過程中導致除0計算)");
  EXPECT_EQ(ReportRow(), 2);
}

TEST_F(CallsTest, ObjectVariableStatementsReadNothing) {
  interp.IdentTable.Append({std::string("obj"), int32_t{3}, std::string("obj")});
  EXPECT_EQ(Outcome("begin obj end"), "陳述句區塊內的陳述句必須以分號作為分隔");
  EXPECT_EQ(Outcome("1 + obj"), "運算式語法錯誤(識別字'obj'類型不正確)");
}

// The four functions of the shipped sample script, as shipped, called from
// a main block that assigns 結果 instead of showing message boxes.
TEST_F(CallsTest, TheShippedSampleFunctions) {
  const std::string functions = sample::Functions();
  for (const char* name : {"連加到N_1", "連加到N_2", "連加到N_3", "連加到N_4"}) {
    // The workbench's defaults: auto-create on, complete evaluation off.
    interp.SetAutoCreateVariabe(true);
    EXPECT_TRUE(Check(functions + "開始 \n  結果 := " + name + "(10);\n結束")) << Report();
    EXPECT_EQ(Outcome(functions + "開始 \n  結果 := " + name + "(10);\n結束"), "= Integer:55")
        << name;
    EXPECT_EQ(Outcome(functions + "開始 結果 := 'n=' + " + name + "(10) 結束"), "= OleStr:n=55")
        << name;
  }
}

}  // namespace
}  // namespace lvtest
