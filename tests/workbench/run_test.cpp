// Checking and running the editor's script: what "執行結果" and "錯誤訊息"
// show, where the caret goes after an error, the two options, the
// refusal of a character code page 950 cannot hold, and the shipped sample
// with its four message boxes.
#include <QCheckBox>
#include <QTableWidget>
#include <QTextBlock>

#include "workbench/RichEditAdapter.h"
#include "workbench/TextConv.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

using RunTest = WorkbenchTest;

TEST_F(RunTest, TheSampleShowsFourMessagesEndingWith55) {
  Click("Button5");
  ASSERT_EQ(dialogs.shown.size(), 4) << MemoText("mMessage").toStdString();
  EXPECT_EQ(dialogs.shown[0], U("for迴圈版的1+2+3...+n的結果為:55"));
  EXPECT_EQ(dialogs.shown[1], U("While迴圈版的1+2+3...+n的結果為:55"));
  EXPECT_EQ(dialogs.shown[2], U("Repeat迴圈版的1+2+3...+n的結果為:55"));
  EXPECT_EQ(dialogs.shown[3], U("遞回版的1+2+3...+n的結果為:55"));
  EXPECT_EQ(CurrentTab("pcResult"), "tsResult");
  EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(RunTest, AnExpressionScriptShowsItsValue) {
  SetScript("1+2");
  Click("Button5");
  EXPECT_EQ(MemoText("mResult"), "3");
  EXPECT_EQ(CurrentTab("pcResult"), "tsResult");
  EXPECT_TRUE(MemoText("mMessage").isEmpty());  // cleared by the run

  SetScript(U("'甲' + '乙'"));
  Click("Button5");
  EXPECT_EQ(MemoText("mResult"), U("甲乙"));
}

TEST_F(RunTest, ABlockScriptThatLeavesResultShowsThePreviousValue) {
  SetScript("40+2");
  Click("Button5");
  ASSERT_EQ(MemoText("mResult"), "42");
  SetScript(U("開始\n  x := 5;\n結束"));
  Click("Button5");
  EXPECT_EQ(MemoText("mResult"), "42");
  // What the previous run created is gone; `result` is not.
  SetScript(U("開始\n  結果 := 結果 + 1;\n結束"));
  Click("Button5");
  EXPECT_EQ(MemoText("mResult"), "43");
}

TEST_F(RunTest, ARunRefreshesTheVariablesPanel) {
  SetScript(U("開始\n  zeta := 7;\n  alpha := 'a';\n結束"));
  Click("Button5");
  auto* vle = Find<QTableWidget>("vleVariables");
  QStringList names;
  for (int r = 0; r < vle->rowCount(); ++r) names << vle->item(r, 0)->text();
  EXPECT_EQ(names, QStringList({"ALPHA", "result", "ZETA"}));
  EXPECT_EQ(vle->item(2, 1)->text(), "7");
}

TEST_F(RunTest, ASuccessfulCheckSaysSo) {
  Click("BitBtn3");
  EXPECT_EQ(prompter.messages, QStringList{U("語法檢查成功")});
  EXPECT_TRUE(dialogs.shown.isEmpty());  // nothing ran
  EXPECT_TRUE(MemoText("mMessage").isEmpty());
}

TEST_F(RunTest, AFailedCheckShowsTheReportAndPutsTheCaretBeforeWhereTheScannerStopped) {
  const QString script = U("開始\n  x := (1 + ;\n結束");
  SetScript(script);
  Click("BitBtn3");
  EXPECT_EQ(prompter.messages, QStringList{U("!!語法檢查失敗!!")});
  EXPECT_EQ(CurrentTab("pcResult"), "tsMessage");
  const std::string report = Engine().ErrorMessage;
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(MemoText("mMessage"), wb::FromCp950(report).replace("\r\n", "\n").chopped(1));
  EXPECT_TRUE(MemoText("mMessage").startsWith(U("於 1列:   x := (1 + ;")));

  // Line 1 starts at byte 6 of the engine's text ("開始" is four bytes, then
  // CR LF) and at position 3 of the editor; it holds single bytes only.
  const int32_t stop = Engine().StringParser.CurrPos() - 1;
  ASSERT_GE(stop, 6);
  EXPECT_EQ(Caret(), 3 + (stop - 6));
  EXPECT_FALSE(Editor()->textCursor().hasSelection());
  EXPECT_EQ(Editor()->textCursor().blockNumber(), 1);
}

TEST_F(RunTest, AFailedRunShowsTheReportAndPlacesTheCaret) {
  SetScript(U("開始\n  結果 := 1;\n  結果 := 未定義的函數(1);\n結束"));
  Find<QCheckBox>("CheckBox2")->setChecked(false);
  Click("Button5");
  EXPECT_EQ(CurrentTab("pcResult"), "tsMessage");
  EXPECT_TRUE(MemoText("mMessage").startsWith(U("於 2列:")));
  EXPECT_TRUE(MemoText("mResult").isEmpty());
  EXPECT_EQ(Caret(), Window().SourceEdit().PositionAt(Engine().StringParser.CurrPos() - 1));
  EXPECT_EQ(Editor()->textCursor().blockNumber(), 2);
}

TEST_F(RunTest, TheCheckBoxesSetTheOptionsBeforeEveryCheckAndRun) {
  SetScript(U("開始\n  y := 1;\n結束"));
  Find<QCheckBox>("CheckBox2")->setChecked(false);
  Click("Button5");
  EXPECT_FALSE(Engine().AutoCreateVariabe());
  EXPECT_EQ(CurrentTab("pcResult"), "tsMessage");

  Find<QCheckBox>("CheckBox2")->setChecked(true);
  Find<QCheckBox>("CheckBox1")->setChecked(true);
  Click("BitBtn3");
  EXPECT_TRUE(Engine().AutoCreateVariabe());
  EXPECT_TRUE(Engine().CompleteBooleanEval());
  EXPECT_EQ(prompter.messages.last(), U("語法檢查成功"));
}

TEST_F(RunTest, ACharacterCodePage950CannotHoldIsRefusedWithItsLineAndCaret) {
  const QString script = U("開始\n  x := '😀';\n結束");
  SetScript(script);
  const std::string before = Engine().StringParser.JoinedText();
  for (const char* button : {"BitBtn3", "Button5"}) {
    Find<QPlainTextEdit>("mMessage")->clear();
    Click(button);
    EXPECT_TRUE(prompter.messages.isEmpty()) << button;  // no check was made
    EXPECT_EQ(CurrentTab("pcResult"), "tsMessage");
    const QString report = MemoText("mMessage");
    EXPECT_TRUE(report.startsWith(U("於 1列:   x := '😀';"))) << report.toStdString();
    EXPECT_TRUE(report.contains(U("😀"))) << report.toStdString();
    EXPECT_TRUE(report.contains("U+1F600")) << report.toStdString();
    EXPECT_EQ(Caret(), script.indexOf(U("😀")));
    EXPECT_EQ(Engine().StringParser.JoinedText(), before);  // the engine saw nothing
  }
  EXPECT_EQ(Editor()->toPlainText(), script);  // nothing dropped
}

}  // namespace
}  // namespace wbtest
