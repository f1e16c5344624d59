// The editor's context menu: "辨識語法元素" lists the tokens of the editor's
// text in "執行結果", comments included; "清除原始碼" empties the editor.
#include <QAction>
#include <QTabWidget>

#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

// Runs the editor's two context menu commands through their actions, N1 and N2, and checks what
// the user then sees. The listing tests set a script, trigger N1, then compare the lines in
// mResult and the parser's comment-skipping flag. The last test triggers N2 and takes it back with
// the editor's undo.
class TokenListingTest : public WorkbenchTest {
 protected:
  void Trigger(const char* name) {
    if (auto* a = Find<QAction>(name)) a->trigger();
  }
};

TEST_F(TokenListingTest, ListsEveryTokenWithItsKindCommentsIncluded) {
  // Chinese keywords are listed in their English form, so 或 gives OR and 開始 gives BEGIN; #8364 is
  // the character code of €.
  SetScript(U("x := 'a' + 或 // note\n開始 #8364"));
  // Another tab is put in front first, so that the tab check below proves the command switched it.
  Find<QTabWidget>("pcResult")->setCurrentWidget(Find<QWidget>("tsMessage"));
  Trigger("N1");
  EXPECT_EQ(MemoText("mResult").split('\n'), QStringList({
                                                 "tkIdent    -> x",
                                                 "tkAssign   -> :=",
                                                 "tkStr      -> a",
                                                 "tkAddOp    -> +",
                                                 "tkAddOp    -> OR",
                                                 "tkComment  -> // note",
                                                 "tkBegin    -> BEGIN",
                                                 U("tkWStr     -> €"),
                                             }));
  EXPECT_EQ(CurrentTab("pcResult"), "tsResult");  // the listing is brought to the front
  EXPECT_TRUE(Engine().StringParser.IgnoreComment());
  EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(TokenListingTest, AScanErrorIsReportedAndCommentSkippingComesBack) {
  // The line ends before the closing quote, which makes the scan fail at the third token.
  SetScript("y := 'open\nz");
  Trigger("N1");
  ASSERT_EQ(prompter.errors.size(), 1);
  EXPECT_TRUE(prompter.errors[0].contains(U("無效的字串常數"))) << prompter.errors[0].toStdString();
  EXPECT_TRUE(Engine().StringParser.IgnoreComment());
  // Tokens read before the error stay listed.
  EXPECT_EQ(MemoText("mResult").split('\n'), QStringList({"tkIdent    -> y", "tkAssign   -> :="}));
}

TEST_F(TokenListingTest, ClearEmptiesTheEditorAndCanBeUndone) {
  const QString sample = Editor()->toPlainText();
  Trigger("N2");
  EXPECT_TRUE(Editor()->toPlainText().isEmpty());
  Editor()->undo();
  EXPECT_EQ(Editor()->toPlainText(), sample);
}

}  // namespace
}  // namespace wbtest
