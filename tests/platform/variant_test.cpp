// The variant's storage: factories and kinds, sharing of string and array
// buffers on copy, moves, assignment over other kinds, Ref, kind names.
#include "platform/variant.h"

#include <gtest/gtest.h>

#include "variant_testing.h"

namespace lv {
namespace {

using namespace lv::testing;

TEST(VariantStorage, IsSmallAndInline) {
  // A tag and one 8-byte word: numbers live in the variant itself.
  EXPECT_LE(sizeof(Variant), 16u);
}

// Each row is checked through RawInt, whatever the width or sign of its kind. UInt32 4000000000 is
// above the int32 maximum of 2147483647, so a reading that sign-extended 32 bits would come back
// negative. Currency's raw number counts ten-thousandths: -25000 stands for -2.5.
TEST(VariantStorage, FactoriesSetKindAndValue) {
  struct Case {
    Variant v;
    VarKind kind;
    int64_t raw;  // RawInt of the integer kinds
  } cases[] = {
      {Variant::Int8(-128), VarKind::Int8, -128},
      {Variant::UInt8(255), VarKind::UInt8, 255},
      {Variant::Int16(-32768), VarKind::Int16, -32768},
      {Variant::UInt16(65535), VarKind::UInt16, 65535},
      {Variant(int32_t{-7}), VarKind::Int32, -7},
      {Variant::UInt32(4000000000u), VarKind::UInt32, 4000000000},
      {Variant(int64_t{1} << 40), VarKind::Int64, int64_t{1} << 40},
      {Variant::Currency(-25000), VarKind::Currency, -25000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.v.Kind(), c.kind) << VarKindName(c.kind);
    EXPECT_EQ(c.v.RawInt(), c.raw) << VarKindName(c.kind);
  }
  EXPECT_EQ(Variant::UInt32(4000000000u).RawUInt(), 4000000000u);
  EXPECT_EQ(Variant::Single(1.5f).Kind(), VarKind::Single);
  EXPECT_EQ(Variant::Single(1.5f).RawSingle(), 1.5f);
  EXPECT_EQ(Variant::Date(2.25).Kind(), VarKind::Date);
  EXPECT_EQ(Variant::Date(2.25).RawDouble(), 2.25);
  EXPECT_TRUE(Variant(true).RawBool());
  EXPECT_EQ(Variant(true).Kind(), VarKind::Boolean);
  EXPECT_TRUE(Variant::Null().IsNull());
  EXPECT_TRUE(Variant().IsEmpty());
  EXPECT_TRUE(Variant::Empty().IsEmpty());
}

// The addresses are compared, not the contents, since a deep copy would hold equal text and pass a
// comparison by value.
TEST(VariantStorage, CopyOfAStringSharesItsBuffer) {
  Variant a = S("hello");
  Variant b = a;
  EXPECT_EQ(a.RawString().data(), b.RawString().data());  // one buffer, counted twice
  Variant w = W(u"wide");
  Variant w2 = w;
  EXPECT_EQ(w.RawWide().data(), w2.RawWide().data());
  Variant arr = Variant::FromArray({I32(1), S("x")});
  Variant arr2 = arr;
  EXPECT_EQ(&arr.ArrayElems(), &arr2.ArrayElems());
}

// The first holder is destroyed at the end of the inner block, so the reads after it work only if
// the assignment took a share of its own. The array case also has a nested array and a string
// inside it, which must live as long as the outer buffer does.
TEST(VariantStorage, SharedBufferOutlivesTheFirstOwner) {
  Variant b;
  {
    Variant a = S("kept");
    b = a;
  }
  EXPECT_EQ(b.RawString(), "kept");
  Variant c;
  {
    Variant arr = Variant::FromArray({S("inner"), Variant::FromArray({I32(2)}, 1)}, 5);
    c = arr;
  }
  ASSERT_TRUE(c.IsArray());
  EXPECT_EQ(c.ArrayLow(), 5);
  EXPECT_TRUE(Same(c.ArrayElems()[0], S("inner")));
  EXPECT_EQ(c.ArrayElems()[1].ArrayLow(), 1);
  EXPECT_TRUE(Same(c.ArrayElems()[1].ArrayElems()[0], I32(2)));
}

// Assignment that released the old value before taking the new one would drop the buffer it is
// about to read. The self-move needs the same care, because a move otherwise leaves its source
// Empty and would wipe the value here.
TEST(VariantStorage, SelfAssignmentKeepsTheValue) {
  Variant a = S("self");
  Variant& alias = a;
  a = alias;
  EXPECT_EQ(a.RawString(), "self");
  a = std::move(alias);
  EXPECT_EQ(a.RawString(), "self");
}

TEST(VariantStorage, MoveLeavesTheSourceEmpty) {
  Variant a = S("moved");
  // Taken before the move, so that the comparison below shows the same buffer changed hands
  // instead of being copied.
  const char* buf = a.RawString().data();
  Variant b = std::move(a);
  EXPECT_TRUE(a.IsEmpty());  // NOLINT(bugprone-use-after-move): defined state
  EXPECT_EQ(b.RawString().data(), buf);
  Variant c = I32(1);
  c = std::move(b);
  EXPECT_TRUE(b.IsEmpty());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(c.RawString(), "moved");
}

TEST(VariantStorage, AssignmentAcrossKindsReleasesAndTakes) {
  // Every pairing of an inline and a buffered kind; the sanitizer build
  // catches a leak or a double free here.
  Variant kinds[] = {I32(3), S("s"),         W(u"w"), Variant::FromArray({S("e")}),
                     D(1.5), Variant::Null()};
  // The six values give 36 pairs, including each value paired with itself, where both sides of the
  // assignment already hold the same buffer.
  for (const Variant& from : kinds) {
    for (const Variant& to : kinds) {
      Variant v = from;
      v = to;
      EXPECT_TRUE(Same(v, to)) << Describe(from) << " -> " << Describe(to);
      Variant m = from;
      // The move takes from a copy, because moving out of the table's own element would leave it
      // Empty for the later pairs.
      Variant t = to;
      m = std::move(t);
      EXPECT_TRUE(Same(m, to));
    }
  }
}

TEST(VariantStorage, RefReachesItsTarget) {
  Variant target = I32(5);
  Variant r = Variant::RefTo(&target);
  EXPECT_TRUE(r.IsRef());
  EXPECT_EQ(r.RefTarget(), &target);
  EXPECT_EQ(&r.Deref(), &target);
  // Deref hands out the target itself, so this assignment changes the target's kind from Int32 to
  // String while r stays a reference to it.
  r.Deref() = S("changed");
  EXPECT_EQ(target.RawString(), "changed");
  Variant copy = r;  // copies the reference, not the target
  EXPECT_EQ(copy.RefTarget(), &target);
  // On a value that is not a reference, Deref gives back that same value, so callers may use it
  // without testing IsRef first.
  EXPECT_EQ(&target.Deref(), &target);
}

TEST(VariantStorage, KindNamesAreTheClassicOnes) {
  const std::pair<VarKind, const char*> names[] = {
      {VarKind::Empty, "Empty"},       {VarKind::Null, "Null"},     {VarKind::Boolean, "Boolean"},
      {VarKind::Int8, "ShortInt"},     {VarKind::UInt8, "Byte"},    {VarKind::Int16, "Smallint"},
      {VarKind::UInt16, "Word"},       {VarKind::Int32, "Integer"}, {VarKind::UInt32, "LongWord"},
      {VarKind::Int64, "Int64"},       {VarKind::Single, "Single"}, {VarKind::Double, "Double"},
      {VarKind::Currency, "Currency"}, {VarKind::Date, "Date"},     {VarKind::String, "String"},
      {VarKind::WideString, "OleStr"}, {VarKind::Array, "Array"},   {VarKind::Ref, "Variant"},
  };
  // EXPECT_STREQ compares the characters; a plain EXPECT_EQ on two const char* would compare
  // addresses.
  for (auto [kind, name] : names) EXPECT_STREQ(VarKindName(kind), name);
}

}  // namespace
}  // namespace lv
