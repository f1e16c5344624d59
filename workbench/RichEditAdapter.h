// The script editor as the engine's rich-text editor: a QPlainTextEdit seen
// through code page 950 byte offsets with CR LF line ends.
//
// Colours are per-line layout formats (QTextLayout::setFormats), so marking
// never enters the undo history and never makes the document modified.
// While the engine has the selection hidden (the whole of a marking pass)
// its selections are kept here and do not move the editor's caret; the
// formats they receive are collected per line and applied in one batch when
// the selection is shown again.
//
// Each line caches its code page 950 bytes (in the line's user data) until
// it changes; the offsets of the lines are rebuilt after a change, so
// mapping an offset costs a bisection and a walk along one line.
//
// In this file: TRichEditAdapter.
#pragma once

#include <QObject>
#include <QTextLayout>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/gdEditorIntf.h"

class QPlainTextEdit;
class QTextBlock;

namespace wb {

class TLineBytes;

class TRichEditAdapter : public QObject, public IgdRichEdit {
  Q_OBJECT

 public:
  explicit TRichEditAdapter(QPlainTextEdit& editor);
  ~TRichEditAdapter() override;

  // ---- IgdRichEdit ----
  std::string Text() const override;
  int32_t SelStart() const override;
  int32_t SelLength() const override;
  void Select(int32_t start, int32_t length) override;
  void SetSelAttributes(TgdFontStyle style, TgdColor color) override;
  void SetHideSelection(bool hide) override;

  // ---- positions ----
  // Byte offset of an editor position.
  int32_t OffsetAt(int position) const;
  // Editor position of a byte offset; an offset inside a line break (or past
  // the end) maps to the end of that line (of the text). An offset inside a
  // two-byte character maps to the character's start.
  int PositionAt(int32_t offset) const;

  // ---- marking ----
  // While set, SelStart reports this editor position with nothing selected,
  // so the engine marks the line that holds it instead of the caret's line.
  void SetCaretOverride(std::optional<int> position);
  // Applies the formats collected so far and ends a marking pass (selection
  // shown, override cleared); harmless when no pass is open.
  void FinishMarking();
  // Every line back to regular black.
  void ClearFormats();
  // True while formats are being applied: document notices raised by that
  // are no edits.
  bool Applying() const { return applying_; }

 private:
  struct TSpan {
    int start;   // UTF-16 index in the line
    int length;  // UTF-16 units
    int format;  // index into formats_
  };

  void DocumentChanged(int position, int removed, int added);
  void EnsureIndex() const;
  const TLineBytes& LineOf(const QTextBlock& block) const;
  // Editor position of byte `local` of line `block`.
  int UnitAt(const QTextBlock& block, int32_t local) const;
  int BlockOfOffset(int32_t offset) const;
  // The index in formats_ of a style and colour (added when new).
  int FormatIndex(TgdFontStyle style, TgdColor color);
  void ApplyToPending(int32_t start, int32_t length, int format);
  // The line's layout formats with `spans` laid over them.
  QList<QTextLayout::FormatRange> Overlay(const QList<QTextLayout::FormatRange>& old,
                                          const std::vector<TSpan>& spans, int lineLength);
  void Flush();

  QPlainTextEdit& editor_;
  mutable bool indexDirty_ = true;             // lines changed since the offsets were built
  mutable std::vector<int32_t> starts_;        // byte offset of each line, by line number
  mutable std::string joined_;                 // the whole text, CR LF between lines
  bool hidden_ = false;                        // the engine has hidden the selection
  int32_t selStart_ = 0;                       // the engine's selection while hidden: start
  int32_t selLength_ = 0;                      // and length, in bytes
  std::optional<int> caretOverride_;           // position SelStart reports instead of the caret
  std::map<int, std::vector<TSpan>> pending_;  // formats to apply, by line number, in order
  // The formats marking has used, one per style and colour, shared by every
  // range that uses them (so comparing two ranges' formats is cheap).
  std::vector<std::pair<std::pair<TgdFontStyle, TgdColor>, QTextCharFormat>> formats_;
  std::vector<int> paint_;  // Overlay's scratch: per UTF-16 unit, the index of its format
  bool applying_ = false;   // inside Flush / ClearFormats
};

}  // namespace wb
