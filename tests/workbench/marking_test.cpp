// Token marking of the editor as the window drives it: the sample coloured
// when the window opens, colours kept out of the editing history and the
// modified flag, lines re-marked as they are typed, pasted or undone,
// switching marking off and on, and the time taken on a 10,000-line script.
#include <QApplication>
#include <QCheckBox>
#include <QTextBlock>
#include <QTextLayout>
#include <ctime>

#include "workbench/SampleScript.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

struct TLook {
  QColor colour;
  bool bold, italic;
};
const TLook kKeyword{{0, 0, 0}, true, false};
const TLook kPlain{{0, 0, 0}, false, false};
const TLook kType{{0, 128, 128}, false, false};
const TLook kBlock{{128, 0, 128}, false, false};
const TLook kRoutine{{0, 0, 255}, false, false};
const TLook kString{{255, 0, 0}, false, false};
const TLook kComment{{0, 128, 0}, false, true};

class MarkingTest : public WorkbenchTest {
 protected:
  // The look of the character at `column` of `line`; none when unformatted.
  std::optional<TLook> LookAt(int line, int column) {
    const QTextBlock b = Editor()->document()->findBlockByNumber(line);
    for (const auto& r : b.layout()->formats())
      if (column >= r.start && column < r.start + r.length)
        return TLook{r.format.foreground().color(), r.format.fontWeight() == QFont::Bold,
                     r.format.fontItalic()};
    return std::nullopt;
  }
  // Checks the look of every character of the first `word` on `line`.
  void ExpectLook(int line, const QString& word, const TLook& look) {
    const QString text = Editor()->document()->findBlockByNumber(line).text();
    const int at = text.indexOf(word);
    ASSERT_GE(at, 0) << word.toStdString();
    for (int i = at; i < at + word.size(); ++i) {
      std::optional<TLook> got = LookAt(line, i);
      ASSERT_TRUE(got) << word.toStdString() << " at " << i;
      EXPECT_EQ(got->colour, look.colour) << word.toStdString();
      EXPECT_EQ(got->bold, look.bold) << word.toStdString();
      EXPECT_EQ(got->italic, look.italic) << word.toStdString();
    }
  }
  void Type(const QString& text) {
    QTextCursor c = Editor()->textCursor();
    c.insertText(text);
    Editor()->setTextCursor(c);
  }
  void CaretToEnd() {
    QTextCursor c = Editor()->textCursor();
    c.movePosition(QTextCursor::End);
    Editor()->setTextCursor(c);
  }
};

TEST_F(MarkingTest, TheSampleIsColouredWhenTheWindowOpens) {
  ExpectLook(0, U("定義函數"), kKeyword);
  ExpectLook(0, U("整數"), kType);
  ExpectLook(0, U("//For 迴圈版本"), kComment);
  ExpectLook(0, U("N:"), kPlain);
  ExpectLook(2, U("開始"), kBlock);
  ExpectLook(4, U("結束"), kBlock);
  ExpectLook(3, U("從"), kKeyword);
  ExpectLook(3, U("i"), kPlain);
  ExpectLook(28, U("顯示訊息"), kRoutine);
  ExpectLook(27, U("'for迴圈版的1+2+3...+n的結果為:'"), kString);
}

TEST_F(MarkingTest, ColoursAreNoEditsAndAreNotUndone) {
  EXPECT_FALSE(Editor()->document()->isModified());
  EXPECT_FALSE(Editor()->document()->isUndoAvailable());
  Find<QCheckBox>("cbMarkTokens")->click();  // off
  Find<QCheckBox>("cbMarkTokens")->click();  // on: marks the whole text again
  EXPECT_FALSE(Editor()->document()->isModified());
  EXPECT_FALSE(Editor()->document()->isUndoAvailable());

  CaretToEnd();
  Type(" ");
  ASSERT_TRUE(Editor()->document()->isUndoAvailable());
  Editor()->undo();
  EXPECT_FALSE(Editor()->document()->isUndoAvailable());
  EXPECT_FALSE(Editor()->document()->isModified());
  ExpectLook(0, U("定義函數"), kKeyword);
  ExpectLook(31, U("結束"), kBlock);
}

