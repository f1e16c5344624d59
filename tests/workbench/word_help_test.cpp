// Word help in the editor: the completion list (Ctrl+Space, by itself
// after three typed characters, filtering as typing goes on, choosing one
// undo step, Esc), the tooltip of the word under the mouse, and F1
// selecting the word's entry in the grammar tree.
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QTreeWidget>

#include "workbench/CompletionList.h"
#include "workbench/WordAssist.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

class WordHelpTest : public WorkbenchTest {
 protected:
  wb::TCompletionList* List() { return Find<wb::TCompletionList>("CompletionList1"); }
  // "word | kind" for each line of the list.
  QStringList Lines() {
    QStringList out;
    for (int i = 0; i < List()->topLevelItemCount(); ++i)
      out << List()->topLevelItem(i)->text(0) + " | " + List()->topLevelItem(i)->text(1);
    return out;
  }
  // The script, the caret at its end, the editor focused.
  void ScriptWithCaretAtEnd(const QString& text) {
    SetScript(text);
    Editor()->moveCursor(QTextCursor::End);
    Editor()->setFocus();
  }
  void CtrlSpace() { QTest::keyClick(Editor(), Qt::Key_Space, Qt::ControlModifier); }
  // The middle of the character at editor position `position`, in the
  // viewport's coordinates.
  QPoint Middle(int position) {
    QTextCursor c(Editor()->document());
    c.setPosition(position);
    const QRect left = Editor()->cursorRect(c);
    c.setPosition(position + 1);
    return QPoint((left.x() + Editor()->cursorRect(c).x()) / 2, left.center().y());
  }
  // The tooltip shown when the mouse rests at `at`, as plain text lines;
  // empty when none is shown.
  QStringList HoverAt(QPoint at) {
    QWidget* viewport = Editor()->viewport();
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    if (!QToolTip::isVisible()) return {};
    return QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText().split('\n');
  }
};

TEST_F(WordHelpTest, CtrlSpaceOffersWordsInBothLanguagesAndInsertsInTheScripts) {
  struct TCase {
    const char* script;  // the caret at its end
    QStringList lines;   // what the list offers
    int downs;           // Down presses before the key
    int key;             // the key that chooses
    const char* after;   // the script then
  };
  const TCase cases[] = {
      {"開始\n  若 x 則 y := 1;\n  if",
       {U("若 (if) | 語法保留字")},
       0,
       Qt::Key_Return,
       "開始\n  若 x 則 y := 1;\n  若"},
      {"begin\n  if x then y := 1;\n  若",
       {U("if (若) | 語法保留字")},
       0,
       Qt::Key_Tab,
       "begin\n  if x then y := 1;\n  if"},
      {"開始 結束;\n顯示",
       {U("顯示訊息 (ShowMessage) | 程序")},
       0,
       Qt::Key_Tab,
       "開始 結束;\n顯示訊息(Message)"},
      {"定義函數 加(甲, 乙: 整數): 整數;\n開始 結果 := 甲 + 乙; 結束;\n"
       "定義程序 加總;\n開始 結束;\n開始 加",
       {U("加 | 稿本函數"), U("加總 | 稿本程序")},
       1,
       Qt::Key_Enter,
       "定義函數 加(甲, 乙: 整數): 整數;\n開始 結果 := 甲 + 乙; 結束;\n"
       "定義程序 加總;\n開始 結束;\n開始 加總"},
  };
  for (const TCase& c : cases) {
    ScriptWithCaretAtEnd(U(c.script));
    CtrlSpace();
    ASSERT_TRUE(List()->isVisible()) << c.script;
    EXPECT_EQ(Lines(), c.lines) << c.script;
    for (int i = 0; i < c.downs; ++i) QTest::keyClick(Editor(), Qt::Key_Down);
    KeyClick(Editor(), c.key);
    EXPECT_FALSE(List()->isVisible()) << c.script;
    EXPECT_EQ(Editor()->toPlainText(), U(c.after)) << c.script;
    EXPECT_TRUE(Editor()->textCursor().atEnd()) << c.script;
    Editor()->undo();  // the choice is one step
    EXPECT_EQ(Editor()->toPlainText(), U(c.script)) << c.script;
  }
}

