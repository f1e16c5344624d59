// End-to-end tests of long and deep runs: Ctrl-C stops run with the report
// of a stopped run and status 130, and deep recursion has the room of the
// large run stack.
#include <gmock/gmock.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "cli_process.h"

namespace lvclitest {
namespace {

constexpr const char* kEndless =
    "var x: integer;\n"
    "begin\n"
    "  x := 0;\n"
    "  while 1 = 1 do x := x + 1\n"
    "end\n";

// Sends SIGINT `times` times once the run has had a moment to start.
std::function<void(pid_t)> Interrupt(int times) {
  return [times](pid_t pid) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (int i = 0; i < times; ++i) kill(pid, SIGINT);
  };
}

TEST_F(Lorvane, CtrlCStopsARunWithTheReportAndStatus130) {
  const std::string file = File("loop.txt", kEndless);
  const Outcome o = Run({"run", file}, "", Interrupt(1));
  EXPECT_EQ(o.status, 130);
  EXPECT_EQ(o.out, "");
  // The column is wherever in the loop the stop request was seen.
  EXPECT_THAT(o.err.substr(0, o.err.find('\n')),
              ::testing::MatchesRegex(file + ":4:[0-9]+: 錯誤: 執行已被中斷"));
  EXPECT_EQ(ReportAfterPlace(o.err, file),
            "於 3列:   while 1 = 1 do x := x + 1\n錯  誤: 執行已被中斷\n");
}

TEST_F(Lorvane, ASecondCtrlCEndsAtOnce) {
  const Outcome o = Run({"run", File("loop.txt", kEndless)}, "", Interrupt(2));
  EXPECT_EQ(o.status, 130);
}

TEST_F(Lorvane, ARecursiveSumToAHundredThousand) {
#ifdef LORVANE_SANITIZE
  GTEST_SKIP() << "AddressSanitizer builds use 60 MB of a stack at most";
#endif
  const std::string script =
      "定義函數 s(N:整數):整數;\n"
      "開始\n"
      "  若 N = 1 則 結果 := 1 否則 結果 := N + s(N - 1);\n"
      "結束;\n"
      "開始 結果 := s(100000) 結束\n";
  const Outcome o = Run({"run", File("sum.txt", script)});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "5000050000\n");
}

}  // namespace
}  // namespace lvclitest
