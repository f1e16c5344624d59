// The operators of the value library: VarBinaryOp with its fast path for
// integers and doubles, the work of each domain (I, L, R, C, D, S, B, N, E), string
// concatenation, and the unary VarNegate and VarNot.
//
// The domain of an operation comes from kDomain (variant_rules.h). Choices
// where the rules leave room, each made as the classic value library does
// or, where it would give a wrong result, soundly:
// - "+" concatenates only in domain S (two texts, or Empty and a text); a
//   text with a number goes by the domain table ("'2' + 1" is 3.0). The
//   evaluator's own rule that text on the left concatenates the text form of
//   any right operand is the interpreter's, which turns the right operand
//   into text before it calls here. The result is wide when either side is
//   wide, so no character is lost, and narrow when both are narrow.
// - I: "+", "-", "*" that overflow 32 bits are redone in doubles; the one
//   DIV that overflows (-2147483648 DIV -1) yields the exact 64-bit value.
// - L: "+", "-", "*" that overflow 64 bits are redone in doubles as in I,
//   instead of wrapping; -2^63 DIV -1 likewise yields a double.
// - DIV and MOD by zero raise "Division by zero"; MOD by -1 is 0.
// - SHL and SHR take the count modulo the width (32 in I, 64 in L), as the
//   processor's shift does; SHR is logical.
// - C: "+", "-", "*", "/" in fixed point with four decimals, products and
//   quotients rounded half to even; a result beyond the currency range is
//   "Overflow while converting variant of type (Currency) into type
//   (Currency)". DIV, MOD, the bitwise operators and the shifts work as I.
// - D: a day count plus or minus a number is a date-time, one date-time
//   minus another a double; "*" and "/" give doubles; the rest work as I.
// - A floating point result that is no finite number, from finite
//   operands, raises "Floating point division by zero" (x / 0),
//   "Invalid floating point operation" (0 / 0) or "Floating point overflow".
// - Empty with Empty yields Empty; Empty with any other class counts as
//   that class's 0, empty text or False.
// - Arrays take part in no operator: "Invalid variant operation".
#include <cmath>
#include <limits>

#include "platform/variant_ops.h"
#include "platform/variant_rules.h"

