// Shared by the routine files of the standard library (gdStdRoutines*.cpp):
// reading an argument by position in the three ways the routines take them
// (unconverted, as a number, as an integer, as text, as ASCII units), and
// the floating point errors the mathematics raises.
//
// In order: argument access, conversions, floating point errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp950.h"
#include "platform/exception.h"
#include "platform/variant.h"
#include "platform/variant_ops.h"
#include "runtime/gdVarStructs.h"

namespace gdstd {

// The value of argument `index` (0 is the first), a by-reference value
// followed. The call machinery hands every routine as many items as it
// declares; an item that is missing all the same reads as empty rather
// than failing.
inline const lv::Variant& Arg(const TCommandList& args, int index) {
  static const lv::Variant kMissing;
  const TCommandItem* item = args.GetItem(index);
  return item ? item->Value.Deref() : kMissing;
}

// The argument as a double (a date-time gives its day count, a text is read
// as a number; Null raises the value library's conversion error).
inline double ArgNumber(const TCommandList& args, int index) {
  return lv::VarToDouble(Arg(args, index));
}
// The argument as a 32-bit signed integer (a double rounds half to even;
// out of range raises the conversion error).
inline int32_t ArgInteger(const TCommandList& args, int index) {
  return lv::VarToInt32(Arg(args, index));
}
// The argument's text form, code page 950; Null gives the empty text.
inline std::string ArgText(const TCommandList& args, int index) {
  return lv::VarToText(Arg(args, index));
}

// The units of argument `index` when it is a wide text of ASCII characters
// only, which is what a stored text nearly always is. Its code page 950
// form is the same values, one byte per unit, so a text routine may work on
// the units and skip the conversion. False for every other argument.
inline bool AsciiWideArg(const TCommandList& args, int index, std::u16string_view& units) {
  const lv::Variant& v = Arg(args, index);
  if (v.Kind() != lv::VarKind::WideString) return false;
  units = v.RawWide();
  return lv::cp950::IsAscii(units);
}

// The floating point faults, with the messages of the platform's
// mathematics.
[[noreturn]] inline void RaiseInvalidOp() {
  throw lv::EMathError("Invalid floating point operation");
}
[[noreturn]] inline void RaiseZeroDivide() {
  throw lv::EMathError("Floating point division by zero");
}
[[noreturn]] inline void RaiseOverflow() {
  throw lv::EMathError("Floating point overflow");
}

}  // namespace gdstd
