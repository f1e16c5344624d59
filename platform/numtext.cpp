// Numbers as text and text as numbers: FloatToText, CurrencyToText, the
// integer and floating point readers, and RoundHalfEven.
//
// Nothing here depends on the C library's current locale: digits are
// produced with std::to_chars and read with strtod_l in the "C" locale, and
// the separators are the system's own ("." always).
#include "platform/numtext.h"

#include <locale.h>  // newlocale, strtod_l (POSIX)

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/exception.h"

namespace lv {

namespace {

// Significant digits of the general form, as the classic FloatToStr.
constexpr int kFloatDigits = 15;
// Fixed notation is used for decimal exponents in this range (value
// d.ddd * 10^e): from 0.00001 up to 15 digits before the point.
constexpr int kFixedMinExponent = -5;
constexpr int kFixedMaxExponent = kFloatDigits - 1;
// A hexadecimal integer holds at most 64 bits.
constexpr int kMaxHexDigits = 16;

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// ---- floating point to text ----

std::string FloatToText(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  if (v == 0) return "0";  // also -0

  // d.dddddddddddddde[+-]x, correctly rounded to 15 significant digits.
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                           kFloatDigits - 1);
  std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
  size_t epos = sci.find('e');
  std::string digits;  // the significant digits without the point
  for (char c : sci.substr(0, epos))
    if (c != '.') digits += c;
  int exp = 0;
  std::from_chars(sci.data() + epos + 1 + (sci[epos + 1] == '+'), sci.data() + sci.size(), exp);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  if (v < 0) out += '-';
  int n = static_cast<int>(digits.size());
  if (exp >= kFixedMinExponent && exp <= kFixedMaxExponent) {
    if (exp >= 0) {
      int whole = exp + 1;  // digits before the point
      if (n <= whole) {
        out += digits;
        out.append(static_cast<size_t>(whole - n), '0');
      } else {
        out.append(digits, 0, static_cast<size_t>(whole));
        out += '.';
        out.append(digits, static_cast<size_t>(whole));
      }
    } else {
      out += "0.";
      out.append(static_cast<size_t>(-exp - 1), '0');
      out += digits;
    }
  } else {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'E';
    out += std::to_string(exp);
  }
  return out;
}

std::string CurrencyToText(int64_t scaled) {
  // Magnitude in unsigned arithmetic, so the most negative value is exact.
  uint64_t mag = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  std::string out;
  if (scaled < 0) out += '-';
  out += std::to_string(mag / 10000);
  unsigned frac = static_cast<unsigned>(mag % 10000);
  if (frac != 0) {
    char dec[5] = {char('0' + frac / 1000), char('0' + frac / 100 % 10), char('0' + frac / 10 % 10),
                   char('0' + frac % 10), 0};
    int len = 4;
    while (dec[len - 1] == '0') --len;
    out += '.';
    out.append(dec, static_cast<size_t>(len));
  }
  return out;
}

// ---- text to integer ----

bool TryStrToInt64(std::string_view s, int64_t& out) {
  s = Trim(s);
  bool neg = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    neg = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  uint64_t mag = 0;
  if (s[0] == '$') {
    // Hexadecimal: the digits are the bit pattern, so "$FFFFFFFFFFFFFFFF" is -1.
    s.remove_prefix(1);
    if (s.empty() || s.size() > static_cast<size_t>(kMaxHexDigits)) return false;
    for (char c : s) {
      int h = HexValue(c);
      if (h < 0) return false;
      mag = mag << 4 | static_cast<uint64_t>(h);
    }
    out = static_cast<int64_t>(neg ? 0 - mag : mag);
    return true;
  }
  // Decimal: the magnitude may reach 2^63 only for a negative value.
  const uint64_t limit = neg ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (char c : s) {
    if (!IsDigit(c)) return false;
    uint64_t d = static_cast<uint64_t>(c - '0');
    if (mag > (limit - d) / 10) return false;
    mag = mag * 10 + d;
  }
  out = static_cast<int64_t>(neg ? 0 - mag : mag);
  return true;
}

int64_t StrToInt64(std::string_view s) {
  int64_t v;
  if (!TryStrToInt64(s, v))
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
  return v;
}

// ---- text to floating point ----

namespace {

// True when `s` is [sign] digits [. digits] [(e|E) [sign] digits] with at
// least one mantissa digit; the point may stand first ("0.5" as ".5") or
// last ("5.").
bool IsDecimalNumber(std::string_view s) {
  size_t i = 0, n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissa = 0;
  while (i < n && IsDigit(s[i])) ++i, ++mantissa;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++mantissa;
  }
  if (mantissa == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == n;
}

// The "C" locale, made once and kept for the life of the program.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

}  // namespace

bool TryStrToFloat(std::string_view s, double& out) {
  s = Trim(s);
  if (!IsDecimalNumber(s)) return false;
  // strtod_l wants a terminated text; numbers are short.
  char small[64];
  std::string big;
  const char* text;
  if (s.size() < sizeof small) {
    std::memcpy(small, s.data(), s.size());
    small[s.size()] = 0;
    text = small;
  } else {
    big.assign(s);
    text = big.c_str();
  }
  double v = strtod_l(text, nullptr, CLocale());
  // A value beyond the double range is not a number the system can hold;
  // one too small for it reads as (nearly) zero, as the classic reader does.
  if (std::isinf(v)) return false;
  out = v;
  return true;
}

double StrToFloat(std::string_view s) {
  double v;
  if (!TryStrToFloat(s, v))
    throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
  return v;
}

// ---- rounding ----

double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  // On the magnitude, where a - floor(a) is exact; the sign comes back last.
  double a = std::fabs(v);
  double f = std::floor(a);
  double diff = a - f;
  double r = diff > 0.5 ? f + 1 : diff < 0.5 ? f : std::fmod(f, 2) == 0 ? f : f + 1;
  return std::copysign(r, v);
}

}  // namespace lv
