// Internal to the value library (variant_*.cpp): the operand classes, the
// domain table shared by the operators and the comparison, the error
// raisers with the library's messages, and the readers of numbers in text.
//
// In order: classes of kinds, the domain table, errors, text readers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/variant.h"

namespace lv::varrules {

// ---- operand classes ----

// The nine classes the rules know, plus X for what no operator takes
// (arrays, and a Ref that still points at a Ref).
enum class VarClass : uint8_t { E, N, I, L, R, C, D, S, B, X };
constexpr int kClassCount = 9;  // E..B, the rows and columns of the table

// Indexed by VarKind (order matters: one row per kind, in its order).
inline constexpr VarClass kClassOfKind[] = {
    VarClass::E,  // Empty
    VarClass::N,  // Null
    VarClass::B,  // Boolean
    VarClass::I,  // Int8
    VarClass::I,  // UInt8
    VarClass::I,  // Int16
    VarClass::L,  // UInt16: its values exceed Smallint, so it counts as 64-bit
    VarClass::I,  // Int32
    VarClass::L,  // UInt32
    VarClass::L,  // Int64
    VarClass::R,  // Single
    VarClass::R,  // Double
    VarClass::C,  // Currency
    VarClass::D,  // Date
    VarClass::S,  // String
    VarClass::S,  // WideString
    VarClass::X,  // Array
    VarClass::X,  // Ref (only after a failed Deref)
};
static_assert(sizeof(kClassOfKind) == static_cast<size_t>(VarKind::Ref) + 1, "one class per kind");

inline VarClass ClassOf(VarKind k) {
  return kClassOfKind[static_cast<size_t>(k)];
}

// ---- the domain table ----

// Domain of an operation or a comparison: row = class of the left operand,
// column = class of the right one. The operators and the comparison use
// the same table. Order matters: rows and columns follow VarClass (E..B).
// clang-format off
inline constexpr VarClass kDomain[kClassCount][kClassCount] = {
    //  E             N             I             L             R             C             D             S             B
    {VarClass::E, VarClass::N, VarClass::I, VarClass::L, VarClass::R, VarClass::C, VarClass::D, VarClass::S, VarClass::B},  // E
    {VarClass::N, VarClass::N, VarClass::N, VarClass::N, VarClass::N, VarClass::N, VarClass::N, VarClass::N, VarClass::N},  // N
    {VarClass::I, VarClass::N, VarClass::I, VarClass::L, VarClass::R, VarClass::C, VarClass::D, VarClass::R, VarClass::I},  // I
    {VarClass::L, VarClass::N, VarClass::L, VarClass::L, VarClass::R, VarClass::C, VarClass::D, VarClass::R, VarClass::L},  // L
    {VarClass::R, VarClass::N, VarClass::R, VarClass::R, VarClass::R, VarClass::C, VarClass::D, VarClass::R, VarClass::R},  // R
    {VarClass::C, VarClass::N, VarClass::C, VarClass::C, VarClass::C, VarClass::C, VarClass::D, VarClass::C, VarClass::C},  // C
    {VarClass::D, VarClass::N, VarClass::D, VarClass::D, VarClass::D, VarClass::D, VarClass::D, VarClass::D, VarClass::D},  // D
    {VarClass::S, VarClass::N, VarClass::R, VarClass::R, VarClass::R, VarClass::C, VarClass::D, VarClass::S, VarClass::B},  // S
    {VarClass::B, VarClass::N, VarClass::I, VarClass::L, VarClass::R, VarClass::C, VarClass::D, VarClass::B, VarClass::B},  // B
};
// clang-format on

// The domain of two operands, X when either is of no class.
inline VarClass DomainOf(VarKind left, VarKind right) {
  VarClass l = ClassOf(left), r = ClassOf(right);
  if (l == VarClass::X || r == VarClass::X) return VarClass::X;
  return kDomain[static_cast<int>(l)][static_cast<int>(r)];
}

// ---- errors ----

// Type names used as conversion targets in the messages.
inline constexpr const char* kIntegerName = "Integer";
inline constexpr const char* kInt64Name = "Int64";
inline constexpr const char* kDoubleName = "Double";
inline constexpr const char* kBooleanName = "Boolean";
inline constexpr const char* kCurrencyName = "Currency";
inline constexpr const char* kDateName = "Date";
inline constexpr const char* kStringName = "String";
inline constexpr const char* kOleStrName = "OleStr";

// EVariantError "Could not convert variant of type (from) into type (to)".
[[noreturn]] void ThrowCannotConvert(VarKind from, const char* to);
// EVariantError "Overflow while converting variant of type (from) into type (to)".
[[noreturn]] void ThrowOverflow(VarKind from, const char* to);
// EVariantError "Invalid variant operation".
[[noreturn]] void ThrowInvalidOp();
// EDivByZero "Division by zero" (integer division and MOD).
[[noreturn]] void ThrowDivByZero();
// EMathError for a floating point result that is no number: "Floating point
// division by zero", "Floating point overflow" or "Invalid floating point
// operation".
[[noreturn]] void ThrowFloatDivByZero();
[[noreturn]] void ThrowFloatOverflow();
[[noreturn]] void ThrowFloatInvalid();

// ---- numbers in text ----

// A wide text that holds only ASCII, narrowed; false for any other unit
// (no such text is a number, so it never needs code page 950).
bool NarrowAscii(std::u16string_view w, std::string& out);
// ASCII text widened unit by unit (the text forms of numbers and dates).
std::u16string WidenAscii(std::string_view s);

// "True" or "False" in any letter case, blanks around allowed.
bool BooleanName(std::string_view s, bool& value);
// A number in text: decimal with optional sign, fraction and exponent, or
// "$" and hexadecimal digits; blanks around it allowed.
bool TextToDouble(std::string_view s, double& out);
// The same, exact to the fourth decimal: value * 10000, rounded half to
// even; false when the text is no number or the value exceeds the range.
bool TextToCurrency(std::string_view s, int64_t& out, bool& overflow);
// Text as a date-time: a number (day count), or "y/m/d", optionally
// followed by a blank and "h:n[:s]", or "h:n[:s]" alone.
bool TextToDate(std::string_view s, double& out);

}  // namespace lv::varrules
