// The classic printf-like format routine.
//
// A specifier is "%" [index ":"] ["-"] [width] ["." precision] type, with
// type one of d u x e f g n m s in either case; index, width and precision
// may be "*" (taken from the argument list); "%%" is a percent sign. Results
// follow the classic Pascal format routine in the system's locale: "%e" and
// "%g" default to 15 significant digits ("1.23450000000000E+003",
// "0.333333333333333"), "%n" of 1234.5 is "1,234.50", "%m" of -1234.5 is
// "-$1,234.50", "%x" of 255 is "FF".
//
// Details of the types:
//   d u x   "%u" and "%x" take a negative value that fits 32 bits as its
//           32-bit two's complement, a smaller one as 64-bit.
//   e f g   doubles are written from 15 significant digits (more when "%e"
//   n m     or "%g" ask for more, at most 18); the written digits round
//           halves away from zero ("%f" of 2.675 is "2.68"); a value that
//           rounds to zero has no sign; "%f" and "%n" of a value with more
//           than 15 integer digits give the "%e" form; NaN and the
//           infinities are "NAN", "INF", "-INF".
//   s       precision counts bytes and never ends inside a double-byte
//           character.
// A width or precision above 65536 is refused as invalid; a negative one
// taken from "*" counts as none. A result longer than kMaxTextBytes
// (platform/variant.h) raises ETextTooLong.
//
// Errors (EFormatError), %s being the whole format text:
//   "Format '%s' invalid or incompatible with argument"
//   "No argument for format '%s'"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lv {

// One argument of the format routine: an integer, a floating-point value or
// a text, as the caller chose from its value.
struct FormatArg {
  enum class Type : uint8_t { Integer, Float, Text } type;
  int64_t i = 0;
  double d = 0;
  std::string s;  // code page 950

  static FormatArg Int(int64_t v) { return {Type::Integer, v, 0, {}}; }
  static FormatArg Float(double v) { return {Type::Float, 0, v, {}}; }
  static FormatArg Text(std::string v) { return {Type::Text, 0, 0, std::move(v)}; }
};

std::string Format(std::string_view fmt, const std::vector<FormatArg>& args);

}  // namespace lv
