// Editing in the window: find and replace (replace all as one undo step),
// go to line, the status bar's line and column, auto-indent, zoom kept in
// the settings, the highlighted lines, the check-failure box with its
// reason, the grammar tree by keyboard, the menu bar and the tooltips.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include "workbench/FindBar.h"
#include "workbench/MarkMargin.h"
#include "workbench/SourceEditor.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

// Drives the workbench window through its actions, keys and buttons, then reads back the editor's
// text, caret, labels and highlights. Each test goes from a known script, either the one the
// window opens with or one given to SetScript, to a command and then to checks of the result.
// Commands such as find, F1 and Enter start from the caret, so Caret() comes before them. Answers
// for a dialog are put in `prompter` before the action that asks for them, and what the user was
// shown is read from it afterwards.
class EditingTest : public WorkbenchTest {
 protected:
  // The name must be that of an existing action, since findChild gives null for an unknown one. A
  // disabled action ignores trigger(), so the command then does nothing.
  void Trigger(const char* action) { Window().findChild<QAction*>(action)->trigger(); }
  wb::TFindBar* Bar() { return Find<wb::TFindBar>("FindBar1"); }
  QString Status(const char* label) { return Find<QLabel>(label)->text(); }
  // The lines the editor highlights with `colour`.
  QList<int> Highlighted(const QColor& colour) {
    // Rows count from 0 and come in the order of the editor's selections. The background colour is
    // what tells the kinds of highlight apart, so one line may carry two of them and show up under
    // both colours.
    QList<int> rows;
    for (const QTextEdit::ExtraSelection& s : Editor()->extraSelections())
      if (s.format.background().color() == colour) rows << s.cursor.blockNumber();
    return rows;
  }
  // Line and column count from 0, while the status bar counts from 1. The column is reached by
  // single steps to the right, so one past the end of the line would run on into the next line.
  void Caret(int line, int column) {
    QTextCursor c(Editor()->document()->findBlockByNumber(line));
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, column);
    Editor()->setTextCursor(c);
  }
};

TEST_F(EditingTest, FindSelectsMatchesWithTheBarsOptions) {
  SetScript("Abc abc\nabcd ABC\n");
  Trigger("mnFind");
  ASSERT_TRUE(Bar()->isVisible());
  // A widget has focus only while its window is active, which a test run can't count on, so an
  // inactive window is accepted too.
  EXPECT_TRUE(Bar()->FindText()->hasFocus() || !Window().isActiveWindow());
  struct TCase {
    bool matchCase, wholeWord;
    // In the script the four candidates start at 0, 4, 8 and 13; the line break at 7 counts as one
    // position. The last number of each row is the first match again, reached by wrapping. With
    // both options on only 4 is left, so it is found twice.
    QList<int> starts;  // positions found by F3 from the top, in order
  };
  const TCase cases[] = {
      {false, false, {0, 4, 8, 13, 0}},
      {true, false, {4, 8, 4}},
      {false, true, {0, 4, 13, 0}},
      {true, true, {4, 4}},
  };
  for (const TCase& c : cases) {
    Bar()->FindText()->setText("abc");
    Bar()->MatchCase()->setChecked(c.matchCase);
    Bar()->WholeWord()->setChecked(c.wholeWord);
    // The search goes on from the caret, so each case has to start at the top again or its list
    // would begin at a later match.
    Caret(0, 0);
    QList<int> found;
    for (int i = 0; i < c.starts.size(); ++i) {
      Trigger("mnFindNext");
      found << Editor()->textCursor().selectionStart();
    }
    EXPECT_EQ(found, c.starts) << c.matchCase << c.wholeWord;
  }
  // Backwards, wrapping to the last match.
  Caret(0, 0);
  // Both options are still on from the last case, so the only match is the one at 4, and going
  // back from 0 has to wrap to reach it.
  Trigger("mnFindPrevious");
  EXPECT_EQ(Editor()->textCursor().selectionStart(), 4);
  // Without wrapping the last match stays, and the bar says so.
  Bar()->Wrap()->setChecked(false);
  // That match is still selected, so the search starts behind it and finds nothing more. The
  // failed search must leave the selection alone.
  EXPECT_FALSE(Bar()->FindNext());
  EXPECT_EQ(Bar()->Status(), U("找不到「abc」"));
  EXPECT_EQ(Editor()->textCursor().selectionStart(), 4);
}

TEST_F(EditingTest, ReplaceAllIsOneUndoStep) {
  SetScript("x := x + 1;\ny := x;");
  const QString before = Editor()->toPlainText();
  Trigger("mnReplace");
  Bar()->FindText()->setText("x");
  Bar()->ReplaceText()->setText(U("數量"));
  Bar()->WholeWord()->setChecked(true);
  // The count is of replaced places: two in the first line and one in the second. A single undo
  // below has to bring all three back.
  EXPECT_EQ(Bar()->ReplaceAll(), 3);
  EXPECT_EQ(Bar()->Status(), U("已取代 3 處"));
  EXPECT_EQ(Editor()->toPlainText(), U("數量 := 數量 + 1;\ny := 數量;"));
  Editor()->undo();
  EXPECT_EQ(Editor()->toPlainText(), before);
  // One at a time: the selected match, then the next is selected.
  Caret(0, 0);
  Bar()->FindNext();
  // ReplaceOne works on the selected match, so FindNext has to select the first `x` before it. The
  // next `x` then sits one position further on, as the new name is one character longer.
  Bar()->ReplaceOne();
  EXPECT_EQ(Editor()->toPlainText(), U("數量 := x + 1;\ny := x;"));
  EXPECT_EQ(Editor()->textCursor().selectedText(), "x");
}

