// The script's file: the title and modified state through edits, undo and
// saves; the questions before unsaved changes are lost (close, 載入,
// 開新檔案, 清除原始碼; save / discard / cancel each); loading as one undo
// step; encodings kept byte for byte; the question on a character Big5
// cannot hold; 另存新檔; recent files and the last folder in the settings;
// the recovery copy.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "platform/cp950.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

// Drives the window's file commands through its actions and compares the files on disk as raw
// bytes, so encoding and line breaks count as much as the text. A command's questions go to the
// scripted prompter, so a test sets the answers first, triggers the command, and then reads the
// title, the status labels, the file and the recorded questions.
class DocumentTest : public FileWorkbenchTest {
 protected:
  void Trigger(const char* action) { Window().findChild<QAction*>(action)->trigger(); }
  // Types `text` at the end of the editor, as the user would.
  void Type(const QString& text) {
    // textCursor() returns a copy, so the caret moves only when the cursor is set back. The
    // insertion goes on the undo stack, and the tests take it back with undo().
    QTextCursor c = Editor()->textCursor();
    c.movePosition(QTextCursor::End);
    Editor()->setTextCursor(c);
    Editor()->insertPlainText(text);
  }
  QString Status(const char* label) { return Find<QLabel>(label)->text(); }
  // The literals in this source are UTF-8; this gives the code page 950 bytes a file should hold.
  static QByteArray Big5(const char* utf8) {
    return QByteArray::fromStdString(lv::cp950::FromUtf8(utf8));
  }
};

TEST_F(DocumentTest, TitleAndModifiedStateFollowEditsUndoAndSaves) {
  // An untouched text without a file shows no name at all; 未命名 appears with the first change.
  EXPECT_EQ(Window().windowTitle(), "Lorvanev0.5");
  Type("x");
  EXPECT_EQ(Window().windowTitle(), U("未命名* - Lorvanev0.5"));
  Editor()->undo();
  EXPECT_EQ(Window().windowTitle(), "Lorvanev0.5");
  EXPECT_FALSE(Window().IsModified());

  // The final line break is not part of the editor's text, so a "2" typed at the end joins the
  // last line, and saving gives "x := 12" with the break put back.
  Write("a.txt", "x := 1\n");
  ASSERT_TRUE(Window().OpenFile(Path("a.txt")));
  EXPECT_EQ(Window().windowTitle(), "a.txt - Lorvanev0.5");
  EXPECT_EQ(Status("lbModified"), "");
  Type("2");
  EXPECT_EQ(Window().windowTitle(), "a.txt* - Lorvanev0.5");
  EXPECT_EQ(Status("lbModified"), U("已修改"));
  Trigger("mnSave");  // saves where the text came from, no dialog
  EXPECT_TRUE(prompter.dialogsAsked.empty());
  EXPECT_EQ(Read("a.txt"), "x := 12\n");
  EXPECT_EQ(Window().windowTitle(), "a.txt - Lorvanev0.5");
  // Undo past the save is a change again; redo comes back to the saved text.
  Editor()->undo();
  // Modified is measured from the last save, not from the start of the undo stack: undo leads to
  // "x := 1" while the file holds "x := 12".
  EXPECT_TRUE(Window().IsModified());
  Editor()->redo();
  EXPECT_FALSE(Window().IsModified());
  // Colouring is no edit.
  Find<QCheckBox>("cbMarkTokens")->click();
  // The second click restores the box, so marking is switched both ways without counting as a
  // change.
  Find<QCheckBox>("cbMarkTokens")->click();
  EXPECT_FALSE(Window().IsModified());
}

