// The script editor behind the engine's rich-text interface: the per-line
// byte cache, offset mapping, the engine's selection and batched formats.
#include "workbench/RichEditAdapter.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "platform/exception.h"
#include "workbench/EditorText.h"
#include "workbench/TextConv.h"

namespace wb {

// One line's text in code page 950, kept in the line's user data.
class TLineBytes : public QTextBlockUserData {
 public:
  // It starts false, so a new entry is filled on its first use in LineOf.
  bool valid = false;  // false once the line has changed
  QString text;        // the line as the engine reads it (see BlockText)
  std::string bytes;   // the line; a character code page 950 cannot hold is one '?'
  // Byte offset of each UTF-16 unit (plus one entry for the end); empty
  // when every unit below 0x80 takes one byte and every other unit two.
  std::vector<int32_t> unitStart;
};

namespace {

// The byte width of a UTF-16 unit when a line follows the simple rule.
int SimpleWidth(QChar c) {
  return c.unicode() < 0x80 ? 1 : 2;
}

// Tries the whole line at once and keeps no offset table if the byte count fits the simple rule:
// "a中b" predicts 1 + 2 + 1 = 4 bytes. Otherwise it converts character by character and records
// where each unit starts.
void Fill(TLineBytes& line, const QString& text) {
  line.valid = true;
  line.text = text;
  line.unitStart.clear();
  int32_t predicted = 0;
  bool surrogates = false;
  for (QChar c : text) {
    predicted += SimpleWidth(c);
    surrogates = surrogates || c.isSurrogate();
  }
  try {
    line.bytes = ToCp950(text);
    // Surrogates force the table, since SimpleWidth would count two bytes for each half although
    // the pair is converted as one character.
    if (!surrogates && static_cast<int32_t>(line.bytes.size()) == predicted) return;
  } catch (const lv::EEncodingError&) {
  }
  // Character by character: what does not convert becomes one '?'.
  line.bytes.clear();
  line.unitStart.assign(static_cast<size_t>(text.size()) + 1, 0);
  for (int i = 0; i < text.size();) {
    int n = (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ? 2
                : 1;
    const int32_t at = static_cast<int32_t>(line.bytes.size());
    // Both halves of a pair get the same start. If the middle character of "a😀b" does not convert,
    // the bytes are "a?b" and unitStart ends as {0, 1, 1, 2, 3}.
    for (int k = 0; k < n; ++k) line.unitStart[static_cast<size_t>(i + k)] = at;
    try {
      line.bytes += ToCp950(text.mid(i, n));
    } catch (const lv::EEncodingError&) {
      line.bytes += '?';
    }
    i += n;
  }
  // The end entry lets OffsetAt look up the position just after the last character without a
  // special case.
  line.unitStart.back() = static_cast<int32_t>(line.bytes.size());
}

// Compares position, length and format of each range in order, so Flush can leave lines alone
// whose look would not change.
bool SameRanges(const QList<QTextLayout::FormatRange>& a,
                const QList<QTextLayout::FormatRange>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].start != b[i].start || a[i].length != b[i].length || a[i].format != b[i].format)
      return false;
  return true;
}

}  // namespace

TRichEditAdapter::TRichEditAdapter(QPlainTextEdit& editor) : editor_(editor) {
  connect(editor_.document(), &QTextDocument::contentsChange, this,
          &TRichEditAdapter::DocumentChanged);
}

TRichEditAdapter::~TRichEditAdapter() = default;

// Marks the touched lines stale without converting them; LineOf does that when a line is next
// read. Lines outside the edit keep their bytes, though the index of line starts must be rebuilt
// as a whole.
void TRichEditAdapter::DocumentChanged(int position, int /*removed*/, int added) {
  // While applying_ is set, Flush or ClearFormats is changing formats only. The text is the same,
  // so the cache stays valid.
  if (applying_) return;
  indexDirty_ = true;
  QTextDocument* doc = editor_.document();
  QTextBlock last = doc->findBlock(position + added);
  // position + added can lie past the last block, where findBlock finds nothing; the marking then
  // runs to the end of the document.
  if (!last.isValid()) last = doc->lastBlock();
  for (QTextBlock b = doc->findBlock(position); b.isValid(); b = b.next()) {
    if (auto* line = static_cast<TLineBytes*>(b.userData())) line->valid = false;
    if (b == last) break;
  }
}

