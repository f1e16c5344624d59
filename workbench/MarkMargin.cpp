// The mark margin: its lines, reading and replacing a mark, mouse presses.
#include "workbench/MarkMargin.h"

#include <QMouseEvent>
#include <QTextBlock>

namespace wb {

TMarkMargin::TMarkMargin(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setCursor(Qt::PointingHandCursor);
  setContextMenuPolicy(Qt::NoContextMenu);  // every button press only toggles
  QString text;
  for (int i = 0; i < kMarginLines; ++i) text += QString::fromUtf8(kMarkOff) + '\n';
  setPlainText(text);
}

int TMarkMargin::CaretLine() const {
  return textCursor().blockNumber();
}

QString TMarkMargin::Mark(int line) const {
  return document()->findBlockByNumber(line).text();
}

void TMarkMargin::SetMark(int line, const QString& mark) {
  QTextBlock block = document()->findBlockByNumber(line);
  if (!block.isValid()) return;
  QTextCursor c(block);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(mark);
}

void TMarkMargin::mousePressEvent(QMouseEvent* event) {
  QPlainTextEdit::mousePressEvent(event);
  emit mousePressed(event->button());
}

}  // namespace wb
