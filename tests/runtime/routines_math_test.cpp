// The library's mathematics through its registered descriptors: Round,
// RoundTo, Round45, Int, Frac, Sqr, Sqrt, Abs, Max, Min, Exp, Ln, Power
// and LogN, with their result kinds and the errors of their failure table.
#include <gtest/gtest.h>

#include <cfloat>

#include "std_fixture.h"

namespace lvrt {
namespace {

class MathTest : public StdFunsTest {
 protected:
  // The double a routine returns; fails when the result is of another kind.
  double Dbl(const char* routine, const std::vector<lv::Variant>& args) {
    const lv::Variant v = Call(routine, args);
    EXPECT_EQ(v.Kind(), lv::VarKind::Double) << routine;
    return v.Kind() == lv::VarKind::Double ? v.RawDouble() : 0;
  }
};

const char* const kInvalid = "! Invalid floating point operation";
const char* const kZeroDivide = "! Floating point division by zero";
const char* const kOverflow = "! Floating point overflow";
const char* const kNullToDouble = "! Could not convert variant of type (Null) into type (Double)";

TEST_F(MathTest, RoundGoesToTheEvenNeighbourAsA64BitInteger) {
  Expect({
      {"Round", {D(2.5)}, "Int64:2"},
      {"Round", {D(3.5)}, "Int64:4"},
      {"Round", {D(-2.5)}, "Int64:-2"},
      {"Round", {D(-2.6)}, "Int64:-3"},
      {"Round", {D(2.4999999)}, "Int64:2"},
      {"Round", {I(7)}, "Int64:7"},
      {"Round", {T("2.5")}, "Int64:2"},    // a text is read as a number
      {"Round", {Dt(1.5)}, "Int64:2"},     // a date-time is its day count
      {"Round", {Cur(35000)}, "Int64:4"},  // currency 3.5
      {"Round", {D(9.2e18)}, "Int64:9200000000000000000"},
      {"Round", {D(1e19)}, kInvalid},  // beyond the 64-bit range
      {"Round", {D(-9.3e18)}, kInvalid},
      {"Round", {Nul()}, kNullToDouble},
      {"Round", {T("abc")}, "! Could not convert variant of type (OleStr) into type (Double)"},
  });
}

TEST_F(MathTest, Round45RoundsHalvesUpThroughCurrency) {
  Expect({
      {"Round45", {D(2.5)}, "Int64:3"},
      {"Round45", {D(2.4)}, "Int64:2"},
      {"Round45", {D(2.49996)}, "Int64:3"},  // four decimals: 2.5000
      {"Round45", {D(2.49994)}, "Int64:2"},  // four decimals: 2.4999
      {"Round45", {D(-2.5)}, "Int64:-2"},
      // The floor of the sum, not its truncation: -2.2 and -2.7 round to
      // their nearest integers.
      {"Round45", {D(-2.2)}, "Int64:-2"},
      {"Round45", {D(-2.7)}, "Int64:-3"},
      {"Round45", {D(-0.2)}, "Int64:0"},
      {"Round45", {I(-3)}, "Int64:-3"},
      {"Round45", {L(7)}, "Int64:7"},
      {"Round45", {Cur(25000)}, "Int64:3"},
      {"Round45", {T("2.5")}, "Int64:3"},  // a text goes through currency too
      {"Round45", {T("-2.7")}, "Int64:-3"},
      {"Round45", {T("x")}, "! Could not convert variant of type (OleStr) into type (Currency)"},
      {"Round45", {Dt(1.5)}, "Int64:2"},  // a date-time gains half a day
      {"Round45",
       {D(1e15)},
       "! Overflow while converting variant of type (Double) into type (Currency)"},
      {"Round45", {Nul()}, kNullToDouble},  // the Null sum does not convert
  });
}

TEST_F(MathTest, RoundToDividesByTheFactorInDoublePrecision) {
  struct Exact {
    double value;
    int32_t digit;
    double expected;
  };
  const Exact cases[] = {
      {0.375, -2, 0.38},          {2.675, -2, 2.68},    {1234.5678, -2, 1234.57},
      {1234.5678, 2, 1200},       {1234.5678, 0, 1235}, {-2.5, 0, -2},
      {0.125, -2, 0.12},          {1250, 2, 1200},      {1350, 2, 1400},
      {1234.5678, 254, 1234.57},  // the digit is signed 8-bit: 254 is -2
      {-1234.5678, -2, -1234.57},
  };
  for (const Exact& c : cases)
    EXPECT_EQ(Dbl("RoundTo", {D(c.value), I(c.digit)}), c.expected) << c.value << " " << c.digit;

  Expect({
      {"RoundTo", {I(1234), I(1)}, "Double:1230"},
      {"RoundTo", {D(1234.5678), D(2.5)}, "Double:1200"},  // 2.5 -> 2, halves to even
      {"RoundTo",
       {D(1.5), Nul()},
       "! Could not convert variant of type (Null) into type (Integer)"},
      {"RoundTo", {Nul(), I(1)}, kNullToDouble},
      {"RoundTo", {D(1e300), I(-2)}, kInvalid},  // the quotient leaves the 64-bit range
  });
}

TEST_F(MathTest, PartsOfANumberAreDoubles) {
  Expect({
      {"Int", {D(-2.75)}, "Double:-2"},
      {"Int", {D(2.75)}, "Double:2"},
      {"Int", {I(5)}, "Double:5"},
      {"Frac", {D(-2.75)}, "Double:-0.75"},
      {"Frac", {D(2.5)}, "Double:0.5"},
      {"Frac", {I(3)}, "Double:0"},
      {"Abs", {I(-3)}, "Double:3"},
      {"Abs", {D(-2.5)}, "Double:2.5"},
      {"Abs", {T("-4")}, "Double:4"},
      {"Int", {Nul()}, kNullToDouble},
      {"Frac", {Nul()}, kNullToDouble},
      {"Abs", {Nul()}, kNullToDouble},
  });
}

TEST_F(MathTest, SquaresRootsExponentialsAndLogarithms) {
  Expect({
      {"Sqr", {I(3)}, "Double:9"},
      {"Sqr", {D(-1.5)}, "Double:2.25"},
      {"Sqr", {D(1e200)}, kOverflow},
      {"Sqrt", {I(16)}, "Double:4"},
      {"Sqrt", {I(0)}, "Double:0"},
      {"Sqrt", {I(-1)}, kInvalid},
      {"Exp", {I(0)}, "Double:1"},
      {"Exp", {I(1)}, "Double:2.71828182845905"},
      {"Exp", {I(-1000)}, "Double:0"},
      {"Exp", {I(1000)}, kOverflow},
      {"Ln", {I(1)}, "Double:0"},
      {"Ln", {D(2.718281828459045)}, "Double:1"},
      {"Ln", {I(0)}, kZeroDivide},
      {"Ln", {I(-1)}, kInvalid},
      {"LogN", {I(2), I(8)}, "Double:3"},
      {"LogN", {I(10), I(1000)}, "Double:3"},
      {"LogN", {I(2), D(0.5)}, "Double:-1"},
      {"LogN", {I(1), I(8)}, kZeroDivide},  // base 1
      {"LogN", {I(2), I(0)}, kZeroDivide},  // log of 0
      {"LogN", {I(0), I(8)}, kZeroDivide},  // base 0
      {"LogN", {I(-2), I(8)}, kInvalid},
      {"LogN", {I(2), I(-8)}, kInvalid},
      {"LogN", {I(1), I(1)}, kInvalid},  // 0 / 0
      {"Sqr", {Nul()}, kNullToDouble},
      {"Sqrt", {Nul()}, kNullToDouble},
      {"Exp", {Nul()}, kNullToDouble},
      {"Ln", {Nul()}, kNullToDouble},
      {"LogN", {Nul(), I(2)}, kNullToDouble},
  });
}

TEST_F(MathTest, PowerTakesItsFourSteps) {
  Expect({
      {"Power", {I(2), I(10)}, "Double:1024"},
      {"Power", {I(0), I(0)}, "Double:1"},  // step 1: x = 0
      {"Power", {I(-5), I(0)}, "Double:1"},
      {"Power", {I(0), I(3)}, "Double:0"},  // step 2: b = 0, x > 0
      {"Power", {I(0), D(0.5)}, "Double:0"},
      {"Power", {I(2), I(-2)}, "Double:0.25"},  // step 3: whole exponent
      {"Power", {I(-2), I(3)}, "Double:-8"},
      {"Power", {D(-2), I(-3)}, "Double:-0.125"},
      {"Power", {I(10), I(308)}, "Double:1E308"},
      {"Power", {D(1e10), I(40)}, kOverflow},  // 1e400 fits extended, not a double
      {"Power", {I(10), I(-400)}, "Double:0"},
      {"Power", {I(0), I(-1)}, kZeroDivide},
      {"Power", {I(4), D(0.5)}, "Double:2"},  // step 4: exp(x ln b)
      {"Power", {I(2), D(1e10)}, kOverflow},  // whole, but beyond 32 bits
      {"Power", {D(0.5), D(1e10)}, "Double:0"},
      {"Power", {I(-8), D(1.0 / 3)}, kInvalid},  // negative base, fractional exponent
      {"Power", {I(0), D(-0.5)}, kZeroDivide},   // 0 to a negative power
      {"Power", {Nul(), I(2)}, kNullToDouble},
      {"Power", {I(2), Nul()}, kNullToDouble},
  });
  // Step 3 squares in extended precision: 3^40 is exact there and then
  // rounded once into the double.
  EXPECT_EQ(Dbl("Power", {I(3), I(40)}), 12157665459056928801.0);
  // 1.05^5 squared in doubles would end one unit lower.
  EXPECT_EQ(Dbl("Power", {D(1.05), I(5)}), 1.2762815625000004);
}

TEST_F(MathTest, MaxAndMinReturnTheChosenArgumentUnchanged) {
  Expect({
      {"Max", {I(1), D(1.0)}, "Double:1"},  // equal: the second
      {"Min", {I(1), D(1.0)}, "Double:1"},
      {"Max", {D(1.0), I(1)}, "Integer:1"},
      {"Max", {I(2), D(1.5)}, "Integer:2"},
      {"Min", {I(2), D(1.5)}, "Double:1.5"},
      {"Max", {T("b"), T("a")}, "OleStr:b"},
      {"Min", {T("b"), T("a")}, "OleStr:a"},
      {"Max", {T("a"), T("B")}, "OleStr:a"},  // byte order, letter case counts
      {"Max", {T("10"), I(9)}, "OleStr:10"},  // mixed: compared as numbers
      {"Max", {Cur(25000), I(2)}, "Currency:2.5"},
      {"Max", {Nul(), I(1)}, "Integer:1"},  // Null is below every value
      {"Min", {Nul(), I(1)}, "Null:"},
      {"Max", {T("abc"), I(1)}, "! Could not convert variant of type (OleStr) into type (Double)"},
  });
}

}  // namespace
}  // namespace lvrt