TEST_F(EditingTest, GoToLineAndTheStatusBarsPlace) {
  EXPECT_EQ(Status("lbPosition"), U("第 1 行，第 1 欄"));
  EXPECT_EQ(Status("lbEncoding"), "UTF-8");
  prompter.lineAnswer = 28;
  Trigger("mnGoToLine");
  // The script is still the sample, whose 32 lines give the second number. The answer counts from
  // 1, so 28 becomes block 27.
  EXPECT_EQ(prompter.lineAsked, std::make_pair(1, 32));
  EXPECT_EQ(Editor()->textCursor().blockNumber(), 27);
  EXPECT_EQ(Status("lbPosition"), U("第 28 行，第 1 欄"));
  Caret(3, 5);
  EXPECT_EQ(Status("lbPosition"), U("第 4 行，第 6 欄"));
  prompter.lineAnswer.reset();  // cancelled: the caret stays
  Trigger("mnGoToLine");
  EXPECT_EQ(Status("lbPosition"), U("第 4 行，第 6 欄"));
}

TEST_F(EditingTest, EnterKeepsThePreviousLinesIndentInOneUndoStep) {
  SetScript(U("開始\n    x := 1;"));
  // Column 11 is the end of the second line: four blanks and the seven characters of the
  // statement.
  Caret(1, 11);
  Editor()->setFocus();
  QTest::keyClick(Editor(), Qt::Key_Return);
  QTest::keyClicks(Editor(), "y");
  EXPECT_EQ(Editor()->toPlainText(), U("開始\n    x := 1;\n    y"));
  // The second argument is the caret's column and limits how many blanks are copied. A tab is kept
  // as a tab, and a column past the text does no harm. With the caret at 2 in a four-blank indent,
  // two blanks move down with the text and two are copied, which makes four again.
  EXPECT_EQ(wb::LeadingBlanks("  \tab", 10), "  \t");
  EXPECT_EQ(wb::LeadingBlanks("    ab", 2), "  ");  // Enter inside the indent
}

