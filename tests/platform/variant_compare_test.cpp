// The comparison: one table of operand pairs and the expected order, by
// domain, then the errors.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/exception.h"
#include "platform/variant_ops.h"
#include "variant_testing.h"

namespace lv {
namespace {

using namespace lv::testing;

// Subtracting the two comparisons brings any int down to -1, 0 or 1: for -7 it is 0 - 1 = -1. The
// table can then hold plain signs, whatever size of number VarCompare returns.
int Sign(int v) {
  return (v > 0) - (v < 0);
}

TEST(VariantCompare, OrderByDomain) {
  // A default-built Variant is Empty and takes its value from the other side: 0 beside a number,
  // False beside a Boolean.
  const Variant kTrue(true), kFalse(false), kNull = Variant::Null(), kEmpty;
  struct Case {
    const char* what;
    Variant left, right;
    int want;  // -1, 0, 1
  } cases[] = {
      // N: Null equals only Null and is below everything.
      {"Null < 0", kNull, I32(0), -1},
      {"0 > Null", I32(0), kNull, 1},
      {"Null = Null", kNull, kNull, 0},
      {"Null < ''", kNull, S(""), -1},
      {"Null < Empty", kNull, kEmpty, -1},
      {"Empty > Null", kEmpty, kNull, 1},
      {"Null < False", kNull, kFalse, -1},
      // I and L: integers, True as -1.
      {"1 < 2", I32(1), I32(2), -1},
      {"Int64 = Int32", I64(5), I32(5), 0},
      {"big Int64 > Int32 max", I64(int64_t{1} << 40), I32(INT_MAX), 1},
      {"LongWord above Integer range", Variant::UInt32(4000000000u), I32(-1), 1},
      {"Byte vs Smallint", Variant::UInt8(200), Variant::Int16(-5), 1},
      {"True < 0 (True is -1)", kTrue, I32(0), -1},
      {"True = -1", kTrue, I32(-1), 0},
      // R
      {"1 = 1.0", I32(1), D(1.0), 0},
      {"2 > 1.5", I32(2), D(1.5), 1},
      {"single vs double", Variant::Single(0.5f), D(0.5), 0},
      {"'10' > 9 numerically", S("10"), I32(9), 1},
      {"9 < '10' numerically", I64(9), S("10"), -1},
      // C: both rounded to four decimals.
      {"cur 1 = 1.00001", Cur(1), D(1.00001), 0},
      {"cur 1 < 1.0001", Cur(1), D(1.0001), -1},
      {"cur vs int", Cur(2.5), I32(2), 1},
      // D
      {"date 1 = 1", Variant::Date(1), I32(1), 0},
      {"dates", Variant::Date(2), Variant::Date(1.5), 1},
      {"date vs date text", Variant::Date(1), S("1899/12/31"), 0},
      // S: bytes, case-sensitive.
      {"'a' > 'B'", S("a"), S("B"), 1},
      {"'A' < 'a'", S("A"), S("a"), -1},
      {"'ab' > 'a'", S("ab"), S("a"), 1},
      {"'10' < '9' as text", S("10"), S("9"), -1},
      {"lead byte above ASCII", S("\xA4\x41"), S("z"), 1},
      {"wide = narrow", W(u"\u4E2D"), S("\xA4\xA4"), 0},
      {"Empty = ''", kEmpty, S(""), 0},
      {"'' < 'a'", S(""), S("a"), -1},
      // B
      {"False < True", kFalse, kTrue, -1},
      {"True = 'True'", kTrue, S("True"), 0},
      {"'false' < True", S("false"), kTrue, -1},
      // E
      {"Empty = Empty", kEmpty, kEmpty, 0},
      {"Empty = 0", kEmpty, I32(0), 0},
      {"Empty < 1", kEmpty, I32(1), -1},
      {"Empty = False", kEmpty, kFalse, 0},
  };
  for (const Case& c : cases) {
    // Catching per row reports a throwing row by its label and lets the rows after it run.
    try {
      EXPECT_EQ(Sign(VarCompare(c.left, c.right)), c.want) << c.what;
    } catch (const Exception& e) {
      ADD_FAILURE() << c.what << ": threw " << e.Message();
    }
  }
}

// x has to outlive the Refs, which are made from its address. A Ref is tried on each side, since
// either operand may need following.
TEST(VariantCompare, FollowsRefs) {
  Variant x = I32(3);
  EXPECT_EQ(VarCompare(Variant::RefTo(&x), I32(3)), 0);
  EXPECT_LT(VarCompare(I32(2), Variant::RefTo(&x)), 0);
}

TEST(VariantCompare, Errors) {
  // The target named in the message follows the other operand: a number asks the text for a
  // Double, a Boolean asks it for a Boolean.
  EXPECT_TRUE(
      Throws<EVariantError>([] { VarCompare(S("abc"), I32(1)); },
                            "Could not convert variant of type (String) into type (Double)"));
  EXPECT_TRUE(
      Throws<EVariantError>([] { VarCompare(Variant(true), S("abc")); },
                            "Could not convert variant of type (String) into type (Boolean)"));
  EXPECT_TRUE(Throws<EVariantError>([] { VarCompare(Variant::FromArray({}), I32(1)); },
                                    "Invalid variant operation"));
  // NaN has no order, so no sign would be a true answer; both operand positions must raise the
  // error.
  EXPECT_TRUE(Throws<EMathError>([] { VarCompare(D(std::nan("")), D(1)); },
                                 "Invalid floating point operation"));
  EXPECT_TRUE(Throws<EMathError>([] { VarCompare(I32(1), D(std::nan(""))); },
                                 "Invalid floating point operation"));
}

}  // namespace
}  // namespace lv