namespace lv {

using namespace varrules;

namespace {

constexpr int64_t kCurrencyScale = 10000;  // currency holds value * 10000
// Shift counts are taken modulo the operand width, as the processor does.
constexpr int32_t kShiftMask32 = 31;
constexpr int64_t kShiftMask64 = 63;

bool FitsInt32(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// ---- R: doubles ----

Variant OpR(VarOp op, double a, double b) {
  double r;
  switch (op) {
    case VarOp::Add:
      r = a + b;
      break;
    case VarOp::Sub:
      r = a - b;
      break;
    case VarOp::Mul:
      r = a * b;
      break;
    default:
      r = a / b;
      break;  // Div; the callers send only these four
  }
  if (!std::isfinite(r) && std::isfinite(a) && std::isfinite(b)) {
    if (op == VarOp::Div && b == 0) {
      if (a == 0) ThrowFloatInvalid();
      ThrowFloatDivByZero();
    }
    ThrowFloatOverflow();
  }
  return Variant(r);
}

// "+", "-", "*", "/": the operators that domains R, C, D, S and B compute
// as numbers; the rest convert to integers.
bool IsFloatOp(VarOp op) {
  return op <= VarOp::Div;
}
static_assert(VarOp::Add < VarOp::Div && VarOp::Sub < VarOp::Div && VarOp::Mul < VarOp::Div &&
                  VarOp::Div < VarOp::IntDiv && VarOp::Div < VarOp::Mod && VarOp::Div < VarOp::And,
              "IsFloatOp wants the four arithmetic operators first");

// ---- I: 32-bit integers ----

Variant OpI(VarOp op, int32_t a, int32_t b) {
  int64_t r = 0;  // set by every case that falls through to the end
  switch (op) {
    case VarOp::Add:
      r = int64_t{a} + b;
      break;
    case VarOp::Sub:
      r = int64_t{a} - b;
      break;
    case VarOp::Mul:
      r = int64_t{a} * b;
      break;
    case VarOp::Div:
      return OpR(op, a, b);
    case VarOp::IntDiv:
      if (b == 0) ThrowDivByZero();
      r = int64_t{a} / b;
      if (!FitsInt32(r)) return Variant(r);  // -2^31 DIV -1
      return Variant(static_cast<int32_t>(r));
    case VarOp::Mod:
      if (b == 0) ThrowDivByZero();
      return Variant(static_cast<int32_t>(int64_t{a} % b));
    case VarOp::And:
      return Variant(a & b);
    case VarOp::Or:
      return Variant(a | b);
    case VarOp::Xor:
      return Variant(a ^ b);
    case VarOp::Shl:
      return Variant(static_cast<int32_t>(static_cast<uint32_t>(a) << (b & kShiftMask32)));
    case VarOp::Shr:
      return Variant(static_cast<int32_t>(static_cast<uint32_t>(a) >> (b & kShiftMask32)));
  }
  // "+", "-", "*": exact in 64 bits; beyond 32 bits the operation is redone
  // in doubles, which the exact result converts to without loss.
  if (FitsInt32(r)) return Variant(static_cast<int32_t>(r));
  return Variant(static_cast<double>(r));
}

// ---- L: 64-bit integers ----

Variant OpL(VarOp op, int64_t a, int64_t b) {
  int64_t r = 0;  // set by every case that falls through to the end
  bool over = false;
  switch (op) {
    case VarOp::Add:
      over = __builtin_add_overflow(a, b, &r);
      break;
    case VarOp::Sub:
      over = __builtin_sub_overflow(a, b, &r);
      break;
    case VarOp::Mul:
      over = __builtin_mul_overflow(a, b, &r);
      break;
    case VarOp::Div:
      return OpR(op, static_cast<double>(a), static_cast<double>(b));
    case VarOp::IntDiv:
      if (b == 0) ThrowDivByZero();
      if (b == -1 && a == std::numeric_limits<int64_t>::min())
        return Variant(-static_cast<double>(a));
      return Variant(a / b);
    case VarOp::Mod:
      if (b == 0) ThrowDivByZero();
      if (b == -1) return Variant(int64_t{0});
      return Variant(a % b);
    case VarOp::And:
      return Variant(a & b);
    case VarOp::Or:
      return Variant(a | b);
    case VarOp::Xor:
      return Variant(a ^ b);
    case VarOp::Shl:
      return Variant(static_cast<int64_t>(static_cast<uint64_t>(a) << (b & kShiftMask64)));
    case VarOp::Shr:
      return Variant(static_cast<int64_t>(static_cast<uint64_t>(a) >> (b & kShiftMask64)));
  }
  if (!over) return Variant(r);
  return OpR(op, static_cast<double>(a), static_cast<double>(b));
}

// ---- C: currency ----

// n / d rounded half to even (d != 0).
__int128 DivHalfEven(__int128 n, __int128 d) {
  __int128 q = n / d, rem = n % d;
  __int128 twice = (rem < 0 ? -rem : rem) * 2, ad = d < 0 ? -d : d;
  if (twice > ad || (twice == ad && (q & 1) != 0)) q += (n < 0) != (d < 0) ? -1 : 1;
  return q;
}

Variant CurrencyResult(__int128 v) {
  if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
    ThrowOverflow(VarKind::Currency, kCurrencyName);
  return Variant::Currency(static_cast<int64_t>(v));
}

Variant OpC(VarOp op, int64_t a, int64_t b) {
  switch (op) {
    case VarOp::Add:
      return CurrencyResult(__int128{a} + b);
    case VarOp::Sub:
      return CurrencyResult(__int128{a} - b);
    case VarOp::Mul:
      return CurrencyResult(DivHalfEven(__int128{a} * b, kCurrencyScale));
    default:  // Div
      if (b == 0) {
        if (a == 0) ThrowFloatInvalid();
        ThrowFloatDivByZero();
      }
      return CurrencyResult(DivHalfEven(__int128{a} * kCurrencyScale, b));
  }
}

// ---- N: Null ----

// Three-valued AND and OR; every other operator yields Null.
Variant OpN(VarOp op, const Variant& l, const Variant& r) {
  if (op != VarOp::And && op != VarOp::Or) return Variant::Null();
  if (l.IsNull() && r.IsNull()) return Variant::Null();
  bool other = VarToBool(l.IsNull() ? r : l);
  if (op == VarOp::And) return other ? Variant::Null() : Variant(false);
  return other ? Variant(true) : Variant::Null();
}

// ---- S: concatenation ----

// A side of a wide concatenation as a WideString: a narrow text as it would
// be stored (an ASCII one shares its buffer), any other value's text form.
Variant Wide(const Variant& v) {
  if (v.Kind() == VarKind::WideString) return v;
  if (v.Kind() == VarKind::String) return Variant::WideOf(v);
  return Variant::FromWide(VarToWide(v));
}

// Two texts joined. Both sides are brought to the result's kind (wide when
// either side is wide, so no character is lost) and joined by AppendText,
// which appends in place when the left text ends its buffer: a text built up
// in a loop is not copied again on every step.
Variant Concat(const Variant& l, const Variant& r) {
  if (l.Kind() == VarKind::WideString || r.Kind() == VarKind::WideString) {
    const Variant lw = Wide(l);
    const Variant rw = Wide(r);
    return Variant::AppendText(lw, rw);
  }
  if (l.Kind() == VarKind::String && r.Kind() == VarKind::String) return Variant::AppendText(l, r);
  const Variant ln = l.Kind() == VarKind::String ? l : Variant::FromString(VarToText(l));
  const Variant rn = r.Kind() == VarKind::String ? r : Variant::FromString(VarToText(r));
  return Variant::AppendText(ln, rn);
}

// ---- the general case ----

// A Double, Int32 or Int64 as a double, for the fast path.
bool FastDouble(const Variant& v, double& out) {
  switch (v.Kind()) {
    case VarKind::Double:
      out = v.RawDouble();
      return true;
    case VarKind::Int32:
    case VarKind::Int64:
      out = static_cast<double>(v.RawInt());
      return true;
    default:
      return false;
  }
}

// Kept out of line so that the fast path of VarBinaryOp stays small.
[[gnu::noinline]] Variant SlowBinaryOp(VarOp op, const Variant& l, const Variant& r) {
  switch (DomainOf(l.Kind(), r.Kind())) {
    case VarClass::E:
      return Variant();
    case VarClass::N:
      return OpN(op, l, r);
    case VarClass::I:
      return OpI(op, VarToInt32(l), VarToInt32(r));
    case VarClass::L:
      return OpL(op, VarToInt64(l), VarToInt64(r));
    case VarClass::R:
      if (IsFloatOp(op)) return OpR(op, VarToDouble(l), VarToDouble(r));
      return OpI(op, VarToInt32(l), VarToInt32(r));
    case VarClass::C:
      if (IsFloatOp(op)) return OpC(op, VarToCurrency(l), VarToCurrency(r));
      return OpI(op, VarToInt32(l), VarToInt32(r));
    case VarClass::D: {
      if (!IsFloatOp(op)) return OpI(op, VarToInt32(l), VarToInt32(r));
      double a = VarToDate(l), b = VarToDate(r);
      Variant d = OpR(op, a, b);
      bool bothDates = l.Kind() == VarKind::Date && r.Kind() == VarKind::Date;
      if (op == VarOp::Add || (op == VarOp::Sub && !bothDates)) return Variant::Date(d.RawDouble());
      return d;  // date - date, "*" and "/": a double
    }
    case VarClass::S:
      if (op == VarOp::Add) return Concat(l, r);  // Empty + text
      if (IsFloatOp(op)) return OpR(op, VarToDouble(l), VarToDouble(r));
      return OpI(op, VarToInt32(l), VarToInt32(r));
    case VarClass::B:
      if (op == VarOp::And) return Variant(VarToBool(l) && VarToBool(r));
      if (op == VarOp::Or) return Variant(VarToBool(l) || VarToBool(r));
      if (op == VarOp::Xor) return Variant(VarToBool(l) != VarToBool(r));
      if (IsFloatOp(op)) return OpR(op, VarToDouble(l), VarToDouble(r));
      return OpI(op, VarToInt32(l), VarToInt32(r));
    case VarClass::X:
      break;
  }
  ThrowInvalidOp();
}

}  // namespace

Variant VarBinaryOpGeneral(VarOp op, const Variant& left, const Variant& right) {
  // The interpreter's hot path: two 32-bit or 64-bit integers, then doubles.
  VarKind lk = left.Kind(), rk = right.Kind();
  if (lk == VarKind::Int32 && rk == VarKind::Int32) {
    int64_t a = left.RawInt(), b = right.RawInt();
    if (op == VarOp::Add && FitsInt32(a + b)) return Variant(static_cast<int32_t>(a + b));
    if (op == VarOp::Sub && FitsInt32(a - b)) return Variant(static_cast<int32_t>(a - b));
    return OpI(op, static_cast<int32_t>(a), static_cast<int32_t>(b));
  }
  if ((lk == VarKind::Int32 || lk == VarKind::Int64) &&
      (rk == VarKind::Int32 || rk == VarKind::Int64)) {
    int64_t a = left.RawInt(), b = right.RawInt(), r;
    if (op == VarOp::Add && !__builtin_add_overflow(a, b, &r)) return Variant(r);
    if (op == VarOp::Sub && !__builtin_sub_overflow(a, b, &r)) return Variant(r);
    return OpL(op, a, b);
  }
  // Doubles, alone or with those integers: "+", "-", "*", "/" in domain R.
  if ((lk == VarKind::Double || rk == VarKind::Double) && IsFloatOp(op)) {
    double a, b;
    if (FastDouble(left, a) && FastDouble(right, b)) return OpR(op, a, b);
  }
  return SlowBinaryOp(op, left.Deref(), right.Deref());
}

// ---- unary operators ----

// Arithmetic negation. Empty counts as 0 and True as -1 (so -True is 1);
// text is read as a double first; integers that would overflow their
// class become doubles, as "-" does.
Variant VarNegate(const Variant& in) {
  const Variant& v = in.Deref();
  switch (v.Kind()) {
    case VarKind::Null:
      return v;
    case VarKind::Empty:
      return Variant(int32_t{0});
    case VarKind::Boolean:
      return Variant(int32_t{v.RawBool() ? 1 : 0});
    case VarKind::Int8:
    case VarKind::UInt8:
    case VarKind::Int16:
    case VarKind::Int32:
      return OpI(VarOp::Sub, 0, static_cast<int32_t>(v.RawInt()));
    case VarKind::UInt16:
    case VarKind::UInt32:
    case VarKind::Int64:
      return OpL(VarOp::Sub, 0, v.RawInt());
    case VarKind::Single:
      return Variant::Single(-v.RawSingle());
    case VarKind::Double:
      return Variant(-v.RawDouble());
    case VarKind::Currency:
      return CurrencyResult(-__int128{v.RawCurrency()});
    case VarKind::Date:
      return Variant::Date(-v.RawDouble());
    case VarKind::String:
    case VarKind::WideString:
      return Variant(-VarToDouble(v));
    default:
      ThrowInvalidOp();
  }
}

// Logical NOT of a Boolean, bitwise complement of an integer. Null stays
// Null (the evaluator reports it before calling). Empty counts as 0;
// Single, Double, Currency and Date are rounded to 32 bits first; text
// reading "True" or "False" is negated as a Boolean, other text is read as
// an integer.
Variant VarNot(const Variant& in) {
  const Variant& v = in.Deref();
  switch (v.Kind()) {
    case VarKind::Null:
      return v;
    case VarKind::Empty:
      return Variant(int32_t{-1});
    case VarKind::Boolean:
      return Variant(!v.RawBool());
    case VarKind::Int8:
    case VarKind::UInt8:
    case VarKind::Int16:
    case VarKind::Int32:
      return Variant(static_cast<int32_t>(~v.RawInt()));
    case VarKind::UInt16:
    case VarKind::UInt32:
    case VarKind::Int64:
      return Variant(~v.RawInt());
    case VarKind::String:
    case VarKind::WideString: {
      std::string buf;
      std::string_view bytes;
      bool named;
      if (v.TextBytes(bytes)) {
        if (BooleanName(bytes, named)) return Variant(!named);
      } else if (NarrowAscii(v.RawWide(), buf) && BooleanName(buf, named)) {
        return Variant(!named);
      }
      return Variant(static_cast<int32_t>(~VarToInt32(v)));
    }
    case VarKind::Array:
    case VarKind::Ref:
      ThrowInvalidOp();
    default:
      return Variant(static_cast<int32_t>(~VarToInt32(v)));  // Single, Double, Currency, Date
  }
}

}  // namespace lv
