// The standard library's mathematics: the three roundings (Round, RoundTo,
// Round45), Int and Frac, Sqr, Sqrt, Abs, Max and Min, Exp, Ln, Power and
// LogN, in that order, after the helpers they share.
//
// Floating point faults are reported as the platform's mathematics reports
// them (gdStdArgs.h): a result that is no number is an invalid operation, a
// logarithm of zero a division by zero, a finite computation whose result
// leaves the double range an overflow.
#include <cfloat>
#include <cmath>

#include "platform/numtext.h"
#include "platform/variant_ops.h"
#include "runtime/gdStdArgs.h"
#include "runtime/gdSupportFuns.h"

using gdstd::Arg;
using gdstd::ArgInteger;
using gdstd::ArgNumber;

namespace {

// The bounds of a 64-bit integer as doubles: -2^63 is one, 2^63 is the
// first double above the range.
constexpr double kInt64Low = -9223372036854775808.0;
constexpr double kInt64High = 9223372036854775808.0;

// A whole double as a 64-bit integer; beyond the range (or no number) it is
// an invalid operation, as the platform's rounding reports it.
int64_t WholeToInt64(double whole) {
  if (!(whole >= kInt64Low && whole < kInt64High)) gdstd::RaiseInvalidOp();
  return static_cast<int64_t>(whole);
}

// Round: to the nearest integer, halves to the even neighbour.
int64_t RoundInt64(double v) {
  return WholeToInt64(lv::RoundHalfEven(v));
}

// A result computed in extended precision, as the double it is stored in.
double StoreDouble(long double r) {
  if (std::isnan(r)) gdstd::RaiseInvalidOp();
  if (std::fabs(r) > static_cast<long double>(DBL_MAX)) gdstd::RaiseOverflow();
  return static_cast<double>(r);
}

// A double result of a finite argument.
double CheckDouble(double r) {
  if (std::isnan(r)) gdstd::RaiseInvalidOp();
  if (std::isinf(r)) gdstd::RaiseOverflow();
  return r;
}

// base ^ n by repeated squaring in extended precision. The base is only
// squared while bits of n remain, so no needless last square overflows.
long double IntPowerL(long double base, uint64_t n) {
  long double result = 1.0L;
  while (n != 0) {
    if (n & 1u) result *= base;
    n >>= 1;
    if (n != 0) base *= base;
  }
  return result;
}

// Ten to the power n, in extended precision, stored as a double: the
// factor of RoundTo. A negative n is one divided by ten to the power -n.
double PowerOfTen(int n) {
  const long double up = IntPowerL(10.0L, static_cast<uint64_t>(n < 0 ? -n : n));
  return static_cast<double>(n < 0 ? 1.0L / up : up);
}

// The binary logarithm of a LogN operand, with the faults of a logarithm.
double CheckedLog2(double v) {
  if (v < 0 || std::isnan(v)) gdstd::RaiseInvalidOp();
  if (v == 0) gdstd::RaiseZeroDivide();
  return std::log2(v);
}

}  // namespace

// ---- rounding ----

lv::Variant TgdStdFuns::FnRound(TCommandList& args) {
  return lv::Variant(RoundInt64(ArgNumber(args, 0)));
}

lv::Variant TgdStdFuns::FnRoundTo(TCommandList& args) {
  const double value = ArgNumber(args, 0);
  // The digit is a signed 8-bit value: what lies beyond that range wraps
  // (the useful range is -37 .. 37).
  const int digit = static_cast<int8_t>(ArgInteger(args, 1));
  const double factor = PowerOfTen(digit);
  const double quotient = value / factor;  // in double precision
  return lv::Variant(static_cast<double>(RoundInt64(quotient)) * factor);
}

lv::Variant TgdStdFuns::FnRound45(TCommandList& args) {
  // The half is added as a currency, so the argument is first taken to
  // four decimals (2.49996 becomes 2.5000) and the sum is exact.
  static const lv::Variant kHalf = lv::Variant::Currency(5000);
  lv::Variant value = Arg(args, 0);
  // The value library's "+" joins a text on its left to the other operand
  // as text; a number added to a currency goes through currency, so a text
  // is converted to one first, as the rules for a text and a currency say.
  if (value.IsStringKind()) value = lv::Variant::Currency(lv::VarToCurrency(value));
  const lv::Variant sum = lv::VarBinaryOp(lv::VarOp::Add, value, kHalf);
  // The largest integer not above the sum: halves go up, so -2.5 gives -2
  // and -2.7 gives -3 (truncating toward zero would give -2.2 -> -1).
  return lv::Variant(WholeToInt64(std::floor(lv::VarToDouble(sum))));
}