TEST_F(DocumentTest, UnsavedChangesAreAskedAboutBeforeTheyAreLost) {
  struct TCommand {
    const char* what;
    std::function<void()> run;
    // The text afterwards when the command went ahead.
    QString after;
  };
  const TCommand commands[] = {
      {"close", [this] { Window().close(); }, "edited"},
      {"載入",
       [this] {
         // Assigned, not appended, so a pass starts with one answer even if a cancelled load left
         // the previous one unused.
         prompter.fileNames = {Path("other.txt")};
         Click("BitBtn10");
       },
       "other"},
      {"開新檔案", [this] { Trigger("mnNew"); }, ""},
      {"清除原始碼", [this] { Find<QMenu>("PopupMenu1")->actions()[1]->trigger(); }, ""},
  };
  struct TAnswer {
    wb::TSaveAnswer answer;
    bool goesAhead;
    const char* file;  // the file's text afterwards
  };
  // The file changes under Save alone. It then ends in a line break although "edited" has none,
  // because the file opened before had one.
  const TAnswer answers[] = {{wb::TSaveAnswer::Cancel, false, "start\n"},
                             {wb::TSaveAnswer::Discard, true, "start\n"},
                             {wb::TSaveAnswer::Save, true, "edited\n"}};
  Write("other.txt", "other\n");
  for (const TCommand& c : commands) {
    for (const TAnswer& a : answers) {
      SCOPED_TRACE(std::string(c.what) + " answered " + std::to_string(int(a.answer)));
      // Written anew because a pass answered with Save leaves "edited" in it.
      Write("s.txt", "start\n");
      // A close that went ahead has hidden the window, so it is shown again for the next pass.
      Window().show();
      ASSERT_TRUE(Window().OpenFile(Path("s.txt")));
      SetScript("edited");
      // Cleared after the opening and the edit, so the count below covers the command alone.
      prompter.saveQuestions.clear();
      prompter.saveAnswer = a.answer;
      c.run();
      ASSERT_EQ(prompter.saveQuestions.size(), 1);
      EXPECT_EQ(prompter.saveQuestions[0], U("「s.txt」的內容已經修改，要先儲存嗎？"));
      EXPECT_EQ(Read("s.txt"), a.file);
      EXPECT_EQ(Editor()->toPlainText(), a.goesAhead ? c.after : U("edited"));
      if (QString(c.what) == "close") {
        // Closing leaves the text in the editor, so visibility is what tells whether it went
        // ahead.
        EXPECT_EQ(Window().isVisible(), !a.goesAhead);
      }
    }
  }
  // Nothing unsaved: nothing asked.
  prompter.saveQuestions.clear();
  // Opening the file again makes the text match it, so close() succeeds without a question.
  Window().show();
  ASSERT_TRUE(Window().OpenFile(Path("s.txt")));
  EXPECT_TRUE(Window().close());
  EXPECT_TRUE(prompter.saveQuestions.isEmpty());
}

TEST_F(DocumentTest, LoadingIsOneStepThatUndoBringsBack) {
  // The text a new window starts with, which one undo has to bring back whole.
  const QString sample = Editor()->toPlainText();
  Write("a.txt", "a\nb\n");
  prompter.fileNames = {Path("a.txt")};
  Click("BitBtn10");
  EXPECT_EQ(Editor()->toPlainText(), "a\nb");
  Editor()->setFocus();
  QTest::keyClick(Editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Editor()->toPlainText(), sample);
  EXPECT_TRUE(Window().IsModified());  // the text is no longer the file's
}

