// Conversions of variants: to 32/64-bit integers (half to even, range
// checks), to double, Boolean, currency and date, the text forms, the
// explicit cast VarAsType and the normalisation VarStore.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/exception.h"
#include "platform/variant_ops.h"
#include "variant_testing.h"

namespace lv {
namespace {

using namespace lv::testing;

// These live at namespace scope, so the captureless lambdas passed to Throws can use them; locals
// of a test would have to be captured.
const Variant kTrue(true), kFalse(false), kNull = Variant::Null(), kEmpty;

// The arguments are the kind names as the messages spell them, not the VarKind names: Int32
// appears as Integer and WideString as OleStr.
std::string CannotConvert(const char* from, const char* to) {
  return std::string("Could not convert variant of type (") + from + ") into type (" + to + ")";
}
// Kept apart from CannotConvert because the two failures differ: here the source has a numeric
// value, but the target kind cannot hold it.
std::string Overflow(const char* from, const char* to) {
  return std::string("Overflow while converting variant of type (") + from + ") into type (" + to +
         ")";
}

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.5001 is past the half
// and gives 3. The range is checked after rounding: -2147483648.5 lies between -2147483649 and
// -2147483648, goes to the even one and fits. Currency must follow the same rule although it is
// stored as a scaled integer.
TEST(VariantConvert, ToInt32RoundsHalfToEven) {
  struct Case {
    const char* what;
    Variant in;
    int32_t want;
  } cases[] = {
      {"2.5", D(2.5), 2},
      {"3.5", D(3.5), 4},
      {"-2.5", D(-2.5), -2},
      {"-3.5", D(-3.5), -4},
      {"0.5", D(0.5), 0},
      {"1.5", D(1.5), 2},
      {"2.4999", D(2.4999), 2},
      {"2.5001", D(2.5001), 3},
      {"single 2.5", Variant::Single(2.5f), 2},
      {"date 1.5", Variant::Date(1.5), 2},
      {"cur 2.5", Cur(2.5), 2},
      {"cur 3.5", Cur(3.5), 4},
      {"cur -2.5", Cur(-2.5), -2},
      {"cur 2.5001", Cur(2.5001), 3},
      {"text 2.5", S("2.5"), 2},
      {"text ' 42 '", S(" 42 "), 42},
      {"text $1F", S("$1F"), 31},
      {"text -$10", S("-$10"), -16},
      {"wide 7", W(u"7"), 7},
      {"True", kTrue, -1},
      {"False", kFalse, 0},
      {"Empty", kEmpty, 0},
      {"Int64 in range", I64(INT_MIN), INT_MIN},
      {"LongWord in range", Variant::UInt32(2147483647u), INT_MAX},
      {"max as double", D(2147483647.0), INT_MAX},
      {"min - 0.5 rounds to even min", D(-2147483648.5), INT_MIN},
  };
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(VarToInt32(c.in), c.want) << c.what;
    } catch (const Exception& e) {
      ADD_FAILURE() << c.what << ": threw " << e.Message();
    }
  }
}

// The rows pin which of the two messages appears. Text without a number, Null and arrays cannot be
// converted; a number outside the range overflows, and the message names the kind it came from, so
// '99999999999' reports String. 2147483647.5 overflows because its tie goes to the even
// 2147483648. NaN is reported as an overflow too.
TEST(VariantConvert, ToInt32Errors) {
  struct Case {
    Variant in;
    std::string msg;
  } cases[] = {
      {kNull, CannotConvert("Null", "Integer")},
      {S("abc"), CannotConvert("String", "Integer")},
      {W(u"\u4E2D"), CannotConvert("OleStr", "Integer")},
      {S(""), CannotConvert("String", "Integer")},
      {Variant::FromArray({}), CannotConvert("Array", "Integer")},
      {D(3e9), Overflow("Double", "Integer")},
      {D(2147483647.5), Overflow("Double", "Integer")},
      {D(std::nan("")), Overflow("Double", "Integer")},
      {I64(int64_t{1} << 40), Overflow("Int64", "Integer")},
      {Variant::UInt32(4000000000u), Overflow("LongWord", "Integer")},
      {S("99999999999"), Overflow("String", "Integer")},
      {Cur(3e9), Overflow("Currency", "Integer")},
  };
  // The table has no label column, so Describe names the failing row by its input.
  for (const Case& c : cases)
    EXPECT_TRUE(Throws<EVariantError>([&] { VarToInt32(c.in); }, c.msg)) << Describe(c.in);
}

