// The value library's rules: conversions, the text form, the operators, the
// comparison and the normalisation applied when a value is stored.
//
// Operator domains follow the class of each operand: E (Empty), N (Null),
// I (8/16/32-bit signed and unsigned 8-bit), L (64-bit and unsigned 16/32-bit),
// R (Single, Double), C (Currency), D (Date), S (String, WideString),
// B (Boolean). Errors are EVariantError / EConvertError / EDivByZero with the
// classic messages:
//   "Could not convert variant of type (%s) into type (%s)"
//   "Invalid variant operation"
//   "Division by zero"
//   "Overflow while converting variant of type (%s) into type (%s)"
// Every function here follows a Ref first.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/variant.h"

namespace lv {

// ---- conversions ----
// Empty gives 0 / False / ""; Null and arrays cannot convert ("Could not
// convert variant of type (Null) into type (Integer)"); text is read as a
// decimal number (sign, fraction, exponent, blanks around, "." always) or
// "$" and hexadecimal digits; text that is no number is the same
// conversion error naming String (OleStr for wide text). A value beyond
// the target's range is "Overflow while converting variant of type (%s)
// into type (%s)", also for text ("99999999999" to Integer).
double VarToDouble(const Variant& v);  // Boolean True = -1; text is read as a number
int32_t VarToInt32(const Variant& v);  // doubles round half to even; range-checked
int64_t VarToInt64(const Variant& v);
// Numbers: non-zero is true; Empty: false; text "True"/"False" or a number.
// Inline for a Boolean; everything else out of line.
bool VarToBoolGeneral(const Variant& v);
inline bool VarToBool(const Variant& v) {
  return v.Kind() == VarKind::Boolean ? v.RawBool() : VarToBoolGeneral(v);
}
int64_t VarToCurrency(const Variant& v);     // scaled by 10000, rounding half to even
double VarToDate(const Variant& v);          // text: a number, or "y/m/d[ h:n[:s]]", or "h:n[:s]"
std::string VarToText(const Variant& v);     // code page 950 text form; Null/Empty give ""
std::u16string VarToWide(const Variant& v);  // UTF-16 text form
// Changes the kind, as the value library would for an explicit cast.
Variant VarAsType(const Variant& v, VarKind kind);

// ---- operators ----
enum class VarOp : uint8_t { Add, Sub, Mul, Div, IntDiv, Mod, And, Or, Xor, Shl, Shr };
// "+" with text on the left concatenates the text form of the right side
// (wide when either side is wide). DIV / MOD by zero: EDivByZero. A
// floating point result that is no number: EMathError.
//
// Inline for the interpreter's most common case, "+" and "-" of 32-bit and
// 64-bit integers without overflow; everything else out of line.
Variant VarBinaryOpGeneral(VarOp op, const Variant& left, const Variant& right);
inline Variant VarBinaryOp(VarOp op, const Variant& left, const Variant& right) {
  const VarKind lk = left.Kind(), rk = right.Kind();
  const bool lInt = lk == VarKind::Int32 || lk == VarKind::Int64;
  const bool rInt = rk == VarKind::Int32 || rk == VarKind::Int64;
  if (lInt && rInt && (op == VarOp::Add || op == VarOp::Sub)) {
    int64_t r;
    const bool over = op == VarOp::Add ? __builtin_add_overflow(left.RawInt(), right.RawInt(), &r)
                                       : __builtin_sub_overflow(left.RawInt(), right.RawInt(), &r);
    if (!over) {
      // Two 32-bit integers stay 32-bit while the result fits; any 64-bit
      // operand makes the result 64-bit.
      if (lk == VarKind::Int32 && rk == VarKind::Int32) {
        if (r >= INT32_MIN && r <= INT32_MAX) return Variant(static_cast<int32_t>(r));
      } else {
        return Variant(r);
      }
    }
  }
  return VarBinaryOpGeneral(op, left, right);
}
Variant VarNegate(const Variant& v);  // text is read as a double first
Variant VarNot(const Variant& v);     // logical for Boolean, bitwise for integers

// ---- comparison ----
// <0, 0, >0. Null equals only Null and is less than every other value.
// Inline for two 32-bit or 64-bit integers; everything else out of line.
int VarCompareGeneral(const Variant& left, const Variant& right);
inline int VarCompare(const Variant& left, const Variant& right) {
  const VarKind lk = left.Kind(), rk = right.Kind();
  if ((lk == VarKind::Int32 || lk == VarKind::Int64) &&
      (rk == VarKind::Int32 || rk == VarKind::Int64))
    return (left.RawInt() > right.RawInt()) - (left.RawInt() < right.RawInt());
  return VarCompareGeneral(left, right);
}

// ---- storing ----
// The form a value takes when stored into a variable: Int64 -> Int32 when it
// fits else Double; Int8/UInt8/Int16/UInt16 -> Int32; UInt32 -> Int32 or
// Double; String -> WideString; every other kind unchanged.
// Inline for the kinds that stay as they are (most stored values are
// already in stored form); the others convert out of line. A value handed
// over as a temporary is taken over.
Variant VarStoreConverted(const Variant& v);
// Whether a value of this kind is stored as it is.
inline bool IsStoredKind(VarKind kind) {
  switch (kind) {
    case VarKind::Empty:
    case VarKind::Null:
    case VarKind::Boolean:
    case VarKind::Int32:
    case VarKind::Double:
    case VarKind::WideString:
      return true;
    default:
      return false;
  }
}
// Whether VarStore of `v` cannot raise: a text is stored in its wide form,
// and bytes code page 950 does not have raise there.
inline bool VarStoreCannotRaise(const Variant& v) {
  return v.Kind() != VarKind::String && v.Kind() != VarKind::Ref;
}
inline Variant VarStore(Variant&& v) {
  return IsStoredKind(v.Kind()) ? std::move(v) : VarStoreConverted(v);
}
inline Variant VarStore(const Variant& v) {
  return IsStoredKind(v.Kind()) ? v : VarStoreConverted(v);
}
// `target = VarStore(std::move(v))` without the temporary between.
// Inline for a 64-bit integer that fits 32 bits as well: what integer
// literals make of the integers they meet on the way to a routine's
// parameter or a variable.
inline void VarStoreInto(Variant& target, Variant&& v) {
  if (IsStoredKind(v.Kind())) {
    target = std::move(v);
  } else if (v.Kind() == VarKind::Int64 && v.RawInt() == static_cast<int32_t>(v.RawInt())) {
    target = Variant(static_cast<int32_t>(v.RawInt()));
  } else {
    target = VarStoreConverted(v);
  }
}

}  // namespace lv