TEST_F(DocumentTest, AFileKeepsItsEncodingAndLineBreaksByteForByte) {
  struct TCase {
    const char* name;
    QByteArray bytes;
    const char* status;
  };
  // The cases differ in more than encoding: the first has CR LF breaks, the second has no final
  // line break, which saving must not add, and the third has LF breaks with a final one.
  const TCase cases[] = {
      {"big5.txt", Big5("開始\r\n  結果 := '乙';\r\n結束\r\n"), "Big5"},
      {"bom.txt", "\xEF\xBB\xBF" + U("開始\n結束").toUtf8(), "UTF-8 (BOM)"},
      {"utf8.txt", U("開始\n結束\n").toUtf8(), "UTF-8"},
  };
  for (const TCase& c : cases) {
    Write(c.name, c.bytes);
    ASSERT_TRUE(Window().OpenFile(Path(c.name))) << c.name;
    EXPECT_EQ(Status("lbEncoding"), c.status);
    // An edit and its undo must not disturb the encoding or the line breaks remembered from
    // loading.
    Type("x");
    Editor()->undo();
    Trigger("mnSave");
    EXPECT_EQ(Read(c.name), c.bytes) << c.name;
  }
  EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(DocumentTest, ACharacterBig5CannotHoldAsksToSaveAsUtf8) {
  const QByteArray big5 = Big5("開始\n結束\n");
  Write("b.txt", big5);
  ASSERT_TRUE(Window().OpenFile(Path("b.txt")));
  // Blocks count from 0 and the question's lines from 1, so block 1 is reported as 第 2 行. The new
  // cursor stands at the start of that block, in front of 結束.
  QTextCursor c(Editor()->document()->findBlockByNumber(1));
  c.insertText(U("😀"));
  prompter.confirmAnswer = false;
  Trigger("mnSave");
  ASSERT_EQ(prompter.questions.size(), 1);
  EXPECT_TRUE(prompter.questions[0].contains(U("第 2 行的「😀」")))
      << prompter.questions[0].toStdString();
  EXPECT_EQ(Read("b.txt"), big5);  // refused: nothing written
  EXPECT_TRUE(Window().IsModified());
  prompter.confirmAnswer = true;
  Trigger("mnSave");
  // The whole file is rewritten as UTF-8, not just the line with the new character, and its final
  // line break stays.
  EXPECT_EQ(Read("b.txt"), U("開始\n😀結束\n").toUtf8());
  EXPECT_EQ(Status("lbEncoding"), "UTF-8");
  EXPECT_FALSE(Window().IsModified());
}

TEST_F(DocumentTest, SaveAsWritesTheChosenEncodingAndMakesItTheFile) {
  // This text has no file behind it, so UTF-8 is the encoding offered at first. The file written
  // ends in a line break although the text does not.
  SetScript(U("開始\n結束"));
  prompter.saveAs = {wb::TSaveAs{Path("c.txt"), wb::TScriptEncoding::Big5}};
  Trigger("mnSaveAs");
  EXPECT_EQ(prompter.encodingsOffered, std::vector<wb::TScriptEncoding>{wb::TScriptEncoding::Utf8});
  EXPECT_EQ(Read("c.txt"), Big5("開始\n結束\n"));
  EXPECT_EQ(Window().FileName(), Path("c.txt"));
  EXPECT_EQ(Window().windowTitle(), "c.txt - Lorvanev0.5");
  EXPECT_EQ(Status("lbEncoding"), "Big5");
}

TEST_F(DocumentTest, RecentFilesAndTheLastFolderAreRemembered) {
  // The settings are the test's own, never the user's.
  const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  // Stops the test before the files opened below are recorded, if the settings have no folder of
  // their own.
  ASSERT_FALSE(config.isEmpty());
  EXPECT_TRUE(QSettings().fileName().startsWith(config)) << QSettings().fileName().toStdString();

  // Twelve files against a list of ten: the newest, f11, comes first, f2 is last, and f0 and f1
  // have dropped out.
  for (int i = 0; i < 12; ++i) {
    const QByteArray name = QString("f%1.txt").arg(i).toLatin1();
    Write(name, "x\n");
    ASSERT_TRUE(Window().OpenFile(Path(name)));
  }
  const QStringList recent = wb::TfInterpreterDemo::RecentFiles();
  ASSERT_EQ(recent.size(), 10);
  EXPECT_EQ(recent.front(), Path("f11.txt"));
  EXPECT_EQ(recent.back(), Path("f2.txt"));
  EXPECT_EQ(Find<QMenu>("mnRecent")->actions().size(), 10);

  // A new window: the open dialog starts in the last folder, and the recent
  // menu opens a file.
  window_ = std::make_unique<wb::TfInterpreterDemo>();
  Window().SetPrompter(&prompter);
  // Cancelled on purpose: only the folder the dialog starts in matters, and the recent list stays
  // as it was.
  prompter.fileNames = {std::nullopt};
  Click("BitBtn10");
  EXPECT_EQ(prompter.foldersAsked.back(), dir.path());
  // Counting from 0 in f11, f10, f9, f8, entry 3 is f8. Opening it moves it to the front.
  Find<QMenu>("mnRecent")->actions()[3]->trigger();
  EXPECT_EQ(Window().FileName(), Path("f8.txt"));
  EXPECT_EQ(wb::TfInterpreterDemo::RecentFiles().front(), Path("f8.txt"));
}

TEST_F(DocumentTest, TheRecoveryCopyIsWrittenOfferedAndRemoved) {
  const QString copy = wb::TfInterpreterDemo::RecoveryFileName();
  EXPECT_TRUE(copy.startsWith(qEnvironmentVariable("XDG_DATA_HOME"))) << copy.toStdString();
  // Big5, so that the encoding restored with the copy can be told apart from the UTF-8 a text
  // without a file starts with.
  Write("r.txt", Big5("開始\n結束\n"));
  ASSERT_TRUE(Window().OpenFile(Path("r.txt")));
  Window().WriteRecovery();
  EXPECT_FALSE(QFile::exists(copy));  // nothing unsaved
  SetScript(U("未儲存的內容"));
  Window().WriteRecovery();
  ASSERT_TRUE(QFile::exists(copy));

  // The program ends without closing; the next start offers the copy.
  window_ = std::make_unique<wb::TfInterpreterDemo>();
  Window().SetPrompter(&prompter);
  // confirmAnswer is still true, so the offer is accepted.
  Window().OfferRecovery();
  ASSERT_EQ(prompter.questions.size(), 1);
  EXPECT_TRUE(prompter.questions[0].contains("r.txt"));
  EXPECT_EQ(Editor()->toPlainText(), U("未儲存的內容"));
  EXPECT_EQ(Window().FileName(), Path("r.txt"));
  EXPECT_TRUE(Window().IsModified());
  // The encoding comes back with the text, so the save below writes Big5 to r.txt again.
  EXPECT_EQ(Status("lbEncoding"), "Big5");
  EXPECT_FALSE(QFile::exists(copy));
  // The recovered text is still unsaved, so the copy removed by the offer is written once more.
  Window().WriteRecovery();
  ASSERT_TRUE(QFile::exists(copy));
  Trigger("mnSave");  // a clean save removes it
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_EQ(Read("r.txt"), Big5("未儲存的內容\n"));

  // Refused, the copy is gone and the sample stays.
  SetScript("y");
  Window().WriteRecovery();
  window_ = std::make_unique<wb::TfInterpreterDemo>();
  Window().SetPrompter(&prompter);
  // Read before the offer, since an accepted one would replace this text.
  const QString sample = Editor()->toPlainText();
  prompter.confirmAnswer = false;
  Window().OfferRecovery();
  EXPECT_EQ(Editor()->toPlainText(), sample);
  EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(DocumentTest, FileErrorsAreToldInChinese) {
  // 0x81 cannot start a UTF-8 character, and the space after it cannot complete a double-byte one.
  Write("bad.txt", QByteArray("ab\x81\x20", 4));  // neither UTF-8 nor code page 950
  // A folder with a script's name exists but cannot be read as a file, which has to give a message
  // other than the one for a missing file.
  QDir(dir.path()).mkdir("folder.txt");
  EXPECT_FALSE(Window().OpenFile(Path("missing.txt")));
  EXPECT_FALSE(Window().OpenFile(Path("bad.txt")));
  EXPECT_FALSE(Window().OpenFile(Path("folder.txt")));
  prompter.fileNames = {Path("no/such/dir/s.txt")};
  Click("BitBtn1");
  const QStringList expected = {
      U("無法開啟檔案 %1：檔案不存在").arg(Path("missing.txt")),
      U("無法載入檔案 %1：內容既不是 UTF-8 也不是 Big5 (code page 950) 文字").arg(Path("bad.txt")),
      U("無法開啟檔案 %1：這是資料夾，不是檔案").arg(Path("folder.txt")),
      U("無法寫入檔案 %1：資料夾不存在").arg(Path("no/such/dir/s.txt")),
  };
  // Compared as a whole list, so the four attempts must give one error apiece, in the order they
  // were made.
  EXPECT_EQ(prompter.errors, expected);
}

TEST_F(DocumentTest, KeysAndFocus) {
  EXPECT_EQ(Window().focusWidget(), Editor());
  SetScript("1 +");
  Editor()->setFocus();
  // Ctrl+F9 checks the syntax and F9 runs the script. A key event does not wait for that work as
  // Click does, so WaitForRun has to come before the results are read.
  QTest::keyClick(Editor(), Qt::Key_F9, Qt::ControlModifier);
  WaitForRun();
  EXPECT_EQ(prompter.messages, QStringList{U("!!語法檢查失敗!!")});
  SetScript("6 * 7");
  QTest::keyClick(Editor(), Qt::Key_F9);
  WaitForRun();
  EXPECT_EQ(MemoText("mResult"), "42");
  Write("k.txt", "a\n");
  ASSERT_TRUE(Window().OpenFile(Path("k.txt")));
  Type("b");
  // Saving needs no such wait: the file is read straight after the key.
  QTest::keyClick(Editor(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Read("k.txt"), "ab\n");
}

}  // namespace
}  // namespace wbtest