// Returns the line's cached bytes, creating or refilling them if needed. The reference belongs to
// the block's user data, so it must not be kept across an edit.
const TLineBytes& TRichEditAdapter::LineOf(const QTextBlock& block) const {
  auto* line = static_cast<TLineBytes*>(block.userData());
  if (!line) {
    line = new TLineBytes;
    // A QTextBlock is only a handle; the copy refers to the same block and allows the call that
    // the const reference does not.
    QTextBlock(block).setUserData(line);  // the block owns it
  }
  if (!line->valid) Fill(*line, BlockText(block));
  return *line;
}

// Joins all lines with "\r\n" and notes where each starts. For the lines "ab" and "中", starts_
// becomes {0, 4} and joined_ holds 6 bytes. Offsets used with the engine count both bytes of each
// line break, while the document counts one separator.
void TRichEditAdapter::EnsureIndex() const {
  if (!indexDirty_) return;
  QTextDocument* doc = editor_.document();
  starts_.clear();
  starts_.reserve(static_cast<size_t>(doc->blockCount()));
  joined_.clear();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (b != doc->begin()) joined_ += "\r\n";
    starts_.push_back(static_cast<int32_t>(joined_.size()));
    joined_ += LineOf(b).bytes;
  }
  indexDirty_ = false;
}

std::string TRichEditAdapter::Text() const {
  EnsureIndex();
  return joined_;
}

int TRichEditAdapter::BlockOfOffset(int32_t offset) const {
  EnsureIndex();
  auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return it == starts_.begin() ? 0 : static_cast<int>(it - starts_.begin()) - 1;
}

// Turns a byte offset within the line into a document position. Offsets at or past the line's end,
// including those inside its "\r\n", give the end of the line, and negative ones its start.
int TRichEditAdapter::UnitAt(const QTextBlock& block, int32_t local) const {
  const TLineBytes& line = LineOf(block);
  const QString& text = line.text;
  if (local >= static_cast<int32_t>(line.bytes.size())) return block.position() + text.size();
  if (local <= 0) return block.position();
  if (!line.unitStart.empty()) {
    // The last unit whose start is at or before `local`.
    auto it = std::upper_bound(line.unitStart.begin(), line.unitStart.end() - 1, local);
    int unit = static_cast<int>(it - line.unitStart.begin()) - 1;
    // The search lands on the second half of a surrogate pair. With starts {0, 1, 1, 2, 3}, byte 1
    // first gives unit 2 and this steps back to 1, so no position splits the pair.
    while (unit > 0 && line.unitStart[static_cast<size_t>(unit - 1)] ==
                           line.unitStart[static_cast<size_t>(unit)])
      --unit;
    return block.position() + unit;
  }
  int32_t at = 0;
  int unit = 0;
  while (unit < text.size()) {
    const int w = SimpleWidth(text.at(unit));
    // An offset inside a two-byte character goes back to its start: in "a中", byte 2 gives unit 1.
    if (at + w > local) break;
    at += w;
    ++unit;
  }
  return block.position() + unit;
}

// The reverse of PositionAt: a document position becomes a byte offset in the joined text. A
// position outside every block gives the end of the text.
int32_t TRichEditAdapter::OffsetAt(int position) const {
  EnsureIndex();
  QTextBlock block = editor_.document()->findBlock(position);
  if (!block.isValid()) return static_cast<int32_t>(joined_.size());
  const TLineBytes& line = LineOf(block);
  const QString& text = line.text;
  const int unit = std::clamp(position - block.position(), 0, static_cast<int>(text.size()));
  int32_t local = 0;
  if (!line.unitStart.empty()) {
    local = line.unitStart[static_cast<size_t>(unit)];
  } else {
    for (int i = 0; i < unit; ++i) local += SimpleWidth(text.at(i));
  }
  return starts_[static_cast<size_t>(block.blockNumber())] + local;
}

int TRichEditAdapter::PositionAt(int32_t offset) const {
  EnsureIndex();
  QTextBlock block = editor_.document()->findBlockByNumber(BlockOfOffset(offset));
  return UnitAt(block, offset - starts_[static_cast<size_t>(block.blockNumber())]);
}

