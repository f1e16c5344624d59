// Tests of the nesting limits: deep recursion that must work, deeper
// recursion and deeply nested input that must end in an ordinary report,
// and the native stack each level costs.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "script_fixture.h"
#include "test_library.h"

namespace lvtest {
namespace {

// The lowest frame address seen by the probe routine.
uintptr_t g_deepest = UINTPTR_MAX;

[[gnu::noinline]] uintptr_t FrameHere() {
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
}

class LimitsTest : public ScriptTest {
 protected:
  LimitsTest()
      : library({{"StackProbe",
                  "",
                  true,
                  1,
                  {"X"},
                  [](TCommandList& args) {
                    g_deepest = std::min(g_deepest, FrameHere());
                    return args.GetItem(0)->Value;
                  },
                  nullptr}}) {
    interp.SetSupportFuncs(&library);
  }
  ~LimitsTest() override { interp.SetSupportFuncs(nullptr); }

  // Native stack bytes per level of `script`, which must recurse `depth`
  // levels and call StackProbe at the bottom.
  double StackPerLevel(const std::string& script, int depth) {
    g_deepest = UINTPTR_MAX;
    const uintptr_t base = FrameHere();
    EXPECT_TRUE(Run(script)) << Report();
    return static_cast<double>(base - g_deepest) / depth;
  }

