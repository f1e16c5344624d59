// The text form of a variant, narrow (code page 950) and wide (UTF-16).
//
// Integers in decimal; Single and Double by FloatToText (shortest general
// form, 15 significant digits; a Single shows its exact value as a double,
// so 0.1 held as Single prints 0.100000001490116); Currency by CurrencyToText; Date by
// DateTimeToText; Booleans "True" / "False"; Null and Empty the empty text.
// An array has no text form. Wide text becomes narrow through code page
// 950, which refuses (EEncodingError) a character it cannot hold rather
// than dropping it.
#include <string>

#include "platform/cp950.h"
#include "platform/datetime.h"
#include "platform/numtext.h"
#include "platform/variant_ops.h"
#include "platform/variant_rules.h"

namespace lv {

using namespace varrules;

namespace {

// The text form of every kind but the two string kinds; all of it ASCII.
std::string NonStringText(const Variant& v) {
  switch (v.Kind()) {
    case VarKind::Empty:
    case VarKind::Null:
      return std::string();
    case VarKind::Boolean:
      return v.RawBool() ? "True" : "False";
    case VarKind::Int8:
    case VarKind::UInt8:
    case VarKind::Int16:
    case VarKind::UInt16:
    case VarKind::Int32:
    case VarKind::UInt32:
    case VarKind::Int64:
      return std::to_string(v.RawInt());
    case VarKind::Single:
      return FloatToText(static_cast<double>(v.RawSingle()));
    case VarKind::Double:
      return FloatToText(v.RawDouble());
    case VarKind::Currency:
      return CurrencyToText(v.RawCurrency());
    case VarKind::Date:
      return DateTimeToText(v.RawDouble());
    default:
      ThrowCannotConvert(v.Kind(), kStringName);  // Array
  }
}

}  // namespace

std::string VarToText(const Variant& in) {
  const Variant& v = in.Deref();
  std::string_view bytes;
  if (v.TextBytes(bytes)) return std::string(bytes);
  switch (v.Kind()) {
    case VarKind::WideString:
      return cp950::FromUtf16(v.RawWide());
    default:
      return NonStringText(v);
  }
}

std::u16string VarToWide(const Variant& in) {
  const Variant& v = in.Deref();
  std::string_view bytes;
  if (v.TextBytes(bytes)) return cp950::ToUtf16(bytes);  // a wide text held as bytes is ASCII
  switch (v.Kind()) {
    case VarKind::WideString:
      return std::u16string(v.RawWide());
    case VarKind::Array:
      ThrowCannotConvert(v.Kind(), kOleStrName);
    default:
      return WidenAscii(NonStringText(v));
  }
}

}  // namespace lv
