// The library's dialogs through their registered descriptors: InputBox,
// MessageBox and ShowMessage reach the dialogs the host set, with their
// arguments as texts and flags; without dialogs they fail at once.
#include <gtest/gtest.h>

#include "fake_dialogs.h"
#include "std_fixture.h"

namespace lvrt {
namespace {

class DialogTest : public StdFunsTest {
 protected:
  void SetUp() override {
    StdFunsTest::SetUp();
    lib.SetDialogs(&dialogs);
  }
  FakeDialogs dialogs;
};

TEST_F(DialogTest, EachDialogGetsItsArgumentsAndGivesItsAnswer) {
  dialogs.buttons = {6, 7};
  dialogs.inputs = {"輸入的字"};
  EXPECT_EQ(Outcome("MessageBox", {T("要繼續嗎?"), T("標題"), I(4)}), "Integer:6");  // MB_YesNo
  EXPECT_EQ(Outcome("MessageBox", {T("再一次"), T(""), I(4 + 32)}), "Integer:7");  // flags as given
  EXPECT_EQ(Outcome("InputBox", {T("標題"), T("請輸入"), T("預設")}), "String:輸入的字");
  EXPECT_EQ(Outcome("InputBox", {T("c"), T("p"), T("預設")}), "String:預設");  // cancelled
  EXPECT_EQ(Outcome("ShowMessage", {T("結果為:55")}), "done");
  EXPECT_EQ(Outcome("ShowMessage", {I(55)}), "done");  // the text form
  EXPECT_EQ(Outcome("ShowMessage", {Nul()}), "done");  // Null is the empty text
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{
                               "MessageBox(要繼續嗎?,標題,4)",
                               "MessageBox(再一次,,36)",
                               "InputBox(標題,請輸入,預設)",
                               "InputBox(c,p,預設)",
                               "ShowMessage(結果為:55)",
                               "ShowMessage(55)",
                               "ShowMessage()",
                           }));
}

TEST_F(DialogTest, MessageBoxFlagsMustBeAnInteger) {
  EXPECT_EQ(Outcome("MessageBox", {T("t"), T("c"), T("abc")}),
            "! Could not convert variant of type (OleStr) into type (Integer)");
  EXPECT_EQ(Outcome("MessageBox", {T("t"), T("c"), Nul()}),
            "! Could not convert variant of type (Null) into type (Integer)");
  EXPECT_TRUE(dialogs.shown.empty());  // no dialog for a call that fails
}

TEST_F(DialogTest, WithoutDialogsEachRoutineFailsAtOnce) {
  lib.SetDialogs(nullptr);
  EXPECT_EQ(lib.Dialogs(), nullptr);
  EXPECT_EQ(Outcome("InputBox", {T("c"), T("p"), T("d")}),
            "! 尚未設定對話視窗，無法執行'InputBox'");
  EXPECT_EQ(Outcome("MessageBox", {T("t"), T("c"), I(0)}),
            "! 尚未設定對話視窗，無法執行'MessageBox'");
  EXPECT_EQ(Outcome("ShowMessage", {T("x")}), "! 尚未設定對話視窗，無法執行'ShowMessage'");
  EXPECT_TRUE(dialogs.shown.empty());
  lib.SetDialogs(&dialogs);
  EXPECT_EQ(lib.Dialogs(), &dialogs);
  EXPECT_EQ(Outcome("ShowMessage", {T("x")}), "done");
}

TEST_F(DialogTest, DescriptorsAreBoundToTheLibraryThatRegisteredThem) {
  // A second library with dialogs of its own, registered into lists of its
  // own: each descriptor reaches its own library's dialogs.
  TgdStdFuns other;
  FakeDialogs otherDialogs;
  other.SetDialogs(&otherDialogs);
  TProcList otherFuncs;
  lv::Table otherIdent;
  MakeIdentTable(otherIdent);
  other.RegisterProcs(otherFuncs, otherIdent);

  TCommandList args;
  args.add(0, "Message", T("from the other"));
  otherFuncs.FindProc("ShowMessage")->ProcAddr(args);
  EXPECT_EQ(Outcome("ShowMessage", {T("from this")}), "done");
  EXPECT_EQ(otherDialogs.shown, (std::vector<std::string>{"ShowMessage(from the other)"}));
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"ShowMessage(from this)"}));
}

}  // namespace
}  // namespace lvrt