TEST_F(WordHelpTest, TheListOpensAfterThreeTypedCharactersAndFollowsTheTyping) {
  ScriptWithCaretAtEnd(U("開始 結束;\n"));
  QTest::keyClicks(Editor(), "Sq");
  QTest::qWait(wb::kCompletionDelayMs * 2);
  EXPECT_FALSE(List()->isVisible());  // two characters are not enough
  QTest::keyClicks(Editor(), "r");
  EXPECT_FALSE(List()->isVisible());  // not while typing
  QTRY_VERIFY_WITH_TIMEOUT(List()->isVisible(), 5000);
  EXPECT_EQ(Lines(), QStringList({U("平方 (Sqr) | 函數"), U("平方根 (Sqrt) | 函數")}));
  QTest::keyClicks(Editor(), "t");  // goes to the editor and filters
  EXPECT_EQ(Lines(), QStringList({U("平方根 (Sqrt) | 函數")}));
  QTest::keyClick(Editor(), Qt::Key_Escape);
  EXPECT_FALSE(List()->isVisible());
  QTest::keyClicks(Editor(), "x");  // nothing starts with Sqrtx
  QTest::qWait(wb::kCompletionDelayMs * 2);
  EXPECT_FALSE(List()->isVisible());
  EXPECT_EQ(Editor()->toPlainText(), U("開始 結束;\nSqrtx"));

  // A double click chooses; typing on past every word closes the list.
  ScriptWithCaretAtEnd(U("開始 結束;\nSqr"));
  CtrlSpace();
  QTreeWidgetItem* second = List()->topLevelItem(1);
  ASSERT_NE(second, nullptr);
  emit List()->itemDoubleClicked(second, 0);
  EXPECT_EQ(Editor()->toPlainText(), U("開始 結束;\n平方根(X)"));
  ScriptWithCaretAtEnd(U("開始 結束;\nSqr"));
  CtrlSpace();
  QTest::keyClicks(Editor(), "z");
  EXPECT_FALSE(List()->isVisible());
  EXPECT_EQ(Editor()->toPlainText(), U("開始 結束;\nSqrz"));
}

TEST_F(WordHelpTest, TheTooltipExplainsTheWordUnderTheMouse) {
  SetScript(U("若 x 則 ShowMessage('若');"));
  EXPECT_EQ(HoverAt(Middle(2)), QStringList());  // x is the script's own
  EXPECT_EQ(HoverAt(Middle(0)).mid(0, 3),
            QStringList({U("若"), U("if <判斷式> then <陳述1> else <陳述2>"),
                         U("若 <判斷式> 則 <陳述1> [否則 <陳述2>]")}));
  const QStringList show = HoverAt(Middle(8));
  ASSERT_GE(show.size(), 4);
  EXPECT_EQ(show.mid(0, 3),
            QStringList({U("顯示訊息"), "ShowMessage(Message)", U("顯示訊息(Message)")}));
  EXPECT_FALSE(show.back().isEmpty());  // the description
}

TEST_F(WordHelpTest, F1SelectsTheWordsEntryInTheTree) {
  struct TCase {
    const char* script;
    int column;            // the caret's, on the first line
    const char* category;  // the entry's node: its parent's text
    const char* entry;     // and its own
    QStringList grammar;   // the grammar lines shown
  };
  const TCase cases[] = {
      {"ShowMessage('x');",
       4,
       "程序",
       "顯示訊息",
       {"ShowMessage(Message)", U("顯示訊息(Message)")}},
      {"if",
       2,
       "語法保留字",
       "若",  // the caret just after the word
       {U("if <判斷式> then <陳述1> else <陳述2>"), U("若 <判斷式> 則 <陳述1> [否則 <陳述2>]")}},
  };
  auto* tree = Find<QTreeWidget>("TreeView1");
  for (const TCase& c : cases) {
    SetScript(U(c.script));
    QTextCursor caret(Editor()->document());
    caret.setPosition(c.column);
    Editor()->setTextCursor(caret);
    Editor()->setFocus();
    QTest::keyClick(Editor(), Qt::Key_F1);
    QTreeWidgetItem* item = tree->currentItem();
    ASSERT_NE(item, nullptr) << c.script;
    ASSERT_NE(item->parent(), nullptr) << c.script;
    EXPECT_EQ(item->parent()->text(0), U(c.category)) << c.script;
    EXPECT_EQ(item->text(0), U(c.entry)) << c.script;
    QStringList grammar;
    auto* lines = Find<QListWidget>("lbGrammar");
    for (int i = 0; i < lines->count(); ++i) grammar << lines->item(i)->text();
    EXPECT_EQ(grammar, c.grammar) << c.script;
    EXPECT_FALSE(MemoText("mDesc").isEmpty()) << c.script;
  }
}

}  // namespace
}  // namespace wbtest
