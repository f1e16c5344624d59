// A rich-text editor for tests of token marking: it holds a code page 950
// text with a caret, records every format applied as (start, length,
// style, colour) of the selection at that moment, keeps the last format of
// every byte, and fails the test on a selection outside the text.
//
// In this file: the printers of the editor types, FormatRecord, and
// FakeRichEdit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gdEditorIntf.h"
#include "platform/exception.h"

inline const char* StyleName(TgdFontStyle s) {
  switch (s) {
    case TgdFontStyle::Regular:
      return "regular";
    case TgdFontStyle::Bold:
      return "bold";
    case TgdFontStyle::Italic:
      return "italic";
  }
  return "?";
}

inline void PrintTo(const TgdColor& c, std::ostream* os) {
  *os << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

// A style with a colour.
struct Format {
  TgdFontStyle style;
  TgdColor color;
  bool operator==(const Format& o) const { return style == o.style && color == o.color; }
};

inline void PrintTo(const Format& f, std::ostream* os) {
  *os << StyleName(f.style) << " ";
  PrintTo(f.color, os);
}

struct FormatRecord {
  int32_t start;
  int32_t length;
  Format format;
  bool operator==(const FormatRecord& o) const {
    return start == o.start && length == o.length && format == o.format;
  }
};

inline void PrintTo(const FormatRecord& r, std::ostream* os) {
  *os << "(" << r.start << ", " << r.length << ", ";
  PrintTo(r.format, os);
  *os << ")";
}

class FakeRichEdit final : public IgdRichEdit {
 public:
  explicit FakeRichEdit(std::string cp950Text, int32_t caret = 0)
      : text(std::move(cp950Text)), selStart(caret), cells(text.size()) {}

  std::string Text() const override { return text; }
  int32_t SelStart() const override { return selStart; }
  int32_t SelLength() const override { return selLength; }
  void Select(int32_t start, int32_t length) override {
    if (start < 0 || length < 0 || static_cast<size_t>(start) + length > text.size())
      ADD_FAILURE() << "selection (" << start << ", " << length << ") outside a text of "
                    << text.size() << " bytes";
    ++selectCalls;
    selStart = start;
    selLength = length;
  }
  void SetSelAttributes(TgdFontStyle style, TgdColor color) override {
    if (throwOnAttributes) throw lv::Exception("editor failure");
    records.push_back({selStart, selLength, {style, color}});
    for (int32_t i = selStart; i < selStart + selLength && i < static_cast<int32_t>(cells.size());
         ++i)
      if (i >= 0) cells[i] = Format{style, color};
  }
  void SetHideSelection(bool hide) override {
    hideCalls.push_back(hide);
    hidden = hide;
  }

  // The format of bytes [start, start + length) when they all have the same
  // one; nothing when any of them is unformatted or they differ.
  std::optional<Format> FormatOf(size_t start, size_t length) const {
    if (length == 0 || start + length > cells.size()) return std::nullopt;
    std::optional<Format> f = cells[start];
    for (size_t i = start; i < start + length; ++i)
      if (!cells[i] || !(*cells[i] == *f)) return std::nullopt;
    return f;
  }
  // True when none of the bytes [start, start + length) was formatted.
  bool Untouched(size_t start, size_t length) const {
    for (size_t i = start; i < start + length && i < cells.size(); ++i)
      if (cells[i]) return false;
    return true;
  }

  std::string text;                          // the editor's text, code page 950
  int32_t selStart = 0;                      // selection start (the caret)
  int32_t selLength = 0;                     // selection length
  bool hidden = false;                       // the selection highlight is hidden
  bool throwOnAttributes = false;            // SetSelAttributes fails (for clean-up tests)
  int selectCalls = 0;                       // Select calls in all
  std::vector<FormatRecord> records;         // every format applied, in order
  std::vector<bool> hideCalls;               // every SetHideSelection argument, in order
  std::vector<std::optional<Format>> cells;  // per byte, the last format applied
};