TEST_F(MarkingTest, TypingMarksTheCaretsLine) {
  SetScript("");
  Type(U("若 x 則 y"));
  ExpectLook(0, U("若"), kKeyword);
  ExpectLook(0, U("則"), kKeyword);
  ExpectLook(0, "x", kPlain);
  Type(U(" // 說明"));
  ExpectLook(0, U("// 說明"), kComment);
  KeyClick(Editor(), Qt::Key_Return, "\r");
  Type(U("開始"));
  ExpectLook(0, U("若"), kKeyword);
  ExpectLook(1, U("開始"), kBlock);
  EXPECT_EQ(Editor()->toPlainText(), U("若 x 則 y // 說明\n開始"));
}

TEST_F(MarkingTest, PastedAndUndoneLinesAreMarked) {
  SetScript("x");
  CaretToEnd();
  Type(U("\n開始\n  顯示訊息('a');\n結束"));
  ExpectLook(1, U("開始"), kBlock);
  ExpectLook(2, U("顯示訊息"), kRoutine);
  ExpectLook(2, U("'a'"), kString);
  ExpectLook(3, U("結束"), kBlock);

  QTextCursor c(Editor()->document());
  c.setPosition(1);
  c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  c.removeSelectedText();
  ASSERT_EQ(Editor()->toPlainText(), "x");
  Editor()->undo();
  ASSERT_EQ(Editor()->document()->blockCount(), 4);
  ExpectLook(1, U("開始"), kBlock);
  ExpectLook(2, U("顯示訊息"), kRoutine);
  ExpectLook(3, U("結束"), kBlock);
}

TEST_F(MarkingTest, SwitchingMarkingOffMakesEverythingPlainAndOnColoursAgain) {
  auto* box = Find<QCheckBox>("cbMarkTokens");
  QTextCursor c = Editor()->textCursor();
  c.setPosition(5);
  c.setPosition(9, QTextCursor::KeepAnchor);
  Editor()->setTextCursor(c);
  box->click();
  for (QTextBlock b = Editor()->document()->begin(); b.isValid(); b = b.next())
    EXPECT_TRUE(b.layout()->formats().isEmpty()) << b.blockNumber();
  EXPECT_EQ(Editor()->textCursor().selectionStart(), 5);  // the selection stays
  EXPECT_EQ(Editor()->textCursor().selectionEnd(), 9);
  CaretToEnd();
  Type(U("\n開始"));
  EXPECT_FALSE(LookAt(32, 0));  // no marking while it is off
  box->click();
  ExpectLook(32, U("開始"), kBlock);
  ExpectLook(2, U("開始"), kBlock);
}

// How fast this goes is measured by bench_workbench_marking; here only what
// it does.
TEST_F(MarkingTest, MarkingA10000LineScriptColoursItAll) {
  QStringList lines;
  while (lines.size() < 10000)
    for (const std::string& l : wb::SampleScriptLines()) lines << QString::fromStdString(l);
  auto* box = Find<QCheckBox>("cbMarkTokens");
  box->click();  // off while the text is replaced
  Editor()->setPlainText(lines.join('\n'));
  box->click();
  ExpectLook(10013, U("'Repeat迴圈版的1+2+3...+n的結果為:'"), kString);

  // Typing into the middle marks the caret's line.
  QTextCursor c(Editor()->document()->findBlockByNumber(5000));
  Editor()->setTextCursor(c);
  for (int i = 0; i < 10; ++i) Type(U("若"));
  ExpectLook(5000, U("若若若"), kPlain);  // one identifier, not a keyword
}

}  // namespace
}  // namespace wbtest
