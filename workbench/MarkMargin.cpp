// The gutter: painting the line numbers and the marks beside the editor's
// visible lines, toggling marks, and moving them with the edits.
#include "workbench/MarkMargin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include "workbench/SourceEditor.h"

namespace wb {

namespace {

// Blank pixels on each side of the line numbers.
constexpr int kNumberPadding = 4;
// Opacity of an unset mark: there, but fainter than a set one.
constexpr double kFaintMark = 0.25;
// Background of the paused line's mark (a pale yellow, as the editor's).
const QColor kPausedBackground(255, 236, 140);

// Height of `widget`'s top above the top of the editor's viewport: what to
// add to a viewport y to draw at the same height in `widget`.
int ViewportOffset(const QWidget& widget, const TSourceEditor& editor) {
  return editor.viewport()->mapToGlobal(QPoint(0, 0)).y() - widget.mapToGlobal(QPoint(0, 0)).y();
}

// Calls `draw(block, rect)` for every line of the editor drawn in the
// viewport, rect in the viewport's coordinates.
template <class F>
void ForVisibleLines(const TSourceEditor& editor, F draw) {
  const int height = editor.viewport()->height();
  for (QTextBlock b = editor.FirstVisibleBlock(); b.isValid(); b = b.next()) {
    const QRectF r = editor.BlockRect(b);
    if (r.top() > height) break;
    if (b.isVisible()) draw(b, r);
  }
}

}  // namespace

// ---- TLineNumbers ----

TLineNumbers::TLineNumbers(TSourceEditor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
  connect(&editor, &QPlainTextEdit::updateRequest, this, [this] { update(); });
  connect(&editor, &QPlainTextEdit::blockCountChanged, this, &TLineNumbers::FitWidth);
  connect(&editor, &TSourceEditor::zoomChanged, this, &TLineNumbers::FitWidth);
  FitWidth();
}

void TLineNumbers::FitWidth() {
  const QString widest = NumberOf(std::max(editor_.blockCount(), 99) - 1);
  setFixedWidth(QFontMetrics(editor_.font()).horizontalAdvance(widest) + 2 * kNumberPadding);
  update();
}

void TLineNumbers::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  p.setFont(editor_.font());
  p.setPen(palette().color(QPalette::PlaceholderText));
  const int dy = ViewportOffset(*this, editor_);
  p.setClipRect(0, dy, width(), editor_.viewport()->height());  // no number beside a scroll bar
  const int current = editor_.textCursor().blockNumber();
  ForVisibleLines(editor_, [&](const QTextBlock& b, const QRectF& r) {
    QFont f = editor_.font();
    f.setBold(b.blockNumber() == current);
    p.setFont(f);
    p.drawText(QRect(0, static_cast<int>(r.top()) + dy, width() - kNumberPadding,
                     static_cast<int>(r.height())),
               Qt::AlignRight | Qt::AlignVCenter, NumberOf(b.blockNumber()));
  });
}

// ---- TMarkMargin ----

TMarkMargin::TMarkMargin(TSourceEditor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor), lineCount_(editor.document()->blockCount()) {
  setCursor(Qt::PointingHandCursor);
  setContextMenuPolicy(Qt::NoContextMenu);  // every button press only toggles
  setFocusPolicy(Qt::NoFocus);              // the margin never takes the caret
  connect(&editor, &QPlainTextEdit::updateRequest, this, [this] { update(); });
  connect(editor.document(), &QTextDocument::contentsChange, this, &TMarkMargin::TextChanged);
}

void TMarkMargin::ToggleBreakpoint(int row) {
  if (row < 0 || row >= editor_.document()->blockCount()) return;
  if (!breakpoints_.erase(row)) breakpoints_.insert(row);
  update();
  emit breakpointsChanged();
}

void TMarkMargin::ClearBreakpoints() {
  if (breakpoints_.empty()) return;
  breakpoints_.clear();
  update();
  emit breakpointsChanged();
}

QString TMarkMargin::Mark(int row) const {
  return QString::fromUtf8(HasBreakpoint(row) ? kMarkOn : kMarkOff);
}

void TMarkMargin::SetPausedLine(int row) {
  pausedLine_ = row;
  update();
  emit pausedLineChanged(row);
}

int TMarkMargin::RowAt(int y) const {
  const int vy = y - ViewportOffset(*this, editor_);
  int row = -1;
  ForVisibleLines(editor_, [&](const QTextBlock& b, const QRectF& r) {
    if (vy >= r.top() && vy < r.bottom()) row = b.blockNumber();
  });
  return row;
}

void TMarkMargin::mousePressEvent(QMouseEvent* event) {
  pressedRow_ = RowAt(event->position().toPoint().y());
  emit mousePressed(event->button());
}

void TMarkMargin::TextChanged(int position, int removed, int added) {
  const int count = editor_.document()->blockCount();
  const int delta = count - lineCount_;
  lineCount_ = count;
  // Without a change in the number of lines every mark stays on its line
  // (typing within lines; the document's own notices of a layout change).
  if (delta == 0 || breakpoints_.empty()) return;
  const QTextBlock first = editor_.document()->findBlock(position);
  const int line = first.blockNumber();
  QTextBlock last = editor_.document()->findBlock(position + added);
  if (!last.isValid()) last = editor_.document()->lastBlock();
  const int addedBreaks = last.blockNumber() - line;
  const int removedBreaks = addedBreaks - delta;
  // Text put in front of a whole line (nothing removed) pushes that line
  // and its mark down.
  const bool lineMoves = position == first.position() && removed == 0;
  std::set<int> moved;
  for (int row : breakpoints_) {
    if (row < line || (row == line && !lineMoves)) {
      moved.insert(row);
    } else if (row == line) {
      moved.insert(row + delta);
    } else if (row > line + removedBreaks) {
      moved.insert(row + delta);
    }  // else: the line was deleted, and its mark with it
  }
  if (moved == breakpoints_) return;
  breakpoints_ = std::move(moved);
  update();
  emit breakpointsChanged();
}

void TMarkMargin::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  p.setFont(editor_.font());
  const int dy = ViewportOffset(*this, editor_);
  p.setClipRect(0, dy, width(), editor_.viewport()->height());
  const QColor ink = palette().color(QPalette::Text);
  ForVisibleLines(editor_, [&](const QTextBlock& b, const QRectF& r) {
    const QRect line(0, static_cast<int>(r.top()) + dy, width(), static_cast<int>(r.height()));
    const int row = b.blockNumber();
    if (row == pausedLine_) p.fillRect(line, kPausedBackground);
    p.setOpacity(HasBreakpoint(row) ? 1.0 : kFaintMark);
    p.setPen(ink);
    p.drawText(line, Qt::AlignCenter, Mark(row));
    p.setOpacity(1.0);
  });
}

}  // namespace wb
