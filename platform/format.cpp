// The format routine.
//
// In this file: limits, the decimal digits of a double and their rounding,
// the layouts of the floating-point types (e, f, n, m, g), the integer and
// text types, then the specifier reader and Format itself.
#include "platform/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/cp950.h"
#include "platform/exception.h"
#include "platform/locale.h"
#include "platform/variant.h"

namespace lv {

namespace {

// Significant digits a double is written with by default: the digits a
// double holds reliably, as in every other number text of the system.
constexpr int kDoubleDigits = 15;
// Most significant digits "%e" and "%g" give, and most decimals of "%f",
// "%n" and "%m": the classic routine's limit.
constexpr int kMaxDigits = 18;
// Widest field and largest precision a specifier may ask for. Nothing
// sensible needs more, and refusing it keeps one specifier from asking for
// gigabytes of blanks or zeros.
constexpr int64_t kMaxField = 65536;

// ---- decimal digits ----

// |v| = 0.d1d2d3... * 10^(exponent+1), i.e. d1.d2d3... * 10^exponent.
// An empty digit string is zero.
struct Decimal {
  std::string digits;  // significant digits, first one non-zero
  int exponent = 0;    // decimal exponent of the first digit
  bool negative = false;
};

// Rounds to `keep` significant digits, halves away from zero (on the
// decimal digits, as a person rounding the written number would).
// Trailing zeros are dropped.
void RoundDigits(Decimal& d, int keep) {
  if (keep < 0) {
    d.digits.clear();
    return;
  }
  const int size = static_cast<int>(d.digits.size());
  if (keep > size) keep = size;
  bool up = keep < size && d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// The value with `sig` significant digits: correctly rounded to at least
// kDoubleDigits digits first, then rounded half away from zero to `sig`.
Decimal ToDecimal(double v, int sig) {
  Decimal d;
  d.negative = std::signbit(v);
  if (v == 0) return d;
  int first = sig > kDoubleDigits ? sig : kDoubleDigits;
  char buf[64];  // "d." + up to kMaxDigits digits + "e-308"
  std::snprintf(buf, sizeof buf, "%.*e", first - 1, std::fabs(v));
  char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  d.exponent = std::atoi(p + 1);
  RoundDigits(d, sig);
  return d;
}

char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

// ---- floating-point layouts ----

// Special values are written as the classic routine does, whatever the type.
bool SpecialText(double v, std::string& out) {
  if (std::isnan(v))
    out = "NAN";
  else if (std::isinf(v))
    out = v > 0 ? "INF" : "-INF";
  else
    return false;
  return true;
}

// "d.ddddE+ddd": `sig` significant digits, exponent signed, three digits
// at least.
std::string Scientific(double v, int sig) {
  Decimal d = ToDecimal(v, sig);
  std::string out;
  if (!d.digits.empty() && d.negative) out += '-';
  out += DigitAt(d, 0);
  if (sig > 1) {
    out += Locale().DecimalSeparator;
    for (int i = 1; i < sig; ++i) out += DigitAt(d, i);
  }
  int e = d.digits.empty() ? 0 : d.exponent;
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%03d", e < 0 ? '-' : '+', std::abs(e));
  return out + buf;
}

// Digits of |v| in fixed notation with `decimals` decimals, grouped by
// thousands when asked. Sets `zero` when the written value is zero.
std::string FixedDigits(const Decimal& value, int decimals, bool grouped, bool& zero) {
  Decimal d = value;
  if (!d.digits.empty()) RoundDigits(d, d.exponent + 1 + decimals);
  zero = d.digits.empty();
  const FormatSettings& loc = Locale();
  std::string out;
  int intDigits = zero || d.exponent < 0 ? 1 : d.exponent + 1;
  for (int i = 0; i < intDigits; ++i) {
    if (grouped && i > 0 && (intDigits - i) % 3 == 0) out += loc.ThousandSeparator;
    out += zero || d.exponent < 0 ? '0' : DigitAt(d, i);
  }
  if (decimals > 0) {
    out += loc.DecimalSeparator;
    for (int i = 1; i <= decimals; ++i) out += DigitAt(d, d.exponent + i);
  }
  return out;
}

// "%f" and "%n": fixed notation; a value with more integer digits than a
// double holds is written in the scientific form instead.
std::string Fixed(double v, int decimals, bool grouped) {
  Decimal d = ToDecimal(v, kDoubleDigits);
  if (!d.digits.empty() && d.exponent >= kDoubleDigits) return Scientific(v, kDoubleDigits);
  bool zero;
  std::string digits = FixedDigits(d, decimals, grouped, zero);
  return d.negative && !zero ? "-" + digits : digits;
}

// "%m": the locale's currency string before the grouped amount, the sign
// before both.
std::string Money(double v, int decimals) {
  bool zero;
  std::string digits = FixedDigits(ToDecimal(v, kDoubleDigits), decimals, true, zero);
  std::string out = std::signbit(v) && !zero ? "-" : "";
  return out + Locale().CurrencyString + digits;
}

// "%g": the shortest form with at most `sig` significant digits, fixed
// when 0.00001 <= |v| and the integer digits fit in `sig`, else
// scientific with a bare exponent ("1E-6", "1.5E20").
std::string General(double v, int sig) {
  Decimal d = ToDecimal(v, sig);
  if (d.digits.empty()) return "0";
  const char sep = Locale().DecimalSeparator;
  std::string out = d.negative ? "-" : "";
  int n = static_cast<int>(d.digits.size());
  if (d.exponent >= -5 && d.exponent < sig) {
    if (d.exponent < 0) {
      out += '0';
      out += sep;
      out.append(-d.exponent - 1, '0');
      out += d.digits;
    } else {
      for (int i = 0; i <= d.exponent; ++i) out += DigitAt(d, i);
      if (n > d.exponent + 1) {
        out += sep;
        out.append(d.digits, d.exponent + 1, std::string::npos);
      }
    }
    return out;
  }
  out += d.digits[0];
  if (n > 1) {
    out += sep;
    out.append(d.digits, 1, std::string::npos);
  }
  return out + "E" + std::to_string(d.exponent);
}

// ---- integers and text ----

std::string ZeroPadded(std::string digits, int64_t minDigits) {
  if (static_cast<int64_t>(digits.size()) < minDigits)
    digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
  return digits;
}

// Negative values are taken as their 32-bit two's complement when they fit
// 32 bits (the classic integer argument), else as 64-bit.
uint64_t AsUnsigned(int64_t v) {
  if (v < 0 && v >= INT32_MIN) return static_cast<uint32_t>(static_cast<int32_t>(v));
  return static_cast<uint64_t>(v);
}

std::string Hex(uint64_t v) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  do {
    out.insert(out.begin(), kHex[v & 15]);
    v >>= 4;
  } while (v != 0);
  return out;
}

// ---- the specifier reader ----

class Formatter {
 public:
  Formatter(std::string_view fmt, const std::vector<FormatArg>& args) : fmt_(fmt), args_(args) {}

