// Script files: saved as UTF-8 one line per line, loaded as UTF-8 with or
// without a byte order mark or as code page 950, marked after loading; a
// file that cannot be read or written is reported and changes nothing.
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/cp950.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

// Saves and loads scripts through the window's own buttons, BitBtn1 to save and BitBtn10 to load,
// and compares the bytes on disk or the text in the editor. The file name has to be in `prompter`
// before the click, because the click asks for it at once. Failures are collected in
// `prompter.errors`.
class FilesTest : public FileWorkbenchTest {
 protected:
  void Load(const char* name) {
    prompter.fileNames = {Path(name)};
    Click("BitBtn10");
  }
};

TEST_F(FilesTest, SaveWritesUtf8OneLinePerLine) {
  SetScript(U("開始\n  顯示訊息('甲');\n結束"));
  prompter.fileNames = {Path("s.txt")};
  Click("BitBtn1");
  EXPECT_EQ(prompter.dialogsAsked, std::vector<wb::TFileDialog>{wb::TFileDialog::SaveDialog1});
  // The editor's text has no line break at its end, but the file gets one after the last line too.
  EXPECT_EQ(Read("s.txt"), U("開始\n  顯示訊息('甲');\n結束\n").toUtf8());
  EXPECT_TRUE(prompter.errors.isEmpty());
}

TEST_F(FilesTest, LoadReadsUtf8WithOrWithoutBomAndCodePage950) {
  const QString script = U("開始\n  結果 := '乙';\n結束");
  Write("plain.txt", (script + "\n").toUtf8());
  // The mark must be dropped, CR LF must become a plain line break, and the final one must not add
  // an empty line.
  Write("bom.txt", "\xEF\xBB\xBF" + script.toUtf8().replace("\n", "\r\n") + "\r\n");
  Write("big5.txt", QByteArray::fromStdString(lv::cp950::FromUtf8(script.toStdString())));
  for (const char* name : {"plain.txt", "bom.txt", "big5.txt"}) {
    // Puts other text in first, so a load that did nothing can't pass on the text of the round
    // before.
    SetScript("x");
    Load(name);
    EXPECT_EQ(Editor()->toPlainText(), script) << name;
  }
  EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
  // Loading marks the text.
  EXPECT_FALSE(Editor()->document()->findBlockByNumber(0).layout()->formats().isEmpty());
  Click("Button5");
  EXPECT_EQ(MemoText("mResult"), U("乙"));
}

TEST_F(FilesTest, ASavedScriptLoadsBackUnchanged) {
  const QString sample = Editor()->toPlainText();
  prompter.fileNames = {Path("sample.txt")};
  Click("BitBtn1");
  SetScript("");
  Load("sample.txt");
  EXPECT_EQ(Editor()->toPlainText(), sample);
}

TEST_F(FilesTest, AFileThatCannotBeReadOrWrittenChangesNothing) {
  const QString sample = Editor()->toPlainText();
  // 0x81 can't start a character in UTF-8, and in code page 950 it needs a second byte, which a
  // blank can't be.
  Write("bad.txt", QByteArray("ab\x81\x20", 4));  // neither UTF-8 nor code page 950
  Load("bad.txt");
  Load("missing.txt");
  prompter.fileNames = {Path("no/such/dir/s.txt")};
  Click("BitBtn1");
  // One error each for the undecodable file, the missing file and the save into a folder that
  // doesn't exist.
  EXPECT_EQ(prompter.errors.size(), 3) << prompter.errors.join('\n').toStdString();
  EXPECT_EQ(Editor()->toPlainText(), sample);
  EXPECT_FALSE(QFile::exists(Path("no/such/dir/s.txt")));
  Click("Button5");
  EXPECT_EQ(dialogs.shown.size(), 4);  // still usable
}

TEST_F(FilesTest, CancellingTheDialogsDoesNothing) {
  const QString sample = Editor()->toPlainText();
  // An empty answer stands for a cancelled dialog, one for loading and one for saving.
  prompter.fileNames = {std::nullopt, std::nullopt};
  Click("BitBtn10");
  Click("BitBtn1");
  EXPECT_EQ(Editor()->toPlainText(), sample);
  EXPECT_EQ(prompter.dialogsAsked, (std::vector<wb::TFileDialog>{wb::TFileDialog::OpenDialog1,
                                                                 wb::TFileDialog::SaveDialog1}));
  EXPECT_TRUE(prompter.errors.isEmpty());
}

}  // namespace
}  // namespace wbtest
