// Tests of the nesting limits, which come from the native stack left:
// deep recursion that must work (on the main thread and on a large stack),
// deeper recursion and deeply nested input that must end in an ordinary
// report naming the depth reached, and the native stack each level costs.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include "platform/native_stack.h"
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

// Levels every build reaches on the 8 MB main thread (the unoptimised
// sanitizer build with clang has the largest frames).
constexpr int kCalls = 1000;
constexpr int kNest = 2000;
constexpr int kExpr = 2000;

// A nesting report with the depth reached replaced by "N", and that depth.
std::string TooDeep(const char* what) {
  return std::string(what) + "巢狀層次過深(超過N層)";
}
const std::string kCallsTooDeep = "函數呼叫層次過深(超過N層)";

std::string WithoutDepth(const std::string& message, long* depth = nullptr) {
  const std::string mark = "超過";
  const size_t at = message.find(mark);
  if (at == std::string::npos) return message;
  size_t end = at + mark.size();
  while (end < message.size() && message[end] >= '0' && message[end] <= '9') ++end;
  const std::string digits = message.substr(at + mark.size(), end - at - mark.size());
  if (depth) *depth = digits.empty() ? -1 : std::stol(digits);
  return message.substr(0, at + mark.size()) + "N" + message.substr(end);
}

// ---- deep recursion that must work ----

TEST_F(LimitsTest, TheSampleRecursesAThousandLevels) {
  EXPECT_EQ(Outcome(RecursiveSum(1000)), "= Integer:500500");
  EXPECT_EQ(interp.LocalVariables, nullptr);
}

TEST_F(LimitsTest, NestingUpToTheLimitsWorks) {
  const int depth = kExpr;
  EXPECT_EQ(Outcome(Repeat("1 + 1 * (", depth) + "0" + Repeat(")", depth)),
            "= Int64:" + std::to_string(depth));
  EXPECT_EQ(
      Outcome("開始 " + Repeat("開始 ", kNest) + "結果 := 3" + Repeat(" 結束", kNest) + " 結束"),
      "= Integer:3");
  EXPECT_EQ(Outcome(Repeat("not ", kExpr) + "True"), "= Boolean:True");
  EXPECT_TRUE(Check("開始 " + Repeat("若 1 則 ", kNest) + "結果 := 1 結束"));
}

// On a large stack the recursion goes as deep as a teaching tool needs.
TEST_F(LimitsTest, OnALargeStackTheSampleRecursesAHundredThousandLevels) {
#ifdef LORVANE_SANITIZE
  GTEST_SKIP() << "AddressSanitizer builds use 60 MB of a stack at most";
#endif
  EXPECT_EQ(lv::RunOnLargeStack([&] { return Outcome(RecursiveSum(100000)); }),
            "= Double:5000050000");
  EXPECT_EQ(interp.LocalVariables, nullptr);
}

// ---- deeper than the limits: an ordinary report, never a crash ----

TEST_F(LimitsTest, DeeperRecursionIsReported) {
  long depth = 0;
  EXPECT_EQ(WithoutDepth(Outcome(RecursiveSum(10000000)), &depth), kCallsTooDeep);
  EXPECT_GE(depth, kCalls);
  EXPECT_LT(depth, 10000000);
  EXPECT_EQ(ReportRow(), 2);  // inside the body
  EXPECT_EQ(interp.LocalVariables, nullptr);
  EXPECT_EQ(WithoutDepth(Outcome("定義程序 p; 開始 p 結束; 開始 p 結束")), kCallsTooDeep);
  // The interpreter is whole afterwards, and a run may go as deep again.
  EXPECT_EQ(Outcome(RecursiveSum(10)), "= Integer:55");
  long again = 0;
  EXPECT_EQ(WithoutDepth(Outcome(RecursiveSum(10000000)), &again), kCallsTooDeep);
  EXPECT_EQ(again, depth);
}

