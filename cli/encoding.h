// Script text in and printed text out of the command line tool.
//
// Scripts arrive as UTF-8 (with or without a byte order mark) or as code
// page 950 bytes and reach the engine as code page 950. Everything the tool
// prints is UTF-8 with LF line breaks.
//
// In this file: the encoding names, the decoding of a script and of an
// input line, the conversions for printing.
#pragma once

#include <string>
#include <string_view>

namespace lv::cli {

enum class Encoding {
  Auto,   // valid UTF-8 is UTF-8, anything else code page 950
  Utf8,   // UTF-8; invalid bytes are an error
  Cp950,  // code page 950 bytes, taken as they are
};

// "auto", "utf8" (also "utf-8"), "cp950" (also "big5"); false for others.
bool ParseEncodingName(std::string_view name, Encoding& out);

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

struct DecodedScript {
  bool ok = false;
  std::string text;   // the script in code page 950 (when ok)
  std::string error;  // UTF-8 description naming the 1-based line (when not ok)
};

// The script bytes as code page 950 text. A UTF-8 byte order mark is
// dropped. A character that code page 950 cannot hold is an error naming
// its line and the character.
DecodedScript DecodeScript(std::string_view bytes, Encoding encoding);

// One line a dialog read from standard input (UTF-8, its line break
// already removed) as code page 950. Bytes that are not valid UTF-8, or a
// character that code page 950 cannot hold, make it fail; the error is
// ASCII only (it names the character by its code point), so that it can
// travel in an engine report, which is code page 950.
DecodedScript DecodeInputLine(std::string_view utf8);

// Code page 950 text for printing: UTF-8, with CR LF and lone CR turned into
// LF. Bytes that are no code page 950 character print as U+FFFD.
std::string PrintableText(std::string_view cp950);
// The same for UTF-16 text (unpaired surrogates print as U+FFFD).
std::string PrintableText(std::u16string_view wide);

}  // namespace lv::cli
