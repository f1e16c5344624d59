// Reading numbers and dates out of variant text: ASCII narrowing of wide
// text, the Boolean names, text to double (decimal or "$hex"), text to currency (exact to the
// fourth decimal), text to date-time.
#include <cmath>

#include "platform/cp950.h"
#include "platform/numtext.h"
#include "platform/variant_rules.h"

namespace lv::varrules {

namespace {

// Currency holds value * 10000 in 64 bits.
constexpr int kCurrencyDecimals = 4;
// Largest year a date text may name, as the calendar of date-time values.
constexpr int kMaxYear = 9999;
// Digits a date or time field may have: the year has four.
constexpr int kMaxFieldDigits = 4;
constexpr double kSecondsPerDay = 86400;

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Reads an unsigned field of 1..kMaxFieldDigits digits at s[i].
bool ReadField(std::string_view s, size_t& i, int& out) {
  size_t start = i;
  out = 0;
  while (i < s.size() && IsDigit(s[i]) && i - start < kMaxFieldDigits)
    out = out * 10 + (s[i++] - '0');
  return i > start && (i == s.size() || !IsDigit(s[i]));
}

// Days from 1899-12-30 to a proleptic Gregorian date (civil-day count).
int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const int64_t fromEpoch1970 = era * 146097 + doe - 719468;
  return fromEpoch1970 + 25569;  // 1970-01-01 is day 25569
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// "y/m/d" at s[i]; the day count of that date.
bool ReadDate(std::string_view s, size_t& i, int64_t& days) {
  int y, m, d;
  if (!ReadField(s, i, y) || i >= s.size() || s[i++] != '/') return false;
  if (!ReadField(s, i, m) || i >= s.size() || s[i++] != '/') return false;
  if (!ReadField(s, i, d)) return false;
  if (y < 1 || y > kMaxYear || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
  days = DaysFromCivil(y, m, d);
  return true;
}

// "h:n[:s]" at s[i]; the fraction of a day.
bool ReadTime(std::string_view s, size_t& i, double& frac) {
  int h, n, sec = 0;
  if (!ReadField(s, i, h) || i >= s.size() || s[i++] != ':') return false;
  if (!ReadField(s, i, n)) return false;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!ReadField(s, i, sec)) return false;
  }
  if (h > 23 || n > 59 || sec > 59) return false;
  frac = (h * 3600 + n * 60 + sec) / kSecondsPerDay;
  return true;
}

}  // namespace

bool NarrowAscii(std::u16string_view w, std::string& out) {
  out.clear();
  out.reserve(w.size());
  for (char16_t c : w) {
    if (c >= 0x80) return false;
    out += static_cast<char>(c);
  }
  return true;
}

std::u16string WidenAscii(std::string_view s) {
  std::u16string w;
  w.reserve(s.size());
  for (char c : s) w += static_cast<char16_t>(static_cast<unsigned char>(c));
  return w;
}

bool BooleanName(std::string_view s, bool& value) {
  std::string_view t = Trim(s);
  if (cp950::SameText(t, "True")) return value = true, true;
  if (cp950::SameText(t, "False")) return value = false, true;
  return false;
}

bool TextToDouble(std::string_view s, double& out) {
  if (TryStrToFloat(s, out)) return true;
  int64_t i;
  if (!TryStrToInt64(s, i)) return false;  // what is left: "$hex"
  out = static_cast<double>(i);
  return true;
}

bool TextToCurrency(std::string_view s, int64_t& out, bool& overflow) {
  overflow = false;
  std::string_view t = Trim(s);
  // Plain decimals are read exactly; other forms (exponent, "$hex") go
  // through a double and are rounded to the fourth decimal from there.
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  __int128 mag = 0;
  int decimals = -1;  // digits read after the point; -1 before the point
  int digits = 0;
  int roundDigit = -1;  // first digit beyond the fourth decimal
  bool sticky = false;  // a non-zero digit after that one
  bool plain = true;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (!IsDigit(c)) {
      plain = false;
      break;
    }
    ++digits;
    if (decimals >= kCurrencyDecimals) {
      if (roundDigit < 0)
        roundDigit = c - '0';
      else if (c != '0')
        sticky = true;
      continue;
    }
    if (decimals >= 0) ++decimals;
    mag = mag * 10 + (c - '0');
    if (mag > (__int128{1} << 64)) {  // far beyond the range; stop growing
      overflow = true;
      return false;
    }
  }
  if (plain && digits > 0) {
    for (int k = decimals < 0 ? 0 : decimals; k < kCurrencyDecimals; ++k) mag *= 10;
    if (roundDigit > 5 || (roundDigit == 5 && (sticky || (mag & 1) != 0))) ++mag;
    if (neg) mag = -mag;
    if (mag > INT64_MAX || mag < INT64_MIN) {
      overflow = true;
      return false;
    }
    out = static_cast<int64_t>(mag);
    return true;
  }
  double d;
  if (!TextToDouble(s, d)) return false;
  double scaled = RoundHalfEven(d * 10000);
  if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0)) {
    overflow = true;
    return false;
  }
  out = static_cast<int64_t>(scaled);
  return true;
}

bool TextToDate(std::string_view s, double& out) {
  if (TextToDouble(s, out)) return true;
  std::string_view t = Trim(s);
  size_t i = 0;
  int64_t days = 0;
  double frac = 0;
  if (ReadDate(t, i, days)) {
    if (i < t.size()) {  // a time may follow after blanks
      if (!IsBlank(t[i])) return false;
      while (i < t.size() && IsBlank(t[i])) ++i;
      if (!ReadTime(t, i, frac)) return false;
    }
  } else {
    i = 0;
    if (!ReadTime(t, i, frac)) return false;
  }
  if (i != t.size()) return false;
  // Before day 0 the fraction is still the time of that day, counted away
  // from zero: 1899-12-29 06:00 is -1.25.
  out = days < 0 ? static_cast<double>(days) - frac : static_cast<double>(days) + frac;
  return true;
}

}  // namespace lv::varrules
