// Script decoding and printable text for the command line tool.
//
// In this file, in order: encoding names, UTF-8 validation, decoding a
// script to code page 950 (with the line and character of a failure),
// decoding an input line, and the conversions for printing.
#include "cli/encoding.h"

#include <cstdint>
#include <cstdio>

#include "platform/cp950.h"
#include "platform/exception.h"

namespace lv::cli {

namespace {

// Turns script and dialog bytes into code page 950 for the engine, and engine text back into UTF-8
// for printing. Both decoders first convert the whole text at once and go through it character by
// character only after a failure, to find what to name in the error. Utf8SequenceAt is the step
// under validation, error search and line reporting. Decoding reports failure in its result, while
// printing replaces what it cannot show and carries on. The functions share no state, so they can
// be called in any order.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// What a character that cannot be shown prints as (U+FFFD in UTF-8).
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at `i`, or 0 when the bytes
// there are not one; `cp` receives the code point.
size_t Utf8SequenceAt(std::string_view s, size_t i, uint32_t& cp) {
  // The caller guarantees that `i` is inside `s`. `cp` may hold a partial value when the result is
  // 0.
  unsigned char b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  size_t n;
  uint32_t min;
  // C0 and C1 could only start overlong two-byte forms, and F5 and above would pass U+10FFFF, so
  // neither is accepted as a first byte.
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2, cp = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3, cp = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4, cp = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is malformed; this check also keeps the loop below
  // inside `s`.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E4 B8 AD gives 4, then 0x138, then 0x4E2D.
    cp = (cp << 6) | (c & 0x3F);
  }
  // The lead byte alone does not rule out overlong forms: E0 80 80 decodes to 0, below the 0x800
  // minimum for three bytes.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// 1-based line of byte `offset`, lines broken at CR LF, lone CR and lone LF
// as the scanner breaks them.
int LineOf(std::string_view s, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < s.size(); ++i) {
    if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= s.size() || s[i + 1] != '\n'))) ++line;
  }
  return line;
}

