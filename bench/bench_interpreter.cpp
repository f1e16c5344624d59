// Benchmarks of whole script runs through TgdInterpreter::Run, the same
// workloads in English and under the shipped Chinese aliases:
//   a for loop summing 1 to 1,000,000 into a variable, the same with while
//   and with repeat, a recursive function (depth 500) called repeatedly,
//   a loop over an undeclared (auto-created) local inside a function, and
//   string concatenation in a loop (10,000 times, and "s := s + 'ab'"
//   100,000 and 1,000,000 times, which must stay linear).
// Each benchmark iteration is one run; the counters give the loop
// iterations (or calls) per second and the time per loop iteration.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/gdInterpreter.h"
#include "platform/cp950.h"
#include "platform/heap.h"
#include "platform/variant_ops.h"

namespace {

struct Workload {
  const char* name;
  const char* script;  // UTF-8
  double loops;        // loop iterations (or routine calls) per run
  const char* result;  // the expected text of `result`, checked once
};

// The recursive workload: f(n) = n + f(n - 1), f(1) = 1, with 500, 200 times.
constexpr double kRecursionCalls = 200.0 * 500.0;

const Workload kWorkloads[] = {
    {"ForLoop",
     "var s, i: Integer;\n"
     "begin\n"
     "  s := 0;\n"
     "  for i := 1 to 1000000 do s := s + i;\n"
     "  result := s;\n"
     "end\n",
     1e6, "500000500000"},
    {"ForLoopChinese",
     "定義變數 總和, i: 整數;\n"
     "開始\n"
     "  總和 := 0;\n"
     "  從 i := 1 遞增到 1000000 做 總和 := 總和 + i;\n"
     "  結果 := 總和;\n"
     "結束\n",
     1e6, "500000500000"},
    {"WhileLoop",
     "var s, i: Integer;\n"
     "begin\n"
     "  s := 0; i := 1;\n"
     "  while i <= 1000000 do begin s := s + i; i := i + 1; end;\n"
     "  result := s;\n"
     "end\n",
     1e6, "500000500000"},
    {"WhileLoopChinese",
     "定義變數 總和, i: 整數;\n"
     "開始\n"
     "  總和 := 0; i := 1;\n"
     "  成立條件 i <= 1000000 做 開始 總和 := 總和 + i; i := i + 1; 結束;\n"
     "  結果 := 總和;\n"
     "結束\n",
     1e6, "500000500000"},
    {"RepeatLoop",
     "var s, i: Integer;\n"
     "begin\n"
     "  s := 0; i := 1;\n"
     "  repeat s := s + i; i := i + 1; until i > 1000000;\n"
     "  result := s;\n"
     "end\n",
     1e6, "500000500000"},
    {"RepeatLoopChinese",
     "定義變數 總和, i: 整數;\n"
     "開始\n"
     "  總和 := 0; i := 1;\n"
     "  重複 總和 := 總和 + i; i := i + 1; 直到 i > 1000000;\n"
     "  結果 := 總和;\n"
     "結束\n",
     1e6, "500000500000"},
    {"Recursion",
     "function f(n: Integer): Integer;\n"
     "begin\n"
     "  if n = 1 then result := 1 else result := n + f(n - 1);\n"
     "end;\n"
     "var k, s: Integer;\n"
     "begin\n"
     "  for k := 1 to 200 do s := f(500);\n"
     "  result := s;\n"
     "end\n",
     kRecursionCalls, "125250"},
    {"RecursionChinese",
     "定義函數 連加(N: 整數): 整數;\n"
     "開始\n"
     "  若 N = 1 則 結果 := 1 否則 結果 := N + 連加(N - 1);\n"
     "結束;\n"
     "定義變數 次數, 總和: 整數;\n"
     "開始\n"
     "  從 次數 := 1 遞增到 200 做 總和 := 連加(500);\n"
     "  結果 := 總和;\n"
     "結束\n",
     kRecursionCalls, "125250"},
    {"AutoCreatedLocal",
     "function f: Integer;\n"
     "begin\n"
     "  for i := 1 to 100000 do total := total + i;\n"
     "  result := total;\n"
     "end;\n"
     "begin result := f end\n",
     1e5, "5000050000"},
    {"Concatenation",
     "var s: String; i: Integer;\n"
     "begin\n"
     "  s := '';\n"
     "  for i := 1 to 10000 do s := s + 'ab';\n"
     "  result := s;\n"
     "end\n",
     1e4, nullptr},
    {"Concatenation1e5",
     "var s: String; i: Integer;\n"
     "begin\n"
     "  s := '';\n"
     "  for i := 1 to 100000 do s := s + 'ab';\n"
     "end\n",
     1e5, nullptr},
    {"Concatenation1e6",
     "var s: String; i: Integer;\n"
     "begin\n"
     "  s := '';\n"
     "  for i := 1 to 1000000 do s := s + 'ab';\n"
     "end\n",
     1e6, nullptr},
    {"ConcatenationChinese",
     "定義變數 文字: 字串; i: 整數;\n"
     "開始\n"
     "  文字 := '';\n"
     "  從 i := 1 遞增到 10000 做 文字 := 文字 + '價格';\n"
     "  結果 := 文字;\n"
     "結束\n",
     1e4, nullptr},
};

void RunWorkload(benchmark::State& state, const Workload& w) {
  TgdInterpreter interpreter;
  interpreter.SetAutoCreateVariabe(true);
  interpreter.SetSource(lv::cp950::Lit(w.script));
  if (!interpreter.Run()) {
    state.SkipWithError(lv::cp950::ToUtf8(interpreter.ErrorMessage).c_str());
    return;
  }
  if (w.result) {
    std::string got = lv::VarToText(interpreter.GetVariables("result"));
    if (got != w.result) {
      state.SkipWithError(("unexpected result " + got).c_str());
      return;
    }
  }
  for (auto _ : state) {
    bool ok = interpreter.Run();
    benchmark::DoNotOptimize(ok);
  }
  state.counters["loops/s"] =
      benchmark::Counter(w.loops, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["per_loop"] = benchmark::Counter(
      w.loops, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

int Register() {
  lv::TuneHeapForScripts();  // as the command line and the workbench do
  for (const Workload& w : kWorkloads) {
    benchmark::RegisterBenchmark(w.name, [&w](benchmark::State& s) {
      RunWorkload(s, w);
    })->Unit(benchmark::kMillisecond);
  }
  return 0;
}
const int kRegistered = Register();

}  // namespace

BENCHMARK_MAIN();
