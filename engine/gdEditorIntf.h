// The rich-text editor as the engine sees it when it colours a script.
//
// Offsets are 0-based byte offsets into the editor's text in code page 950
// with CR LF line ends; the host's adapter maps them to its own positions.
#pragma once

#include <cstdint>
#include <string>

enum class TgdFontStyle : uint8_t { Regular, Bold, Italic };

struct TgdColor {
  uint8_t r, g, b;
  friend bool operator==(TgdColor a, TgdColor b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

class IgdRichEdit {
 public:
  virtual ~IgdRichEdit() = default;
  // The whole text, code page 950, CR LF after every line but the last.
  virtual std::string Text() const = 0;
  // Start and length of the selection; with nothing selected the start is
  // the caret.
  virtual int32_t SelStart() const = 0;
  virtual int32_t SelLength() const = 0;
  virtual void Select(int32_t start, int32_t length) = 0;
  // Style and colour of the selected text.
  virtual void SetSelAttributes(TgdFontStyle style, TgdColor color) = 0;
  // Hides (true) or shows the selection highlight.
  virtual void SetHideSelection(bool hide) = 0;
};
