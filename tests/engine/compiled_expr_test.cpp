// Expressions evaluated again and again in one place (a loop, a routine
// called often) run by their compiled programs; these cases make such a
// program give up half-way, after calls it has already made, and check
// that the outcome is what the plain re-reading engine gives: the same
// value or report, scanner position and history, globals and dialogs
// (differential_pair.h), on every setting that changes how operators
// treat their operands.
//
// In this file: the cases, then one test per case run under each setting.
#include <gtest/gtest.h>

#include <string>

#include "differential_pair.h"
#include "script_fixture.h"

namespace lvtest {
namespace {

struct GiveUpCase {
  const char* name;    // also the test's name
  const char* script;  // UTF-8; every loop runs its expression warm first
  const char* ending;  // what the caching side's first run ends with: "= Kind:text", or the message
};

// The routines the cases call: f doubles and counts its calls in the
// global c; g gives its argument back, but fails (a division by zero) or
// gives nothing, Null or a text when asked to; h shows a dialog for 3;
// addto adds to its var parameter and fails for 40; d recurses down to a
// division by zero; q and z compute with one operator or a plain value, as
// routine bodies do most (a body called again computes those itself while
// the operands are integers).
constexpr const char* kRoutines =
    "var c, i, r, w: Integer; s: String; b, v: Variant;\n"
    "function f(n: Integer): Integer;\n"
    "begin\n"
    "  c := c + 1;\n"
    "  result := n * 2;\n"
    "end;\n"
    "function g(n, how: Integer): Integer;\n"
    "begin\n"
    "  if how = 1 then result := n div 0\n"
    "  else if how = 2 then c := c\n"
    "  else if how = 3 then result := v\n"
    "  else if how = 4 then result := 'x'\n"
    "  else result := n;\n"
    "end;\n"
    "function h(n: Integer): Integer;\n"
    "begin\n"
    "  if n = 3 then ShowMessage('three');\n"
    "  result := n;\n"
    "end;\n"
    "procedure addto(var x: Integer; n: Integer);\n"
    "begin\n"
    "  x := x + n;\n"
    "  if n = 40 then x := x div 0;\n"
    "end;\n"
    "function d(n: Integer): Integer;\n"
    "begin\n"
    "  if n = 0 then result := 1 div n else result := d(n - 1) + 1;\n"
    "end;\n"
    "function q(n: Integer): Variant;\n"
    "begin\n"
    "  if b > n then result := b - n else result := n * 2 + w;\n"
    "end;\n"
    "function z(n: Integer): Integer;\n"
    "begin\n"
    "  result := n div w;\n"
    "end;\n";

const GiveUpCase kCases[] = {
    {"AnErrorInACallAfterAnotherCall",
     "begin\n  for i := 1 to 5 do begin if i = 4 then w := 1; r := r + f(i) + g(i, w) end;\n"
     "  result := r\nend",
     "除0"},
    {"AnErrorInACallInsideAnArgument",
     "begin\n  for i := 1 to 5 do begin if i = 4 then w := 1; r := r + f(g(i, w) + 1) end;\n"
     "  result := r\nend",
     "除0"},
    {"AResultLeftEmptyAfterACall",
     "begin\n  for i := 1 to 5 do begin if i = 4 then w := 2; r := f(i) + g(i, w) end;\n"
     "  result := r\nend",
     ""},
    {"ANullResultAfterACall",
     "begin\n  for i := 1 to 5 do begin if i = 4 then w := 3; r := f(i) + g(i, w) end;\n"
     "  result := r\nend",
     ""},
    {"ATextWhereANumberWasAfterACall",
     "begin\n  for i := 1 to 5 do begin if i = 4 then w := 4; r := f(i) * g(i, w) end;\n"
     "  result := r\nend",
     ""},
    {"AShortCircuitTakenAfterWarming",
     "begin\n  for i := 1 to 6 do b := (f(i) > 6) or (g(i, 0) > 0);\n  result := c\nend",
     "= Integer:6"},
    {"AnAndCutShortAfterWarming",
     "begin\n  for i := 1 to 6 do b := (f(i) < 6) and (f(i) > 0);\n  result := c\nend",
     "= Integer:8"},
    {"AGlobalChangedByTheCallBetweenItsReadings",
     "begin\n  for i := 1 to 4 do r := c + f(i) + c;\n  result := r\nend", "= Integer:15"},
    {"ARecursionThatFailsAtItsBottom",
     "begin\n  for i := 1 to 4 do r := r + d(3) * 0 + f(1);\n  result := d(40)\nend", "除0"},
    {"AZeroDivisorAfterTheCalls",
     "begin\n  for i := 1 to 5 do r := r + f(i) div (i - 4);\n  result := r\nend", "除0"},
    {"MinusAndNotOfCallResults",
     "begin\n  for i := 1 to 5 do begin r := -f(i) + r; b := not (g(i, 0) > 2) end;\n"
     "  if b then result := r else result := 0\nend",
     "= Integer:0"},
    {"ADialogShownInsideACall",
     "begin\n  for i := 1 to 5 do r := r + h(i) * 2 + h(i + 1);\n  result := r\nend",
     "= Integer:50"},
    {"ABuiltInFailingAfterACall",
     "begin\n  for i := 1 to 5 do begin if i = 4 then w := -1; r := r + f(i) + Round(Sqrt(w)) "
     "end;\n"
     "  result := r\nend",
     "第1個參數語法錯誤"},
    {"AProcedureWithAVarParameterCalledAgain",
     "begin\n  for i := 1 to 5 do addto(r, f(i) + r);\n  result := r * 100 + c\nend",
     "= Integer:11405"},
    {"AProcedureCalledAgainFailingAfterACall",
     "begin\n  for i := 1 to 5 do addto(r, f(i * 10) - 20);\n  result := r\nend", "除0"},
    {"AnIntegerSumLeavingThe32BitRange",
     "begin\n  w := 2147483640;\n  for i := 1 to 10 do begin v := w + i; b := v > w - i end;\n"
     "  if b then result := v - 1 else result := 0\nend",
     "= Double:2147483649"},
    {"ASumWithA64BitLiteralLeavingItsRange",
     "begin\n  for i := 1 to 10 do begin v := 9223372036854775800 + i; b := v > i - 1 end;\n"
     "  result := v\nend",
     ""},
    {"ABodysConditionOnATextAfterWarming",
     "begin\n  b := 0;\n  for i := 1 to 5 do begin if i = 4 then b := 'x'; v := q(i) end;\n"
     "  result := v\nend",
     ""},
    {"ABodysValuesOfADoubleAfterWarming",
     "begin\n  b := 0;\n  for i := 1 to 5 do begin if i = 4 then b := 10.5; v := q(i) end;\n"
     "  result := v\nend",
     "= Double:5.5"},
    {"ABodysValueEmptyAfterWarming",
     "begin\n  b := 0;\n  for i := 1 to 5 do begin if i = 4 then b := s; v := q(i) end;\n"
     "  result := v\nend",
     ""},
    {"ABodysSumLeavingThe32BitRange",
     "begin\n  b := 0;\n  for i := 1 to 5 do begin if i = 4 then w := 2147483647; v := q(i) end;\n"
     "  result := v\nend",
     ""},
    {"ABodysDivisionByZeroAfterWarming",
     "begin\n  w := 2;\n  for i := 1 to 5 do begin if i = 4 then w := 0; r := r + z(i * 10) end;\n"
     "  result := r\nend",
     "除0"},
    {"ABuiltInAndAScriptCallTogether",
     "begin\n  s := 'ab';\n  for i := 1 to 5 do r := r + Pos('b', s) + f(i);\n  result := r\nend",
     "= Integer:40"},
};

class CompiledExpressionGivesUp
    : public ::testing::TestWithParam<std::tuple<GiveUpCase, Settings>> {};

TEST_P(CompiledExpressionGivesUp, AsThePlainEngineWould) {
  const auto& [c, settings] = GetParam();
  const GeneratedScript script{std::string(kRoutines) + c.script, c.name};
  Disagreements log;
  Pair pair(settings);
  ASSERT_TRUE(CompareScript(pair, script, c.name, log));
  // The case does what it is named for (its first run, with the
  // component's own settings).
  if (!settings.autoNullConvert || settings.completeBooleanEval || *c.ending == '\0') return;
  Pair fresh(settings);
  EXPECT_EQ(fresh.Step(script.text, Pass::Run), "");
  const TgdInterpreter& in = fresh.caching.interp;
  if (c.ending[0] == '=') {
    EXPECT_EQ("= " + Describe(in.GetVariables("result")), c.ending) << U8(in.ErrorMessage);
  } else {
    EXPECT_NE(in.ErrorMessage.find(Cp(c.ending)), std::string::npos) << U8(in.ErrorMessage);
  }
}

const Settings kSettings[] = {
    {false, false, true},   // the component's own
    {true, false, true},    // both operands of and / or evaluated
    {false, false, false},  // no Null conversion
};

std::string CaseName(const ::testing::TestParamInfo<std::tuple<GiveUpCase, Settings>>& info) {
  const auto& [c, s] = info.param;
  return std::string(c.name) + (s.completeBooleanEval ? "_CompleteEval" : "") +
         (s.autoNullConvert ? "" : "_NoNullConversion");
}

INSTANTIATE_TEST_SUITE_P(Cases, CompiledExpressionGivesUp,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::ValuesIn(kSettings)),
                         CaseName);

}  // namespace
}  // namespace lvtest