// ---- parts of a number ----

lv::Variant TgdStdFuns::FnInt(TCommandList& args) {
  return lv::Variant(CheckDouble(std::trunc(ArgNumber(args, 0))));
}

lv::Variant TgdStdFuns::FnFrac(TCommandList& args) {
  const double v = ArgNumber(args, 0);
  return lv::Variant(CheckDouble(v - std::trunc(v)));
}

// ---- powers and roots ----

lv::Variant TgdStdFuns::FnSqr(TCommandList& args) {
  const double v = ArgNumber(args, 0);
  return lv::Variant(CheckDouble(v * v));
}

lv::Variant TgdStdFuns::FnSqrt(TCommandList& args) {
  const double v = ArgNumber(args, 0);
  if (v < 0) gdstd::RaiseInvalidOp();
  return lv::Variant(CheckDouble(std::sqrt(v)));
}

lv::Variant TgdStdFuns::FnAbs(TCommandList& args) {
  return lv::Variant(std::fabs(ArgNumber(args, 0)));
}

// ---- comparison: the chosen argument itself, kind and all ----

lv::Variant TgdStdFuns::FnMax(TCommandList& args) {
  const lv::Variant& x = Arg(args, 0);
  const lv::Variant& y = Arg(args, 1);
  return lv::VarCompare(x, y) > 0 ? x : y;
}

lv::Variant TgdStdFuns::FnMin(TCommandList& args) {
  const lv::Variant& x = Arg(args, 0);
  const lv::Variant& y = Arg(args, 1);
  return lv::VarCompare(x, y) < 0 ? x : y;
}

// ---- exponentials and logarithms ----

lv::Variant TgdStdFuns::FnExp(TCommandList& args) {
  return lv::Variant(CheckDouble(std::exp(ArgNumber(args, 0))));
}

lv::Variant TgdStdFuns::FnLn(TCommandList& args) {
  const double v = ArgNumber(args, 0);
  if (v < 0 || std::isnan(v)) gdstd::RaiseInvalidOp();
  if (v == 0) gdstd::RaiseZeroDivide();
  return lv::Variant(std::log(v));
}

lv::Variant TgdStdFuns::FnPower(TCommandList& args) {
  const long double base = ArgNumber(args, 0);
  const long double exponent = ArgNumber(args, 1);
  // The largest exponent taken by repeated squaring.
  constexpr long double kMaxWholeExponent = 2147483647.0L;
  long double result;
  if (exponent == 0) {
    result = 1.0L;
  } else if (base == 0 && exponent > 0) {
    result = 0.0L;
  } else if (exponent == std::trunc(exponent) && std::fabs(exponent) <= kMaxWholeExponent) {
    result = IntPowerL(base, static_cast<uint64_t>(std::fabs(exponent)));
    if (exponent < 0) {
      if (result == 0) gdstd::RaiseZeroDivide();  // 0 to a negative power
      result = 1.0L / result;
    }
  } else {
    // exp(x * ln b): the logarithm of a negative base is no number, that of
    // zero a division by zero.
    if (base < 0 || std::isnan(base)) gdstd::RaiseInvalidOp();
    if (base == 0) gdstd::RaiseZeroDivide();
    result = std::exp(exponent * std::log(base));
  }
  return lv::Variant(StoreDouble(result));
}

lv::Variant TgdStdFuns::FnLogN(TCommandList& args) {
  // log2(X) / log2(N), the operand X first.
  const double x = CheckedLog2(ArgNumber(args, 1));
  const double n = CheckedLog2(ArgNumber(args, 0));
  if (n == 0) {
    if (x == 0) gdstd::RaiseInvalidOp();  // 0 / 0
    gdstd::RaiseZeroDivide();             // base 1
  }
  return lv::Variant(CheckDouble(x / n));
}
