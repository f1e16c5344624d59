// The gutter beside the script editor: the line numbers (TLineNumbers) and
// the breakpoint column (TMarkMargin). Both draw the editor's visible lines
// where the editor draws them, so they scroll with the text.
//
// The breakpoint column keeps its marks on their lines while the text is
// edited: inserting lines above a mark moves it down, deleting the lines
// that held marks removes those marks. A press beside a line toggles its
// mark (through the window's handler); the line a paused run stands on can
// be highlighted.
//
// In this file: the marks, TLineNumbers, TMarkMargin.
#pragma once

#include <QWidget>
#include <set>

namespace wb {

class TSourceEditor;

inline constexpr const char* kMarkOff = "○";
inline constexpr const char* kMarkOn = "●";

class TLineNumbers : public QWidget {
  Q_OBJECT

 public:
  explicit TLineNumbers(TSourceEditor& editor, QWidget* parent = nullptr);

  // The number drawn beside line `row` (0-based): row + 1.
  static QString NumberOf(int row) { return QString::number(row + 1); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Wide enough for the largest line number of the text.
  void FitWidth();

  TSourceEditor& editor_;  // the editor whose lines are numbered
};

class TMarkMargin : public QWidget {
  Q_OBJECT

 public:
  explicit TMarkMargin(TSourceEditor& editor, QWidget* parent = nullptr);

  // ---- breakpoints, by 0-based line ----
  const std::set<int>& Breakpoints() const { return breakpoints_; }
  bool HasBreakpoint(int row) const { return breakpoints_.count(row) > 0; }
  // Sets or clears the mark of line `row` (a line the text has).
  void ToggleBreakpoint(int row);
  void ClearBreakpoints();
  // The mark shown beside line `row`: kMarkOn when set, else kMarkOff.
  QString Mark(int row) const;

  // ---- the paused line ----
  // Highlights line `row` as the one a paused run stands on; -1: none.
  void SetPausedLine(int row);
  int PausedLine() const { return pausedLine_; }

  // The line of the editor beside the last press; -1 when the press was
  // below the last line.
  int PressedRow() const { return pressedRow_; }
  // The line of the editor drawn at height `y` of the viewport; -1 when none.
  int RowAt(int y) const;

 signals:
  // A mouse button was pressed; PressedRow says beside which line.
  void mousePressed(Qt::MouseButton button);
  // The set of breakpoints changed (a toggle, or an edit that moved them).
  void breakpointsChanged();
  // SetPausedLine was called.
  void pausedLineChanged(int row);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Moves the marks after an edit of the editor's text.
  void TextChanged(int position, int removed, int added);

  TSourceEditor& editor_;      // the editor whose lines carry the marks
  std::set<int> breakpoints_;  // 0-based lines with a breakpoint
  int pausedLine_ = -1;        // 0-based line of a paused run; -1: none
  int pressedRow_ = -1;        // line beside the last press; -1: none
  int lineCount_ = 1;          // the editor's line count before the last edit
};

}  // namespace wb
