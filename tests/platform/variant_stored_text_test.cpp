// Stored texts: a narrow ASCII text that is stored becomes a WideString held
// as the narrow text's bytes. Every reading of it (text forms, units,
// comparison, the operators that read text, joining it to texts of each
// kind and form) must agree with the same text converted to UTF-16, and
// each holder of a shared buffer keeps its own text when another appends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp950.h"
#include "platform/exception.h"
#include "platform/variant_ops.h"
#include "variant_testing.h"

namespace lv {
namespace {

using namespace lv::testing;

// Double-byte characters whose second byte is an ASCII letter: 乙 is A4 41
// ('A'), 兀 is A4 61 ('a').
const std::string kYi = "\xA4\x41";
const std::string kWu = "\xA4\x61";

// The texts of the table: ASCII (empty, letters, a number, a Boolean name),
// double-byte only, and mixed.
std::vector<std::string> Texts() {
  return {"", "a", "abc", "ItEm12", " 42 ", "true", "$1F", kYi, kWu + "a", "x" + kYi + "A"};
}

// The text stored (held as bytes when it is ASCII) and the same text
// converted to UTF-16 in a buffer of its own (the general form).
Variant Stored(const std::string& cp950) {
  return VarStore(S(cp950));
}
Variant Converted(const std::string& cp950) {
  return W(cp950::ToUtf16(cp950));
}

// What `f` gives, or the message of what it throws, for comparing outcomes.
template <class F>
std::string Outcome(F f) {
  try {
    return Describe(f());
  } catch (const Exception& e) {
    return "! " + e.Message();
  }
}

TEST(VariantStoredText, ReadsAsTheConvertedText) {
  for (const std::string& t : Texts()) {
    const Variant s = Stored(t), c = Converted(t);
    EXPECT_EQ(s.Kind(), VarKind::WideString) << t;
    EXPECT_EQ(VarToText(s), t) << t;
    EXPECT_EQ(VarToWide(s), VarToWide(c)) << t;
    EXPECT_EQ(s.RawWide(), c.RawWide()) << t;
    EXPECT_EQ(VarCompare(s, c), 0) << t;
    EXPECT_EQ(VarCompare(s, S(t)), 0) << t;
    EXPECT_EQ(Outcome([&] { return Variant(VarToDouble(s)); }),
              Outcome([&] { return Variant(VarToDouble(c)); }))
        << t;
    EXPECT_EQ(Outcome([&] { return VarNot(s); }), Outcome([&] { return VarNot(c); })) << t;
    // Only an ASCII text is held as bytes; the bytes are its code page 950 form.
    std::string_view bytes;
    EXPECT_EQ(s.TextBytes(bytes), cp950::IsAscii(t)) << t;
    if (cp950::IsAscii(t)) {
      EXPECT_EQ(bytes, t);
    }
  }
}

TEST(VariantStoredText, JoinsLikeTheConvertedText) {
  // Every pair of texts, each side stored, converted or narrow, and Empty on
  // either side: the same result as with both sides converted.
  const std::vector<std::string> texts = Texts();
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      const Variant want = Converted(a + b);
      const Variant lefts[] = {Stored(a), Converted(a), S(a)};
      const Variant rights[] = {Stored(b), Converted(b), S(b)};
      for (const Variant& l : lefts)
        for (const Variant& r : rights) {
          if (l.Kind() == VarKind::String && r.Kind() == VarKind::String) continue;
          EXPECT_TRUE(Same(VarBinaryOp(VarOp::Add, l, r), want)) << Describe(l) << " + " << Describe(r);
        }
    }
    EXPECT_TRUE(Same(VarBinaryOp(VarOp::Add, Stored(a), Variant()), Converted(a))) << a;
    EXPECT_TRUE(Same(VarBinaryOp(VarOp::Add, Variant(), Stored(a)), Converted(a))) << a;
  }
}

TEST(VariantStoredText, HoldersOfOneBufferKeepTheirOwnTexts) {
  const Variant narrow = S("ab");
  const Variant stored = VarStore(narrow);  // shares the narrow text's buffer
  // The narrow holder appends a double-byte character in place; the stored
  // one still reads "ab", as units and as bytes.
  const Variant narrowLonger = Variant::AppendText(narrow, kYi);
  EXPECT_EQ(stored.RawWide(), u"ab");
  EXPECT_EQ(VarToText(stored), "ab");
  EXPECT_EQ(VarToText(narrowLonger), "ab" + kYi);
  // The stored holder no longer ends the buffer: its appends go elsewhere.
  const Variant storedLonger = VarBinaryOp(VarOp::Add, stored, S("cd"));
  EXPECT_TRUE(Same(storedLonger, W(u"abcd")));
  EXPECT_TRUE(Same(stored, W(u"ab")));
  EXPECT_EQ(VarToText(narrowLonger), "ab" + kYi);
  // Built up in a loop, a stored text grows in place and reads right.
  Variant s = VarStore(S(""));
  std::u16string expect;
  for (int i = 0; i < 300; ++i) {
    s = VarStore(VarBinaryOp(VarOp::Add, s, S("xy")));
    expect += u"xy";
    if (i % 100 == 0) {
      EXPECT_EQ(s.RawWide(), expect);  // read as units while it grows
    }
  }
  EXPECT_EQ(s.RawWide(), expect);
  EXPECT_EQ(VarToText(s), std::string(expect.begin(), expect.end()));
  // A text that lost its other holders drops what lies past its end before
  // growing, in bytes and in the units read from them.
  Variant only = VarStore(S("pq"));
  {
    const Variant longer = VarBinaryOp(VarOp::Add, only, S("rs"));
    EXPECT_EQ(longer.RawWide(), u"pqrs");
  }
  EXPECT_TRUE(Same(VarBinaryOp(VarOp::Add, only, S("!")), W(u"pq!")));
}

TEST(VariantStoredText, StoringKeepsTheBoundOfAWideText) {
  // Held as bytes or not, a stored text is a wide text: two bytes per unit.
  const Variant half = S(std::string(kMaxTextBytes / 2, 'a'));
  EXPECT_EQ(VarStore(half).Kind(), VarKind::WideString);
  const Variant over = S(std::string(kMaxTextBytes / 2 + 1, 'a'));
  EXPECT_THROW(VarStore(over), ETextTooLong);
}

}  // namespace
}  // namespace lv
