// The format routine: each type with its defaults, precision, width and
// justification, "*" and argument indexes, "%%", and the two errors for
// malformed or mismatched specifiers and missing arguments.
#include "platform/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/exception.h"

namespace {

using lv::FormatArg;
using Args = std::vector<FormatArg>;

FormatArg I(int64_t v) {
  return FormatArg::Int(v);
}
FormatArg F(double v) {
  return FormatArg::Float(v);
}
FormatArg T(std::string v) {
  return FormatArg::Text(std::move(v));
}

struct Case {
  const char* fmt;
  Args args;
  const char* expected;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(lv::Format(c.fmt, c.args), c.expected) << c.fmt;
}

TEST(Format, Integers) {
  ExpectAll({
      {"%d", {I(123)}, "123"},
      {"%d", {I(-5)}, "-5"},
      {"%d", {I(0)}, "0"},
      {"%D", {I(7)}, "7"},
      {"%d", {I(std::numeric_limits<int64_t>::min())}, "-9223372036854775808"},
      // Precision is the least number of digits; the sign stands before them.
      {"%.5d", {I(42)}, "00042"},
      {"%.5d", {I(-12)}, "-00012"},
      {"%.2d", {I(12345)}, "12345"},
      {"%8.3d", {I(5)}, "     005"},
      {"%-8.3d|", {I(-5)}, "-005    |"},
      // Unsigned: a negative 32-bit value as its two's complement.
      {"%u", {I(7)}, "7"},
      {"%u", {I(-1)}, "4294967295"},
      {"%U", {I(-2147483648LL)}, "2147483648"},
      {"%.4u", {I(7)}, "0007"},
      // Hexadecimal in capitals.
      {"%x", {I(255)}, "FF"},
      {"%X", {I(255)}, "FF"},
      {"%x", {I(0)}, "0"},
      {"%.4x", {I(255)}, "00FF"},
      {"%x", {I(-1)}, "FFFFFFFF"},
      {"%x", {I(0x123456789ALL)}, "123456789A"},
      {"%6x|", {I(171)}, "    AB|"},
  });
}

TEST(Format, Scientific) {
  ExpectAll({
      {"%e", {F(1234.5)}, "1.23450000000000E+003"},
      {"%E", {F(-1234.5)}, "-1.23450000000000E+003"},
      {"%e", {F(0)}, "0.00000000000000E+000"},
      {"%e", {F(-0.0)}, "0.00000000000000E+000"},
      {"%e", {F(1e300)}, "1.00000000000000E+300"},
      {"%e", {F(1.0 / 3)}, "3.33333333333333E-001"},
      {"%.3e", {F(1234.5)}, "1.23E+003"},
      // Rounding on the written digits, halves away from zero.
      {"%.4e", {F(1234.5)}, "1.235E+003"},
      {"%.2e", {F(9.96)}, "1.0E+001"},
      {"%.1e", {F(1234.5)}, "1E+003"},
      {"%.2e", {F(1e-10)}, "1.0E-010"},
      {"%.2e", {F(-2.5e-100)}, "-2.5E-100"},
      {"%12.3e|", {F(1.5)}, "   1.50E+000|"},
  });
}

TEST(Format, FixedNumberAndMoney) {
  ExpectAll({
      {"%f", {F(3.14159)}, "3.14"},
      {"%F", {F(-3.14159)}, "-3.14"},
      {"%f", {F(0)}, "0.00"},
      {"%.0f", {F(2.5)}, "3"},
      {"%.0f", {F(-2.5)}, "-3"},
      {"%.3f", {F(1)}, "1.000"},
      // Halves of the written decimals round away from zero, also where the
      // binary value lies a hair below the half.
      {"%f", {F(0.125)}, "0.13"},
      {"%f", {F(2.675)}, "2.68"},
      {"%.1f", {F(0.05)}, "0.1"},
      {"%.3f", {F(-0.0005)}, "-0.001"},
      {"%f", {F(999.999)}, "1000.00"},
      {"%f", {F(0.1 + 0.2)}, "0.30"},
      // A value that rounds to zero has no sign.
      {"%f", {F(-0.001)}, "0.00"},
      {"%f", {F(-0.0)}, "0.00"},
      {"%f", {F(123456789012345.0)}, "123456789012345.00"},
      // More integer digits than a double holds: scientific instead.
      {"%f", {F(1e20)}, "1.00000000000000E+020"},
      {"%10.2f", {F(3.14159)}, "      3.14"},
      {"%-10.2f|", {F(3.14159)}, "3.14      |"},
      // Thousands separators.
      {"%n", {F(1234.5)}, "1,234.50"},
      {"%N", {F(-1234567.891)}, "-1,234,567.89"},
      {"%n", {F(123)}, "123.00"},
      {"%n", {F(0)}, "0.00"},
      {"%.0n", {F(999.5)}, "1,000"},
      {"%.1n", {F(100000.04)}, "100,000.0"},
      {"%12n|", {F(1234.5)}, "    1,234.50|"},
      // Money: the currency string before the amount, the sign before both.
      {"%m", {F(1234.5)}, "$1,234.50"},
      {"%m", {F(-1234.5)}, "-$1,234.50"},
      {"%M", {F(0.004)}, "$0.00"},
      {"%m", {F(-0.004)}, "$0.00"},
      {"%.0m", {F(5)}, "$5"},
      {"%.3m", {F(1234567.0005)}, "$1,234,567.001"},
      {"%m", {F(1e20)}, "$100,000,000,000,000,000,000.00"},
  });
}

TEST(Format, General) {
  ExpectAll({
      {"%g", {F(1.0 / 3)}, "0.333333333333333"},
      {"%G", {F(-2.5)}, "-2.5"},
      {"%g", {F(1234.5)}, "1234.5"},
      {"%g", {F(0)}, "0"},
      {"%g", {F(-0.0)}, "0"},
      {"%g", {F(100)}, "100"},
      {"%g", {F(0.1 + 0.2)}, "0.3"},
      {"%g", {F(0.00001)}, "0.00001"},
      {"%g", {F(0.000012345)}, "0.000012345"},
      {"%g", {F(1e-6)}, "1E-6"},
      {"%g", {F(-1.5e-7)}, "-1.5E-7"},
      {"%g", {F(999999999999999.0)}, "999999999999999"},
      {"%g", {F(1e15)}, "1E15"},
      {"%g", {F(123456789012345678.0)}, "1.23456789012346E17"},
      {"%g", {F(1e300)}, "1E300"},
      {"%.3g", {F(3.14159)}, "3.14"},
      {"%.3g", {F(1234.5)}, "1.23E3"},
      {"%.2g", {F(99.5)}, "1E2"},
      {"%8g|", {F(2.5)}, "     2.5|"},
  });
}

TEST(Format, SpecialFloatValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  ExpectAll({
      {"%f", {F(nan)}, "NAN"},
      {"%e", {F(inf)}, "INF"},
      {"%g", {F(-inf)}, "-INF"},
      {"%n", {F(inf)}, "INF"},
      {"%m", {F(-inf)}, "-INF"},
      {"%5f|", {F(inf)}, "  INF|"},
  });
}

TEST(Format, Text) {
  const std::string twoChars = "\xA4\x41\xA4\x61";  // two double-byte characters
  ExpectAll({
      {"%s", {T("abc")}, "abc"},
      {"%S", {T("")}, ""},
      {"%5s", {T("abc")}, "  abc"},
      {"%-5s|", {T("abc")}, "abc  |"},
      {"%2s", {T("abcdef")}, "abcdef"},
      {"%.2s", {T("abcdef")}, "ab"},
      {"%.0s", {T("abc")}, ""},
      {"%.10s", {T("abc")}, "abc"},
      {"%.3s", {T(twoChars)}, "\xA4\x41"},  // never half a character
      {"%.1s", {T(twoChars)}, ""},
      {"%.2s", {T(twoChars)}, "\xA4\x41"},
      {"%.2s", {T("a" + twoChars)}, "a"},
      {"%.4s", {T(twoChars)}, twoChars.c_str()},
      {"[%s]", {T("a%db")}, "[a%db]"},  // argument text is not read as a format
  });
}

TEST(Format, LiteralsPercentIndexesAndStars) {
  ExpectAll({
      {"", {}, ""},
      {"no specifier", {I(1)}, "no specifier"},
      {"%%", {}, "%"},
      {"%d%%", {I(5)}, "5%"},
      {"a%%b%%", {}, "a%b%"},
      {"%d and %s", {I(1), T("x")}, "1 and x"},
      {"%d", {I(1), I(2)}, "1"},  // arguments left over are ignored
      // An index picks the argument; the following specifiers go on from it.
      {"%1:s %0:s", {T("a"), T("b")}, "b a"},
      {"%1:d %d", {I(1), I(2), I(3)}, "2 3"},
      {"%0:d %0:d", {I(7)}, "7 7"},
      {"%*:d", {I(1), I(9)}, "9"},
      {"%2:-4d|", {I(0), I(0), I(8)}, "8   |"},
      // Width and precision from the arguments, in the order they appear.
      {"%*d", {I(5), I(42)}, "   42"},
      {"%-*d|", {I(4), I(7)}, "7   |"},
      {"%.*f", {I(1), F(2.25)}, "2.3"},
      {"%*.*f", {I(8), I(3), F(3.14159)}, "   3.142"},
      {"%.*s", {I(2), T("abc")}, "ab"},
      {"%*d", {I(-3), I(7)}, "7"},        // a negative width counts as none
      {"%.*f", {I(-1), F(2.5)}, "2.50"},  // a negative precision too
      {"%.f", {F(2.5)}, "3"},             // "." without digits is precision 0
      {"%03d", {I(5)}, "  5"},            // a leading zero is part of the width
  });
}

TEST(Format, Errors) {
  struct ErrorCase {
    const char* fmt;
    Args args;
    bool noArgument;  // else invalid or incompatible
  };
  const ErrorCase cases[] = {
      // Argument of the wrong type for the specifier.
      {"%d", {F(1)}, false},
      {"%u", {T("1")}, false},
      {"%x", {F(1)}, false},
      {"%.2f", {I(3)}, false},
      {"%e", {I(3)}, false},
      {"%g", {T("1")}, false},
      {"%n", {I(1)}, false},
      {"%m", {I(1)}, false},
      {"%s", {I(1)}, false},
      {"%*d", {F(5), I(1)}, false},
      {"%.*f", {T("2"), F(1)}, false},
      // Malformed specifiers.
      {"%", {I(1)}, false},
      {"%", {}, false},
      {"% d", {I(1)}, false},
      {"%q", {I(1)}, false},
      {"%5-d", {I(1)}, false},
      {"%1:", {I(1), I(2)}, false},
      {"%.", {F(1)}, false},
      {"abc %", {I(1)}, false},
      {"%99999999999999999999999d", {I(1)}, false},  // absurd width
      {"%*d", {I(100000000), I(1)}, false},
      // Too few arguments.
      {"%d", {}, true},
      {"%d %d", {I(1)}, true},
      {"%d/%d", {I(1)}, true},
      {"%2:d", {I(1), I(2)}, true},
      {"%*d", {}, true},
      {"%s %5:s", {T("a")}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fmt);
    std::string expected =
        c.noArgument ? std::string("No argument for format '") + c.fmt + "'"
                     : std::string("Format '") + c.fmt + "' invalid or incompatible with argument";
    try {
      lv::Format(c.fmt, c.args);
      ADD_FAILURE() << "no error";
    } catch (const lv::EFormatError& e) {
      EXPECT_EQ(e.Message(), expected);
    }
  }
}

}  // namespace
