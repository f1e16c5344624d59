// The script editor as the engine's rich-text editor: the text in code page
// 950 with CR LF, byte offsets to editor positions and back, the engine's
// selection while hidden, and formats applied as layout formats.
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include "platform/cp950.h"
#include "workbench/RichEditAdapter.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

class RichEditTest : public testing::Test {
 protected:
  void SetText(const QString& text) { editor.setPlainText(text); }
  QList<QTextLayout::FormatRange> Formats(int line) {
    return editor.document()->findBlockByNumber(line).layout()->formats();
  }
  QPlainTextEdit editor;
  wb::TRichEditAdapter adapter{editor};
};

TEST_F(RichEditTest, TextIsCodePage950WithCrLfBetweenLines) {
  SetText(U("ab\n甲乙c\n\nx"));
  EXPECT_EQ(adapter.Text(), "ab\r\n" + lv::cp950::Lit("甲乙c") + "\r\n\r\nx");
  // A character code page 950 cannot hold stands as one '?' (marking only).
  SetText(U("😀x\n한"));
  EXPECT_EQ(adapter.Text(), "?x\r\n?");
}

TEST_F(RichEditTest, OffsetsAndPositionsMapBothWays) {
  SetText(U("ab\n甲乙c\n😀x"));
  // Editor positions: a0 b1 \n2 甲3 乙4 c5 \n6 😀7-8 x9.
  // Byte offsets:     a0 b1 CR2 LF3 甲4-5 乙6-7 c8 CR9 LF10 ?11 x12.
  const std::pair<int, int32_t> pairs[] = {{0, 0}, {2, 2},  {3, 4},  {4, 6},  {5, 8},
                                           {6, 9}, {7, 11}, {9, 12}, {10, 13}};
  for (auto [position, offset] : pairs) {
    EXPECT_EQ(adapter.OffsetAt(position), offset) << position;
    EXPECT_EQ(adapter.PositionAt(offset), position) << offset;
  }
  EXPECT_EQ(adapter.PositionAt(3), 2);  // inside CR LF: end of the line
  EXPECT_EQ(adapter.PositionAt(5), 3);  // inside 甲: its start
  EXPECT_EQ(adapter.PositionAt(999), 10);
  // The cache follows edits.
  QTextCursor c(editor.document());
  c.setPosition(0);
  c.insertText(U("乙"));
  EXPECT_EQ(adapter.OffsetAt(1), 2);
  EXPECT_EQ(adapter.PositionAt(6), 4);
  EXPECT_EQ(adapter.Text().substr(0, 6), lv::cp950::Lit("乙ab") + "\r\n");
}

TEST_F(RichEditTest, ANoBreakSpaceIsOneBlankByte) {
  SetText(U("a\u00A0甲b"));
  EXPECT_EQ(adapter.Text(), "a " + lv::cp950::Lit("甲") + "b");
  EXPECT_EQ(adapter.OffsetAt(2), 2);
  EXPECT_EQ(adapter.OffsetAt(3), 4);
  EXPECT_EQ(adapter.PositionAt(4), 3);
}

TEST_F(RichEditTest, SelectionReportsBytes) {
  SetText(U("甲\nxy"));
  QTextCursor c(editor.document());
  c.setPosition(1);
  c.setPosition(3, QTextCursor::KeepAnchor);  // the line break and x
  editor.setTextCursor(c);
  EXPECT_EQ(adapter.SelStart(), 2);
  EXPECT_EQ(adapter.SelLength(), 3);
  adapter.Select(4, 2);
  EXPECT_EQ(editor.textCursor().selectionStart(), 2);
  EXPECT_EQ(editor.textCursor().selectedText(), "xy");
}

TEST_F(RichEditTest, HiddenSelectionsCollectFormatsAppliedWhenShown) {
  SetText(U("開始 x\n'a' y"));
  QTextCursor caret(editor.document());
  caret.setPosition(1);
  editor.setTextCursor(caret);
  adapter.SetHideSelection(true);
  adapter.Select(0, 4);  // 開始
  adapter.SetSelAttributes(TgdFontStyle::Bold, {128, 0, 128});
  adapter.Select(8, 3);  // 'a'
  adapter.SetSelAttributes(TgdFontStyle::Italic, {255, 0, 0});
  EXPECT_EQ(editor.textCursor().position(), 1);  // the caret never moved
  EXPECT_TRUE(Formats(0).isEmpty());             // not yet applied
  adapter.Select(2, 0);
  adapter.SetHideSelection(false);
  ASSERT_EQ(Formats(0).size(), 1);
  EXPECT_EQ(Formats(0)[0].start, 0);
  EXPECT_EQ(Formats(0)[0].length, 2);
  EXPECT_EQ(Formats(0)[0].format.foreground().color(), QColor(128, 0, 128));
  EXPECT_EQ(Formats(0)[0].format.fontWeight(), QFont::Bold);
  ASSERT_EQ(Formats(1).size(), 1);
  EXPECT_EQ(Formats(1)[0].length, 3);
  EXPECT_TRUE(Formats(1)[0].format.fontItalic());
  EXPECT_FALSE(editor.document()->isModified());
  EXPECT_FALSE(editor.document()->isUndoAvailable());

  // A later span replaces what it covers and keeps the rest.
  adapter.SetHideSelection(true);
  adapter.Select(2, 2);  // 始
  adapter.SetSelAttributes(TgdFontStyle::Regular, {0, 0, 0});
  adapter.FinishMarking();
  ASSERT_EQ(Formats(0).size(), 2);
  EXPECT_EQ(Formats(0)[1].start, 1);
  EXPECT_EQ(Formats(0)[1].format.foreground().color(), QColor(0, 0, 0));
  EXPECT_EQ(Formats(0)[0].length, 1);

  adapter.ClearFormats();
  EXPECT_TRUE(Formats(0).isEmpty());
  EXPECT_TRUE(Formats(1).isEmpty());
}

TEST_F(RichEditTest, ACaretOverrideMarksAnotherLine) {
  SetText("a\nb\nc");
  adapter.SetCaretOverride(4);
  EXPECT_EQ(adapter.SelStart(), 6);
  EXPECT_EQ(adapter.SelLength(), 0);
  adapter.Select(6, 1);
  adapter.SetSelAttributes(TgdFontStyle::Bold, {0, 0, 0});
  adapter.FinishMarking();
  EXPECT_EQ(editor.textCursor().position(), 0);
  EXPECT_EQ(Formats(2).size(), 1);
  EXPECT_EQ(adapter.SelStart(), 0);  // override gone
}

}  // namespace
}  // namespace wbtest
