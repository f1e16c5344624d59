// Token marking of the script editor (cbMarkTokensClick, reSourceChange,
// reSourceKeyDown) and the breakpoints of the gutter (reBlackPointMouseDown).
//
// While the user types only the changed lines are marked: the caret's line,
// and the other lines a change touched (a paste, an undo) one by one up to
// kMaxLinesMarkedOneByOne, the whole text beyond that.
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "workbench/MarkMargin.h"
#include "workbench/RichEditAdapter.h"
#include "workbench/ufInterpreterDemo.h"

namespace wb {

namespace {

// Marking one line reads the whole text once; past this many changed lines
// one pass over the whole text is cheaper.
constexpr int kMaxLinesMarkedOneByOne = 200;

}  // namespace

void TfInterpreterDemo::MarkTokens(bool wholeText) {
  // The run thread owns the interpreter's scanner: the marking waits for
  // the run's end.
  if (IsRunning()) {
    markPending_ = true;
    return;
  }
  try {
    gdInterpreter1->MarkDifferentTokens(*sourceEdit_, wholeText);
  } catch (...) {
    sourceEdit_->FinishMarking();
    throw;
  }
  sourceEdit_->FinishMarking();
}

void TfInterpreterDemo::MarkWholeText() {
  FBeginMark = true;
  try {
    MarkTokens(true);
  } catch (...) {
    FBeginMark = false;
    throw;
  }
  FBeginMark = false;
}

void TfInterpreterDemo::cbMarkTokensClick() {
  if (cbMarkTokens->isChecked()) {
    MarkWholeText();
  } else {
    // Every line regular and black; the selection is left as it is.
    sourceEdit_->ClearFormats();
  }
}

void TfInterpreterDemo::MarkLines(int position, int length) {
  QTextDocument* doc = reSource->document();
  const QTextBlock first = doc->findBlock(position);
  QTextBlock last = doc->findBlock(position + length);
  if (!last.isValid()) last = doc->lastBlock();
  const QTextBlock caret = reSource->textCursor().block();
  if (!first.isValid() || (first == last && first == caret)) {
    MarkTokens(false);
    return;
  }
  if (last.blockNumber() - first.blockNumber() + 1 > kMaxLinesMarkedOneByOne) {
    MarkWholeText();
    return;
  }
  bool caretDone = false;
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    sourceEdit_->SetCaretOverride(b.position());
    MarkTokens(false);
    caretDone = caretDone || b == caret;
    if (b == last) break;
  }
  if (!caretDone) MarkTokens(false);
}

void TfInterpreterDemo::reSourceChange() {
  if (!cbMarkTokens->isChecked() || FBeginMark || sourceEdit_->Applying()) return;
  MarkLines(changeFrom_, changeLength_);
}

void TfInterpreterDemo::reSourceKeyDown(int key) {
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cbMarkTokens->isChecked() && !FBeginMark)
    MarkTokens(false);
}

void TfInterpreterDemo::reBlackPointMouseDown() {
  reBlackPoint->ToggleBreakpoint(reBlackPoint->PressedRow());
}

}  // namespace wb