int32_t TRichEditAdapter::SelStart() const {
  // The order of these checks matters: a hidden selection is answered from the stored values, then
  // the caret override, and the editor's own cursor comes last. SelLength follows the same order.
  if (hidden_) return selStart_;
  if (caretOverride_) return OffsetAt(*caretOverride_);
  return OffsetAt(editor_.textCursor().selectionStart());
}

int32_t TRichEditAdapter::SelLength() const {
  if (hidden_) return selLength_;
  if (caretOverride_) return 0;
  const QTextCursor c = editor_.textCursor();
  return OffsetAt(c.selectionEnd()) - OffsetAt(c.selectionStart());
}

// Start and length are bytes of the joined text. While the selection is hidden or the caret
// overridden, they are only stored, so marking does not move the user's cursor or scroll the
// editor.
void TRichEditAdapter::Select(int32_t start, int32_t length) {
  selStart_ = start;
  selLength_ = length;
  if (hidden_ || caretOverride_) return;
  QTextCursor c(editor_.document());
  c.setPosition(PositionAt(start));
  c.setPosition(PositionAt(start + length), QTextCursor::KeepAnchor);
  editor_.setTextCursor(c);
}

void TRichEditAdapter::SetSelAttributes(TgdFontStyle style, TgdColor color) {
  // During marking the format is only queued for the stored range, and one later Flush applies the
  // whole batch. Otherwise it goes to the editor's visible selection at once.
  if (hidden_ || caretOverride_) {
    ApplyToPending(selStart_, selLength_, FormatIndex(style, color));
    return;
  }
  const QTextCursor c = editor_.textCursor();
  const int32_t start = OffsetAt(c.selectionStart());
  ApplyToPending(start, OffsetAt(c.selectionEnd()) - start, FormatIndex(style, color));
  Flush();
}

void TRichEditAdapter::SetHideSelection(bool hide) {
  // The current selection must be stored before hidden_ is set, because SelStart and SelLength
  // then read the stored values. Hiding again while hidden keeps what is stored.
  if (hide && !hidden_) {
    selStart_ = SelStart();
    selLength_ = SelLength();
  }
  hidden_ = hide;
  if (!hide) Flush();
}

// The override is a document position, not a byte offset; SelStart converts it. nullopt removes
// it.
void TRichEditAdapter::SetCaretOverride(std::optional<int> position) {
  caretOverride_ = position;
}

// Ends both marking states and then shows the queued formats. The editor's cursor stays where it
// was.
void TRichEditAdapter::FinishMarking() {
  hidden_ = false;
  caretOverride_.reset();
  Flush();
}