// A runaway recursion on a large stack ends in the same report, far deeper.
TEST_F(LimitsTest, OnALargeStackRunawayRecursionIsReported) {
  long depth = 0;
  const size_t stack = size_t{256} << 20;
  EXPECT_EQ(
      WithoutDepth(lv::RunOnLargeStack([&] { return Outcome(RecursiveSum(10000000)); }, stack),
                   &depth),
      kCallsTooDeep);
  // (The unoptimised sanitizer build with clang, 60 MB of it at 7.4 KB a
  // level, reaches about 8,000.)
  EXPECT_GT(depth, 5000);
  EXPECT_LT(depth, 10000000);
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
  EXPECT_EQ(WithoutDepth(Message()), c.message);
  EXPECT_FALSE(Check(c.script));
  EXPECT_EQ(WithoutDepth(Message()), c.message);
}

const std::string kExprMessage = TooDeep("運算式");
const std::string kNestMessage = TooDeep("程式");

INSTANTIATE_TEST_SUITE_P(
    Limits, DeepInputTest,
    ::testing::Values(
        DeepInput{"MillionParentheses", Repeat("( ", 1000000), kExprMessage},
        DeepInput{"MillionParenthesesInABlock",
                  "begin result := " + Repeat("( ", 1000000) + "1 end", kExprMessage},
        // One symbol run: every "(" is cut off the run on its own, and the
        // scan of each one reads no further than the longest alias.
        DeepInput{"ParenthesesRun", Repeat("(", 200000) + "1", kExprMessage},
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
        // A million levels: more than any build's 8 MB stack holds.
        DeepInput{"MillionBlocks", Repeat("begin ", 1000000) + Repeat("end ", 1000000),
                  kNestMessage},
        DeepInput{"MillionOpenBlocks", Repeat("begin ", 1000000), kNestMessage},
        DeepInput{"MillionIfs", "begin " + Repeat("if 1 then ", 1000000) + "result := 1 end",
                  kNestMessage},
        DeepInput{"MillionWhiles", "begin " + Repeat("while 0 do ", 1000000) + "result := 1 end",
                  kNestMessage}),
    [](const ::testing::TestParamInfo<DeepInput>& info) { return std::string(info.param.name); });

TEST_F(LimitsTest, DeeplyNestedArgumentsAreReportedWrapped) {
  const int depth = 100000;
  EXPECT_FALSE(Run(Repeat("StackProbe(", depth) + "1" + Repeat(" )", depth)));
  const std::string message = Message();
  const std::string inner = TooDeep("運算式");
  EXPECT_EQ(message.rfind("運算式語法錯誤(第1個參數語法錯誤(", 0), 0u);
  const size_t at = message.rfind("第1個參數語法錯誤(");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(WithoutDepth(message.substr(at)).rfind("第1個參數語法錯誤(" + inner + ")", 0), 0u);
}

// ---- the native stack each level costs ----

// The depth reached is what the stack holds, less a small margin.
TEST_F(LimitsTest, RecursionUsesTheStackNearlyToItsEnd) {
  const double call = StackPerLevel(RecursiveSum(500), 500);
  const double block = StackPerLevel(
      "開始 " + Repeat("開始 ", 1000) + "結果 := StackProbe(1)" + Repeat(" 結束", 1000) + " 結束",
      1000);
  const double paren = StackPerLevel(
      "開始 結果 := " + Repeat("1 + 1 * (", 1000) + "StackProbe(1)" + Repeat(")", 1000) + " 結束",
      1000);
  std::printf("stack per level: call %.0f, block %.0f, expression %.0f bytes\n", call, block,
              paren);
  long depth = 0;
  EXPECT_EQ(WithoutDepth(Outcome(RecursiveSum(10000000)), &depth), kCallsTooDeep);
  const double room = static_cast<double>(FrameHere() - lv::ThreadStackLow());
  EXPECT_GT(depth * call, 0.5 * room);
  EXPECT_LT(depth * call, room);
}

}  // namespace
}  // namespace lvtest