  std::string Run() {
    while (pos_ < fmt_.size()) {
      size_t pct = fmt_.find('%', pos_);
      if (pct == std::string_view::npos) pct = fmt_.size();
      Put(fmt_.substr(pos_, pct - pos_));
      pos_ = pct;
      if (pos_ < fmt_.size()) Specifier();
    }
    return std::move(out_);
  }

 private:
  static constexpr int64_t kAbsent = -1;

  [[noreturn]] void Invalid() const {
    throw EFormatError("Format '" + std::string(fmt_) + "' invalid or incompatible with argument");
  }

  const FormatArg& NextArg() {
    if (next_ >= args_.size())
      throw EFormatError("No argument for format '" + std::string(fmt_) + "'");
    return args_[next_++];
  }

  // Digits or "*" (an integer argument); kAbsent when neither stands here.
  // A negative "*" value counts as absent.
  int64_t Number() {
    if (pos_ < fmt_.size() && fmt_[pos_] == '*') {
      ++pos_;
      const FormatArg& a = NextArg();
      if (a.type != FormatArg::Type::Integer) Invalid();
      if (a.i > kMaxField) Invalid();
      return a.i < 0 ? kAbsent : a.i;
    }
    if (pos_ >= fmt_.size() || fmt_[pos_] < '0' || fmt_[pos_] > '9') return kAbsent;
    int64_t n = 0;
    while (pos_ < fmt_.size() && fmt_[pos_] >= '0' && fmt_[pos_] <= '9') {
      n = n * 10 + (fmt_[pos_++] - '0');
      if (n > kMaxField) Invalid();
    }
    return n;
  }