// Returns the index of the format for this style and colour, adding it on first use. Queued spans
// hold these indexes, so existing entries must not be moved or removed.
int TRichEditAdapter::FormatIndex(TgdFontStyle style, TgdColor color) {
  for (size_t i = 0; i < formats_.size(); ++i)
    if (formats_[i].first.first == style && formats_[i].first.second == color)
      return static_cast<int>(i);
  QTextCharFormat f;
  f.setForeground(QColor(color.r, color.g, color.b));
  f.setFontWeight(style == TgdFontStyle::Bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(style == TgdFontStyle::Italic);
  formats_.push_back({{style, color}, f});
  return static_cast<int>(formats_.size()) - 1;
}

void TRichEditAdapter::ApplyToPending(int32_t start, int32_t length, int format) {
  if (length <= 0) return;
  EnsureIndex();
  const int32_t end = start + length;
  int number = BlockOfOffset(start);
  QTextBlock block = editor_.document()->findBlockByNumber(number);
  for (; block.isValid(); block = block.next(), ++number) {
    const int32_t lineStart = starts_[static_cast<size_t>(number)];
    if (lineStart >= end) break;
    const int32_t lineEnd = lineStart + static_cast<int32_t>(LineOf(block).bytes.size());
    const int32_t a = std::max(start, lineStart), b = std::min(end, lineEnd);
    // Nothing of this line's text is covered, as when the range starts in its line break.
    if (a >= b) continue;
    const int position = block.position();
    const int u0 = UnitAt(block, a - lineStart) - position;
    const int u1 = UnitAt(block, b - lineStart) - position;
    // A range that covers only the first byte of a two-byte character shrinks to no units at all.
    if (u1 <= u0) continue;
    auto at = pending_.lower_bound(number);  // marking goes forward: usually the end
    if (at == pending_.end() || at->first != number)
      at = pending_.emplace_hint(at, number, std::vector<TSpan>());
    // Spans stay in the order they were queued, since Overlay lets the later one win where they
    // overlap.
    at->second.push_back(TSpan{u0, u1 - u0, format});
  }
}

QList<QTextLayout::FormatRange> TRichEditAdapter::Overlay(
    const QList<QTextLayout::FormatRange>& old, const std::vector<TSpan>& spans, int lineLength) {
  // Paint each unit with the index of the format that covers it last: the
  // old ranges first (as indexes past formats_), then the new spans.
  const int fresh = static_cast<int>(formats_.size());
  // -1 stands for a unit without a format; such units produce no range.
  paint_.assign(static_cast<size_t>(lineLength), -1);
  auto paint = [&](int start, int length, int index) {
    // Clamping keeps ranges that reach past the line from writing outside paint_.
    const int a = std::clamp(start, 0, lineLength), b = std::clamp(start + length, 0, lineLength);
    std::fill(paint_.begin() + a, paint_.begin() + b, index);
  };
  for (qsizetype i = 0; i < old.size(); ++i)
    paint(old[i].start, old[i].length, fresh + static_cast<int>(i));
  for (const TSpan& s : spans) paint(s.start, s.length, s.format);
  // Runs of one index become one range.
  QList<QTextLayout::FormatRange> ranges;
  // For example, an old format over units 0 to 4 with a new span over 1 and 2 comes out as three
  // ranges: 0, 1 to 2, and 3 to 4.
  for (int i = 0; i < lineLength;) {
    const int index = paint_[static_cast<size_t>(i)];
    int j = i + 1;
    while (j < lineLength && paint_[static_cast<size_t>(j)] == index) ++j;
    if (index >= 0) {
      const QTextCharFormat& f =
          index < fresh ? formats_[static_cast<size_t>(index)].second : old[index - fresh].format;
      ranges << QTextLayout::FormatRange{i, j - i, f};
    }
    i = j;
  }
  return ranges;
}

// Applies the queued spans to the line layouts. Formats set there are not part of the document's
// content, so they leave the text and the undo history alone.
void TRichEditAdapter::Flush() {
  if (pending_.empty()) return;
  applying_ = true;
  QTextDocument* doc = editor_.document();
  int from = -1, to = -1;
  QTextBlock block;
  for (auto& [number, spans] : pending_) {
    // pending_ is ordered by line number, so for neighbouring lines the next block is taken
    // directly instead of being looked up.
    block = block.isValid() && block.blockNumber() + 1 == number ? block.next()
                                                                 : doc->findBlockByNumber(number);
    if (!block.isValid()) continue;
    QTextLayout* layout = block.layout();
    const QList<QTextLayout::FormatRange> old = layout->formats();
    // A block's length includes its separator, which carries no format here.
    QList<QTextLayout::FormatRange> ranges = Overlay(old, spans, block.length() - 1);
    if (SameRanges(ranges, old)) continue;
    layout->setFormats(ranges);
    if (from < 0) from = block.position();
    // `from` stays at the first changed line and `to` follows the last one, so a single dirty
    // range covers them all.
    to = block.position() + block.length();
  }
  pending_.clear();
  // Setting a layout's formats does not redraw it; this makes the document lay out and paint the
  // range again. It runs while applying_ is still set, so the cached bytes are kept.
  if (from >= 0) doc->markContentsDirty(from, to - from);
  applying_ = false;
}

void TRichEditAdapter::ClearFormats() {
  // Queued spans are dropped as well, or the next Flush would bring formats back.
  pending_.clear();
  applying_ = true;
  QTextDocument* doc = editor_.document();
  bool any = false;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (b.layout()->formats().isEmpty()) continue;
    b.layout()->clearFormats();
    any = true;
  }
  // When no line had formats, the document is not laid out again.
  if (any) doc->markContentsDirty(0, doc->characterCount());
  applying_ = false;
}

}  // namespace wb
