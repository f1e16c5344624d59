// Editing commands of the window: the find bar (尋找, 取代, 尋找下一個,
// 尋找上一個),
// 跳至行, zoom (remembered in the settings), the breakpoint of the caret's
// line, 關於, and the highlighted lines of the editor (the caret's, the
// last error's, a paused run's).
#include <QLineEdit>
#include <QSettings>
#include <QTextBlock>
#include <QTimer>

#include "workbench/FindBar.h"
#include "workbench/MarkMargin.h"
#include "workbench/RichEditAdapter.h"
#include "workbench/SourceEditor.h"
#include "workbench/WorkbenchFonts.h"
#include "workbench/ufInterpreterDemo.h"

namespace wb {

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

constexpr const char* kZoomKey = "editorFontPixels";
// How often unsaved text is copied for recovery after a crash: often enough
// to lose little, seldom enough not to be noticed.
constexpr int kRecoveryIntervalMs = 30 * 1000;

// Backgrounds of the highlighted lines.
const QColor kCaretLine(232, 242, 254);  // a pale blue that leaves the colours readable
const QColor kErrorLine(255, 214, 214);
const QColor kPausedLine(255, 236, 140);

}  // namespace

void TfInterpreterDemo::ConnectEditing() {
  QSettings settings;
  reSource->SetZoomPixels(settings.value(kZoomKey, kFontPixelHeight).toInt());
  connect(reSource, &TSourceEditor::zoomChanged, this,
          [](int pixels) { QSettings().setValue(kZoomKey, pixels); });
  connect(reSource, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    UpdateStatus();
    UpdateLineHighlights();
  });
  connect(reSource->document(), &QTextDocument::modificationChanged, this, [this] {
    UpdateTitle();
    UpdateStatus();
  });
  connect(reSource->document(), &QTextDocument::contentsChange, this, [this] {
    // An edit ends the error line's highlight; colouring is no edit.
    if (errorLine_ < 0 || sourceEdit_->Applying()) return;
    errorLine_ = -1;
    UpdateLineHighlights();
  });
  connect(reBlackPoint, &TMarkMargin::pausedLineChanged, this,
          &TfInterpreterDemo::UpdateLineHighlights);
  recoveryTimer_ = new QTimer(this);
  recoveryTimer_->setInterval(kRecoveryIntervalMs);
  connect(recoveryTimer_, &QTimer::timeout, this, &TfInterpreterDemo::WriteRecovery);
  recoveryTimer_->start();
  UpdateTitle();
  UpdateStatus();
  UpdateLineHighlights();
}

void TfInterpreterDemo::mnFindClick() {
  FindBar1->Open(false);
}

void TfInterpreterDemo::mnReplaceClick() {
  FindBar1->Open(true);
}

void TfInterpreterDemo::mnFindNextClick() {
  if (FindBar1->FindText()->text().isEmpty()) {
    FindBar1->Open(false);
    return;
  }
  FindBar1->FindNext();
}

void TfInterpreterDemo::mnFindPreviousClick() {
  if (FindBar1->FindText()->text().isEmpty()) {
    FindBar1->Open(false);
    return;
  }
  FindBar1->FindNext(true);
}

void TfInterpreterDemo::mnGoToLineClick() {
  const int lines = reSource->document()->blockCount();
  std::optional<int> line = Prompter().AskLine(reSource->textCursor().blockNumber() + 1, lines);
  if (!line) return;
  QTextCursor c(reSource->document()->findBlockByNumber(std::clamp(*line, 1, lines) - 1));
  reSource->setTextCursor(c);
  reSource->centerCursor();
  reSource->setFocus();
}

void TfInterpreterDemo::mnZoomInClick() {
  reSource->SetZoomPixels(reSource->ZoomPixels() + kZoomStep);
}

void TfInterpreterDemo::mnZoomOutClick() {
  reSource->SetZoomPixels(reSource->ZoomPixels() - kZoomStep);
}

void TfInterpreterDemo::mnZoomResetClick() {
  reSource->SetZoomPixels(kFontPixelHeight);
}

void TfInterpreterDemo::mnToggleBreakpointClick() {
  reBlackPoint->ToggleBreakpoint(reSource->textCursor().blockNumber());
}

void TfInterpreterDemo::mnAboutClick() {
  Prompter().ShowMessage(U("Lorvane 0.5"),
                         U("可用中文或英文撰寫的稿本語言工作台：編輯、檢查、執行稿本，"
                           "查閱語法字典，修改語言的符號與識別字表。"));
}

void TfInterpreterDemo::UpdateLineHighlights() {
  QList<QTextEdit::ExtraSelection> lines;
  auto add = [&](int row, const QColor& colour) {
    const QTextBlock block = reSource->document()->findBlockByNumber(row);
    if (!block.isValid()) return;
    QTextEdit::ExtraSelection s;
    s.cursor = QTextCursor(block);
    s.format.setBackground(colour);
    s.format.setProperty(QTextFormat::FullWidthSelection, true);
    lines << s;
  };
  add(reSource->textCursor().blockNumber(), kCaretLine);
  add(errorLine_, kErrorLine);
  add(reBlackPoint->PausedLine(), kPausedLine);
  reSource->setExtraSelections(lines);
}

}  // namespace wb
