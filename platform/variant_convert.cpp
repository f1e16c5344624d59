// Conversions of variants: the error raisers, conversions to the number
// kinds and to Boolean, the explicit cast VarAsType, and the normalisation
// VarStore applies to a stored value.
//
// Rules common to every conversion here: Empty converts to 0 (False);
// Null cannot convert ("Could not convert variant of type (Null) into type
// (...)"); True is -1; text is read as a number (see variant_textnum.cpp);
// a value that does not fit the target is "Overflow while converting
// variant of type (%s) into type (%s)". Doubles become integers rounding
// half to even.
#include <cmath>
#include <limits>

#include "platform/cp950.h"
#include "platform/exception.h"
#include "platform/numtext.h"
#include "platform/variant_ops.h"
#include "platform/variant_rules.h"

namespace lv {

using namespace varrules;

// ---- errors ----

namespace varrules {

void ThrowCannotConvert(VarKind from, const char* to) {
  throw EVariantError(std::string("Could not convert variant of type (") + VarKindName(from) +
                      ") into type (" + to + ")");
}

void ThrowOverflow(VarKind from, const char* to) {
  throw EVariantError(std::string("Overflow while converting variant of type (") +
                      VarKindName(from) + ") into type (" + to + ")");
}

void ThrowInvalidOp() {
  throw EVariantError("Invalid variant operation");
}
void ThrowDivByZero() {
  throw EDivByZero("Division by zero");
}
void ThrowFloatDivByZero() {
  throw EMathError("Floating point division by zero");
}
void ThrowFloatOverflow() {
  throw EMathError("Floating point overflow");
}
void ThrowFloatInvalid() {
  throw EMathError("Invalid floating point operation");
}

}  // namespace varrules

namespace {

// Bounds of a double that rounds into 64 bits: [-2^63, 2^63).
constexpr double kInt64Low = -9223372036854775808.0;
constexpr double kInt64High = 9223372036854775808.0;
// Currency is value * 10000.
constexpr int64_t kCurrencyScale = 10000;

// The text of a string-kind variant, for reading a number out of it; wide
// text that is not plain ASCII is no number (false).
bool NumberText(const Variant& v, std::string& buf, std::string_view& out) {
  if (v.TextBytes(out)) return true;
  if (!NarrowAscii(v.RawWide(), buf)) return false;
  out = buf;
  return true;
}

// A currency rounded to a whole number, halves to even.
int64_t CurrencyToWhole(int64_t scaled) {
  int64_t q = scaled / kCurrencyScale, rem = scaled % kCurrencyScale;
  int64_t absRem = rem < 0 ? -rem : rem;
  if (absRem > kCurrencyScale / 2 || (absRem == kCurrencyScale / 2 && (q & 1) != 0))
    q += rem < 0 ? -1 : 1;
  return q;
}

// A double rounded to a whole number, halves to even; overflow (also for
// NaN) beyond 64 bits. The target's own range is checked by the caller.
int64_t RoundToInt64(double d, VarKind from, const char* to) {
  double r = RoundHalfEven(d);
  if (!(r >= kInt64Low && r < kInt64High)) ThrowOverflow(from, to);
  return static_cast<int64_t>(r);
}

// Any variant as a whole number in [lo, hi], for the integer targets; `to`
// names the target in the messages.
int64_t ToInteger(const Variant& v, int64_t lo, int64_t hi, const char* to) {
  int64_t r = 0;
  switch (v.Kind()) {
    case VarKind::Empty:
      return 0;
    case VarKind::Boolean:
      return v.RawBool() ? -1 : 0;
    case VarKind::Int8:
    case VarKind::UInt8:
    case VarKind::Int16:
    case VarKind::UInt16:
    case VarKind::Int32:
    case VarKind::UInt32:
    case VarKind::Int64:
      r = v.RawInt();
      break;
    case VarKind::Single:
    case VarKind::Double:
    case VarKind::Date:
      r = RoundToInt64(v.RawDouble(), v.Kind(), to);
      break;
    case VarKind::Currency:
      r = CurrencyToWhole(v.RawCurrency());
      break;
    case VarKind::String:
    case VarKind::WideString: {
      // Integer text is read exactly; other numbers through a double.
      std::string buf;
      std::string_view text;
      double d;
      if (!NumberText(v, buf, text)) ThrowCannotConvert(v.Kind(), to);
      if (TryStrToInt64(text, r)) break;
      if (!TryStrToFloat(text, d)) ThrowCannotConvert(v.Kind(), to);
      r = RoundToInt64(d, v.Kind(), to);
      break;
    }
    default:
      ThrowCannotConvert(v.Kind(), to);  // Null, Array
  }
  if (r < lo || r > hi) ThrowOverflow(v.Kind(), to);
  return r;
}

}  // namespace

// ---- to numbers ----

double VarToDouble(const Variant& in) {
  const Variant& v = in.Deref();
  switch (v.Kind()) {
    case VarKind::Empty:
      return 0;
    case VarKind::Boolean:
      return v.RawBool() ? -1 : 0;
    case VarKind::Int8:
    case VarKind::UInt8:
    case VarKind::Int16:
    case VarKind::UInt16:
    case VarKind::Int32:
    case VarKind::UInt32:
    case VarKind::Int64:
      return static_cast<double>(v.RawInt());
    case VarKind::Single:
    case VarKind::Double:
    case VarKind::Date:
      return v.RawDouble();
    case VarKind::Currency:
      return static_cast<double>(v.RawCurrency()) / kCurrencyScale;
    case VarKind::String:
    case VarKind::WideString: {
      std::string buf;
      std::string_view text;
      double d;
      if (!NumberText(v, buf, text) || !TextToDouble(text, d))
        ThrowCannotConvert(v.Kind(), kDoubleName);
      return d;
    }
    default:
      ThrowCannotConvert(v.Kind(), kDoubleName);
  }
}

int32_t VarToInt32(const Variant& in) {
  const Variant& v = in.Deref();
  if (v.Kind() == VarKind::Int32) return static_cast<int32_t>(v.RawInt());
  return static_cast<int32_t>(ToInteger(v, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max(), kIntegerName));
}

int64_t VarToInt64(const Variant& in) {
  const Variant& v = in.Deref();
  return ToInteger(v, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                   kInt64Name);
}

bool VarToBoolGeneral(const Variant& in) {
  const Variant& v = in.Deref();
  switch (v.Kind()) {
    case VarKind::Empty:
      return false;
    case VarKind::Boolean:
      return v.RawBool();
    case VarKind::Int8:
    case VarKind::UInt8:
    case VarKind::Int16:
    case VarKind::UInt16:
    case VarKind::Int32:
    case VarKind::UInt32:
    case VarKind::Int64:
    case VarKind::Currency:
      return v.RawInt() != 0;
    case VarKind::Single:
    case VarKind::Double:
    case VarKind::Date:
      return v.RawDouble() != 0;
    case VarKind::String:
    case VarKind::WideString: {
      // "True" / "False" in any letter case (blanks around allowed, as for
      // numbers), else a number: non-zero is true.
      std::string buf;
      std::string_view text;
      bool named;
      if (!NumberText(v, buf, text)) ThrowCannotConvert(v.Kind(), kBooleanName);
      if (BooleanName(text, named)) return named;
      double d;
      if (!TextToDouble(text, d)) ThrowCannotConvert(v.Kind(), kBooleanName);
      return d != 0;
    }
    default:
      ThrowCannotConvert(v.Kind(), kBooleanName);
  }
}

int64_t VarToCurrency(const Variant& in) {
  const Variant& v = in.Deref();
  switch (v.Kind()) {
    case VarKind::Empty:
      return 0;
    case VarKind::Boolean:
      return v.RawBool() ? -kCurrencyScale : 0;
    case VarKind::Int8:
    case VarKind::UInt8:
    case VarKind::Int16:
    case VarKind::UInt16:
    case VarKind::Int32:
    case VarKind::UInt32:
    case VarKind::Int64: {
      int64_t r;
      if (__builtin_mul_overflow(v.RawInt(), kCurrencyScale, &r))
        ThrowOverflow(v.Kind(), kCurrencyName);
      return r;
    }
    case VarKind::Single:
    case VarKind::Double:
    case VarKind::Date: {
      double r = RoundHalfEven(v.RawDouble() * kCurrencyScale);
      if (!(r >= kInt64Low && r < kInt64High)) ThrowOverflow(v.Kind(), kCurrencyName);
      return static_cast<int64_t>(r);
    }
    case VarKind::Currency:
      return v.RawCurrency();
    case VarKind::String:
    case VarKind::WideString: {
      std::string buf;
      std::string_view text;
      int64_t r;
      bool overflow = false;
      if (NumberText(v, buf, text) && TextToCurrency(text, r, overflow)) return r;
      if (overflow) ThrowOverflow(v.Kind(), kCurrencyName);
      ThrowCannotConvert(v.Kind(), kCurrencyName);
    }
    default:
      ThrowCannotConvert(v.Kind(), kCurrencyName);
  }
}

double VarToDate(const Variant& in) {
  const Variant& v = in.Deref();
  switch (v.Kind()) {
    case VarKind::String:
    case VarKind::WideString: {
      std::string buf;
      std::string_view text;
      double d;
      if (!NumberText(v, buf, text) || !TextToDate(text, d))
        ThrowCannotConvert(v.Kind(), kDateName);
      return d;
    }
    case VarKind::Null:
    case VarKind::Array:
    case VarKind::Ref:
      ThrowCannotConvert(v.Kind(), kDateName);
    default:
      return VarToDouble(v);
  }
}

// ---- explicit cast ----

Variant VarAsType(const Variant& in, VarKind kind) {
  const Variant& v = in.Deref();
  if (v.Kind() == kind) return v;
  const char* to = VarKindName(kind);
  switch (kind) {
    case VarKind::Empty:
      return Variant();
    case VarKind::Null:
      return Variant::Null();
    case VarKind::Boolean:
      return Variant(VarToBool(v));
    // The narrow integer kinds are range-checked, never truncated.
    case VarKind::Int8:
      return Variant::Int8(static_cast<int8_t>(ToInteger(v, INT8_MIN, INT8_MAX, to)));
    case VarKind::UInt8:
      return Variant::UInt8(static_cast<uint8_t>(ToInteger(v, 0, UINT8_MAX, to)));
    case VarKind::Int16:
      return Variant::Int16(static_cast<int16_t>(ToInteger(v, INT16_MIN, INT16_MAX, to)));
    case VarKind::UInt16:
      return Variant::UInt16(static_cast<uint16_t>(ToInteger(v, 0, UINT16_MAX, to)));
    case VarKind::Int32:
      return Variant(VarToInt32(v));
    case VarKind::UInt32:
      return Variant::UInt32(static_cast<uint32_t>(ToInteger(v, 0, UINT32_MAX, to)));
    case VarKind::Int64:
      return Variant(VarToInt64(v));
    case VarKind::Single: {
      double d = VarToDouble(v);
      if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        ThrowOverflow(v.Kind(), to);
      return Variant::Single(static_cast<float>(d));
    }
    case VarKind::Double:
      return Variant(VarToDouble(v));
    case VarKind::Currency:
      return Variant::Currency(VarToCurrency(v));
    case VarKind::Date:
      return Variant::Date(VarToDate(v));
    case VarKind::String:
      return Variant::FromString(VarToText(v));
    case VarKind::WideString:
      return Variant::FromWide(VarToWide(v));
    default:
      ThrowCannotConvert(v.Kind(), to);  // only an array is an array
  }
}

// ---- storing ----

Variant VarStoreConverted(const Variant& in) {
  const Variant& v = in.Deref();
  switch (v.Kind()) {
    case VarKind::Int8:
    case VarKind::UInt8:
    case VarKind::Int16:
    case VarKind::UInt16:
      return Variant(static_cast<int32_t>(v.RawInt()));
    case VarKind::UInt32:
    case VarKind::Int64: {
      int64_t i = v.RawInt();
      if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
        return Variant(static_cast<int32_t>(i));
      return Variant(static_cast<double>(i));
    }
    case VarKind::String:
      return Variant::WideOf(v);
    default:
      return v;
  }
}

}  // namespace lv
