// The mark margin beside the script editor: a read-only text box of one
// mark per line that reports mouse presses after it has placed its caret.
//
// In this file: the marks, TMarkMargin.
#pragma once

#include <QPlainTextEdit>

namespace wb {

inline constexpr const char* kMarkOff = "○";
inline constexpr const char* kMarkOn = "●";
// The margin holds this many lines whatever the editor holds.
inline constexpr int kMarginLines = 36;

class TMarkMargin : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TMarkMargin(QWidget* parent = nullptr);

  // The line that holds the caret; kMarginLines when the caret stands after
  // the last line (the text ends with a line break, as the margin's lines
  // each do).
  int CaretLine() const;
  // Line `line`'s text ("○" or "●").
  QString Mark(int line) const;
  // Replaces line `line`'s text.
  void SetMark(int line, const QString& mark);

 signals:
  // A mouse button was pressed; the caret already stands where it went.
  void mousePressed(Qt::MouseButton button);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace wb
