// The mark margin: a press toggles the mark of the line pressed, a press
// below the last line changes nothing, and the margin keeps no focus.
#include <QApplication>
#include <QTextBlock>

#include "workbench/MarkMargin.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

class MarginTest : public WorkbenchTest {
 protected:
  wb::TMarkMargin* Margin() { return Find<wb::TMarkMargin>("reBlackPoint"); }
  void PressLine(int line) {
    QTextCursor c(Margin()->document()->findBlockByNumber(line));
    ASSERT_TRUE(Margin()->viewport()->rect().contains(Margin()->cursorRect(c).center())) << line;
    MousePress(Margin()->viewport(), Margin()->cursorRect(c).center());
  }
  QStringList Marks() {
    QStringList marks;
    for (int i = 0; i < wb::kMarginLines; ++i) marks << Margin()->Mark(i);
    return marks;
  }
};

TEST_F(MarginTest, APressTogglesTheLinePressed) {
  PressLine(2);
  EXPECT_EQ(Margin()->Mark(2), U("●"));
  EXPECT_EQ(Marks().count(U("●")), 1);
  PressLine(0);
  EXPECT_EQ(Margin()->Mark(0), U("●"));
  PressLine(2);
  EXPECT_EQ(Margin()->Mark(2), U("○"));
  EXPECT_EQ(Marks().count(U("●")), 1);
  EXPECT_EQ(Margin()->document()->blockCount(), 37);
  EXPECT_FALSE(Margin()->hasFocus());
}

TEST_F(MarginTest, APressBelowTheLastLineChangesNothing) {
  Window().resize(900, 1200);  // tall enough to show all 36 lines and space below
  QApplication::processEvents();
  const QRect last = Margin()->cursorRect(
      QTextCursor(Margin()->document()->findBlockByNumber(wb::kMarginLines - 1)));
  const QPoint below(last.center().x(), Margin()->viewport()->height() - 2);
  ASSERT_GT(below.y(), last.bottom() + 4);
  const QStringList before = Marks();
  MousePress(Margin()->viewport(), below);
  EXPECT_EQ(Marks(), before);
  EXPECT_EQ(Margin()->document()->blockCount(), 37);
}

TEST_F(MarginTest, TheMarginKeepsItsLinesWhateverTheEditorHolds) {
  SetScript("");
  Window().resize(900, 1200);
  QApplication::processEvents();
  PressLine(35);
  EXPECT_EQ(Margin()->Mark(35), U("●"));
  EXPECT_EQ(Marks().size(), 36);
}

}  // namespace
}  // namespace wbtest