TEST_F(EditingTest, ZoomChangesTheEditorsTextAndIsRemembered) {
  auto* editor = Find<wb::TSourceEditor>("reSource");
  EXPECT_EQ(editor->ZoomPixels(), 13);
  Trigger("mnZoomIn");
  Trigger("mnZoomIn");
  // Two steps took 13 to 17, so one step is 2 pixels.
  EXPECT_EQ(editor->ZoomPixels(), 17);
  // Far more steps than the range holds, so the size must stop at the minimum instead of going on
  // down.
  for (int i = 0; i < 30; ++i) Trigger("mnZoomOut");
  EXPECT_EQ(editor->ZoomPixels(), wb::kMinZoomPixels);
  // A wheel notch is 120 units, so 240 with Ctrl held is two zoom steps.
  QWheelEvent wheel(QPointF(5, 5), Editor()->mapToGlobal(QPointF(5, 5)), {}, {0, 240}, Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  // Wheel events reach a scroll area through its viewport, so the event is sent there and not to
  // the editor itself.
  QApplication::sendEvent(Editor()->viewport(), &wheel);
  EXPECT_EQ(editor->ZoomPixels(), wb::kMinZoomPixels + 2 * wb::kZoomStep);
  // A new window starts at the size last used; 原始大小 goes back to 13.
  window_ = std::make_unique<wb::TfInterpreterDemo>();
  // The new window is built before the old one is destroyed, so the size must be stored by the
  // zoom command and not on closing. `editor` belonged to the old window, hence the new lookup.
  EXPECT_EQ(Find<wb::TSourceEditor>("reSource")->ZoomPixels(), wb::kMinZoomPixels + 4);
  Trigger("mnZoomReset");
  EXPECT_EQ(Find<wb::TSourceEditor>("reSource")->ZoomPixels(), 13);
  EXPECT_EQ(QSettings().value("editorFontPixels").toInt(), 13);
}

TEST_F(EditingTest, AFailedCheckTellsWhyAndHighlightsTheLineUntilTheNextEdit) {
  SetScript(U("開始\n  x := ;\n結束"));
  Click("BitBtn3");
  // An assertion, because the lines below take the first entry of `details`.
  ASSERT_EQ(prompter.messages, QStringList{U("!!語法檢查失敗!!")});
  EXPECT_TRUE(prompter.details[0].startsWith(U("第 2 行："))) << prompter.details[0].toStdString();
  // The prefix with the line number is 6 characters long, so a longer text means that a reason
  // follows it.
  EXPECT_GT(prompter.details[0].size(), 6);
  EXPECT_FALSE(prompter.details[0].contains(U("錯  誤")));
  const QColor error(255, 214, 214), caretLine(232, 242, 254);
  EXPECT_EQ(Highlighted(error), QList<int>{1});
  // The same row carries both highlights, so the caret is on the failing line as well.
  EXPECT_EQ(Highlighted(caretLine), QList<int>{1});
  Editor()->insertPlainText("1");
  EXPECT_TRUE(Highlighted(error).isEmpty());
  // The paused line of a run to come.
  Window().Breakpoints().SetPausedLine(2);
  // SetPausedLine takes a row counted from 0, the same number that Highlighted gives back.
  EXPECT_EQ(Highlighted(QColor(255, 236, 140)), QList<int>{2});
}

TEST_F(EditingTest, TheGrammarTreeShowsEntriesChosenByKeyboard) {
  auto* tree = Find<QTreeWidget>("TreeView1");
  tree->setFocus();
  tree->setCurrentItem(tree->topLevelItem(0));
  QTest::keyClick(tree, Qt::Key_Right);  // open the first category
  QTest::keyClick(tree, Qt::Key_Down);   // its first entry
  // Only an entry below a category has a parent, so this shows that the keys opened the category
  // and went into it.
  ASSERT_NE(tree->currentItem()->parent(), nullptr);
  EXPECT_FALSE(MemoText("mDesc").isEmpty());
  QTest::keyClick(tree, Qt::Key_Up);  // back to the category: nothing to show
  EXPECT_TRUE(MemoText("mDesc").isEmpty());
  EXPECT_EQ(Find<QListWidget>("lbGrammar")->count(), 0);
}

TEST_F(EditingTest, F1ShowsTheDictionaryEntryOfTheNameAtTheCaret) {
  SetScript(U("x := 取整數(2.5);"));
  // Position 7 lies inside the name, before its last character, so the whole name must be picked
  // up on both sides of the caret.
  Caret(0, 7);
  Editor()->setFocus();
  QTest::keyClick(Editor(), Qt::Key_F1);
  auto* tree = Find<QTreeWidget>("TreeView1");
  ASSERT_NE(tree->currentItem(), nullptr);
  EXPECT_EQ(tree->currentItem()->text(0), U("取整數"));
  EXPECT_EQ(MemoText("mDesc"), U("求X的4捨6入5逢偶"));
}

TEST_F(EditingTest, MenusHoldTheCommandsWithTheirShortcutsAndButtonsTellTheirs) {
  QStringList menus;
  for (QAction* a : Find<QMenuBar>("MainMenu1")->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({U("檔案"), U("編輯"), U("執行"), U("檢視"), U("說明")}));
  struct TCase {
    const char* action;
    const char* keys;  // portable text, "; " between several
  };
  const TCase cases[] = {
      {"mnNew", "Ctrl+N"},
      {"mnOpen", "Ctrl+O"},
      {"mnSave", "Ctrl+S"},
      {"mnSaveAs", "Ctrl+Shift+S"},
      {"mnExit", "Ctrl+Q"},
      {"mnUndo", "Ctrl+Z"},
      {"mnRedo", "Ctrl+Y; Ctrl+Shift+Z"},
      {"mnFind", "Ctrl+F"},
      {"mnReplace", "Ctrl+H"},
      {"mnFindNext", "F3"},
      {"mnFindPrevious", "Shift+F3"},
      {"mnGoToLine", "Ctrl+G"},
      {"mnSelectAll", "Ctrl+A"},
      {"mnCheck", "Ctrl+F9"},
      {"mnRun", "F9"},
      {"mnToggleBreakpoint", "F5"},
      {"mnZoomIn", "Ctrl++; Ctrl+="},
      {"mnZoomOut", "Ctrl+-"},
      {"mnZoomReset", "Ctrl+0"},
      {"mnDictionary", "F1"},
  };
  for (const TCase& c : cases) {
    QAction* a = Window().findChild<QAction*>(c.action);
    ASSERT_NE(a, nullptr) << c.action;
    QStringList keys;
    // The shortcuts are joined in the action's own order, so the first one listed has to stay
    // first. Portable text reads the same on every platform.
    for (const QKeySequence& k : a->shortcuts()) keys << k.toString(QKeySequence::PortableText);
    EXPECT_EQ(keys.join("; "), c.keys) << c.action;
  }
  // Covers each push button below the window, so a new button without a tooltip fails here by its
  // object name.
  for (QPushButton* b : Window().findChildren<QPushButton*>()) {
    EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
  }
  EXPECT_EQ(Find<QPushButton>("Button5")->toolTip(), U("執行程式 (F9)"));
  EXPECT_EQ(Find<QPushButton>("BitBtn3")->toolTip(), U("檢查語法 (Ctrl+F9)"));
  // Ctrl+Y redoes.
  Editor()->setFocus();
  SetScript("a");
  Editor()->undo();
  QTest::keyClick(Editor(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Editor()->toPlainText(), "a");
}

}  // namespace
}  // namespace wbtest
