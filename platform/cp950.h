// Code page 950 (Big5) text services.
//
// Script text is byte text in code page 950: a lead byte 0x81..0xFE starts a
// two-byte character whose second byte may itself be an ASCII letter ("乙" is
// A4 41). Casing and case-insensitive comparison therefore touch single-byte
// ASCII letters only and never the second byte of a double-byte character.
// Conversions to and from UTF-8 / UTF-16 never drop or replace a character:
// what cannot be converted is an EEncodingError naming it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lv::cp950 {

// True for 0x81..0xFE, the bytes that start a two-byte character.
constexpr bool IsLeadByte(unsigned char b) {
  return b >= 0x81 && b <= 0xFE;
}

// Single-byte ASCII letters to capitals / small letters; the second byte of a
// double-byte character is left alone. The InPlace forms change `s` itself,
// for a caller that owns a text it no longer needs as it was.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
void UpperCaseInPlace(std::string& s);
void LowerCaseInPlace(std::string& s);

// True when every unit is ASCII (below 0x80). Such a text has the same
// values in code page 950 and UTF-16, one byte per unit, so its byte
// positions are its unit positions and no character of it is double-byte.
bool IsAscii(std::string_view s);
// An ASCII text in the other width, checked and copied in one pass; false,
// with `out` unspecified, when a unit is not ASCII.
bool WidenAscii(std::string_view s, std::u16string& out);
bool NarrowAscii(std::u16string_view s, std::string& out);

// Compares with ASCII letters folded (double-byte characters byte-exact):
// <0, 0, >0 in byte order of the folded texts.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
// True when `s` begins with `prefix`, ASCII letters folded, and the prefix
// ends at a character boundary of `s`. An empty prefix begins every text.
bool StartsText(std::string_view prefix, std::string_view s);

// The longest beginning of `s` of at most `maxBytes` bytes that does not end
// inside a double-byte character.
std::string_view Head(std::string_view s, size_t maxBytes);

// 1-based byte position of the first occurrence of `sub` in `s` that starts
// at a character boundary (never on the second byte of a double-byte
// character); 0 when there is none or either text is empty. `from` is the
// 1-based position where the search starts (a character boundary).
int Pos(std::string_view sub, std::string_view s, int from = 1);

// Conversions. Errors name the character (and, for ToCp950, its 1-based
// index in the input) that cannot be converted.
std::string FromUtf8(std::string_view utf8);      // UTF-8 -> code page 950
std::string ToUtf8(std::string_view cp950);       // code page 950 -> UTF-8
std::u16string ToUtf16(std::string_view cp950);   // code page 950 -> UTF-16
std::string FromUtf16(std::u16string_view wide);  // UTF-16 -> code page 950
std::string Utf16ToUtf8(std::u16string_view wide);
std::u16string Utf8ToUtf16(std::string_view utf8);

// A UTF-8 text known at build time (messages, vocabulary) in code page 950.
// Throws like FromUtf8; meant for literals of the program itself.
inline std::string Lit(std::string_view utf8) {
  return FromUtf8(utf8);
}

}  // namespace lv::cp950