std::string CodePointName(uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// The first character of `utf8` (known valid) that code page 950 cannot
// hold; npos when every one converts.
size_t FirstUnconvertible(std::string_view utf8, uint32_t& cp) {
  for (size_t i = 0; i < utf8.size();) {
    size_t n = Utf8SequenceAt(utf8, i, cp);
    if (n > 1) {  // ASCII always converts
      try {
        cp950::FromUtf8(utf8.substr(i, n));
      } catch (const lv::EEncodingError&) {
        return i;
      }
    }
    // Stepping one byte on a malformed sequence keeps the loop moving even if the text was not
    // validated first.
    i += n == 0 ? 1 : n;
  }
  return std::string_view::npos;
}

DecodedScript FromUtf8Script(std::string_view body) {
  DecodedScript out;
  try {
    out.text = cp950::FromUtf8(body);
    out.ok = true;
    return out;
  } catch (const lv::EEncodingError&) {
  }
  uint32_t cp = 0;
  size_t at = FirstUnconvertible(body, cp);
  // Each character converts alone although the whole text did not, so there is no place to name.
  if (at == std::string_view::npos) {
    out.error = "the script cannot be converted to code page 950";
    return out;
  }
  size_t n = Utf8SequenceAt(body, at, cp);
  out.error = "line " + std::to_string(LineOf(body, at)) + ": the character \"" +
              std::string(body.substr(at, n)) + "\" (" + CodePointName(cp) +
              ") cannot be written in code page 950";
  return out;
}

// The look-ahead ends with `utf8`, so a caller that passes text in pieces has to deal with a CR LF
// split between two of them.
void AppendNormalisedBreaks(std::string& out, std::string_view utf8) {
  for (size_t i = 0; i < utf8.size(); ++i) {
    char c = utf8[i];
    if (c == '\r') {
      out += '\n';
      if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
}

}  // namespace

// `out` keeps its former value when the name is unknown.
bool ParseEncodingName(std::string_view name, Encoding& out) {
  std::string n = cp950::LowerCase(name);
  if (n == "auto") {
    out = Encoding::Auto;
  } else if (n == "utf8" || n == "utf-8") {
    out = Encoding::Utf8;
  } else if (n == "cp950" || n == "big5") {
    out = Encoding::Cp950;
  } else {
    return false;
  }
  return true;
}

bool IsValidUtf8(std::string_view bytes) {
  uint32_t cp;
  for (size_t i = 0; i < bytes.size();) {
    size_t n = Utf8SequenceAt(bytes, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

DecodedScript DecodeScript(std::string_view bytes, Encoding encoding) {
  std::string_view body = bytes;
  bool bom = body.substr(0, kUtf8Bom.size()) == kUtf8Bom;
  if (bom) body.remove_prefix(kUtf8Bom.size());
  switch (encoding) {
    case Encoding::Cp950:
      // Returns `bytes`, not `body`: in code page 950 the three mark bytes are ordinary data.
      return {true, std::string(bytes), {}};
    case Encoding::Auto:
      // Plain ASCII passes this test too, which does no harm, as it reads the same in both
      // encodings.
      if (!IsValidUtf8(body)) return {true, std::string(bytes), {}};
      return FromUtf8Script(body);
    case Encoding::Utf8:
      break;
  }
  // Only the explicit UTF-8 choice gets here. The walk repeats IsValidUtf8 because it needs the
  // offset of the first bad byte to name its line.
  uint32_t cp;
  for (size_t i = 0; i < body.size();) {
    size_t n = Utf8SequenceAt(body, i, cp);
    if (n == 0) {
      DecodedScript out;
      out.error = "line " + std::to_string(LineOf(body, i)) + ": the bytes are not valid UTF-8";
      return out;
    }
    i += n;
  }
  return FromUtf8Script(body);
}

DecodedScript DecodeInputLine(std::string_view utf8) {
  DecodedScript out;
  if (!IsValidUtf8(utf8)) {
    out.error = "the bytes are not valid UTF-8";
    return out;
  }
  try {
    out.text = cp950::FromUtf8(utf8);
    out.ok = true;
    return out;
  } catch (const lv::EEncodingError&) {
  }
  uint32_t cp = 0;
  if (FirstUnconvertible(utf8, cp) == std::string_view::npos) {
    out.error = "the text cannot be converted to code page 950";
  } else {
    // Gives the code point alone, unlike FromUtf8Script, which also quotes the character.
    out.error = "the character " + CodePointName(cp) + " cannot be written in code page 950";
  }
  return out;
}

std::string PrintableText(std::string_view text) {
  std::string out;
  // A two-byte character usually takes three bytes in UTF-8, so 100 bytes may grow to about 150.
  out.reserve(text.size() + text.size() / 2);
  try {
    AppendNormalisedBreaks(out, cp950::ToUtf8(text));
    return out;
  } catch (const lv::EEncodingError&) {
    out.clear();
  }
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      AppendNormalisedBreaks(out, text.substr(i, 1));
      // The call above saw only the CR, so the LF after it is skipped here; otherwise CR LF would
      // print as two breaks.
      if (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++i;
      continue;
    }
    // A lead byte that ends the text has no partner and is tried alone.
    size_t n = cp950::IsLeadByte(b) && i + 1 < text.size() ? 2 : 1;
    try {
      out += cp950::ToUtf8(text.substr(i, n));
      i += n;
    } catch (const lv::EEncodingError&) {
      out += kReplacement;
      // Moves one byte even after a failed pair, so an ASCII second byte, such as a line break, is
      // still printed.
      i += 1;
    }
  }
  return out;
}

std::string PrintableText(std::u16string_view wide) {
  std::string out;
  try {
    AppendNormalisedBreaks(out, cp950::Utf16ToUtf8(wide));
    return out;
  } catch (const lv::EEncodingError&) {
    out.clear();
  }
  for (size_t i = 0; i < wide.size();) {
    size_t n = 1;
    char16_t u = wide[i];
    // Both halves of a surrogate pair must be converted together: D83D DE00 is one step of two
    // units, while a lone D83D is a step of one.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF)
      n = 2;
    try {
      AppendNormalisedBreaks(out, cp950::Utf16ToUtf8(wide.substr(i, n)));
    } catch (const lv::EEncodingError&) {
      out += kReplacement;
    }
    i += n;
  }
  return out;
}

}  // namespace lv::cli
