// Tests of the statements: blocks and separators, assignment, if, for,
// while and repeat, in English and under the Chinese aliases, their error
// messages, and reading them with the execute flag off.
#include <string>
#include <vector>

#include "script_fixture.h"
#include "test_library.h"

namespace lvtest {
namespace {

using Case = ScriptCase;

// Runs short scripts through the interpreter and compares the outcome, either a value with its
// type or an error message, with the expected text. The fixture installs a library whose function
// probe counts its calls and returns its argument, so a test can put it in a condition, bound or
// branch and see how often that part was evaluated. Variables are created on first use unless a
// test turns that off to reach the errors for unknown names. The destructor unhooks the library
// before it is destroyed, as interp belongs to the base class and outlives it.
class StatementsTest : public ScriptTest {
 protected:
  StatementsTest()
      : library({{"probe",
                  "",
                  true,
                  1,
                  {"X"},
                  [this](TCommandList& a) {
                    ++calls;
                    return a.GetItem(0)->Value;
                  },
                  nullptr}}) {
    interp.SetSupportFuncs(&library);
    interp.SetAutoCreateVariabe(true);
  }
  ~StatementsTest() override { interp.SetSupportFuncs(nullptr); }

  int calls = 0;  // calls of probe
  TestLibrary library;
};

// A block that never assigns result yields Null. Extra semicolons are accepted and the last one is
// optional, but leaving one out between two statements is an error.
TEST_F(StatementsTest, BlocksAndSeparators) {
  ExpectAll({
      {"begin end", "= Null:"},
      {"begin ; end", "= Null:"},
      {"begin ; ; result := 1 ; ; end", "= Integer:1"},
      {"begin result := 1; end", "= Integer:1"},
      {"begin begin result := 2 end; begin end end", "= Integer:2"},
      {"begin x := 1 y := 2 end", "陳述句區塊內的陳述句必須以分號作為分隔"},
      {"begin result := 1; 5 := 2 end", "錯誤的陳述語法"},
      {"begin ( end", "錯誤的陳述語法"},
  });
}

// 5000000000 does not fit in 32 bits and comes back as a Double, and / gives a Double for integers
// too. In 1 = 1 after := the sign compares, hence a Boolean.
TEST_F(StatementsTest, AssignmentStoresNormalisedValues) {
  ExpectAll({
      {"begin result := 5 end", "= Integer:5"},
      {"begin result := 'ab' end", "= OleStr:ab"},
      {"begin result := 5000000000 end", "= Double:5000000000"},
      {"begin result := 7 / 2 end", "= Double:3.5"},
      {"begin 結果 := 1 = 1 end", "= Boolean:True"},
  });
}

TEST_F(StatementsTest, StatementStartErrors) {
  // Otherwise nosuch would be created by its assignment and no error would appear.
  interp.SetAutoCreateVariabe(false);
  ExpectAll({
      {"var x: Integer; begin x end", "錯誤的陳述語法，在(x)變數右邊必須使用指定敘述"},
      {"var x: Integer; begin x = 1 end", "錯誤的陳述語法，在(x)變數右邊必須使用指定敘述"},
      {"begin nosuch := 1 end", "錯誤的陳述語法，無法辨識的識別字(nosuch)"},
      {"begin then end", "錯誤的陳述語法，不正確的保留字用法(then)"},
      {"begin 否則 end", "錯誤的陳述語法，不正確的保留字用法(else)"},
      {"begin True := 1 end", "錯誤的陳述語法，不正確的常數用法(T)"},
      {"begin Integer := 1 end", "錯誤的陳述語法，不正確的常數用法(Integer)"},
      {"begin 5 := 1 end", "錯誤的陳述語法"},
  });
}

// An else belongs to the nearest if: in the nested Chinese case the inner condition is 0, so 2 is
// stored; pairing with the outer if would leave Null. Unassigned counts as false, while Null
// cannot be converted to Boolean.
TEST_F(StatementsTest, If) {
  ExpectAll({
      {"begin if 1 then result := 1 end", "= Integer:1"},
      {"begin result := 0; if 0 then result := 1 end", "= Integer:0"},
      {"begin if 1 > 2 then result := 1 else result := 2 end", "= Integer:2"},
      {"begin if '' = '' then result := 'y' else result := 'n' end", "= OleStr:y"},
      {"begin if unassigned then result := 1 else result := 2 end", "= Integer:2"},
      {"begin 若 1 則 若 0 則 結果 := 1 否則 結果 := 2 end", "= Integer:2"},
      {"begin if Null then x := 1 end",
       "Could not convert variant of type (Null) into type (Boolean)"},
      {"begin x := 1; if x > 0 then x := 1; else x := 2 end",
       "錯誤的陳述語法，不正確的保留字用法(else)"},
      {"begin if 1 then ; end", "錯誤的陳述語法"},
      {"begin if 1 done x := 1 end", "if 陳述在判斷式之後必須接 then"},
  });
}

TEST_F(StatementsTest, UntakenBranchesRunNothing) {
  calls = 0;
  EXPECT_EQ(Outcome("begin if 0 then probe(1) else probe(2); if 1 then probe(3) else probe(4) end"),
            "= Null:");
  // Only probe(2) and probe(3) run; evaluating both branches would make it 4.
  EXPECT_EQ(calls, 2);
}

TEST_F(StatementsTest, For) {
  // In the first case s goes 1, 12, 123 and i keeps its last value 3, giving 1233. An empty range
  // leaves i at 7. Setting i to 10 in the body does not cut the three turns short, so 3 * 100 + 10
  // = 310. Bounds 1.5 and 3.5 are rounded to 2 and 4, hence 234.
  ExpectAll({
      {"begin s := 0; for i := 1 to 3 do s := s * 10 + i; result := s * 10 + i end",
       "= Integer:1233"},
      {"begin i := 7; for i := 3 to 1 do result := 1; result := i end", "= Integer:7"},
      {"begin s := 0; for i := 3 downto 1 do s := s * 10 + i; result := s end", "= Integer:321"},
      {"begin n := 0; for i := 1 to 3 do begin n := n + 1; i := 10 end; result := n * 100 + i end",
       "= Integer:310"},
      {"begin s := 0; for i := 1.5 to 3.5 do s := s * 10 + i; result := s end", "= Integer:234"},
      {"begin for i := 1 to 3 do ; end", "錯誤的陳述語法"},
      {"begin 結果 := 0; 從 i := 1 遞增到 10 做 結果 := 結果 + i end", "= Integer:55"},
      {"begin 結果 := Null; 從 i := 3 遞減到 1 做 結果 := 結果 * 10 + i end", "= Integer:321"},
      {"begin for i := 1 to 3 do result := i end; ", "= Integer:3"},
  });
}

TEST_F(StatementsTest, ForCountsWithTheBoundsFixedOnce) {
  calls = 0;
  EXPECT_EQ(Outcome("begin n := 0; for i := probe(1) to probe(4) do n := n + 1; result := n end"),
            "= Integer:4");
  EXPECT_EQ(calls, 2);
}

TEST_F(StatementsTest, ForErrors) {
  interp.SetAutoCreateVariabe(false);
  ExpectAll({
      {"begin for 1 := 1 to 2 do end", "for迴圈後面必須接變數識別字,而不是'1'"},
      {"begin for Integer := 1 to 2 do end", "for迴圈後面必須接變數識別字,而不是'Integer'"},
      {"begin for nosuch := 1 to 2 do end", "for迴圈後面必須接變數識別字,而不是'nosuch'"},
      {"var i: Integer; begin for i = 1 to 2 do end", "必須為指派符號':=',而不是'='"},
      {"var i, x: Integer; begin for i := 1 x 2 do end", "此處必須使用保留字to或downto,而不是'x'"},
      {"var i: Integer; begin for i := 1 ; do end", "此處必須使用保留字to或downto,而不是';'"},
      {"var i: Integer; begin for i := 1 do 2 do end",
       "此處必須使用保留字to或downto,而不是保留字'do'"},
      {"var i: Integer; begin for i := 1 to 2 x end", "此處必須使用保留字do,而不是'x'"},
      {"var i: Integer; begin for i := Null to 2 do end",
       "Could not convert variant of type (Null) into type (Integer)"},
  });
}

TEST_F(StatementsTest, WhileEvaluatesTheConditionOnceMoreThanTheBody) {
  calls = 0;
  EXPECT_EQ(Outcome("begin x := 0; n := 0; while probe(x) < 3 do begin x := x + 1; n := n + 1 end; "
                    "result := n end"),
            "= Integer:3");
  // The body runs for x = 0, 1 and 2; the fourth test sees 3 and ends the loop.
  EXPECT_EQ(calls, 4);
  ExpectAll({
      {"begin 結果 := 3; 成立條件 假 做 結果 := 1 end", "= Integer:3"},
      {"begin x := 5; 成立條件 x > 0 做 x := x - 2; 結果 := x end", "= Integer:-1"},
      {"begin while 1 x := 1 end", "while 運算式之後必須接do表留字，而不是'x'"},
      {"begin while Null do x := 1 end",
       "Could not convert variant of type (Null) into type (Boolean)"},
  });
}

// The body runs before the first test, so until 1 still gives one turn. Until closes the body by
// itself; when end turns up instead, the engine reports a missing separator.
TEST_F(StatementsTest, Repeat) {
  ExpectAll({
      {"begin x := 0; repeat x := x + 1 until x = 3; result := x end", "= Integer:3"},
      {"begin x := 0; repeat x := x + 1; until x = 3; result := x end", "= Integer:3"},
      {"begin x := 0; 重複 x := x + 1; ; 結果 := x 直到 x >= 2 end", "= Integer:2"},
      {"begin x := 0; repeat x := x + 1 until 1; result := x end", "= Integer:1"},
      {"begin result := 1; repeat until 1 end", "= Integer:1"},
      {"begin repeat x := 1 y := 2 until 1 end",
       "Repeat ... Until區塊內的陳述句必須以分號作為分隔"},
      {"begin repeat x := 1 end", "Repeat ... Until區塊內的陳述句必須以分號作為分隔"},
      {"begin repeat x := 1 until Null end",
       "Could not convert variant of type (Null) into type (Boolean)"},
  });
}

TEST_F(StatementsTest, ErrorsInsideLoopsAreReportedWhereFound) {
  EXPECT_FALSE(Run("begin\n  for i := 1 to 3 do\n    if i = 2 then x := 1 / 0\nend"));
  EXPECT_EQ(Message(), "計算過程中導致除0計算");
  // Rows count from 0, so 2 is the third line. The run stops in the second turn, which leaves i at
  // 2.
  EXPECT_EQ(ReportRow(), 2);
  EXPECT_EQ(Var("i"), "Integer:2");
}

// The check parses loops without running them: while True would otherwise never end, and no probe
// call may be counted.
TEST_F(StatementsTest, SyntaxCheckReadsEveryPartOnce) {
  calls = 0;
  const std::vector<Case> cases = {
      {"begin while True do x := x + 1 end", "ok"},
      {"begin repeat probe(1) until 0 end", "ok"},
      {"begin for i := 1 to 1000000000 do probe(i) end", "ok"},
      {"begin if probe(1) then probe(2) else probe(3) end", "ok"},
      {"begin while True do x := end", "運算式語法錯誤('END'語法錯誤)"},
      {"begin if 1 then x := 1 else end", "錯誤的陳述語法"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckOutcome(c.script), c.expected) << c.script;
  EXPECT_EQ(calls, 0);
}

// s adds up 1 to 4, which is 10, and the counter k writes through to g, which ends at 4: 4 * 100 +
// 10 = 410.
TEST_F(StatementsTest, ForOverAVarParameterCountsInTheGlobal) {
  EXPECT_EQ(
      Outcome("var g, s: Integer; procedure p(var k: Integer); "
              "begin for k := 1 to 4 do s := s + k end; begin p(g); result := g * 100 + s end"),
      "= Integer:410");
}

}  // namespace
}  // namespace lvtest
