// The library's three dialogs: the Qt dialogs the window owns (button sets,
// default button, answers, captions, input with OK and Cancel), and the
// window handing its dialogs to the library (a script's calls reach a
// scripted stand-in).
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/cp950.h"
#include "workbench/QtDialogs.h"
#include "workbench/TextConv.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

using wb::TQtDialogs;

// Gathers the box's button texts in sorted order, so that a comparison depends on which buttons
// exist and not on the order in which the box lists them. A list compared with the result has to
// be sorted too.
QStringList Captions(const QMessageBox& box) {
  QStringList captions;
  for (QAbstractButton* b : box.buttons()) captions << b->text();
  captions.sort();
  return captions;
}

// Gives nullptr when no button carries `caption`. The caller below clicks the result at once, so
// it has to pass a caption from the set that its flags build.
QAbstractButton* ButtonCalled(const QMessageBox& box, const char* caption) {
  for (QAbstractButton* b : box.buttons())
    if (b->text() == U(caption)) return b;
  return nullptr;
}

// Clicks `caption` in the modal dialog that opens next.
void ClickInNextModal(const char* caption, std::function<void(QWidget*)> before = {}) {
  // Has to be called before the modal call: that call blocks in its own event loop, and the timer
  // fires there. The lambda holds copies of the pointer and of `before` because it runs after this
  // function has returned.
  QTimer::singleShot(0, [caption, before] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    // Runs while the dialog is still open, so it can check the contents or fill in the input ahead
    // of the click.
    if (before) before(modal);
    for (QPushButton* b : modal->findChildren<QPushButton*>())
      if (b->text() == U(caption)) return b->click();
    FAIL() << "no button " << caption;
  });
}

TEST(QtDialogsTest, MessageBoxButtonSetsByTheirFlags) {
  struct TCase {
    int32_t flags;
    QStringList captions;
  };
  const TCase cases[] = {
      {0, {U("確認")}},
      {1, {U("取消"), U("確認")}},
      {2, {U("忽略"), U("放棄"), U("重試")}},
      {3, {U("取消"), U("否"), U("是")}},
      {4, {U("否"), U("是")}},
      {5, {U("取消"), U("重試")}},
      {9, {U("確認")}},  // no such set: OK alone
  };
  for (const TCase& c : cases) {
    auto box = TQtDialogs::BuildMessageBox(nullptr, "t", "c", c.flags);
    // Sorted with the same QString order as Captions, so a row of the table may list its captions
    // in any order.
    QStringList expected = c.captions;
    expected.sort();
    EXPECT_EQ(Captions(*box), expected) << c.flags;
  }
}

TEST(QtDialogsTest, AnswersDefaultButtonIconAndCaption) {
  struct TCase {
    int32_t flags;
    const char* press;
    int32_t answer;
  };
  // The answer belongs to the button, not to the set: 重試 gives 4 under flags 2 and under flags 5.
  const TCase cases[] = {{0, "確認", 1}, {1, "取消", 2}, {2, "放棄", 3}, {2, "重試", 4},
                         {2, "忽略", 5}, {3, "是", 6},   {4, "否", 7},   {5, "重試", 4}};
  for (const TCase& c : cases) {
    auto box = TQtDialogs::BuildMessageBox(nullptr, "t", "c", c.flags);
    // show() returns at once, unlike exec(), so the test itself can press the button and then ask
    // AnswerOf about the box.
    box->show();
    ButtonCalled(*box, c.press)->click();
    EXPECT_EQ(TQtDialogs::AnswerOf(*box), c.answer) << c.flags << " " << c.press;
  }
  // Three choices joined in one number: 3 picks 是/否/取消, 0x20 the question icon and 0x100 the
  // second button, 否, as the default.
  auto box = TQtDialogs::BuildMessageBox(nullptr, U("內容"), U("標題"), 0x20 | 0x100 | 3);
  EXPECT_EQ(box->windowTitle(), U("標題"));
  EXPECT_EQ(box->text(), U("內容"));
  EXPECT_EQ(box->icon(), QMessageBox::Question);
  EXPECT_EQ(box->defaultButton()->text(), U("否"));  // MB_DefButton2
  EXPECT_EQ(box->escapeButton()->text(), U("取消"));
}

TEST(QtDialogsTest, TheModalCallsReturnWhatTheUserChose) {
  QWidget owner;
  TQtDialogs dialogs(&owner);
  ClickInNextModal("是");
  EXPECT_EQ(dialogs.MessageBox(lv::cp950::Lit("要繼續嗎?"), "Q", 4), 6);

  QString caption;
  // Capturing `caption` by reference works because ShowMessage returns after the click, while the
  // variable still exists. ShowMessage is given no caption, so the title expected is the
  // application's display name.
  ClickInNextModal("確認", [&](QWidget* w) { caption = w->windowTitle(); });
  dialogs.ShowMessage(lv::cp950::Lit("訊息"));
  EXPECT_EQ(caption, QApplication::applicationDisplayName());

  ClickInNextModal("確認", [](QWidget* w) {
    auto* input = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->windowTitle(), U("標題"));
    EXPECT_EQ(input->labelText(), U("請輸入"));
    EXPECT_EQ(input->textValue(), U("預設"));
    input->setTextValue(U("新的值"));
  });
  EXPECT_EQ(
      dialogs.InputBox(lv::cp950::Lit("標題"), lv::cp950::Lit("請輸入"), lv::cp950::Lit("預設")),
      lv::cp950::Lit("新的值"));

  // Cancel drops the typed "x" and gives back the default text, not an empty string.
  ClickInNextModal("取消", [](QWidget* w) { qobject_cast<QInputDialog*>(w)->setTextValue("x"); });
  EXPECT_EQ(dialogs.InputBox("c", "p", lv::cp950::Lit("預設")), lv::cp950::Lit("預設"));
}

using LibraryDialogsTest = WorkbenchTest;

TEST_F(LibraryDialogsTest, AScriptsDialogsReachTheWindowsDialogs) {
  // Both queues are filled before the run starts, since Click returns when the run has ended or
  // paused. 7 is the answer for 否.
  dialogs.answers = {7};
  dialogs.entered = {U("輸入的字")};
  SetScript(
      U("開始\n"
        "  顯示訊息('hello');\n"
        "  answer := 訊息視窗('問題', '標題', MB_YesNo);\n"
        "  結果 := 輸入視窗('c', 'p', 'd');\n"
        "結束"));
  Click("Button5");
  EXPECT_EQ(dialogs.shown, QStringList{"hello"});
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text, U("問題"));
  EXPECT_EQ(dialogs.boxes[0].caption, U("標題"));
  EXPECT_EQ(dialogs.boxes[0].flags, 4);
  ASSERT_EQ(dialogs.inputs.size(), 1u);
  EXPECT_EQ(dialogs.inputs[0].defaultText, "d");
  EXPECT_EQ(MemoText("mResult"), U("輸入的字"));
  // The script writes `answer`, but the variable is looked up in upper case. VariantText turns the
  // value into text, hence "7" and not 7.
  const lv::Variant* answer = Engine().FVariables.VarObjs(std::string("ANSWER"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(wb::VariantText(*answer), "7");
}

}  // namespace
}  // namespace wbtest
