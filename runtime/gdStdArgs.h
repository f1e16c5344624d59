// Shared by the routine files of the standard library (gdStdRoutines*.cpp):
// reading an argument by position in the three ways the routines take them
// (unconverted, as a number, as an integer, as text, as a view of text), and
// the floating point errors the mathematics raises.
//
// In order: argument access, conversions, floating point errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// The argument's text form as a view: of the bytes the argument holds when
// it holds its code page 950 text as it is (a narrow text, or a stored ASCII
// one; see Variant::TextBytes), otherwise of the text form made in
// `scratch`. Valid while the argument and `scratch` are.
inline std::string_view ArgTextView(const TCommandList& args, int index, std::string& scratch) {
  const lv::Variant& v = Arg(args, index);
  std::string_view bytes;
  if (v.TextBytes(bytes)) return bytes;
  scratch = lv::VarToText(v);
  return scratch;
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
