// Benchmarks of TgdInterpreter::SyntaxCheck on a generated script of
// 10,000 lines: 999 functions with locals, for, while, repeat and if, and a
// main block calling some of them; once with English words, once under the
// shipped Chinese aliases. Each benchmark iteration is one check; the
// counters give lines per second and the time per line.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/gdInterpreter.h"
#include "platform/cp950.h"

namespace {

// Functions in the generated script; each takes kLinesPerFunction lines.
constexpr int kFunctions = 999;
constexpr int kLinesPerFunction = 10;

// The words of the generated script, in one language.
struct Vocabulary {
  const char *function, *var, *integer, *begin, *end, *for_, *to, *do_, *while_, *repeat, *until,
      *if_, *then, *else_, *result;
};

constexpr Vocabulary kEnglish = {"function", "var", "Integer", "begin", "end",
                                 "for",      "to",  "do",      "while", "repeat",
                                 "until",    "if",  "then",    "else",  "result"};
constexpr Vocabulary kChinese = {"定義函數", "定義變數", "整數", "開始",     "結束",
                                 "從",       "遞增到",   "做",   "成立條件", "重複",
                                 "直到",     "若",       "則",   "否則",     "結果"};

std::string GeneratedScript(const Vocabulary& v) {
  std::string s;
  auto w = [](const char* word) { return std::string(word); };
  for (int k = 0; k < kFunctions; ++k) {
    std::string f = "f" + std::to_string(k);
    s += w(v.function) + " " + f + "(n: " + v.integer + "): " + v.integer + ";\n";
    s += w(v.var) + " a, b: " + v.integer + ";\n";
    s += w(v.begin) + "\n";
    s += "  a := 0;\n";
    s += "  " + w(v.for_) + " b := 1 " + v.to + " n " + v.do_ + " a := a + b * 2;\n";
    s += "  " + w(v.while_) + " a > 100 " + v.do_ + " a := a - 7;\n";
    s += "  " + w(v.repeat) + " a := a + 1; " + v.until + " a > n;\n";
    s += "  " + w(v.if_) + " a > 10 " + v.then + " " + v.result + " := a " + v.else_ + " " +
         v.result + " := n + 1;\n";
    s += w(v.end) + ";\n";
    s += "\n";
  }
  s += w(v.begin) + "\n";
  for (int k = 0; k < 8; ++k)
    s += "  " + w(v.result) + " := f" + std::to_string(k * 100) + "(" + std::to_string(k) + ");\n";
  s += w(v.end) + "\n";
  return lv::cp950::Lit(s);
}

void Check(benchmark::State& state, const Vocabulary& v) {
  std::string script = GeneratedScript(v);
  double lines = 0;
  for (char c : script) lines += c == '\n';
  TgdInterpreter interpreter;
  interpreter.SetAutoCreateVariabe(true);
  interpreter.SetSource(script);
  if (!interpreter.SyntaxCheck()) {
    state.SkipWithError(lv::cp950::ToUtf8(interpreter.ErrorMessage).c_str());
    return;
  }
  for (auto _ : state) {
    bool ok = interpreter.SyntaxCheck();
    benchmark::DoNotOptimize(ok);
  }
  state.counters["lines/s"] =
      benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["per_line"] = benchmark::Counter(
      lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SyntaxCheck(benchmark::State& state) {
  Check(state, kEnglish);
}
void BM_SyntaxCheckChinese(benchmark::State& state) {
  Check(state, kChinese);
}

BENCHMARK(BM_SyntaxCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntaxCheckChinese)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
