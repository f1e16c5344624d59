// Colouring the workbench editor: marking a 10,000-line script whole, and
// marking the caret's line as typing does, through the Qt editor adapter.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

#include "engine/gdInterpreter.h"
#include "runtime/gdSupportFuns.h"
#include "workbench/RichEditAdapter.h"
#include "workbench/SampleScript.h"

namespace {

// A script of at least this many lines, made of copies of the sample.
constexpr int kLines = 10000;

struct Editor {
  Editor() {
    interpreter.SetSupportFuncs(&library);
    QStringList lines;
    while (lines.size() < kLines)
      for (const std::string& l : wb::SampleScriptLines()) lines << QString::fromStdString(l);
    edit.setPlainText(lines.join('\n'));
  }
  ~Editor() { interpreter.SetSupportFuncs(nullptr); }

  TgdStdFuns library;
  TgdInterpreter interpreter;
  QPlainTextEdit edit;
  wb::TRichEditAdapter adapter{edit};
};

void BM_MarkWholeText(benchmark::State& state) {
  Editor e;
  for (auto _ : state) {
    e.interpreter.MarkDifferentTokens(e.adapter, true);
    e.adapter.FinishMarking();
  }
  state.counters["lines/s"] =
      benchmark::Counter(double(kLines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MarkWholeText)->Unit(benchmark::kMillisecond);

void BM_MarkCaretLine(benchmark::State& state) {
  Editor e;
  QTextCursor c(e.edit.document()->findBlockByNumber(kLines / 2));
  e.edit.setTextCursor(c);
  for (auto _ : state) {
    e.interpreter.MarkDifferentTokens(e.adapter, false);
    e.adapter.FinishMarking();
  }
}
BENCHMARK(BM_MarkCaretLine)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
