// Test helpers for variants: short constructors for strings, a readable
// description of a value, and an assertion that two variants have the
// same kind and the same value.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/variant.h"

namespace lv::testing {

inline Variant S(std::string s) {
  return Variant::FromString(std::move(s));
}
inline Variant W(std::u16string s) {
  return Variant::FromWide(std::move(s));
}
inline Variant I32(int32_t v) {
  return Variant(v);
}
inline Variant I64(int64_t v) {
  return Variant(v);
}
inline Variant D(double v) {
  return Variant(v);
}
// Scales to the ten-thousandths that Currency stores: 2.5 becomes 25000. Rounding to nearest
// matters because the product of a decimal fraction can land just under the whole number, and
// truncation would then lose one unit.
inline Variant Cur(double value) {
  return Variant::Currency(std::llround(value * 10000));
}

// Kinds without a case of their own go to the default branch and print their raw integer, so a
// Currency of 2.5 reads "Currency 25000".
inline std::string Describe(const Variant& v) {
  std::string k = VarKindName(v.Kind());
  switch (v.Kind()) {
    case VarKind::Empty:
    case VarKind::Null:
      return k;
    case VarKind::Boolean:
      return k + (v.RawBool() ? " True" : " False");
    case VarKind::Single:
    case VarKind::Double:
    case VarKind::Date: {
      char buf[40];
      // Seventeen significant digits tell any two different doubles apart, so a failed exact
      // comparison never prints two finite values that look equal.
      std::snprintf(buf, sizeof buf, " %.17g", v.RawDouble());
      return k + buf;
    }
    case VarKind::String:
      return k + " '" + std::string(v.RawString()) + "'";
    case VarKind::WideString: {
      std::string s = k + " u'";
      for (char16_t c : v.RawWide()) {
        if (c < 0x80) {
          s += static_cast<char>(c);
        } else {
          char buf[12];
          std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
          s += buf;
        }
      }
      return s + "'";
    }
    case VarKind::Array: {
      std::string s = k + " [" + std::to_string(v.ArrayLow()) + "]{";
      // Recurses into nested arrays. The separator follows every element, the last one too: "Array
      // [0]{Integer 1, Integer 2, }".
      for (const Variant& e : v.ArrayElems()) s += Describe(e) + ", ";
      return s + "}";
    }
    case VarKind::Ref:
      return k + " ref";
    default:
      return k + " " + std::to_string(v.RawInt());
  }
}

// Same kind and same value (doubles compared exactly, arrays element-wise).
inline bool SameValue(const Variant& a, const Variant& b) {
  // The kinds must match first, both because Int32 5 and Int64 5 count as different here and
  // because the switch below reads both sides with the accessor of a's kind.
  if (a.Kind() != b.Kind()) return false;
  switch (a.Kind()) {
    case VarKind::Empty:
    case VarKind::Null:
      return true;
    case VarKind::Boolean:
      return a.RawBool() == b.RawBool();
    case VarKind::Single:
    case VarKind::Double:
    case VarKind::Date:
      // This is plain floating-point equality: a NaN is not the same as itself, and 0.0 equals
      // -0.0.
      return a.RawDouble() == b.RawDouble();
    case VarKind::String:
      return a.RawString() == b.RawString();
    case VarKind::WideString:
      return a.RawWide() == b.RawWide();
    case VarKind::Array: {
      // Equal sizes are settled before the loop, which indexes b by a's size.
      if (a.ArrayLow() != b.ArrayLow() || a.ArrayElems().size() != b.ArrayElems().size())
        return false;
      for (size_t i = 0; i < a.ArrayElems().size(); ++i)
        if (!SameValue(a.ArrayElems()[i], b.ArrayElems()[i])) return false;
      return true;
    }
    case VarKind::Ref:
      // References are the same only when they point at one variable; two variables holding equal
      // values do not count.
      return a.RefTarget() == b.RefTarget();
    default:
      return a.RawInt() == b.RawInt();
  }
}

inline ::testing::AssertionResult Same(const Variant& got, const Variant& want) {
  if (SameValue(got, want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << Describe(got) << ", want " << Describe(want);
}

// Runs `f` and checks that it throws exactly the exception class E with
// message `msg`.
template <class E, class F>
::testing::AssertionResult Throws(F&& f, const std::string& msg) {
  // Only E and classes derived from std::exception are turned into a result; anything else thrown
  // leaves this helper. E must offer Message(), which has to equal msg in full.
  try {
    f();
  } catch (const E& e) {
    if (e.Message() == msg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "message \"" << e.Message() << "\", want \"" << msg << "\"";
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "wrong exception class, message \"" << e.what() << "\"";
  }
  return ::testing::AssertionFailure() << "nothing thrown, want \"" << msg << "\"";
}

}  // namespace lv::testing