  TestLibrary library;
};

std::string Repeat(std::string_view s, int n) {
  std::string out;
  out.reserve(s.size() * n);
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The shipped sample's recursive function, with a probe at the bottom.
std::string RecursiveSum(int n) {
  return "定義函數 連加到N_4(N:整數):整數;\n"
         "開始\n"
         "   若 N = 1 則 結果 := StackProbe(1) 否則  結果 :=  N + 連加到N_4( N -1);\n"
         "結束;\n"
         "開始 結果 := 連加到N_4(" +
         std::to_string(n) + ") 結束";
}

constexpr int kCalls = TgdInterpreter::kMaxCallDepth;
constexpr int kNest = TgdInterpreter::kMaxNestDepth;
constexpr int kExpr = TgdInterpreter::kMaxExprDepth;

std::string TooDeep(const char* what, int limit) {
  return std::string(what) + "巢狀層次過深(超過" + std::to_string(limit) + "層)";
}

// ---- deep recursion that must work ----

TEST_F(LimitsTest, TheSampleRecursesAThousandLevels) {
  EXPECT_EQ(Outcome(RecursiveSum(1000)), "= Integer:500500");
  EXPECT_EQ(interp.LocalVariables, nullptr);
  EXPECT_EQ(Outcome(RecursiveSum(kCalls)),
            "= Integer:" + std::to_string(kCalls * (kCalls + 1) / 2));
}

TEST_F(LimitsTest, NestingUpToTheLimitsWorks) {
  const int depth = kExpr - 10;
  EXPECT_EQ(Outcome(Repeat("1 + 1 * (", depth) + "0" + Repeat(")", depth)),
            "= Int64:" + std::to_string(depth));
  EXPECT_EQ(Outcome("開始 " + Repeat("開始 ", kNest - 10) + "結果 := 3" +
                    Repeat(" 結束", kNest - 10) + " 結束"),
            "= Integer:3");
  EXPECT_EQ(Outcome(Repeat("not ", kExpr - 10) + "True"), "= Boolean:True");
  EXPECT_TRUE(Check("開始 " + Repeat("若 1 則 ", kNest - 10) + "結果 := 1 結束"));
}

// Recursion, statements and expressions near their limits at once, each
// level in one of its heaviest shapes: the stack must hold it.
TEST_F(LimitsTest, AllLimitsNearlyReachedAtOnce) {
  const int levels = 1000;      // per level: 1 call, 2 statements, 3 expressions
  const int expressions = 190;  // at the bottom, in a block nested 1100 deep
  const int blocks = 1100;
  // The deep part is a function of its own, so that the untaken branch the
  // recursion reads at every level stays short.
  const std::string script =
      "定義函數 g:整數;\n"
      "開始 " +
      Repeat("開始 ", blocks) + "結果 := " + Repeat("1 + 1 * (", expressions) + "0" +
      Repeat(")", expressions) + Repeat(" 結束", blocks) +
      " 結束;\n"
      "定義函數 f(N:整數):整數;\n"
      "開始\n"
      "  若 N > 0 則 結果 := 1 + 1 * (f(N - 1)) 否則 結果 := g\n"
      "結束;\n"
      "開始 結果 := f(" +
      std::to_string(levels) + ") 結束";
  EXPECT_EQ(Outcome(script), "= Integer:" + std::to_string(levels + expressions));
}

// ---- deeper than the limits: an ordinary report, never a crash ----

TEST_F(LimitsTest, DeeperRecursionIsReported) {
  const std::string limit = "函數呼叫層次過深(超過" + std::to_string(kCalls) + "層)";
  EXPECT_EQ(Outcome(RecursiveSum(kCalls + 1)), limit);
  EXPECT_EQ(Outcome(RecursiveSum(100000)), limit);
  EXPECT_EQ(ReportRow(), 2);  // inside the body
  EXPECT_EQ(interp.LocalVariables, nullptr);
  EXPECT_EQ(Outcome("定義程序 p; 開始 p 結束; 開始 p 結束"), limit);
  // The interpreter is whole afterwards.
  EXPECT_EQ(Outcome(RecursiveSum(10)), "= Integer:55");
}

struct DeepInput {
  const char* name;
  std::string script;
  std::string message;
};

void PrintTo(const DeepInput& input, std::ostream* os) {
  *os << input.name;
}

class DeepInputTest : public ScriptTest, public ::testing::WithParamInterface<DeepInput> {};

TEST_P(DeepInputTest, IsReportedByRunAndSyntaxCheck) {
  const DeepInput& c = GetParam();
  EXPECT_FALSE(Run(c.script));
  EXPECT_EQ(Message(), c.message);
  EXPECT_FALSE(Check(c.script));
  EXPECT_EQ(Message(), c.message);
}

const std::string kExprMessage = TooDeep("運算式", kExpr);
const std::string kNestMessage = TooDeep("程式", kNest);

INSTANTIATE_TEST_SUITE_P(
    Limits, DeepInputTest,
    ::testing::Values(
        DeepInput{"MillionParentheses", Repeat("( ", 1000000), kExprMessage},
        DeepInput{"MillionParenthesesInABlock",
                  "begin result := " + Repeat("( ", 1000000) + "1 end", kExprMessage},
        // One symbol run: every "(" is cut off the run on its own, and the
        // scan of each one reads no further than the longest alias.
        DeepInput{"ParenthesesRun", Repeat("(", 5000) + "1", kExprMessage},
        DeepInput{"MillionParenthesesRun", Repeat("(", 1000000) + "1" + Repeat(")", 1000000),
                  kExprMessage},
        DeepInput{"MillionParenthesesRunInABlock",
                  "begin result := " + Repeat("(", 1000000) + "1" + Repeat(")", 1000000) + " end",
                  kExprMessage},
        // A long run of ")" after a whole expression: the declaration pass
        // reads every one of them before the trailing one is reported.
        DeepInput{"MillionClosingParenthesesAfterAnExpression", "1" + Repeat(")", 1000000),
                  "運算式結尾不正確())"},
        DeepInput{"MillionClosingParenthesesInABlock",
                  "begin result := 1" + Repeat(")", 1000000) + " end",
                  "陳述句區塊內的陳述句必須以分號作為分隔"},
        DeepInput{"MillionNot", Repeat("not ", 1000000) + "1", kExprMessage},
        DeepInput{"MillionMinus", Repeat("- ", 1000000) + "1", kExprMessage},
        DeepInput{"HundredThousandBlocks", Repeat("begin ", 100000) + Repeat("end ", 100000),
                  kNestMessage},
        DeepInput{"HundredThousandOpenBlocks", Repeat("begin ", 100000), kNestMessage},
        DeepInput{"HundredThousandIfs", "begin " + Repeat("if 1 then ", 100000) + "result := 1 end",
                  kNestMessage},
        DeepInput{"HundredThousandWhiles",
                  "begin " + Repeat("while 0 do ", 100000) + "result := 1 end", kNestMessage}),
    [](const ::testing::TestParamInfo<DeepInput>& info) { return std::string(info.param.name); });

TEST_F(LimitsTest, DeeplyNestedArgumentsAreReportedWrapped) {
  const int depth = 100000;
  EXPECT_FALSE(Run(Repeat("StackProbe(", depth) + "1" + Repeat(" )", depth)));
  const std::string message = Message();
  const std::string inner = TooDeep("運算式", kExpr);
  EXPECT_EQ(message.rfind("運算式語法錯誤(第1個參數語法錯誤(", 0), 0u);
  EXPECT_NE(message.find("第1個參數語法錯誤(" + inner + ")"), std::string::npos);
}

// ---- the native stack each level costs ----

TEST_F(LimitsTest, StackPerLevelLeavesAWideMargin) {
  const double call = StackPerLevel(RecursiveSum(1000), 1000);
  const double block = StackPerLevel(
      "開始 " + Repeat("開始 ", 2000) + "結果 := StackProbe(1)" + Repeat(" 結束", 2000) + " 結束",
      2000);
  const double paren = StackPerLevel(
      "開始 結果 := " + Repeat("1 + 1 * (", 2000) + "StackProbe(1)" + Repeat(")", 2000) + " 結束",
      2000);
  const double args = StackPerLevel(
      "開始 結果 := " + Repeat("StackProbe(", 1000) + "StackProbe(1)" + Repeat(")", 1000) + " 結束",
      1000);
  std::printf("stack per level: call %.0f, block %.0f, expression %.0f, argument %.0f bytes\n",
              call, block, paren, args);
  // A level of each kind at its limit, all at once, within half of an
  // 8 MB stack. (The sample's recursion already counts two statement and
  // two expression levels per call.)
  const double worst = call * kCalls + block * (kNest - 2 * kCalls) + paren * (kExpr - 2 * kCalls);
  EXPECT_LT(worst, 4.5 * 1024 * 1024);
  EXPECT_LT(paren * kExpr, 4.5 * 1024 * 1024);
  EXPECT_LT(args / 2 * kExpr, 4.5 * 1024 * 1024);
}

}  // namespace
}  // namespace lvtest
