// Tests of the expression evaluator: precedence and operators, the value
// rules as scripts see them, Null conversion, short-circuit evaluation,
// factors and literals, the error messages and their wrapping, and
// parse-only mode.
#include <clocale>
#include <string>
#include <vector>

#include "script_fixture.h"
#include "test_library.h"

namespace lvtest {
namespace {

using Case = ScriptCase;

// Fixture with one library function, f, that hands back its argument and counts its calls. The
// count lets a test tell an operand that was evaluated from one that was skipped, even when the
// result is the same.
class ExpressionsTest : public ScriptTest {
 protected:
  ExpressionsTest()
      : library({{"f",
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
  }
  // The library member is destroyed right after this body, while interp is still alive, so interp
  // has to drop its pointer first.
  ~ExpressionsTest() override { interp.SetSupportFuncs(nullptr); }

  int calls = 0;  // calls of f
  TestLibrary library;
};

TEST_F(ExpressionsTest, PrecedenceAndArithmetic) {
  // Each expected text names the type as well as the value. Operators of one level group from the
  // left: 2 - 3 - 4 is (2 - 3) - 4 = -5, where grouping from the right would give 3. The slash
  // gives a Double even for 8 / 4 / 2, while DIV truncates toward zero (-7 DIV 2 is -3) and MOD
  // keeps the sign of the left operand.
  ExpectAll({
      {"1 + 2 * 3", "= Int64:7"},   {"(1 + 2) * 3", "= Int64:9"},
      {"2 - 3 - 4", "= Int64:-5"},  {"8 / 4 / 2", "= Double:1"},
      {"7 / 2", "= Double:3.5"},    {"7 DIV 2", "= Int64:3"},
      {"-7 DIV 2", "= Int64:-3"},   {"-7 MOD 2", "= Int64:-1"},
      {"-2 * 3", "= Int64:-6"},     {"2 SHL 3", "= Int64:16"},
      {"16 shr 2", "= Int64:4"},    {"5 xor 3", "= Int64:6"},
      {"6 and 3", "= Int64:2"},     {"6 or 3", "= Int64:7"},
      {"1 或 0", "= Int64:1"},      {"真 且 假", "= Boolean:False"},
      {"非 真", "= Boolean:False"}, {"True xor False", "= Boolean:True"},
      {"1.5 + 2", "= Double:3.5"},
  });
}

TEST_F(ExpressionsTest, DivisionByZero) {
  // DIV and the slash share one message, also when the divisor is a text that converts to zero;
  // MOD reports its own.
  ExpectAll({
      {"7 DIV 0", "計算過程中導致除0計算"},
      {"7 / 0", "計算過程中導致除0計算"},
      {"7 / 0.0", "計算過程中導致除0計算"},
      {"7 / '0'", "計算過程中導致除0計算"},
      {"7 MOD 0", "Division by zero"},
  });
}

TEST_F(ExpressionsTest, TextConcatenationLooksAtTheLeftValue) {
  // A text on the left makes plus a concatenation. With a number on the left the right text is
  // converted instead, so 1 + '2' is 3 and 1 + 'a' fails. Minus converts both texts.
  ExpectAll({
      {"'Total: ' + 55", "= String:Total: 55"},
      {"'1' + '2'", "= String:12"},
      {"'5' - '2'", "= Double:3"},
      {"1 + '2'", "= Double:3"},
      {"'a' + True", "= String:aTrue"},
      {"'x' + 1.5", "= String:x1.5"},
      {"55 + ' apples'", "Could not convert variant of type (String) into type (Double)"},
      {"1 + 'a'", "Could not convert variant of type (String) into type (Double)"},
  });
}

TEST_F(ExpressionsTest, ComparisonsChainAndFollowTheValueRules) {
  // The first case runs as (1 < 2) = True. Text order is case-sensitive: 'a' (97) comes after 'B'
  // (66), so the second case is False. Null equals itself, differs from 0 and sorts below it,
  // whereas unassigned on the right is an error.
  ExpectAll({
      {"1 < 2 = True", "= Boolean:True"},
      {"'a' < 'B'", "= Boolean:False"},
      {"'abc' = 'abc'", "= Boolean:True"},
      {"2 >= 2", "= Boolean:True"},
      {"2 <> 2", "= Boolean:False"},
      {"1.5 <= 1", "= Boolean:False"},
      {"Null = Null", "= Boolean:True"},
      {"Null = 0", "= Boolean:False"},
      {"Null <> 0", "= Boolean:True"},
      {"Null < 0", "= Boolean:True"},
      {"1 = unassigned", "邏輯運算元'='右邊無法求出正確值"},
  });
}

TEST_F(ExpressionsTest, NullConversionOn) {
  // Null acts as the neutral value of the other operand's type: 0 beside a number, empty text
  // beside a text, False beside a Boolean. Two Nulls offer no type to follow, so the sum stays
  // Null.
  ExpectAll({
      {"Null + 1", "= Int64:1"},
      {"Null * 5", "= Int64:0"},
      {"'a' + Null", "= String:a"},
      {"Null + 'x'", "= String:x"},
      {"Null and True", "= Boolean:False"},
      {"Null + Null", "= Null:"},
      {"7 / Null", "計算過程中導致除0計算"},
  });
}

TEST_F(ExpressionsTest, NullConversionOff) {
  // With conversion off, Null passes through to the result, with two exceptions below: a text on
  // the left still concatenates, and a False operand settles an and.
  interp.SetAutoNullConvert(false);
  ExpectAll({
      {"Null + 1", "= Null:"},
      {"'a' + Null", "= String:a"},
      {"Null + 'a'", "= Null:"},
      {"7 / Null", "= Null:"},
      {"Null and True", "= Null:"},
      {"Null and False", "= Boolean:False"},
  });
}

TEST_F(ExpressionsTest, EmptyRightOperandsAreRefused) {
  // Unassigned is accepted on the left, where it adds nothing, but refused on the right. The
  // message shows the operator's standard name, not the spelling in the script: 或 is reported as
  // OR and mod as MOD.
  ExpectAll({
      {"unassigned + 1", "= Int64:1"},
      {"1 + unassigned", "加法類運算元'+'右邊,無法求出正確值"},
      {"1 或 unassigned", "加法類運算元'OR'右邊,無法求出正確值"},
      {"2 * unassigned", "在乘法類運算元'*'右邊無法求出正確值"},
      {"2 mod unassigned", "在乘法類運算元'MOD'右邊無法求出正確值"},
  });
}

TEST_F(ExpressionsTest, ShortCircuitSkipsTheRestOfTheChain) {
  struct CallCase {
    const char* script;
    const char* expected;
    int calls;
  };
  // Only a Boolean left side can cut the chain short. In 1 or f(2) the left side is a number, so f
  // runs and the bits combine to 3. In the last case the skipping ends at the closing parenthesis,
  // so the f after the equals sign is still called.
  const CallCase cases[] = {
      {"True or f(1)", "= Boolean:True", 0},
      {"False and f(1)", "= Boolean:False", 0},
      {"True or f(1) or f(2) + 1", "= Boolean:True", 0},
      {"False and f(1) * f(2)", "= Boolean:False", 0},
      {"1 or f(2)", "= Int64:3", 1},
      {"False or f(True)", "= Boolean:True", 1},
      {"True and f(False)", "= Boolean:False", 1},
      {"True or 1 + 1", "= Boolean:True", 0},
      {"(True or f(1)) = f(True)", "= Boolean:True", 1},
  };
  for (const CallCase& c : cases) {
    // The counter belongs to the fixture and would otherwise carry over from the case before.
    calls = 0;
    EXPECT_EQ(Outcome(c.script), c.expected) << c.script;
    EXPECT_EQ(calls, c.calls) << c.script;
  }
}

TEST_F(ExpressionsTest, SkippedOperandsStillLookUpTheirNames) {
  // Skipping suppresses evaluation, not parsing: an unknown name or an unfinished parenthesis in
  // the skipped part is still an error.
  EXPECT_EQ(Outcome("True or zzz"), "識別字'zzz'尚未定義");
  EXPECT_EQ(Outcome("True or (1 +"), "運算式語法錯誤(運算式語法錯誤(''語法錯誤))");
  interp.SetAutoCreateVariabe(true);
  EXPECT_EQ(Outcome("True or zzz"), "= Boolean:True");
  // The lookup in the skipped operand created the variable, but nothing was assigned to it.
  EXPECT_EQ(Var("zzz"), "Empty:");
}

TEST_F(ExpressionsTest, CompleteBooleanEvaluationCallsEverything) {
  interp.SetCompleteBooleanEval(true);
  calls = 0;
  EXPECT_EQ(Outcome("True or f(False)"), "= Boolean:True");
  EXPECT_EQ(Outcome("False and f(True)"), "= Boolean:False");
  // One call from each expression; the results match those of short-circuit evaluation, so the
  // count is what shows the difference.
  EXPECT_EQ(calls, 2);
}

TEST_F(ExpressionsTest, UnaryOperators) {
  // On a number not flips the bits, so not 0 is -1. It binds tighter than a comparison: not 1 = -2
  // reads as (not 1) = -2. Null is refused by both unary operators although conversion is left on,
  // and there is no unary plus.
  ExpectAll({
      {"not 0", "= Int64:-1"},
      {"not True", "= Boolean:False"},
      {"not not True", "= Boolean:True"},
      {"- -5", "= Int64:5"},
      {"-'2.5'", "= Double:-2.5"},
      {"not 1 = -2", "= Boolean:True"},
      {"not Null", "運算式語法錯誤('not'符號右邊必須有值)"},
      {"-Null", "運算式語法錯誤(負號右邊必須有值)"},
      {"+1", "運算式語法錯誤(不正確的加法類運算元'+'用法)"},
      {"或 1", "運算式語法錯誤(不正確的加法類運算元'OR'用法)"},
  });
}

TEST_F(ExpressionsTest, LiteralsAndConstants) {
  // Quoted pieces and character codes that stand side by side form one literal, and a doubled
  // quote stands for one quote. The last number has twenty digits, more than a 64-bit integer can
  // hold, and is refused rather than wrapped or turned into a Double.
  ExpectAll({
      {"$1F", "= Int64:31"},
      {"1e3", "= Double:1000"},
      {"2E-3", "= Double:0.002"},
      {"'It''s'", "= String:It's"},
      {"#65#66", "= String:AB"},
      {"'價格'#8364", "= OleStr:價格€"},
      {"真", "= Boolean:True"},
      {"TRUE", "= Boolean:True"},
      {"false", "= Boolean:False"},
      {"Null", "= Null:"},
      {"unassigned", "= Empty:"},
      {"12e", "'12e' is not a valid floating point value"},
      {"1..5", "'1..5' is not a valid floating point value"},
      {"$", "'$' is not a valid integer value"},
      {"99999999999999999999", "'99999999999999999999' is not a valid integer value"},
  });
}

// A literal's value is made once and shared with what it is stored in: a
// holder growing its text does not change what the literal gives next time,
// and the same text as a number and as a text stays two values.
TEST_F(ExpressionsTest, ALiteralRunAgainGivesItsOwnValue) {
  // In the first script, t would become abc if adding 'c' to s changed the shared literal. In the
  // second, each of the two rounds appends 12 three times, giving twelve digits.
  ExpectAll({
      {"var s, t: String; i: Integer; begin for i := 1 to 3 do begin s := 'ab'; s := s + 'c'; "
       "t := 'ab' end; result := t + '|' + s end",
       "= OleStr:ab|abc"},
      {"var i: Integer; s: String; begin for i := 1 to 2 do s := s + '12' + 12 + '12'; "
       "result := s end",
       "= OleStr:121212121212"},
  });
}

TEST_F(ExpressionsTest, NumbersReadWithAPointWhateverTheLocale) {
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE"}) {
    // A null return means that the locale is not installed and leaves the current one in force, so
    // the next name can be tried.
    if (std::setlocale(LC_ALL, name)) {
      comma = name;
      break;
    }
  }
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma on this machine";
  const std::string product = Outcome("1.5 * 2");
  const std::string text = Outcome("'x' + 0.25");
  // The locale belongs to the whole process. Both results are taken first and it is put back
  // before the checks, so later tests do not run with a decimal comma.
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(product, "= Double:3") << comma;
  EXPECT_EQ(text, "= String:x0.25") << comma;
}

TEST_F(ExpressionsTest, FactorErrors) {
  // Each enclosing parenthesis wraps an inner error once more: (1 + (2 fails in the inner pair and
  // is wrapped twice, while ((1 + 2) fails in the outer pair and is wrapped once. An empty quoted
  // symbol means that the script ended there. An unknown name is reported without the wrapping.
  ExpectAll({
      {"1 +", "運算式語法錯誤(''語法錯誤)"},
      {"*", "運算式語法錯誤('*'語法錯誤)"},
      {"1 + := 2", "運算式語法錯誤(':='語法錯誤)"},
      {"1 + [", "運算式語法錯誤('['語法錯誤)"},
      {")", "運算式語法錯誤(使用錯誤的符號')')"},
      {"if", "運算式語法錯誤(使用錯誤的'if'保留字)"},
      {"若", "運算式語法錯誤(使用錯誤的'若'保留字)"},
      {"Integer", "運算式語法錯誤(識別字'Integer'類型不正確)"},
      {"nosuch", "識別字'nosuch'尚未定義"},
      {"(1 + 2", "運算式語法錯誤(缺少對稱的右括號')':'')"},
      {"((1 + 2)", "運算式語法錯誤(缺少對稱的右括號')':'')"},
      {"(1 + (2", "運算式語法錯誤(運算式語法錯誤(缺少對稱的右括號')':''))"},
      {"(1 ;", "運算式語法錯誤(缺少對稱的右括號')':';')"},
  });
}

TEST_F(ExpressionsTest, ProceduresAreNoValues) {
  TestLibrary procs({{"Show", "", false, 1, {"Message"}, nullptr, [](TCommandList&) {}}});
  interp.SetSupportFuncs(&procs);
  EXPECT_EQ(Outcome("1 + Show(1)"), "運算式語法錯誤(識別字'Show'類型不正確)");
  // procs is local to this test, so interp must be pointed back at the fixture's library before
  // procs goes out of scope.
  interp.SetSupportFuncs(&library);
}

TEST_F(ExpressionsTest, ParseOnlyModeComputesAndCallsNothing) {
  // Errors that need values, such as 1 / 0 or not Null, do not show up in this mode; syntax errors
  // and unknown names do.
  calls = 0;
  const std::vector<Case> cases = {
      {"1 / 0", "ok"},
      {"f(1) + f(2)", "ok"},
      {"Null + 1 = unassigned", "ok"},
      {"not Null", "ok"},
      {"1 +", "運算式語法錯誤(''語法錯誤)"},
      {"nosuch", "識別字'nosuch'尚未定義"},
      {"(1", "運算式語法錯誤(缺少對稱的右括號')':'')"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckOutcome(c.script), c.expected) << c.script;
  // Checked once after the loop, so it covers the calls of all the scripts together.
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace lvtest