  // pos_ is at a "%": reads the specifier and writes what it stands for.
  void Specifier() {
    ++pos_;
    if (pos_ < fmt_.size() && fmt_[pos_] == '%') {
      Put("%");
      ++pos_;
      return;
    }
    int64_t n = Number();
    if (n != kAbsent && pos_ < fmt_.size() && fmt_[pos_] == ':') {
      ++pos_;
      next_ = static_cast<size_t>(n);
      n = kAbsent;
    }
    bool left = false;
    if (n == kAbsent && pos_ < fmt_.size() && fmt_[pos_] == '-') {
      ++pos_;
      left = true;
    }
    int64_t width = n == kAbsent ? Number() : n;
    int64_t prec = kAbsent;
    if (pos_ < fmt_.size() && fmt_[pos_] == '.') {
      ++pos_;
      // "." alone is precision 0; a negative "*" leaves the default.
      bool given =
          pos_ < fmt_.size() && (fmt_[pos_] == '*' || (fmt_[pos_] >= '0' && fmt_[pos_] <= '9'));
      prec = Number();
      if (!given) prec = 0;
    }
    if (pos_ >= fmt_.size()) Invalid();
    char type = fmt_[pos_++];
    if (type >= 'A' && type <= 'Z') type = static_cast<char>(type - 'A' + 'a');
    std::string text = Convert(type, prec);
    if (width != kAbsent && static_cast<int64_t>(text.size()) < width) {
      size_t pad = static_cast<size_t>(width) - text.size();
      if (left)
        text.append(pad, ' ');
      else
        text.insert(0, pad, ' ');
    }
    Put(text);
  }

  // Writes `text` after what is written so far. The whole result is bound
  // like any other text: a field caps one specifier, but a format text may
  // repeat a specifier (and reuse an argument by index) without end.
  void Put(std::string_view text) {
    if (text.size() > kMaxTextBytes - out_.size()) ThrowTextTooLong();
    out_ += text;
  }

  std::string Convert(char type, int64_t prec) {
    switch (type) {
      case 'd':
      case 'u':
      case 'x': {
        const FormatArg& a = NextArg();
        if (a.type != FormatArg::Type::Integer) Invalid();
        if (type == 'x') return ZeroPadded(Hex(AsUnsigned(a.i)), prec);
        if (type == 'u') return ZeroPadded(std::to_string(AsUnsigned(a.i)), prec);
        uint64_t magnitude = a.i < 0 ? 0 - static_cast<uint64_t>(a.i) : a.i;
        std::string digits = ZeroPadded(std::to_string(magnitude), prec);
        return a.i < 0 ? "-" + digits : digits;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': {
        const FormatArg& a = NextArg();
        if (a.type != FormatArg::Type::Float) Invalid();
        std::string special;
        if (SpecialText(a.d, special)) return special;
        switch (type) {
          case 'e':
            return Scientific(a.d, Clamp(prec, kDoubleDigits, 1));
          case 'g':
            return General(a.d, Clamp(prec, kDoubleDigits, 1));
          case 'f':
            return Fixed(a.d, Clamp(prec, 2, 0), false);
          case 'n':
            return Fixed(a.d, Clamp(prec, 2, 0), true);
          default:
            return Money(a.d, Clamp(prec, Locale().CurrencyDecimals, 0));
        }
      }
      case 's': {
        const FormatArg& a = NextArg();
        if (a.type != FormatArg::Type::Text) Invalid();
        return prec == kAbsent ? a.s : std::string(cp950::Head(a.s, static_cast<size_t>(prec)));
      }
      default:
        Invalid();
    }
  }

  // The precision of a floating-point type: its default when absent, kept
  // within lowest..kMaxDigits.
  static int Clamp(int64_t prec, int fallback, int lowest) {
    if (prec == kAbsent) return fallback;
    if (prec < lowest) return lowest;
    return prec > kMaxDigits ? kMaxDigits : static_cast<int>(prec);
  }

  std::string_view fmt_;                // the whole format text
  const std::vector<FormatArg>& args_;  // the arguments
  size_t pos_ = 0;                      // next byte of fmt_ to read
  size_t next_ = 0;                     // index of the next argument to take
  std::string out_;                     // the text written so far
};

}  // namespace

std::string Format(std::string_view fmt, const std::vector<FormatArg>& args) {
  return Formatter(fmt, args).Run();
}

}  // namespace lv
