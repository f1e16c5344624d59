// Numbers as text and back: FloatToText's general form, CurrencyToText,
// the integer and floating point readers with their messages, and
// RoundHalfEven. None of it may depend on the C library's locale.
#include "platform/numtext.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "platform/exception.h"
#include "variant_testing.h"

namespace lv {
namespace {

using lv::testing::Throws;

// Runs tables of inputs through the conversions and compares exact text or exact doubles, with no
// tolerance. The readers come in pairs: the Try form reports failure through its result, the other
// raises EConvertError quoting the text, and the same list of bad inputs drives both. The tests
// share nothing but the process-wide numeric locale, which one of them changes and sets back to
// "C".
TEST(NumText, FloatToTextShortestGeneralForm) {
  struct Case {
    double v;
    const char* want;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {0.1, "0.1"},
      {3.5, "3.5"},
      {-1.5, "-1.5"},
      {100, "100"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123.456, "123.456"},
      {1234567.125, "1234567.125"},
      {0.00001, "0.00001"},  // the smallest magnitude in fixed notation
      {0.000015, "0.000015"},
      {1e-6, "1E-6"},
      {1.5e-7, "1.5E-7"},
      {-1e-300, "-1E-300"},
      {1e14, "100000000000000"},
      {999999999999999, "999999999999999"},  // 15 digits before the point
      {1e15, "1E15"},
      {999999999999999.9, "1E15"},  // rounds up to 16 digits
      {123456789012345678.0, "1.23456789012346E17"},
      {1e300, "1E300"},
      {5e-324, "4.94065645841247E-324"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  // Comparing text catches what comparing numbers would hide, such as a "-0" for -0.0. At most 15
  // significant digits are kept, so 0.1 + 0.2, which is 0.30000000000000004 as a double, must
  // print as 0.3.
  for (const Case& c : cases) EXPECT_EQ(FloatToText(c.v), c.want) << c.want;
}

TEST(NumText, CurrencyToTextIsExact) {
  struct Case {
    int64_t scaled;
    const char* want;
  } cases[] = {
      {25000, "2.5"},
      {3333, "0.3333"},
      {1234567890123456, "123456789012.3456"},
      {0, "0"},
      {10000, "1"},
      {-5, "-0.0005"},
      {-25000, "-2.5"},
      {std::numeric_limits<int64_t>::max(), "922337203685477.5807"},
      {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
  };
  // The integer counts ten-thousandths, so 25000 is 2.5 and -5 is -0.0005. The int64 limits have
  // 19 digits, more than a double can hold, so formatting by way of a double would spoil the last
  // ones. The minimum also has no positive counterpart, so it cannot simply be negated first.
  for (const Case& c : cases) EXPECT_EQ(CurrencyToText(c.scaled), c.want);
}

TEST(NumText, StrToInt64) {
  struct Case {
    const char* text;
    int64_t want;
  } good[] = {
      {"42", 42},
      {" -17 ", -17},
      {"+5", 5},
      {"$1F", 31},
      {"$ff", 255},
      {"-$10", -16},
      {"$FFFFFFFFFFFFFFFF", -1},  // the digits are the bit pattern
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"007", 7},
  };
  for (const Case& c : good) {
    int64_t v = 0;
    EXPECT_TRUE(TryStrToInt64(c.text, v)) << c.text;
    EXPECT_EQ(v, c.want) << c.text;
    EXPECT_EQ(StrToInt64(c.text), c.want) << c.text;
  }
  // The two long decimal numbers lie one step outside the int64 range at either end, and the long
  // hexadecimal one has 17 digits where 16 fill 64 bits.
  const char* bad[] = {"$",   "",   "abc", "1.5",  "9223372036854775808", "-9223372036854775809",
                       "12a", "$G", "- 5", "0x1F", "$11111111111111111",  "+"};
  for (const char* b : bad) {
    // None of the bad texts spells 99, so a partial result, such as the 12 of "12a", would show if
    // it were stored before the failure was noticed.
    int64_t v = 99;
    EXPECT_FALSE(TryStrToInt64(b, v)) << b;
    EXPECT_EQ(v, 99) << "untouched on failure: " << b;
    EXPECT_TRUE(Throws<EConvertError>([&] { StrToInt64(b); },
                                      std::string("'") + b + "' is not a valid integer value"));
  }
}

TEST(NumText, StrToFloat) {
  struct Case {
    const char* text;
    double want;
  } good[] = {
      {"1.5", 1.5},  {" -2.5e-3 ", -0.0025}, {"+3", 3},    {".5", 0.5},   {"5.", 5},
      {"1E3", 1000}, {"1e+3", 1000},         {"0.1", 0.1}, {"1e-400", 0},  // below the range reads
                                                                           // as 0
  };
  for (const Case& c : good) {
    // Starts at -1 because "1e-400" must give 0; a start at 0 would hide a reader that reports
    // success but stores nothing.
    double v = -1;
    EXPECT_TRUE(TryStrToFloat(c.text, v)) << c.text;
    EXPECT_EQ(v, c.want) << c.text;
  }
  // "inf", "nan" and "0x10" are forms the C library's strtod accepts, so the reader must be
  // stricter than that. Too large is an error ("1e400"), while too small reads as 0.
  const char* bad[] = {"",    ".",    "e5",  "1e",    "1,5",   "inf",
                       "nan", "0x10", "$10", "1e400", "1.5.2", "--1"};
  for (const char* b : bad) {
    double v = 99;
    EXPECT_FALSE(TryStrToFloat(b, v)) << b;
    EXPECT_TRUE(Throws<EConvertError>(
        [&] { StrToFloat(b); }, std::string("'") + b + "' is not a valid floating point value"));
  }
}

TEST(NumText, IndependentOfTheCLocale) {
  // A locale whose decimal separator is "," must change nothing.
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
  // setlocale returns null and changes nothing when a locale is not installed, so the loop stops
  // at the first name that works.
  const char* set = nullptr;
  for (const char* n : names)
    if ((set = std::setlocale(LC_NUMERIC, n)) != nullptr) break;
  // Without a decimal comma in force the checks below would pass and prove nothing.
  if (set == nullptr) GTEST_SKIP() << "no locale with a decimal comma installed";
  // A reader built on strtod would stop at the "." here and give 1.
  EXPECT_EQ(StrToFloat("1.5"), 1.5);
  EXPECT_FALSE([] {
    double v;
    return TryStrToFloat("1,5", v);
  }());
  EXPECT_EQ(FloatToText(1.5), "1.5");
  // The locale belongs to the whole process, so it must not leak into tests that run later.
  std::setlocale(LC_NUMERIC, "C");
}

TEST(NumText, RoundHalfEven) {
  struct Case {
    double v, want;
  } cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {1.5, 2},
      {2.4, 2},
      {2.6, 3},
      {-2.6, -3},
      {-0.4, 0},
      {0.49999999999999994, 0},
      {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: already whole
      {1e300, 1e300},
  };
  // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and taking the floor would
  // give 1, because the sum itself rounds up to 1. For the same reason 2^52 + 1 would turn into
  // 2^52 + 2.
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.v), c.want) << c.v;
  // NaN is unequal even to itself, so it cannot be a row of the table above.
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""))));
}

}  // namespace
}  // namespace lv
