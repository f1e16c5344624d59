// Building texts: appending in place into a buffer that other holders share
// without any of them seeing a change, and the bound on one text's size.
#include <gtest/gtest.h>

#include <string>

#include "platform/exception.h"
#include "platform/variant_ops.h"
#include "variant_testing.h"

namespace lv {
namespace {

using namespace lv::testing;

Variant Plus(const Variant& a, const Variant& b) {
  return VarBinaryOp(VarOp::Add, a, b);
}

TEST(VariantAppend, EveryHolderKeepsItsOwnText) {
  // Narrow and wide alike: a longer text made from a shorter one shares its
  // buffer, and neither the shorter one nor a sibling built from it changes.
  for (bool wide : {false, true}) {
    auto T = [wide](const char* s) {
      std::string n(s);
      return wide ? W(std::u16string(n.begin(), n.end())) : S(n);
    };
    Variant a = T("ab");
    const Variant keep = a;  // a second holder of the first text
    Variant b = Plus(a, T("cd"));
    Variant c = Plus(b, T("ef"));
    Variant sibling = Plus(b, T("XY"));  // b no longer ends its buffer
    Variant twice = Plus(c, c);          // a text appended to itself
    EXPECT_TRUE(Same(a, T("ab"))) << wide;
    EXPECT_TRUE(Same(keep, T("ab"))) << wide;
    EXPECT_TRUE(Same(b, T("abcd"))) << wide;
    EXPECT_TRUE(Same(c, T("abcdef"))) << wide;
    EXPECT_TRUE(Same(sibling, T("abcdXY"))) << wide;
    EXPECT_TRUE(Same(twice, T("abcdefabcdef"))) << wide;
    EXPECT_TRUE(Same(Plus(sibling, T("!")), T("abcdXY!"))) << wide;
  }
}

TEST(VariantAppend, LoopBuildsTheTextOnceAndMixedKindsWiden) {
  Variant s = W(u"");
  std::u16string expect;
  for (int i = 0; i < 5000; ++i) {
    s = Plus(s, S("ab"));  // a narrow literal onto a wide variable
    expect += u"ab";
  }
  EXPECT_EQ(s.RawWide(), expect);
  EXPECT_TRUE(Same(Plus(S("x"), W(u"\u7d50")), W(u"x\u7d50")));
  EXPECT_TRUE(Same(Plus(Variant(), S("e")), S("e")));
}

TEST(VariantAppend, TextOverTheBoundIsRefused) {
  {
    Variant h = S(std::string(kMaxTextBytes / 2, 'a'));
    Variant full = Plus(h, h);  // exactly at the bound
    EXPECT_EQ(full.RawString().size(), kMaxTextBytes);
    h = Variant();
    EXPECT_THROW(Plus(full, S("a")), ETextTooLong);
  }
  // Wide text counts two bytes a unit.
  EXPECT_THROW(Variant::FromWide(std::u16string(kMaxTextBytes / 2 + 1, u'c')), ETextTooLong);
  EXPECT_TRUE(Same(Plus(S("still"), S(" fine")), S("still fine")));
}

}  // namespace
}  // namespace lv