TEST(VariantConvert, ToInt64) {
  // This text must be read as an integer. As a double it would become 9223372036854775808, one
  // above the largest Int64.
  EXPECT_EQ(VarToInt64(S("9223372036854775807")), INT64_MAX);
  EXPECT_EQ(VarToInt64(D(1e18)), 1000000000000000000LL);
  EXPECT_EQ(VarToInt64(D(-2.5)), -2);
  // A LongWord above the Integer range overflows in VarToInt32 but has room here.
  EXPECT_EQ(VarToInt64(Variant::UInt32(4000000000u)), 4000000000LL);
  EXPECT_EQ(VarToInt64(Cur(-3.5)), -4);
  // 1e19 is above the Int64 limit of about 9.22e18, whereas 1e18 above still fits.
  EXPECT_TRUE(Throws<EVariantError>([] { VarToInt64(D(1e19)); }, Overflow("Double", "Int64")));
  EXPECT_TRUE(Throws<EVariantError>([] { VarToInt64(kNull); }, CannotConvert("Null", "Int64")));
}

// The results are compared exactly, without a tolerance. Currency(12345) holds the scaled value,
// and 12345 / 10000 rounds to the same double as the literal 1.2345; multiplying by 0.0001 might
// end on a neighbouring double.
TEST(VariantConvert, ToDouble) {
  struct Case {
    const char* what;
    Variant in;
    double want;
  } cases[] = {
      {"text", S("1.5"), 1.5},
      {"blanks and exponent", S(" -2e3 "), -2000},
      {"hex", S("$FF"), 255},
      {"leading point", S(".5"), 0.5},
      {"wide", W(u"0.25"), 0.25},
      {"True", kTrue, -1},
      {"cur", Variant::Currency(12345), 1.2345},
      {"Empty", kEmpty, 0},
      {"date", Variant::Date(1.25), 1.25},
      {"LongWord", Variant::UInt32(4000000000u), 4e9},
  };
  for (const Case& c : cases) EXPECT_EQ(VarToDouble(c.in), c.want) << c.what;
  // The accepted grammar is narrower than that of C's strtod, which would take 'inf', 'nan' and
  // '0x10'; hex is written with $ only. A comma is no decimal point, characters left over after
  // the number spoil the text, and the full-width digit U+FF11 does not count as a digit.
  const Variant bad[] = {S("1,5"), S("inf"), S("nan"), S(""), S("1.5x"), S("0x10"), W(u"\uFF11")};
  // The source name comes from each value's own kind, so one loop covers narrow and wide text.
  for (const Variant& b : bad)
    EXPECT_TRUE(Throws<EVariantError>([&] { VarToDouble(b); },
                                      CannotConvert(VarKindName(b.Kind()), "Double")))
        << Describe(b);
  EXPECT_TRUE(Throws<EVariantError>([] { VarToDouble(kNull); }, CannotConvert("Null", "Double")));
}

