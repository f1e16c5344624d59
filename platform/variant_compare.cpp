// The comparison of the value library: VarCompare with its fast path for
// numbers, then the domain of the two operands (kDomain, shared with the
// operators) decides how they are compared.
//
// - I, L: as 64-bit integers; R: as doubles; C: as currency (both rounded
//   to four decimals); D: as day counts. True counts as -1.
// - S: both as code page 950 text, byte by byte, case-sensitive ("a" > "B").
// - B: both as Booleans, False < True.
// - N: Null equals only Null and is less than every other value.
// - E with E: equal; Empty with another class counts as its 0, "" or False.
// - NaN has no order: comparing it is "Invalid floating point operation".
// - Arrays cannot be compared: "Invalid variant operation".
#include <cmath>

#include "platform/variant_ops.h"
#include "platform/variant_rules.h"

namespace lv {

using namespace varrules;

namespace {

template <class T>
int Order(T a, T b) {
  return (a > b) - (a < b);
}

int OrderDoubles(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) ThrowFloatInvalid();
  return Order(a, b);
}

int OrderTexts(const Variant& l, const Variant& r) {
  // char_traits<char>::compare orders bytes as unsigned, as the rule wants.
  std::string_view lb, rb;
  if (l.TextBytes(lb) && r.TextBytes(rb)) return Order(lb.compare(rb), 0);
  return Order(VarToText(l).compare(VarToText(r)), 0);
}

bool IsFastInt(VarKind k) {
  return k == VarKind::Int32 || k == VarKind::Int64;
}

}  // namespace

int VarCompareGeneral(const Variant& left, const Variant& right) {
  // The interpreter's hot path: loop bounds and counters.
  VarKind lk = left.Kind(), rk = right.Kind();
  if (IsFastInt(lk) && IsFastInt(rk)) return Order(left.RawInt(), right.RawInt());
  if (lk == VarKind::Double && rk == VarKind::Double)
    return OrderDoubles(left.RawDouble(), right.RawDouble());

  const Variant& l = left.Deref();
  const Variant& r = right.Deref();
  switch (DomainOf(l.Kind(), r.Kind())) {
    case VarClass::E:
      return 0;
    case VarClass::N:
      return Order(!l.IsNull(), !r.IsNull());
    case VarClass::I:
    case VarClass::L:
      return Order(VarToInt64(l), VarToInt64(r));
    case VarClass::R:
      return OrderDoubles(VarToDouble(l), VarToDouble(r));
    case VarClass::C:
      return Order(VarToCurrency(l), VarToCurrency(r));
    case VarClass::D:
      return OrderDoubles(VarToDate(l), VarToDate(r));
    case VarClass::S:
      return OrderTexts(l, r);
    case VarClass::B:
      return Order(VarToBool(l), VarToBool(r));
    case VarClass::X:
      break;
  }
  ThrowInvalidOp();
}

}  // namespace lv
