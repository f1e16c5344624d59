// Benchmarks of the token scanner alone: cutting a generated script into
// tokens (English and Chinese words), the preview/skip pattern the parsers
// use, and re-scanning from a remembered position as loops do.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/gdStringParser.h"
#include "platform/cp950.h"

namespace {

// A script of `lines` lines mixing words, numbers, operators, strings and
// comments, in code page 950.
std::string GeneratedScript(int lines, bool chinese) {
  std::string utf8;
  const char* line = chinese ? "  若 總數 >= 100 且 非 旗標 則 總數 := 總數 - (i * 2) 否則 名稱 := "
                               "'價格' + '元'; // 註\r\n"
                             : "  if total >= 100 and not flag then total := total - (i * 2) else "
                               "name := 'price' + 'x'; // c\r\n";
  for (int i = 0; i < lines; ++i) utf8 += line;
  return lv::cp950::Lit(utf8);
}

void ScanAll(benchmark::State& state, bool chinese) {
  TgdStringParser p;
  p.InitParser(GeneratedScript(1000, chinese));
  int64_t tokens = 0;
  for (auto _ : state) {
    p.SetCurrPos(1);
    while (p.NextToken() != tkEOF) ++tokens;
  }
  state.counters["tokens/s"] =
      benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(tokens);
}

void BM_ScanEnglish(benchmark::State& state) {
  ScanAll(state, false);
}
void BM_ScanChinese(benchmark::State& state) {
  ScanAll(state, true);
}

// Every token previewed first, then taken with QuickSkip, as the statement
// parser does for separators.
void BM_PreviewQuickSkip(benchmark::State& state) {
  TgdStringParser p;
  p.InitParser(GeneratedScript(1000, false));
  int64_t tokens = 0;
  for (auto _ : state) {
    p.SetCurrPos(1);
    while (p.PreviewNextToken() != tkEOF) {
      p.QuickSkip();
      ++tokens;
    }
  }
  state.SetItemsProcessed(tokens);
}

// A loop body of one line scanned over and over from its start.
void BM_RescanLoopBody(benchmark::State& state) {
  TgdStringParser p;
  p.InitParser(lv::cp950::Lit("for i := 1 to n do sum := sum + i;\r\n"));
  int64_t tokens = 0;
  for (auto _ : state) {
    p.SetCurrPos(1);
    while (p.NextToken() != tkEOF) ++tokens;
  }
  state.SetItemsProcessed(tokens);
}

BENCHMARK(BM_ScanEnglish);
BENCHMARK(BM_ScanChinese);
BENCHMARK(BM_PreviewQuickSkip);
BENCHMARK(BM_RescanLoopBody);

}  // namespace

BENCHMARK_MAIN();