// Text may be the word true or false in either case, with blanks around it, or a number, where
// nonzero means True. Numbers are tested without rounding or narrowing: 0.1 is True although it
// would round to 0, and 2^40 is True although its low 32 bits are all zero.
TEST(VariantConvert, ToBool) {
  struct Case {
    const char* what;
    Variant in;
    bool want;
  } cases[] = {
      {"'true'", S("true"), true},
      {"'FALSE'", S("FALSE"), false},
      {"' True '", S(" True "), true},
      {"'0'", S("0"), false},
      {"'2.5'", S("2.5"), true},
      {"wide 'False'", W(u"False"), false},
      {"0.0", D(0), false},
      {"0.1", D(0.1), true},
      {"cur 0.0001", Variant::Currency(1), true},
      {"-1", I32(-1), true},
      {"Empty", kEmpty, false},
      {"Int64 2^40", I64(int64_t{1} << 40), true},
  };
  for (const Case& c : cases) EXPECT_EQ(VarToBool(c.in), c.want) << c.what;
  EXPECT_TRUE(Throws<EVariantError>([] { VarToBool(kNull); }, CannotConvert("Null", "Boolean")));
  EXPECT_TRUE(
      Throws<EVariantError>([] { VarToBool(S("yes")); }, CannotConvert("String", "Boolean")));
}

TEST(VariantConvert, ToCurrencyRoundsToFourDecimalsHalfEven) {
  struct Case {
    const char* what;
    Variant in;
    int64_t want;  // scaled by 10000
  } cases[] = {
      {"2.49996", D(2.49996), 25000},
      {"int", I32(-3), -30000},
      {"True", kTrue, -10000},
      {"exact text", S("123456789012.3456"), 1234567890123456},
      {"text half to even, up", S("0.00015"), 2},
      {"text half to even, down", S("0.00025"), 2},
      {"text above half", S("0.000251"), 3},
      {"negative text", S("-0.00015"), -2},
      {"text with exponent", S("1e2"), 1000000},
      {"hex text", S("$10"), 160000},
      {"largest", S("922337203685477.5807"), INT64_MAX},
  };
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(VarToCurrency(c.in), c.want) << c.what;
    } catch (const Exception& e) {
      ADD_FAILURE() << c.what << ": threw " << e.Message();
    }
  }
  // 2^60 fits an Int64, but multiplied by 10000 it does not, so the scaling itself needs the range
  // check.
  EXPECT_TRUE(Throws<EVariantError>([] { VarToCurrency(I64(int64_t{1} << 60)); },
                                    Overflow("Int64", "Currency")));
  // One ten-thousandth above the largest value accepted in the table: the scaled number would be
  // 2^63.
  EXPECT_TRUE(Throws<EVariantError>([] { VarToCurrency(S("922337203685477.5808")); },
                                    Overflow("String", "Currency")));
  // Scaled by 10000 this is 1e19, past the Int64 limit.
  EXPECT_TRUE(
      Throws<EVariantError>([] { VarToCurrency(D(1e15)); }, Overflow("Double", "Currency")));
  EXPECT_TRUE(
      Throws<EVariantError>([] { VarToCurrency(S("x")); }, CannotConvert("String", "Currency")));
  EXPECT_TRUE(
      Throws<EVariantError>([] { VarToCurrency(kNull); }, CannotConvert("Null", "Currency")));
}

// The whole part counts days from 1899/12/30 and the fraction is the time of day, so 06:00 adds
// 0.25 and 1900/1/1 at noon is 2.5. Before day 0 the fraction is taken away from the negative day:
// 1899/12/29 06:00 is -1 - 0.25 = -1.25, not -0.75. The expected values are exact in binary, so
// EXPECT_EQ is enough.
TEST(VariantConvert, ToDateReadsNumbersAndDateTexts) {
  struct Case {
    const char* what;
    Variant in;
    double want;
  } cases[] = {
      {"number text", S("2.5"), 2.5},
      {"day 0", S("1899/12/30"), 0},
      {"day 1", S("1899/12/31"), 1},
      {"with time", S("1899/12/31 06:00"), 1.25},
      {"with seconds", S("1900/1/1 12:00:00"), 2.5},
      {"before day 0 the time still counts forward", S("1899/12/29 06:00"), -1.25},
      {"time alone", S("18:00"), 0.75},
      {"leap day", S("2000/2/29"), 36585},
      {"integer", I32(3), 3},
  };
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(VarToDate(c.in), c.want) << c.what;
    } catch (const Exception& e) {
      ADD_FAILURE() << c.what << ": threw " << e.Message();
    }
  }
  // Each text breaks one rule: 2001 is no leap year, there is no month 13, the hour stops at 23,
  // and nothing may follow the date.
  const Variant bad[] = {S("2001/2/29"), S("2000/13/1"), S("24:00"),
                         S("2000/1/1x"), S("abc"),       kNull};
  for (const Variant& b : bad)
    EXPECT_TRUE(
        Throws<EVariantError>([&] { VarToDate(b); }, CannotConvert(VarKindName(b.Kind()), "Date")))
        << Describe(b);
}

