// Both keyword languages in the window: 轉換為英文關鍵字 and 轉換為中文關鍵字
// (each one undo step, caret and line breaks kept, the sample there and
// back, a refusal that changes nothing), and the check of the alias tables
// after a table is loaded, a grid edit is posted and the symbol set is
// changed.
#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>

#include "engine/gdAliasLint.h"
#include "platform/cp950.h"
#include "workbench/DBGrid.h"
#include "workbench/SampleScript.h"
#include "workbench/TableModel.h"
#include "workbench/TextConv.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

class KeywordsTest : public WorkbenchTest {
 protected:
  void Trigger(const char* action) { Window().findChild<QAction*>(action)->trigger(); }
  QStringList Findings() {
    QStringList out;
    for (const TLintFinding& f : LintAliasTables(Engine())) out << wb::FromCp950(f.text);
    return out;
  }
  // The lines of "錯誤訊息" added since `before`.
  QStringList MessagesSince(const QString& before) {
    return MemoText("mMessage").mid(before.size()).split('\n', Qt::SkipEmptyParts);
  }
};

TEST_F(KeywordsTest, ConvertingIsOneUndoStepEachWay) {
  const QString chinese = U("定義變數 i :整數; // 若\n開始\n  若 i = 1 則 顯示訊息('若');\n結束\n");
  const QString english =
      U("var i :Integer; // 若\nbegin\n  if i = 1 then ShowMessage('若');\nend\n");
  SetScript(chinese);
  Editor()->document()->setModified(false);
  QTextCursor c(Editor()->document()->findBlockByNumber(2));
  c.movePosition(QTextCursor::EndOfBlock);
  Editor()->setTextCursor(c);

  Trigger("mnToEnglish");
  EXPECT_EQ(Editor()->toPlainText(), english);
  EXPECT_TRUE(Window().IsModified());
  EXPECT_EQ(Editor()->textCursor().blockNumber(), 2);  // the caret stays on its line
  EXPECT_TRUE(Editor()->textCursor().atBlockEnd());
  Editor()->undo();
  EXPECT_EQ(Editor()->toPlainText(), chinese);
  EXPECT_FALSE(Window().IsModified());
  Editor()->redo();
  Trigger("mnToChinese");
  EXPECT_EQ(Editor()->toPlainText(), chinese);
  Editor()->undo();
  EXPECT_EQ(Editor()->toPlainText(), english);
}

TEST_F(KeywordsTest, TheSampleGoesToEnglishAndBackUnchanged) {
  QStringList sample;
  for (const std::string& line : wb::SampleScriptLines()) sample << QString::fromStdString(line);
  ASSERT_EQ(Editor()->toPlainText(), sample.join('\n'));
  Trigger("mnToEnglish");
  EXPECT_TRUE(Editor()->toPlainText().startsWith("function  連加到N_1(N:Integer):Integer;"))
      << Editor()->toPlainText().toStdString();
  Trigger("mnToEnglish");  // already English: no edit
  Editor()->undo();
  EXPECT_EQ(Editor()->toPlainText(), sample.join('\n'));
  Editor()->redo();
  Trigger("mnToChinese");
  EXPECT_EQ(Editor()->toPlainText(), sample.join('\n'));
}

TEST_F(KeywordsTest, ARefusalIsShownAndChangesNothing) {
  const QString script = "x := 1;\nx := 7 div 2";
  SetScript(script);
  Find<QTabWidget>("PageControl1")->setCurrentWidget(Find<QWidget>("TabSheet4"));
  Trigger("mnToChinese");
  EXPECT_EQ(Editor()->toPlainText(), script);
  EXPECT_EQ(CurrentTab("PageControl1"), "TabSheet3");
  EXPECT_EQ(CurrentTab("pcResult"), "tsMessage");
  EXPECT_TRUE(MemoText("mMessage").contains(U("第2列的「div」沒有中文別名，無法轉換")))
      << MemoText("mMessage").toStdString();
  EXPECT_EQ(Editor()->textCursor().blockNumber(), 1);
  EXPECT_EQ(Editor()->textCursor().positionInBlock(), 7);  // on the word
}

TEST_F(KeywordsTest, ALoadedTableIsCheckedAndStaysLoaded) {
  QTemporaryDir dir;
  const QString clean = dir.filePath("clean.cds"), broken = dir.filePath("broken.cds");
  lv::Table& idents = Engine().IdentTable;
  idents.SaveToFile(clean.toStdString());
  const int added =
      idents.Append({lv::cp950::Lit("若"), static_cast<int32_t>(idKeyWord), std::string("while")});
  idents.SaveToFile(broken.toStdString());
  idents.DeleteRow(added);

  // The shipped table: nothing to say.
  const QString before = MemoText("mMessage");
  prompter.fileNames = {clean};
  Click("bLoadIdent");
  EXPECT_EQ(MemoText("mMessage"), before);

  prompter.fileNames = {broken};
  Click("bLoadIdent");
  EXPECT_TRUE(prompter.errors.isEmpty());
  const QStringList findings = Findings();
  ASSERT_EQ(findings.size(), 1);
  EXPECT_TRUE(findings[0].startsWith(U("若: 識別字總表"))) << findings[0].toStdString();
  EXPECT_EQ(MessagesSince(before), QStringList({U("語言表檢查發現 1 個問題："), findings[0]}));
  EXPECT_EQ(CurrentTab("pcResult"), "tsMessage");
  EXPECT_TRUE(idents.Locate("IdentAlias;IdentKey", {lv::cp950::Lit("若"), std::string("while")}));
}

TEST_F(KeywordsTest, AGridEditAndANewSymbolSetAreChecked) {
  // A grid edit that gives if's alias a blank.
  auto* model = static_cast<wb::TTableModel*>(Find<wb::TDBGrid>("DBGrid2")->model());
  const int row = Engine().IdentTable.FindFirst(lv::cp950::Lit("若"));
  QString before = MemoText("mMessage");
  ASSERT_TRUE(model->setData(model->index(row, 0), U("若 "), Qt::EditRole));
  QStringList findings = Findings();
  ASSERT_FALSE(findings.isEmpty());
  EXPECT_EQ(MessagesSince(before).mid(1), findings);
  // Writing the same value again changes nothing and says nothing again.
  before = MemoText("mMessage");
  const int moved = Engine().IdentTable.FindFirst(lv::cp950::Lit("若 "));
  ASSERT_TRUE(model->setData(model->index(moved, 0), U("若 "), Qt::EditRole));
  EXPECT_EQ(MemoText("mMessage"), before);
  ASSERT_TRUE(model->setData(model->index(moved, 0), U("若"), Qt::EditRole));
  EXPECT_EQ(MemoText("mMessage"), before);  // sound again

  // A symbol set without ':' cannot read ":=".
  Click("Button1");
  auto* symbols = Find<QPlainTextEdit>("mSymbolCharSet");
  symbols->setPlainText(symbols->toPlainText().remove(':'));
  Click("Button2");
  findings = Findings();
  ASSERT_FALSE(findings.isEmpty());
  EXPECT_EQ(MessagesSince(before).mid(1), findings);
  EXPECT_TRUE(findings.join('\n').contains(":=")) << findings.join('\n').toStdString();
}

}  // namespace
}  // namespace wbtest
