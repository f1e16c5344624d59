// The grammar dictionary pane: the tree built when the window is first
// shown, clicking a category node and an entry node, and a click on a
// grammar line inserting it into the editor.
#include <QApplication>
#include <QListWidget>
#include <QTextCursor>
#include <QTreeWidget>

#include "platform/cp950.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

// Finds tree nodes by their captions and clicks them with real mouse events, so a test follows the
// user's path: a click on an entry fills the description memo and the grammar list, and a click on
// a grammar line changes the editor. An entry has to be clicked before ClickLine, which needs the
// lines that click put there.
class DictionaryTest : public WorkbenchTest {
 protected:
  QTreeWidget* Tree() { return Find<QTreeWidget>("TreeView1"); }
  QListWidget* Grammar() { return Find<QListWidget>("lbGrammar"); }
  QTreeWidgetItem* Category(const char* caption) {
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
      if (Tree()->topLevelItem(i)->text(0) == U(caption)) return Tree()->topLevelItem(i);
    return nullptr;
  }
  QTreeWidgetItem* Entry(const char* category, const char* caption) {
    QTreeWidgetItem* c = Category(category);
    // The test of `c` in the loop condition makes an unknown category end in nullptr, just like an
    // unknown entry.
    for (int i = 0; c && i < c->childCount(); ++i)
      if (c->child(i)->text(0) == U(caption)) return c->child(i);
    return nullptr;
  }
  void ClickItem(QTreeWidgetItem* item) {
    ASSERT_NE(item, nullptr);
    // An item under a collapsed parent has no rectangle to click. Expanding, scrolling and
    // processing events come first so that visualItemRect gives a place inside the viewport.
    if (item->parent()) item->parent()->setExpanded(true);
    Tree()->scrollToItem(item);
    QApplication::processEvents();
    MouseClick(Tree()->viewport(), Tree()->visualItemRect(item).center());
  }
  void ClickLine(int row) {
    QListWidgetItem* item = Grammar()->item(row);
    // A failed ASSERT leaves this helper but not the test that called it, so the checks after it
    // still run.
    ASSERT_NE(item, nullptr);
    MouseClick(Grammar()->viewport(), Grammar()->visualItemRect(item).center());
  }
  QStringList GrammarLines() {
    QStringList lines;
    for (int i = 0; i < Grammar()->count(); ++i) lines << Grammar()->item(i)->text();
    return lines;
  }
};

TEST_F(DictionaryTest, TheTreeHoldsTheCategoriesInOrder) {
  QStringList captions;
  for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
    captions << Tree()->topLevelItem(i)->text(0);
  EXPECT_EQ(captions, QStringList({U("常數"), U("變數"), U("物件"), U("函數"), U("程序"),
                                   U("基本型態"), U("類別型態"), U("語法保留字")}));
  // A category without entries still has its node in the tree.
  EXPECT_EQ(Category("類別型態")->childCount(), 0);
  EXPECT_NE(Entry("函數", "取整數"), nullptr);
  EXPECT_NE(Entry("程序", "顯示訊息"), nullptr);
  EXPECT_FALSE(Tree()->topLevelItem(0)->icon(0).isNull());
}

TEST_F(DictionaryTest, ClickingAnEntryShowsItsDescriptionAndGrammarLines) {
  ClickItem(Entry("函數", "取整數"));
  EXPECT_EQ(MemoText("mDesc"), U("求X的4捨6入5逢偶"));
  EXPECT_EQ(GrammarLines(), QStringList({"Round(X)", U("取整數(X)")}));

  // The second click has to replace the first entry's lines: the list is compared as a whole, so
  // leftovers would fail.
  ClickItem(Entry("語法保留字", "若"));
  EXPECT_EQ(GrammarLines(), QStringList({U("if <判斷式> then <陳述1> else <陳述2>"),
                                         U("若 <判斷式> 則 <陳述1> [否則 <陳述2>]")}));
  EXPECT_EQ(MemoText("mDesc"), U("條件判斷的語法，若<判斷式>成立則執行<陳述1>否則執行<陳述2>。"));
}

TEST_F(DictionaryTest, ClickingACategoryEmptiesBoth) {
  ClickItem(Entry("函數", "取整數"));
  // Without lines here, finding the list empty after the next click would prove nothing.
  ASSERT_FALSE(GrammarLines().isEmpty());
  ClickItem(Category("常數"));
  EXPECT_TRUE(GrammarLines().isEmpty());
  EXPECT_TRUE(MemoText("mDesc").isEmpty());
}

TEST_F(DictionaryTest, ClickingAGrammarLineInsertsItAtTheCaretReplacingTheSelection) {
  SetScript("ab cd");
  QTextCursor c = Editor()->textCursor();
  // Anchor at 3 and caret at 5 select the last two characters of "ab cd".
  c.setPosition(3);
  c.setPosition(5, QTextCursor::KeepAnchor);  // "cd"
  Editor()->setTextCursor(c);
  ClickItem(Entry("函數", "取整數"));
  // Row 1 is the Chinese form, which takes the place of "cd"; row 0, used below, is Round(X).
  ClickLine(1);
  EXPECT_EQ(Editor()->toPlainText(), U("ab 取整數(X)"));

  // Without KeepAnchor the selection is dropped. Position 2 lies between "ab" and the space, so
  // Round(X) lands there and nothing is replaced.
  c.setPosition(2);
  Editor()->setTextCursor(c);
  ClickLine(0);
  EXPECT_EQ(Editor()->toPlainText(), U("abRound(X) 取整數(X)"));
  // Focus can be judged only in an active window, so an inactive one passes.
  EXPECT_TRUE(Editor()->hasFocus() || QApplication::focusWidget() == Editor() ||
              !Window().isActiveWindow());
}

TEST_F(DictionaryTest, AClickBesideTheLinesInsertsNothing) {
  ClickItem(Entry("函數", "取整數"));
  // With no selected or current line left, text that appears in the editor could come only from
  // the click itself.
  Grammar()->clearSelection();
  Grammar()->setCurrentItem(nullptr);
  const QString before = Editor()->toPlainText();
  // Three pixels above the bottom edge, below the entry's two lines.
  MouseClick(Grammar()->viewport(), QPoint(5, Grammar()->viewport()->height() - 3));
  EXPECT_EQ(Editor()->toPlainText(), before);
}

TEST_F(DictionaryTest, TheTreeIsBuiltOnceOnly) {
  const int entries = Category("常數")->childCount();
  // Gives a rebuild something new to find: the constant is in the table and among the engine's
  // constants before the window is hidden and shown again, so an unchanged count means the tree
  // was left alone.
  Engine().IdentTable.Append(
      {lv::cp950::Lit("新常數"), int32_t(1), std::string("NEWC"), lv::cp950::Lit("說明")});
  Engine().FConsts.AddVariant("NEWC", lv::Variant(int32_t(1)));
  Window().hide();
  Window().show();
  EXPECT_EQ(Category("常數")->childCount(), entries);
}

}  // namespace
}  // namespace wbtest
