// The gutter: a press beside a line toggles its breakpoint, a press below
// the last line changes nothing, F5 toggles the caret's line, the marks
// stay on their lines through edits and scrolling, and the margin never
// takes the focus.
#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include "workbench/MarkMargin.h"
#include "workbench/SourceEditor.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

// Drives the breakpoint margin the way the window does, with presses, F5, menu actions and
// document edits, and then reads back which rows are marked. YOf turns a line number into a y in
// the margin, PressLine presses there, and Rows returns the marked rows, counted from 0 like the
// document's blocks. Margin and editor are separate widgets, so geometry is read only after the
// text is set and the line is in view.
class MarginTest : public WorkbenchTest {
 protected:
  wb::TMarkMargin* Margin() { return Find<wb::TMarkMargin>("reBlackPoint"); }
  auto* Source() { return Find<wb::TSourceEditor>("reSource"); }
  // The margin's y beside the middle of editor line `line`.
  int YOf(int line) {
    const QRectF r = Source()->BlockRect(Editor()->document()->findBlockByNumber(line));
    // The block's middle is a viewport coordinate. Going through global coordinates gives the
    // margin's y even when the two widgets start at different heights.
    const QPoint global =
        Editor()->viewport()->mapToGlobal(QPoint(0, static_cast<int>(r.center().y())));
    return Margin()->mapFromGlobal(global).y();
  }
  void PressLine(int line) {
    const int y = YOf(line);
    // A line scrolled out of view fails here instead of sending a press outside the margin. The
    // assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(Margin()->rect().contains(QPoint(5, y))) << line;
    MousePress(Margin(), QPoint(5, y));
  }
  std::set<int> Rows() { return Margin()->Breakpoints(); }
};

TEST_F(MarginTest, APressTogglesTheLinePressed) {
  QSignalSpy changed(Margin(), &wb::TMarkMargin::breakpointsChanged);
  PressLine(2);
  EXPECT_EQ(Margin()->Mark(2), U("●"));
  EXPECT_EQ(Rows(), std::set<int>{2});
  PressLine(0);
  EXPECT_EQ(Margin()->Mark(0), U("●"));
  PressLine(2);
  EXPECT_EQ(Margin()->Mark(2), U("○"));
  EXPECT_EQ(Rows(), std::set<int>{0});
  // Three presses give three signals, so the press that clears a mark is announced too.
  EXPECT_EQ(changed.count(), 3);
  EXPECT_FALSE(Margin()->hasFocus());
}

TEST_F(MarginTest, APressBelowTheLastLineChangesNothing) {
  SetScript("a\nb\nc");
  QApplication::processEvents();
  const int below = Margin()->height() - 2;
  // Needs empty space under the text: the press at height - 2 must fall more than 10 pixels below
  // the middle of the last line.
  ASSERT_GT(below, YOf(2) + 10);
  MousePress(Margin(), QPoint(5, below));
  EXPECT_EQ(Margin()->PressedRow(), -1);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(MarginTest, F5TogglesTheCaretsLine) {
  QTextCursor c(Editor()->document()->findBlockByNumber(4));
  Editor()->setTextCursor(c);
  // Qt matches a window's shortcuts only while it is active, so activation and focus come before
  // the key.
  Window().activateWindow();
  Editor()->setFocus();
  QTest::keyClick(Editor(), Qt::Key_F5);
  EXPECT_EQ(Rows(), std::set<int>{4});
  Window().findChild<QAction*>("mnToggleBreakpoint")->trigger();
  EXPECT_TRUE(Rows().empty());
}

TEST_F(MarginTest, MarksStayOnTheirLinesThroughEdits) {
  SetScript("l0\nl1\nl2\nl3\nl4\nl5\nl6");
  Margin()->ToggleBreakpoint(3);
  Margin()->ToggleBreakpoint(5);
  struct TCase {
    const char* what;
    std::function<void(QTextCursor&)> edit;
    std::set<int> rows;
  };
  auto at = [&](int line, int column = 0) {
    QTextCursor c(Editor()->document()->findBlockByNumber(line));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    return c;
  };
  // The cases build on one another, so their order matters: {3, 5} becomes {5, 7}, {6, 8}, {7, 9},
  // stays there while typing, and ends as {8}.
  const TCase cases[] = {
      {"two lines inserted at the top", [&](QTextCursor&) { at(0).insertText("a\nb\n"); }, {5, 7}},
      {"Enter at the end of the line above",
       [&](QTextCursor&) { at(4, 2).insertText("\n"); },
       {6, 8}},
      {"a line inserted at the start of a marked line",
       [&](QTextCursor&) { at(6).insertText("x\n"); },
       {7, 9}},
      {"typing inside a marked line", [&](QTextCursor&) { at(7, 1).insertText("zz"); }, {7, 9}},
      {"the marked line deleted",
       [&](QTextCursor&) {
         QTextCursor c = at(6, 1);  // the end of line 6 ("x") to the end of line 7
         c.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
         c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
         c.removeSelectedText();
       },
       {8}},
  };
  for (const TCase& c : cases) {
    QTextCursor unused;
    c.edit(unused);
    EXPECT_EQ(Rows(), c.rows) << c.what;
  }
  Editor()->undo();  // the deletion undone brings the lines back, not the mark
  EXPECT_EQ(Rows(), std::set<int>{9});
}

TEST_F(MarginTest, MarksScrollWithTheText) {
  QStringList lines;
  for (int i = 0; i < 4000; ++i) lines << QString("x := %1;").arg(i);
  SetScript(lines.join('\n'));
  Margin()->ToggleBreakpoint(3);
  Margin()->ToggleBreakpoint(3968);
  Editor()->setTextCursor(QTextCursor(Editor()->document()->findBlockByNumber(3968)));
  Editor()->centerCursor();
  QApplication::processEvents();
  EXPECT_EQ(Margin()->RowAt(YOf(3968)), 3968);
  EXPECT_EQ(Margin()->RowAt(YOf(3969)), 3969);
  EXPECT_EQ(Rows(), (std::set<int>{3, 3968}));
  PressLine(3970);
  EXPECT_TRUE(Margin()->HasBreakpoint(3970));
}

}  // namespace
}  // namespace wbtest