// 0.1 + 0.2 is 0.30000000000000004 as a double, so '0.3' shows that the text carries fewer digits
// than an exact round trip needs. Currency drops trailing zeros: 25000 ten-thousandths print as
// 2.5. A date prints its time only when it has one, so 0 is a bare date and 1.75 ends in 18:00:00.
// Null gives empty text here, although its conversions to numbers throw.
TEST(VariantConvert, TextForm) {
  struct Case {
    const char* what;
    Variant in;
    std::string want;
  } cases[] = {
      {"int", I32(-5), "-5"},
      {"longword", Variant::UInt32(4000000000u), "4000000000"},
      {"int64", I64(INT64_MIN), "-9223372036854775808"},
      {"double", D(0.1), "0.1"},
      {"double sum", D(0.1 + 0.2), "0.3"},
      {"tiny double", D(1e-6), "1E-6"},
      {"single", Variant::Single(1.5f), "1.5"},
      {"currency", Cur(2.5), "2.5"},
      {"currency four decimals", Variant::Currency(3333), "0.3333"},
      {"True", kTrue, "True"},
      {"False", kFalse, "False"},
      {"Null", kNull, ""},
      {"Empty", kEmpty, ""},
      {"date", Variant::Date(0), "1899/12/30"},
      {"date and time", Variant::Date(1.75), "1899/12/31 18:00:00"},
      {"narrow text", S("\xA4\xA4"), "\xA4\xA4"},
      {"wide text to code page 950", W(u"\u4E2D\u6587"), "\xA4\xA4\xA4\xE5"},
  };
  for (const Case& c : cases) {
    try {
      EXPECT_EQ(VarToText(c.in), c.want) << c.what;
    } catch (const Exception& e) {
      ADD_FAILURE() << c.what << ": threw " << e.Message();
    }
  }
  EXPECT_EQ(VarToWide(I32(5)), u"5");
  // Narrow text is decoded from code page 950, so the two bytes become one UTF-16 unit.
  EXPECT_EQ(VarToWide(S("\xA4\xA4")), u"\u4E2D");
  EXPECT_EQ(VarToWide(D(1.5)), u"1.5");
  EXPECT_EQ(VarToWide(kNull), u"");
  // A character code page 950 cannot hold is an error, never dropped.
  EXPECT_THROW(VarToText(W(u"\U0001F600")), EEncodingError);
  // Unlike Null, an array has no text form, not even an empty array.
  EXPECT_TRUE(Throws<EVariantError>([] { VarToText(Variant::FromArray({})); },
                                    CannotConvert("Array", "String")));
}

