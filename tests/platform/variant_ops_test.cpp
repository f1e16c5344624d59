// The operators: one table of cases per domain (I, L, R, C, D, S, B, N, E)
// with the kind and value of each result, then the errors, the unary
// operators and the behaviour through a Ref.
#include "platform/variant_ops.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/exception.h"
#include "variant_testing.h"

namespace lv {
namespace {

using namespace lv::testing;

// Rows are filled by position and read like the expression itself: left, operator, right, result.
// Changing the order of the fields would break the tables.
struct OpCase {
  const char* what;
  Variant left;
  VarOp op;
  Variant right;
  Variant want;
};

// VarBinaryOp takes the operator first, unlike the rows. Same is given the whole expected Variant,
// so a row fixes the kind of the result as well as its value. An Exception counts as a failure of
// its own row, and the remaining rows still run.
void RunCases(const std::vector<OpCase>& cases) {
  for (const OpCase& c : cases) {
    try {
      EXPECT_TRUE(Same(VarBinaryOp(c.op, c.left, c.right), c.want)) << c.what;
    } catch (const Exception& e) {
      ADD_FAILURE() << c.what << ": threw " << e.Message();
    }
  }
}

const Variant kTrue(true), kFalse(false), kNull = Variant::Null(), kEmpty;

// Both operands fit 32 bits and the result stays Integer, so Byte 200 + 100 gives 300 without
// wrapping. Add, Sub and Mul that overflow give a Double, but min div -1 gives an Int64; that
// quotient and its remainder need care because int division is undefined for them in C++. The
// remainder takes the dividend's sign: -7 = 2 * -3 - 1. Shr fills with zeros, so -1 shr 28 leaves
// four one bits, 15.
TEST(VariantOps, DomainI_ThirtyTwoBitWithOverflowInDoubles) {
  RunCases({
      {"2+3", I32(2), VarOp::Add, I32(3), I32(5)},
      {"max+1 redone in doubles", I32(INT_MAX), VarOp::Add, I32(1), D(2147483648.0)},
      {"min-1 redone in doubles", I32(INT_MIN), VarOp::Sub, I32(1), D(-2147483649.0)},
      {"65536*65536 redone in doubles", I32(65536), VarOp::Mul, I32(65536), D(4294967296.0)},
      {"byte+byte is Integer", Variant::UInt8(200), VarOp::Add, Variant::UInt8(100), I32(300)},
      {"shortint*smallint", Variant::Int8(-100), VarOp::Mul, Variant::Int16(300), I32(-30000)},
      {"7/2 in doubles", I32(7), VarOp::Div, I32(2), D(3.5)},
      {"8/4", I32(8), VarOp::Div, I32(4), D(2.0)},
      {"7 div 2", I32(7), VarOp::IntDiv, I32(2), I32(3)},
      {"-7 div 2 truncates", I32(-7), VarOp::IntDiv, I32(2), I32(-3)},
      {"-7 mod 2 dividend's sign", I32(-7), VarOp::Mod, I32(2), I32(-1)},
      {"7 mod -2", I32(7), VarOp::Mod, I32(-2), I32(1)},
      {"min div -1 exact", I32(INT_MIN), VarOp::IntDiv, I32(-1), I64(2147483648LL)},
      {"min mod -1", I32(INT_MIN), VarOp::Mod, I32(-1), I32(0)},
      {"6 and 3", I32(6), VarOp::And, I32(3), I32(2)},
      {"6 or 3", I32(6), VarOp::Or, I32(3), I32(7)},
      {"6 xor 3", I32(6), VarOp::Xor, I32(3), I32(5)},
      {"1 shl 31", I32(1), VarOp::Shl, I32(31), I32(INT_MIN)},
      {"1 shl 32 wraps the count", I32(1), VarOp::Shl, I32(32), I32(1)},
      {"-1 shr 28 logical", I32(-1), VarOp::Shr, I32(28), I32(15)},
      {"True+1: True is -1", kTrue, VarOp::Add, I32(1), I32(0)},
      {"1-True", I32(1), VarOp::Sub, kTrue, I32(2)},
      {"True and 3 bitwise", kTrue, VarOp::And, I32(3), I32(3)},
      {"Empty+5", kEmpty, VarOp::Add, I32(5), I32(5)},
      {"5-Empty", I32(5), VarOp::Sub, kEmpty, I32(5)},
  });
}

TEST(VariantOps, DomainL_SixtyFourBit) {
  // Bit 40 lies outside 32 bits, so a row using it fails if the value is narrowed anywhere on the
  // way.
  const int64_t big = int64_t{1} << 40;
  // One 64-bit operand on either side is enough, and the result stays Int64 even when it is small:
  // 5 + 3 gives Int64 8. Word and LongWord belong here too, so 65535 + 1 is an Int64. Where the
  // result leaves 64 bits there is no wider integer, so both max + 1 and min div -1 become
  // Doubles.
  RunCases({
      {"Int64+Int32", I64(5), VarOp::Add, I32(3), I64(8)},
      {"Int32+Int64", I32(5), VarOp::Add, I64(3), I64(8)},
      {"no 32-bit overflow in L", I64(INT_MAX), VarOp::Add, I64(1), I64(2147483648LL)},
      {"big*2", I64(big), VarOp::Mul, I32(2), I64(big * 2)},
      {"64-bit overflow redone in doubles", I64(INT64_MAX), VarOp::Add, I64(1),
       D(9223372036854775808.0)},
      {"Word is L", Variant::UInt16(65535), VarOp::Add, Variant::UInt16(1), I64(65536)},
      {"LongWord is L", Variant::UInt32(4000000000u), VarOp::Add, I32(1), I64(4000000001LL)},
      {"7/2 in doubles", I64(7), VarOp::Div, I64(2), D(3.5)},
      {"-7 div 2", I64(-7), VarOp::IntDiv, I64(2), I64(-3)},
      {"-7 mod 2", I64(-7), VarOp::Mod, I32(2), I64(-1)},
      {"min div -1", I64(INT64_MIN), VarOp::IntDiv, I64(-1), D(9223372036854775808.0)},
      {"1 shl 40 in 64 bits", I64(1), VarOp::Shl, I32(40), I64(big)},
      {"-1 shr 60 logical", I64(-1), VarOp::Shr, I32(60), I64(15)},
      {"and", I64(big | 6), VarOp::And, I64(big | 3), I64(big | 2)},
      {"True+Int64", kTrue, VarOp::Add, I64(1), I64(0)},
  });
}

// Add and Mul work on doubles, even for two Singles. The integer operators first round each
// operand half to even and then follow the Integer rules: 7 div 2.5 becomes 7 div 2 = 3, though
// the true quotient is 2.8, and 6.5 mod 4 becomes 6 mod 4 = 2. Rounding the result instead of the
// operands would change these rows.
TEST(VariantOps, DomainR_DoublesAndHalfEvenForIntegerOperators) {
  RunCases({
      {"1.5+1", D(1.5), VarOp::Add, I32(1), D(2.5)},
      {"1+1.5", I32(1), VarOp::Add, D(1.5), D(2.5)},
      {"single+single is Double", Variant::Single(1.5f), VarOp::Add, Variant::Single(1.5f), D(3.0)},
      {"Int64*double", I64(3), VarOp::Mul, D(0.5), D(1.5)},
      {"2.5 div 1 -> 2", D(2.5), VarOp::IntDiv, I32(1), I32(2)},
      {"3.5 div 1 -> 4", D(3.5), VarOp::IntDiv, I32(1), I32(4)},
      {"-2.5 div 1 -> -2", D(-2.5), VarOp::IntDiv, I32(1), I32(-2)},
      {"7 div 2.5 -> 7 div 2", I32(7), VarOp::IntDiv, D(2.5), I32(3)},
      {"6.5 mod 4 -> 6 mod 4", D(6.5), VarOp::Mod, I32(4), I32(2)},
      {"2.5 and 3.0 -> 2 and 3", D(2.5), VarOp::And, D(3.0), I32(2)},
      {"1.5 shl 1 -> 2 shl 1", D(1.5), VarOp::Shl, I32(1), I32(4)},
      {"True*1.5", kTrue, VarOp::Mul, D(1.5), D(-1.5)},
  });
}

// Values are counted in ten-thousandths. A product has to be scaled back once: 25 * 5000 = 125000,
// divided by 10000 is 12.5, which goes to the even 12; 15 * 5000 gives 7.5 and goes to 8. A Double
// is rounded to four decimals before the sum, so 2.49996 counts as 2.5. Div and Mod leave Currency
// and return Integers: 2.5 mod 2 becomes 2 mod 2 = 0.
TEST(VariantOps, DomainC_FixedPointFourDecimals) {
  RunCases({
      {"cur+int", Cur(1.5), VarOp::Add, I32(1), Cur(2.5)},
      {"int+cur", I64(2), VarOp::Add, Cur(0.5), Cur(2.5)},
      {"cur*cur", Cur(1.5), VarOp::Mul, Cur(1.5), Cur(2.25)},
      {"cur/cur", Cur(1), VarOp::Div, Cur(3), Cur(0.3333)},
      {"cur/int rounds", Cur(2), VarOp::Div, I32(3), Cur(0.6667)},
      {"product half to even, down", Cur(0.0025), VarOp::Mul, Cur(0.5), Cur(0.0012)},
      {"product half to even, up", Cur(0.0015), VarOp::Mul, Cur(0.5), Cur(0.0008)},
      {"double 2.5 + cur 0.5 (Round45)", D(2.5), VarOp::Add, Cur(0.5), Cur(3)},
      {"double 2.49996 + cur 0.5", D(2.49996), VarOp::Add, Cur(0.5), Cur(3)},
      {"double -2.5 + cur 0.5", D(-2.5), VarOp::Add, Cur(0.5), Cur(-2)},
      {"double -2.7 + cur 0.5", D(-2.7), VarOp::Add, Cur(0.5), Cur(-2.2)},
      {"text - cur", S("1.5"), VarOp::Sub, Cur(1), Cur(0.5)},
      {"cur div int works as I", Cur(7), VarOp::IntDiv, I32(2), I32(3)},
      {"cur 2.5 mod 2 rounds half even", Cur(2.5), VarOp::Mod, I32(2), I32(0)},
      {"True*cur", kTrue, VarOp::Mul, Cur(2), Cur(-2)},
  });
}

// Add and Sub give a Date, except that two Dates subtracted give a plain number of days. A date
// text does not count as a Date kind for this: '1899/12/31' is read as day 1, and 5 - 1 gives Date
// 4, not Double 4. Mul and Div give Doubles. For IntDiv the Date 4.5 is first rounded to 4, so 4
// div 2 = 2.
TEST(VariantOps, DomainD_DayCounts) {
  RunCases({
      {"date+int is a date", Variant::Date(1), VarOp::Add, I32(1), Variant::Date(2)},
      {"int+date is a date", I32(1), VarOp::Add, Variant::Date(1.5), Variant::Date(2.5)},
      {"date-date is a double", Variant::Date(3.25), VarOp::Sub, Variant::Date(1), D(2.25)},
      {"date-int is a date", Variant::Date(3), VarOp::Sub, I32(1), Variant::Date(2)},
      {"int-date is a date", I32(1), VarOp::Sub, Variant::Date(3), Variant::Date(-2)},
      {"date*2 is a double", Variant::Date(2), VarOp::Mul, I32(2), D(4)},
      {"date/2 is a double", Variant::Date(3), VarOp::Div, I32(2), D(1.5)},
      {"date + cur 0.5 gains half a day", Variant::Date(1), VarOp::Add, Cur(0.5),
       Variant::Date(1.5)},
      {"date div works as I", Variant::Date(4.5), VarOp::IntDiv, I32(2), I32(2)},
      {"date - date text is a date", Variant::Date(5), VarOp::Sub, S("1899/12/31"),
       Variant::Date(4)},
  });
}

// Add joins only when both sides are text, or text and Empty; beside a number the text is read as
// a number, so '2' + 1 is 3 while '1' + '2' is '12'. The other operators read both texts as
// numbers, hence '5' - '2' is the Double 3 and '7' div '2' the Integer 3. Joining narrow with wide
// decodes the narrow side first, and Null wins over text.
TEST(VariantOps, DomainS_ConcatenationAndNumbers) {
  RunCases({
      {"'a'+'b'", S("a"), VarOp::Add, S("b"), S("ab")},
      {"'1'+'2' concatenates", S("1"), VarOp::Add, S("2"), S("12")},
      {"'2.5'+cur is currency", S("2.5"), VarOp::Add, Cur(0.5), Cur(3)},
      {"'2'+1 goes by the numbers", S("2"), VarOp::Add, I32(1), D(3)},
      {"'a'+Null is Null", S("a"), VarOp::Add, kNull, kNull},
      {"Empty+'x' stays narrow", kEmpty, VarOp::Add, S("x"), S("x")},
      {"'x'+Empty", S("x"), VarOp::Add, kEmpty, S("x")},
      {"narrow+wide is wide", S("a"), VarOp::Add, W(u"\u4E2D"), W(u"a\u4E2D")},
      {"wide+narrow is wide", W(u"\u4E2D"), VarOp::Add, S("\xA4\xA4"), W(u"\u4E2D\u4E2D")},
      {"wide digits+int", W(u"4"), VarOp::Add, I32(1), D(5)},
      {"1+'2' is a double", I32(1), VarOp::Add, S("2"), D(3)},
      {"1+'$1F' reads hex", I32(1), VarOp::Add, S("$1F"), D(32)},
      {"'5'-'2' is a double", S("5"), VarOp::Sub, S("2"), D(3)},
      {"' 2.5e1 '*2", S(" 2.5e1 "), VarOp::Mul, I32(2), D(50)},
      {"'7' div '2'", S("7"), VarOp::IntDiv, S("2"), I32(3)},
      {"'2.5' div 1 rounds half even", S("2.5"), VarOp::IntDiv, I32(1), I32(2)},
      {"wide digits", W(u"6"), VarOp::Mul, W(u"7"), D(42)},
  });
}

// And, Or and Xor of two Booleans stay Boolean, and text or Empty beside a Boolean is read as one.
// Arithmetic uses -1: True + True is the Double -2, not an Integer, while div gives an Integer.
// Shifting 1 left by True uses the count -1, whose low five bits are 31, so the result is INT_MIN.
TEST(VariantOps, DomainB_BooleansAndTrueAsMinusOne) {
  RunCases({
      {"True and False", kTrue, VarOp::And, kFalse, kFalse},
      {"True or False", kTrue, VarOp::Or, kFalse, kTrue},
      {"True xor True", kTrue, VarOp::Xor, kTrue, kFalse},
      {"True+True in doubles", kTrue, VarOp::Add, kTrue, D(-2)},
      {"True/True in doubles", kTrue, VarOp::Div, kTrue, D(1)},
      {"True div True as I", kTrue, VarOp::IntDiv, kTrue, I32(1)},
      {"True shl True as I", I32(1), VarOp::Shl, kTrue, I32(INT_MIN)},
      {"True and 'True'", kTrue, VarOp::And, S("true"), kTrue},
      {"'FALSE' or False", S("FALSE"), VarOp::Or, kFalse, kFalse},
      {"True and '0'", kTrue, VarOp::And, S("0"), kFalse},
      {"Empty and True", kEmpty, VarOp::And, kTrue, kFalse},
      {"Empty or True", kEmpty, VarOp::Or, kTrue, kTrue},
  });
}

// A logical operator gives a Boolean only when the known side settles it: False for And, True for
// Or. That side is first read as a Boolean, so Null and 0 is False and 5 or Null is True. Xor
// needs both sides and stays Null. For the arithmetic operators Null is looked at before the
// values, which is why Null mod 0 is Null and not a division error.
TEST(VariantOps, DomainN_ThreeValuedLogicElseNull) {
  RunCases({
      {"Null and False", kNull, VarOp::And, kFalse, kFalse},
      {"False and Null", kFalse, VarOp::And, kNull, kFalse},
      {"Null and True", kNull, VarOp::And, kTrue, kNull},
      {"True and Null", kTrue, VarOp::And, kNull, kNull},
      {"Null or True", kNull, VarOp::Or, kTrue, kTrue},
      {"True or Null", kTrue, VarOp::Or, kNull, kTrue},
      {"Null or False", kNull, VarOp::Or, kFalse, kNull},
      {"False or Null", kFalse, VarOp::Or, kNull, kNull},
      {"Null and Null", kNull, VarOp::And, kNull, kNull},
      {"Null and 0: number as Boolean", kNull, VarOp::And, I32(0), kFalse},
      {"5 or Null", I32(5), VarOp::Or, kNull, kTrue},
      {"Null and Empty", kNull, VarOp::And, kEmpty, kFalse},
      {"Null xor True", kNull, VarOp::Xor, kTrue, kNull},
      {"Null+1", kNull, VarOp::Add, I32(1), kNull},
      {"1+Null", I32(1), VarOp::Add, kNull, kNull},
      {"Null+'a'", kNull, VarOp::Add, S("a"), kNull},
      {"7/Null", I32(7), VarOp::Div, kNull, kNull},
      {"Null mod 0", kNull, VarOp::Mod, I32(0), kNull},
      {"Null+Null", kNull, VarOp::Add, kNull, kNull},
  });
}

// With no other operand to suggest a kind, the result stays Empty instead of becoming 0 or False.
TEST(VariantOps, DomainE_EmptyWithEmpty) {
  RunCases({
      {"Empty+Empty", kEmpty, VarOp::Add, kEmpty, kEmpty},
      {"Empty and Empty", kEmpty, VarOp::And, kEmpty, kEmpty},
  });
}

// The three tables are split by exception class: conversions and invalid operands, integer
// division by zero, and floating point errors.
TEST(VariantOps, Errors) {
  using E = EVariantError;
  struct ErrCase {
    const char* what;
    Variant left;
    VarOp op;
    Variant right;
    const char* msg;
  };
  // The type named after 'into' shows how the operator reads its operand: Double for arithmetic,
  // Integer for div, Boolean for And. Null does not hide bad text, so Null and 'abc' still fails.
  // Currency has no wider kind to fall back on, so max + max is an error, where the integers would
  // go on in doubles. An array is refused on either side before any text is read.
  const ErrCase variantErrors[] = {
      {"1+'a'", I32(1), VarOp::Add, S("a"),
       "Could not convert variant of type (String) into type (Double)"},
      {"55+' apples'", I64(55), VarOp::Add, S(" apples"),
       "Could not convert variant of type (String) into type (Double)"},
      {"1+wide 'a'", I32(1), VarOp::Add, W(u"a"),
       "Could not convert variant of type (OleStr) into type (Double)"},
      {"'a'-'b'", S("a"), VarOp::Sub, S("b"),
       "Could not convert variant of type (String) into type (Double)"},
      {"'a' div 1", S("a"), VarOp::IntDiv, I32(1),
       "Could not convert variant of type (String) into type (Integer)"},
      {"True and 'abc'", kTrue, VarOp::And, S("abc"),
       "Could not convert variant of type (String) into type (Boolean)"},
      {"Null and 'abc'", kNull, VarOp::And, S("abc"),
       "Could not convert variant of type (String) into type (Boolean)"},
      {"1e10 div 1", D(1e10), VarOp::IntDiv, I32(1),
       "Overflow while converting variant of type (Double) into type (Integer)"},
      {"1e15 + cur 0.5", D(1e15), VarOp::Add, Cur(0.5),
       "Overflow while converting variant of type (Double) into type (Currency)"},
      {"cur max + cur max", Variant::Currency(INT64_MAX), VarOp::Add, Variant::Currency(INT64_MAX),
       "Overflow while converting variant of type (Currency) into type (Currency)"},
      {"array+1", Variant::FromArray({I32(1)}), VarOp::Add, I32(1), "Invalid variant operation"},
      {"1*array", I32(1), VarOp::Mul, Variant::FromArray({I32(1)}), "Invalid variant operation"},
      {"'a'+array", S("a"), VarOp::Add, Variant::FromArray({I32(1)}), "Invalid variant operation"},
      {"'a'+1 reads the text as a number", S("a"), VarOp::Add, I32(1),
       "Could not convert variant of type (String) into type (Double)"},
  };
  for (const ErrCase& c : variantErrors)
    EXPECT_TRUE(Throws<E>([&] { VarBinaryOp(c.op, c.left, c.right); }, c.msg)) << c.what;

  // The divisor is tested after its conversion, so 0.4, '0', Empty and False all count as zero.
  // msg stays blank because the loop compares every row with the same text.
  const ErrCase divByZero[] = {
      {"7 div 0", I32(7), VarOp::IntDiv, I32(0), ""},
      {"7 mod 0", I32(7), VarOp::Mod, I32(0), ""},
      {"Int64 7 mod 0", I64(7), VarOp::Mod, I64(0), ""},
      {"7 div 0.4 (rounds to 0)", I32(7), VarOp::IntDiv, D(0.4), ""},
      {"'7' div '0'", S("7"), VarOp::IntDiv, S("0"), ""},
      {"7 mod Empty", I32(7), VarOp::Mod, kEmpty, ""},
      {"7 mod False", I32(7), VarOp::Mod, kFalse, ""},
  };
  for (const ErrCase& c : divByZero)
    EXPECT_TRUE(Throws<EDivByZero>([&] { VarBinaryOp(c.op, c.left, c.right); }, "Division by zero"))
        << c.what;

  // Div works in floating point, so a zero divisor raises a different error from IntDiv and Mod,
  // and 0/0 is told apart from 7/0. A finite product that grows too large, 1e308 * 10, has to
  // throw instead of returning infinity.
  const ErrCase floatErrors[] = {
      {"7/0", I32(7), VarOp::Div, I32(0), "Floating point division by zero"},
      {"7/0.0", I32(7), VarOp::Div, D(0), "Floating point division by zero"},
      {"0/0", I32(0), VarOp::Div, I32(0), "Invalid floating point operation"},
      {"1e308*10", D(1e308), VarOp::Mul, I32(10), "Floating point overflow"},
      {"cur/0", Cur(1), VarOp::Div, I32(0), "Floating point division by zero"},
  };
  for (const ErrCase& c : floatErrors)
    EXPECT_TRUE(Throws<EMathError>([&] { VarBinaryOp(c.op, c.left, c.right); }, c.msg)) << c.what;
}

TEST(VariantOps, FollowsRefs) {
  Variant x = I32(40);
  Variant s = S("n=");
  EXPECT_TRUE(Same(VarBinaryOp(VarOp::Add, Variant::RefTo(&x), I32(2)), I32(42)));
  Variant t = S("2");
  // The rule is chosen by the kinds behind the Refs: two texts are joined, although one of them
  // holds a number.
  EXPECT_TRUE(Same(VarBinaryOp(VarOp::Add, Variant::RefTo(&s), Variant::RefTo(&t)), S("n=2")));
  // The result -40 also shows that the addition above left x at 40.
  EXPECT_TRUE(Same(VarNegate(Variant::RefTo(&x)), I32(-40)));
}

// The narrow integers widen to Integer and LongWord to Int64, since 4000000000 has no negative of
// its own kind. The lowest value of each signed kind has no positive partner, so both give
// Doubles; for INT_MIN that differs from min div -1, which gives an Int64. Single, Currency and
// Date keep their kind. Text always gives a Double, so '2' becomes -2 as a Double.
TEST(VariantOps, Negate) {
  struct Case {
    const char* what;
    Variant in, want;
  } cases[] = {
      {"int", I32(5), I32(-5)},
      {"int min becomes a double", I32(INT_MIN), D(2147483648.0)},
      {"smallint", Variant::Int16(-7), I32(7)},
      {"int64", I64(int64_t{1} << 40), I64(-(int64_t{1} << 40))},
      {"int64 min becomes a double", I64(INT64_MIN), D(9223372036854775808.0)},
      {"longword", Variant::UInt32(4000000000u), I64(-4000000000LL)},
      {"double", D(2.5), D(-2.5)},
      {"single", Variant::Single(1.5f), Variant::Single(-1.5f)},
      {"currency", Cur(2.5), Cur(-2.5)},
      {"date", Variant::Date(1.5), Variant::Date(-1.5)},
      {"text is read as a double", S("2"), D(-2)},
      {"True is -1", kTrue, I32(1)},
      {"Empty is 0", kEmpty, I32(0)},
      {"Null stays", kNull, kNull},
  };
  for (const Case& c : cases) EXPECT_TRUE(Same(VarNegate(c.in), c.want)) << c.what;
  EXPECT_TRUE(Throws<EVariantError>(
      [] { VarNegate(S("x")); }, "Could not convert variant of type (String) into type (Double)"));
  EXPECT_TRUE(Throws<EVariantError>([] { VarNegate(Variant::FromArray({})); },
                                    "Invalid variant operation"));
}

// On integers this flips the bits, which equals -x - 1: 5 gives -6, and 2.5 is first rounded to 2
// and gives -3. A Byte is widened beforehand, so 0 gives -1 and not 255. Text is a Boolean if it
// spells one and otherwise a number. Empty counts as 0 and gives -1, not True.
TEST(VariantOps, Not) {
  struct Case {
    const char* what;
    Variant in, want;
  } cases[] = {
      {"not 0 is -1", I32(0), I32(-1)},
      {"not 5", I32(5), I32(-6)},
      {"byte", Variant::UInt8(0), I32(-1)},
      {"int64", I64(0), I64(-1)},
      {"not True", kTrue, kFalse},
      {"not False", kFalse, kTrue},
      {"double rounds half even first", D(2.5), I32(-3)},
      {"text number", S("5"), I32(-6)},
      {"text Boolean", S("True"), kFalse},
      {"wide text Boolean", W(u"false"), kTrue},
      {"Empty is 0", kEmpty, I32(-1)},
      {"Null stays", kNull, kNull},
  };
  for (const Case& c : cases) EXPECT_TRUE(Same(VarNot(c.in), c.want)) << c.what;
}

// The hot path must give exactly what the general rules give: the same
// result, or the same error.
TEST(VariantOps, FastPathAgreesWithTheRules) {
  // The values sit where a shortcut could go wrong: the ends of both integer ranges, zero
  // divisors, negative shift counts, ties such as 2.5 and a double that overflows when multiplied.
  // With 12 values on each side and 11 operators this makes 1584 comparisons, so a new value adds
  // many cases at once.
  const Variant values[] = {I32(0),         I32(7),  I32(-7), I32(INT_MAX), I32(INT_MIN), I64(3),
                            I64(INT64_MIN), I64(-1), D(2.5),  D(-0.5),      D(0),         D(1e308)};
  const VarOp ops[] = {VarOp::Add, VarOp::Sub, VarOp::Mul, VarOp::Div, VarOp::IntDiv, VarOp::Mod,
                       VarOp::And, VarOp::Or,  VarOp::Xor, VarOp::Shl, VarOp::Shr};
  // Turning the outcome into text lets a value and an error be compared in the same way. Of an
  // error only the message is kept, so two exception classes with the same message would count as
  // equal.
  auto run = [](VarOp op, const Variant& a, const Variant& b) -> std::string {
    try {
      return Describe(VarBinaryOp(op, a, b));
    } catch (const Exception& e) {
      return "error " + e.Message();
    }
  };
  for (const Variant& a : values)
    for (const Variant& b : values)
      for (VarOp op : ops) {
        // The same operands through a Ref take the general road.
        Variant ra = a, rb = b;
        // The Refs point at the copies ra and rb, which live until the end of this pass, so the
        // targets stay valid during the call. The operator is printed as its number.
        EXPECT_EQ(run(op, a, b), run(op, Variant::RefTo(&ra), Variant::RefTo(&rb)))
            << Describe(a) << " op" << int(op) << " " << Describe(b);
      }
}

}  // namespace
}  // namespace lv
