// Tests of a host watching and steering a run: the rows breakpoints and the
// step modes pause at on a script with nested calls, run to a row, the
// snapshot of a paused run, writing a global while paused, and stopping a
// run (from the host, before it starts, from another thread).
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/gdRunHost.h"
#include "nested_script.h"
#include "platform/native_stack.h"
#include "script_fixture.h"
#include "test_library.h"

namespace lvtest {
namespace {

// The shared script of nested calls (rows in nested_script.h).
constexpr const char* kNested = nested::kScript;

// Records every pause and answers with the next of its planned modes
// (Continue once they are used up); a hook may act while paused.
class RecordingHost : public IgdRunHost {
 public:
  TgdStepMode OnPause(TgdInterpreter& sender, const TgdPauseEvent& event) override {
    pauses.push_back(event);
    if (onPause) onPause(sender, event);
    if (plan.empty()) return TgdStepMode::Continue;
    const TgdStepMode next = plan.front();
    plan.pop_front();
    return next;
  }
  std::vector<int32_t> Rows() const {
    std::vector<int32_t> rows;
    for (const TgdPauseEvent& e : pauses) rows.push_back(e.Row);
    return rows;
  }

  std::deque<TgdStepMode> plan;  // the answers, in order
  std::function<void(TgdInterpreter&, const TgdPauseEvent&)> onPause;
  std::vector<TgdPauseEvent> pauses;  // what was shown
};

class RunHostTest : public ScriptTest {
 protected:
  RunHostTest() { interp.SetRunHost(&host); }
  RecordingHost host;
};

using Rows = std::vector<int32_t>;

TEST_F(RunHostTest, StepIntoShowsEveryStatementWithItsDepthAndRoutine) {
  interp.SetStepMode(TgdStepMode::StepInto);
  host.plan.assign(10, TgdStepMode::StepInto);
  ASSERT_TRUE(Run(kNested)) << Report();
  EXPECT_EQ(host.Rows(), (Rows{12, 8, 3, 9, 13}));
  std::vector<int32_t> depths;
  std::vector<std::string> routines;
  for (const TgdPauseEvent& e : host.pauses) {
    depths.push_back(e.CallDepth);
    routines.push_back(e.Routine);
    EXPECT_EQ(e.Reason, TgdPauseReason::Step);
  }
  EXPECT_EQ(depths, (std::vector<int32_t>{0, 1, 2, 1, 0}));
  EXPECT_EQ(routines, (std::vector<std::string>{"", "outer", "inner", "outer", ""}));
  EXPECT_EQ(Result(), "Integer:5");
}

struct StepCase {
  const char* name;
  std::vector<int32_t> breakpoints;
  std::vector<TgdStepMode> plan;
  Rows rows;  // where the run pauses
};

class StepTest : public RunHostTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, PausesAtTheseRows) {
  const StepCase& c = GetParam();
  interp.SetBreakpoints(c.breakpoints);
  host.plan.assign(c.plan.begin(), c.plan.end());
  ASSERT_TRUE(Run(kNested)) << Report();
  EXPECT_EQ(host.Rows(), c.rows);
  EXPECT_EQ(Result(), "Integer:5");
}

using M = TgdStepMode;
INSTANTIATE_TEST_SUITE_P(
    Steps, StepTest,
    ::testing::Values(StepCase{"BreakpointsOnly", {9, 3}, {}, {3, 9}},
                      StepCase{"NoBreakpoints", {}, {}, {}},
                      StepCase{"BreakpointOnARowWithoutStatements", {2, 14}, {}, {}},
                      StepCase{"StepOverACall", {12}, {M::StepOver}, {12, 13}},
                      StepCase{
                          "StepOverInsideARoutine", {8}, {M::StepOver, M::StepOver}, {8, 9, 13}},
                      StepCase{"StepIntoACall", {8}, {M::StepInto, M::StepInto}, {8, 3, 9}},
                      StepCase{"StepOut", {3}, {M::StepOut, M::StepOut}, {3, 9, 13}},
                      StepCase{"StepOutOfTheMainBlockRunsToTheEnd", {13}, {M::StepOut}, {13}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(RunHostTest, RunToARowPausesThereOnce) {
  interp.SetRunToRow(3);
  ASSERT_TRUE(Run(kNested)) << Report();
  ASSERT_EQ(host.Rows(), (Rows{3}));
  EXPECT_EQ(host.pauses[0].Reason, TgdPauseReason::RunToRow);
  host.pauses.clear();
  ASSERT_TRUE(Run(kNested)) << Report();
  EXPECT_EQ(host.Rows(), (Rows{}));
}

TEST_F(RunHostTest, RowsWithSeveralStatementsPauseOncePerLoopTurn) {
  interp.SetBreakpoints({1, 2});
  ASSERT_TRUE(
      Run("begin\n"
          "  result := 0; if 1 = 1 then begin result := 1; result := 2 end;\n"
          "  while result < 5 do result := result + 1\n"
          "end"))
      << Report();
  // Row 1 once for its four statements. Row 2: the while statement with
  // the first turn of its body, then each later turn.
  EXPECT_EQ(host.Rows(), (Rows{1, 2, 2, 2}));
}

// A branch not taken on one turn and taken on the next: its breakpoint
// pauses only when it runs, on the caching and on the reference path.
TEST_F(RunHostTest, ABreakpointInABranchPausesOnlyOnTheTurnsThatTakeIt) {
  const char* const script =
      "var i, x: integer;\n"       // 0
      "begin\n"                    // 1
      "  for i := 1 to 4 do\n"     // 2
      "    if i mod 2 = 0 then\n"  // 3
      "      x := x + 1\n"         // 4
      "    else\n"                 // 5
      "      x := x + 10;\n"       // 6
      "  result := x\n"            // 7
      "end";                       // 8
  for (const bool reference : {false, true}) {
    interp.SetReferencePath(reference);
    interp.SetBreakpoints({4, 6});
    host.pauses.clear();
    ASSERT_TRUE(Run(script)) << Report();
    EXPECT_EQ(host.Rows(), (Rows{6, 4, 6, 4})) << reference;
    EXPECT_EQ(Result(), "Integer:22") << reference;
  }
  interp.SetReferencePath(false);
}

// A routine called again and again runs its body by a compiled form: its
// breakpoints pause on every call that reaches them, its locals show in
// the snapshot, and a vocabulary edited while it is paused (here "-" made
// to add, in the fourth call) counts for the rest of that body and after.
TEST_F(RunHostTest, ARoutineCalledAgainAndAgainPausesAndTakesEditsAsTheParserDoes) {
  const char* const script =
      "function k(n: Integer): Integer;\n"          // 0
      "begin\n"                                     // 1
      "  if n > 2 then\n"                           // 2
      "    result := n - 1\n"                       // 3
      "  else\n"                                    // 4
      "    result := n;\n"                          // 5
      "  result := result - 1\n"                    // 6
      "end;\n"                                      // 7
      "var i, r: Integer;\n"                        // 8
      "begin\n"                                     // 9
      "  for i := 1 to 5 do r := r * 10 + k(i);\n"  // 10
      "  result := r\n"                             // 11
      "end";                                        // 12
  for (const bool reference : {false, true}) {
    interp.SetReferencePath(reference);
    interp.SetBreakpoints({3, 6});
    host.pauses.clear();
    std::vector<std::string> params;
    const auto minusMeans = [this](const char* key) {
      lv::Table& tokens = interp.StringParser.TokenTable;
      for (int row = 0; row < tokens.RowCount(); ++row)
        if (tokens.StringAt(row, 0) == "-") tokens.SetValue(row, 2, std::string(key));
    };
    host.onPause = [&](TgdInterpreter& sender, const TgdPauseEvent& event) {
      const TgdRunSnapshot snapshot = sender.Snapshot();
      params.push_back(snapshot.Params.empty() ? "" : U8(snapshot.Params[0].Value));
      if (event.Row == 3 && params.back() == "4") minusMeans("+");
    };
    ASSERT_TRUE(Run(script)) << Report();
    EXPECT_EQ(host.Rows(), (Rows{6, 6, 3, 6, 3, 6, 3, 6})) << reference;
    EXPECT_EQ(params, (std::vector<std::string>{"1", "2", "3", "3", "4", "4", "5", "5"}))
        << reference;
    // k gives 0, 1, 1, then 4 + 1 + 1 and 5 + 1 + 1.
    EXPECT_EQ(Result(), "Integer:1167") << reference;
    host.onPause = nullptr;
    minusMeans("-");
  }
  interp.SetReferencePath(false);
}

TEST_F(RunHostTest, TheSnapshotShowsGlobalsParametersLocalsAndCalls) {
  interp.SetBreakpoints({3, 9});
  std::vector<TgdRunSnapshot> seen;
  host.onPause = [&](TgdInterpreter& sender, const TgdPauseEvent&) {
    seen.push_back(sender.Snapshot());
  };
  ASSERT_TRUE(Run(kNested)) << Report();
  ASSERT_EQ(seen.size(), 2u);
  auto names = [](const std::vector<TgdNamedValue>& values) {
    std::string text;
    for (const TgdNamedValue& v : values) text += U8(v.Name) + "=" + U8(v.Value) + ";";
    return text;
  };
  auto calls = [](const std::vector<TgdCallFrame>& frames) {
    std::string text;
    for (const TgdCallFrame& f : frames) text += f.Routine + "@" + std::to_string(f.Row) + ";";
    return text;
  };
  // In inner, called from outer, called from the main block.
  EXPECT_EQ(names(seen[0].Params), "N=1;");
  EXPECT_EQ(names(seen[0].Locals), "result=;");
  EXPECT_EQ(calls(seen[0].CallStack), "outer@12;inner@8;");
  // Back in outer: its local k holds inner's value plus one.
  EXPECT_EQ(names(seen[1].Params), "N=1;");
  EXPECT_EQ(names(seen[1].Locals), "k=3;result=;");
  EXPECT_EQ(calls(seen[1].CallStack), "outer@12;");
  EXPECT_NE(names(seen[1].Globals).find("g=0;"), std::string::npos) << names(seen[1].Globals);
  // Outside any run: globals only.
  const TgdRunSnapshot after = interp.Snapshot();
  EXPECT_TRUE(after.Params.empty());
  EXPECT_TRUE(after.CallStack.empty());
  EXPECT_NE(names(after.Globals).find("g=4;"), std::string::npos) << names(after.Globals);
}

TEST_F(RunHostTest, AGlobalWrittenWhilePausedIsWhatTheRunGoesOnWith) {
  interp.SetBreakpoints({13});
  host.onPause = [](TgdInterpreter& sender, const TgdPauseEvent&) {
    sender.SetVariables("g", lv::Variant(int32_t{100}));
  };
  ASSERT_TRUE(Run(kNested)) << Report();
  EXPECT_EQ(Result(), "Integer:101");
}

TEST_F(RunHostTest, AStopRequestedWhilePausedEndsTheRunWithAReport) {
  interp.SetBreakpoints({9});
  host.onPause = [this](TgdInterpreter& sender, const TgdPauseEvent&) {
    sender.RequestStop();
    host.onPause = nullptr;
  };
  EXPECT_FALSE(Run(kNested));
  EXPECT_EQ(Message(), "執行已被中斷");
  EXPECT_EQ(ReportRow(), 9);
  EXPECT_EQ(interp.LocalVariables, nullptr);
  // The request is done with: the next run goes through.
  EXPECT_TRUE(Run(kNested)) << Report();
}

TEST_F(RunHostTest, APauseRequestPausesAtTheNextStatement) {
  interp.RequestPause();
  ASSERT_TRUE(Run(kNested)) << Report();
  ASSERT_EQ(host.Rows(), (Rows{12}));
  EXPECT_EQ(host.pauses[0].Reason, TgdPauseReason::PauseRequest);
  // A request cleared before the run is forgotten; a run clears its own.
  interp.RequestPause();
  interp.ClearPauseRequest();
  ASSERT_TRUE(Run(kNested)) << Report();
  EXPECT_EQ(host.Rows(), (Rows{12}));
}

// ---- stopping without a host ----

TEST_F(ScriptTest, AStopRequestedBeforeTheRunEndsItAtOnceAndIsThenForgotten) {
  interp.RequestStop();
  EXPECT_FALSE(Run("begin\n  while 1 = 1 do result := 1\nend"));
  EXPECT_EQ(Message(), "執行已被中斷");
  EXPECT_EQ(ReportRow(), 1);
  EXPECT_EQ(Outcome("begin result := 2 end"), "= Integer:2");
  interp.RequestStop();
  interp.ClearStopRequest();
  EXPECT_EQ(Outcome("begin result := 3 end"), "= Integer:3");
}

// Every loop turn and every script call looks for the request.
TEST_F(ScriptTest, EveryKindOfLoopAndRecursionStopsFromAnotherThread) {
  // Looping tells the test that a loop's body runs: the stop is asked for
  // only then, however slowly a loaded machine starts the run.
  std::atomic<bool> looping{false};
  TestLibrary library({{"Looping",
                        "",
                        true,
                        0,
                        {},
                        [&looping](TCommandList&) {
                          looping = true;
                          return lv::Variant(int32_t{0});
                        },
                        nullptr}});
  interp.SetSupportFuncs(&library);
  const char* scripts[] = {
      "var x: integer;\nbegin\n  x := 0;\n  while 1 = 1 do x := x + Looping\nend",
      "var x: integer;\nbegin\n  x := 0;\n  repeat x := x + Looping until 1 = 0\nend",
      ("var i, x: integer;\nbegin\n  x := 0;\n  while 1 = 1 do\n"
       "    for i := 1 to 2000000000 do x := Looping\nend"),
      "procedure p;\nbegin\n  p\nend;\nbegin p end",
  };
  const int rows[] = {3, 3, 4, 2};  // where each stops
  for (size_t i = 0; i < std::size(scripts); ++i) {
    SCOPED_TRACE(scripts[i]);
    interp.SetSource(Cp(scripts[i]));
    std::atomic<bool> done{false};
    bool ok = true;
    looping = false;
    std::thread worker([&] {
      // A small stack keeps the recursion within what a ThreadSanitizer
      // build can record of a stack.
      ok = lv::RunOnLargeStack([&] { return interp.Run(); }, size_t{4} << 20);
      done = true;
    });
    if (i + 1 < std::size(scripts)) {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!looping && !done && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto asked = std::chrono::steady_clock::now();
    interp.RequestStop();
    worker.join();
    const auto waited = std::chrono::steady_clock::now() - asked;
    EXPECT_TRUE(done);
    EXPECT_FALSE(ok);
    // The recursion may run short of stack before the request comes.
    if (i + 1 < std::size(scripts)) {
      EXPECT_EQ(Message(), "執行已被中斷");
      EXPECT_EQ(ReportRow(), rows[i]);
    }
    EXPECT_LT(waited, std::chrono::seconds(5));  // loosely: it stops, and soon
  }
  interp.SetSupportFuncs(nullptr);
}

}  // namespace
}  // namespace lvtest