// Kind and value both matter here. The integer kinds become Int32 when the value fits and Double
// when it does not: LongWord 5 becomes Integer 5, 4000000000 becomes 4e9. There is no Int64 in the
// results; 2^40 is still exact as a Double, which holds whole numbers up to 2^53. Narrow text is
// decoded to wide, and the other kinds pass through unchanged.
TEST(VariantConvert, StoreNormalises) {
  struct Case {
    const char* what;
    Variant in, want;
  } cases[] = {
      {"Int64 that fits", I64(5), I32(5)},
      {"Int64 at the bound", I64(INT_MIN), I32(INT_MIN)},
      {"Int64 that does not fit", I64(int64_t{1} << 40), D(1099511627776.0)},
      {"ShortInt", Variant::Int8(-3), I32(-3)},
      {"Byte", Variant::UInt8(200), I32(200)},
      {"Smallint", Variant::Int16(-300), I32(-300)},
      {"Word", Variant::UInt16(65535), I32(65535)},
      {"LongWord that fits", Variant::UInt32(5), I32(5)},
      {"LongWord above the signed range", Variant::UInt32(4000000000u), D(4e9)},
      {"narrow text becomes wide", S("a\xA4\xA4"), W(u"a\u4E2D")},
      {"wide stays", W(u"w"), W(u"w")},
      {"Int32 stays", I32(7), I32(7)},
      {"Double stays", D(1.5), D(1.5)},
      {"Single stays", Variant::Single(1.5f), Variant::Single(1.5f)},
      {"Currency stays", Cur(1.5), Cur(1.5)},
      {"Date stays", Variant::Date(2), Variant::Date(2)},
      {"Boolean stays", kTrue, kTrue},
      {"Null stays", kNull, kNull},
      {"Empty stays", kEmpty, kEmpty},
      {"Array stays", Variant::FromArray({S("x")}, 1), Variant::FromArray({S("x")}, 1)},
  };
  for (const Case& c : cases) EXPECT_TRUE(Same(VarStore(c.in), c.want)) << c.what;
  // The result is the normalised value behind the Ref, not a Ref: Int64 9 comes back as Integer 9.
  Variant target = I64(9);
  EXPECT_TRUE(Same(VarStore(Variant::RefTo(&target)), I32(9)));
}

// Unlike VarStore, the cast delivers exactly the kind asked for, so Smallint and Byte stay narrow.
// Null and Empty as targets drop the value, whereas Null as a source is still refused for Integer.
TEST(VariantConvert, AsType) {
  struct Case {
    const char* what;
    Variant in;
    VarKind kind;
    Variant want;
  } cases[] = {
      {"double to Integer", D(2.5), VarKind::Int32, I32(2)},
      {"text to Smallint", S("12"), VarKind::Int16, Variant::Int16(12)},
      {"int to Byte", I32(255), VarKind::UInt8, Variant::UInt8(255)},
      {"int to LongWord", I64(4000000000LL), VarKind::UInt32, Variant::UInt32(4000000000u)},
      {"int to text", I32(5), VarKind::String, S("5")},
      {"int to wide text", I32(5), VarKind::WideString, W(u"5")},
      {"int to Boolean", I32(1), VarKind::Boolean, kTrue},
      {"double to Currency", D(1.5), VarKind::Currency, Cur(1.5)},
      {"int to Date", I32(2), VarKind::Date, Variant::Date(2)},
      {"text to Double", S("0.5"), VarKind::Double, D(0.5)},
      {"double to Single", D(0.5), VarKind::Single, Variant::Single(0.5f)},
      {"anything to Null", I32(1), VarKind::Null, kNull},
      {"anything to Empty", S("x"), VarKind::Empty, kEmpty},
      {"same kind", S("x"), VarKind::String, S("x")},
  };
  for (const Case& c : cases) EXPECT_TRUE(Same(VarAsType(c.in, c.kind), c.want)) << c.what;
  // A value too large for the target is refused, not cut down: 300 would otherwise turn into 44.
  EXPECT_TRUE(Throws<EVariantError>([] { VarAsType(I32(300), VarKind::UInt8); },
                                    Overflow("Integer", "Byte")));
  // A negative number must not wrap round to 4294967295.
  EXPECT_TRUE(Throws<EVariantError>([] { VarAsType(I32(-1), VarKind::UInt32); },
                                    Overflow("Integer", "LongWord")));
  // The largest finite Single is about 3.4e38, so 1e40 has to fail instead of becoming infinity.
  EXPECT_TRUE(Throws<EVariantError>([] { VarAsType(D(1e40), VarKind::Single); },
                                    Overflow("Double", "Single")));
  EXPECT_TRUE(Throws<EVariantError>([] { VarAsType(I32(1), VarKind::Array); },
                                    CannotConvert("Integer", "Array")));
  EXPECT_TRUE(Throws<EVariantError>([] { VarAsType(kNull, VarKind::Int32); },
                                    CannotConvert("Null", "Integer")));
}

}  // namespace
}  // namespace lv
