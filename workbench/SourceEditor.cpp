// The script editor: block geometry for the gutter, auto-indent after
// Enter, zoom.
#include "workbench/SourceEditor.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>

namespace wb {

TSourceEditor::TSourceEditor(QWidget* parent) : QPlainTextEdit(parent) {}

QRectF TSourceEditor::BlockRect(const QTextBlock& block) const {
  return blockBoundingGeometry(block).translated(contentOffset());
}

int TSourceEditor::ZoomPixels() const {
  return font().pixelSize();
}

void TSourceEditor::SetZoomPixels(int pixels) {
  pixels = std::clamp(pixels, kMinZoomPixels, kMaxZoomPixels);
  // Compared after clamping, so zooming in at 48 (50, clamped to 48) emits no zoomChanged.
  if (pixels == ZoomPixels()) return;
  QFont f = font();
  f.setPixelSize(pixels);
  setFont(f);
  emit zoomChanged(pixels);
}

// Stopping at `column` keeps Enter inside the indent from adding blanks: with four leading blanks
// and the caret after two, the result is two.
QString LeadingBlanks(const QString& line, int column) {
  int n = 0;
  while (n < column && n < line.size() && (line[n] == ' ' || line[n] == '\t')) ++n;
  return line.left(n);
}

void TSourceEditor::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad's Enter carries KeypadModifier, so that one is masked out; Enter with Shift, Ctrl
  // or Alt keeps the base class's behaviour.
  if (!enter || isReadOnly() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  // The line break and the previous line's indent are one step of the
  // editing history.
  QTextCursor c = textCursor();
  c.beginEditBlock();
  c.removeSelectedText();
  // Read after the selection is gone and before the break goes in, since insertBlock moves the
  // cursor to the new line.
  const QString indent = LeadingBlanks(c.block().text(), c.positionInBlock());
  c.insertBlock();
  c.insertText(indent);
  c.endEditBlock();
  setTextCursor(c);
  ensureCursorVisible();
}

void TSourceEditor::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QPlainTextEdit::wheelEvent(event);
    return;
  }
  // A delta of 240 is two steps, so the text grows by 4 pixels.
  const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
  if (steps != 0) SetZoomPixels(ZoomPixels() + steps * kZoomStep);
  event->accept();
}

}  // namespace wb
