// Unit gdVarStructs: TCommandList (items, positions, indexOf, the packed
// form and its failures), TVarStringList (order, duplicates, lookups, index
// errors, fixed value addresses) and FormatVariant.
#include "runtime/gdVarStructs.h"

#include <gtest/gtest.h>

#include "platform/cp950.h"
#include "platform/exception.h"
#include "platform/variant_ops.h"

namespace {

using lv::Variant;
using lv::VarKind;

// Narrow text. The tests pick S or W on purpose, because packing and unpacking a list turns narrow
// text into wide, while add and AddVariant are checked with the kind they were given.
Variant S(const std::string& s) {
  return Variant::FromString(s);
}
Variant W(const std::u16string& s) {
  return Variant::FromWide(s);
}
// An array whose first element has index low. Code that reads from index 0 fails on an array made
// with low 1, which several failure cases below rely on.
Variant A(std::vector<Variant> elems, int32_t low = 0) {
  return Variant::FromArray(std::move(elems), low);
}

// The message of the error `f` raises; fails the test when none is raised.
template <class E, class F>
std::string MessageOf(F f) {
  // Only E and types derived from it are caught. Any other exception leaves this function and
  // GoogleTest reports it as a failure of the running test.
  try {
    f();
  } catch (const E& e) {
    return e.Message();
  }
  // ADD_FAILURE does not stop the test, so the empty string below is still compared with the
  // expected message and gives a second failure.
  ADD_FAILURE() << "no error raised";
  return {};
}

// The names in list order, so that one comparison checks count, order and spelling together. An
// overload further down does the same for TVarStringList.
std::vector<std::string> Names(const TCommandList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Items(i)->Msg);
  return out;
}

// ---- TCommandList ----

TEST(CommandList, KeepsItemsInOrderAndIgnoresBadPositions) {
  TCommandList list;
  list.add(0, "a", Variant(1));
  list.add(1, "b", S("x"));
  list.add(0, "a", Variant(3.5));  // names need not be unique
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(list.GetItem(1)->Code, 1);
  EXPECT_EQ(list.GetItem(1)->Value.Kind(), VarKind::String);  // stored as given
  // Position 3 equals the count here, so it is the first one past the end. The answer is a null
  // pointer, not an error.
  for (int bad : {-1, 3, 100}) EXPECT_EQ(list.GetItem(bad), nullptr) << bad;

  // Taken before the deletion at position 1, after which the same item is expected at position 1
  // instead of 2. The pointer is read again below, so Delete may neither move nor free the items
  // that remain.
  TCommandItem* last = list.GetItem(2);
  // Out of range positions are ignored silently here, whereas TVarStringList::Delete raises an
  // error for them.
  for (int bad : {-1, 3}) list.Delete(bad);
  EXPECT_EQ(list.Count(), 3);
  list.Delete(1);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "a"}));
  EXPECT_EQ(list.GetItem(1), last);  // the other items stay where they are
  EXPECT_EQ(VarToDouble(last->Value), 3.5);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetItem(0), nullptr);
}

TEST(CommandList, ItemAddressesSurviveGrowth) {
  TCommandList list;
  list.add(0, "first", Variant(1));
  // Held across the 1000 additions below. If the list kept its items in storage that relocates
  // them on growth, this pointer would dangle.
  TCommandItem* first = list.GetItem(0);
  for (int i = 0; i < 1000; ++i) list.add(0, "n" + std::to_string(i), Variant(i));
  EXPECT_EQ(list.GetItem(0), first);
  EXPECT_EQ(first->Msg, "first");
}

TEST(CommandList, IndexOfIsExactAndFindsTheFirst) {
  TCommandList list;
  // The bytes are A4 41 and A4 61, so the second bytes differ by 0x20 just as 'A' and 'a' do. A
  // lookup that folded case byte by byte would take one for the other.
  const std::string yi = "\xA4\x41",
                    wu = "\xA4\x61";  // two characters differing in an ASCII-letter byte
  list.add(0, "X", Variant());
  list.add(0, "y", Variant());
  list.add(1, "y", Variant());
  list.add(0, yi, Variant());
  // "y" was added at positions 1 and 2 and the first must win. "X " checks that a trailing blank
  // counts, and the empty name must match nothing.
  const struct {
    std::string name;
    int index;
  } cases[] = {{"X", 0}, {"x", -1}, {"y", 1}, {"Y", -1}, {"", -1}, {"X ", -1}, {yi, 3}, {wu, -1}};
  for (const auto& c : cases) EXPECT_EQ(list.indexOf(c.name), c.index) << c.name;
}

// Recycle empties the list as Clear does, and the next items added are as
// if added to a fresh list.
TEST(CommandList, RecycleEmptiesAndRefillsLikeANewList) {
  TCommandList list;
  Variant text = S("shared");
  list.add(0, "a", text);
  list.add(1, "bb", Variant(2));
  list.Recycle();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.GetItem(0), nullptr);
  EXPECT_EQ(list.indexOf("a"), -1);
  EXPECT_TRUE(list.Data().IsNull());
  list.add(1, "a", Variant(7));  // the name a recycled item had
  list.add(0, "ccc", S("x"));    // another name
  list.add(0, "d", Variant());   // beyond what was recycled
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "ccc", "d"}));
  EXPECT_EQ(list.GetItem(0)->Code, 1);
  EXPECT_EQ(VarToDouble(list.GetItem(0)->Value), 7);
  EXPECT_EQ(VarToText(list.GetItem(1)->Value), "x");
  // "ccc" now sits at the position where "bb" was before Recycle. Both lookups are needed to show
  // that the new name answers and the old one is gone.
  EXPECT_EQ(list.indexOf("ccc"), 1);
  EXPECT_EQ(list.indexOf("bb"), -1);
  list.Delete(0);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"ccc", "d"}));
  // The list held two items before this and gets one back, so a leftover "d" would show up in the
  // names.
  list.Recycle();
  list.add(0, "e", Variant());
  EXPECT_EQ(Names(list), (std::vector<std::string>{"e"}));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// Refilled from its stamp, the list has the items it was stamped with,
// values as the last use left them for the caller to store over; only
// ReleaseValues lets go of them. Adding an item drops the stamp.
TEST(CommandList, RefillKeepsTheValuesUntilReleaseValues) {
  TCommandList list;
  // Only the address of tag matters to this test: it is passed to Stamp and to each Refill as the
  // identity, while version and count vary.
  const int tag = 0;
  list.add(0, "n", Variant(1));
  list.add(0, "result", Variant());
  list.Stamp(&tag, 7);
  // Changed after the stamp was made. The item was Empty when stamped, so finding "long text"
  // after Refill proves that values come from the last use and not from the moment of stamping.
  list.GetItem(1)->Value = S("long text");
  list.Recycle();
  // A refused Refill must leave the stamp usable and the list empty, since the matching call two
  // lines down has to succeed.
  EXPECT_FALSE(list.Refill(&tag, 8, 2));  // another version
  EXPECT_FALSE(list.Refill(&tag, 7, 3));  // another count
  ASSERT_TRUE(list.Refill(&tag, 7, 2));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"n", "result"}));
  EXPECT_EQ(VarToDouble(list.GetItem(0)->Value), 1);
  EXPECT_EQ(VarToText(list.GetItem(1)->Value), "long text");
  // The list now holds its two items, so even matching arguments are refused. Recycle has to come
  // before each Refill.
  EXPECT_FALSE(list.Refill(&tag, 7, 2));  // not emptied
  list.Recycle();
  // Called while the list is recycled. The names and the stamp survive it, so the next Refill
  // succeeds, but both values come back Empty.
  list.ReleaseValues();
  ASSERT_TRUE(list.Refill(&tag, 7, 2));
  EXPECT_TRUE(list.GetItem(0)->Value.IsEmpty());
  EXPECT_TRUE(list.GetItem(1)->Value.IsEmpty());
  // A third item no longer fits the stamped layout. After Recycle, the arguments that worked
  // before must therefore fail.
  list.add(0, "auto", Variant());
  list.Recycle();
  EXPECT_FALSE(list.Refill(&tag, 7, 2));
}

// Names of every length compare byte for byte, whatever their bytes.
TEST(CommandList, NamesOfEveryLengthCompareExactly) {
  // Length 0 is included: the list then holds "z" and "", the empty name is found at 1, and the
  // inner loop does not run.
  for (size_t n = 0; n <= 40; ++n) {
    std::string name;
    for (size_t i = 0; i < n; ++i) name += static_cast<char>('a' + i % 26);
    TCommandList list;
    // The longer name goes first, so a comparison that stopped at the end of the shorter name
    // would answer 0 instead of 1.
    list.add(0, name + "z", Variant());
    list.add(0, name, Variant());
    EXPECT_EQ(list.indexOf(name), 1) << n;
    // One byte is changed at a time, for example 'a' (0x61) to 'A' (0x41). A comparison that works
    // in blocks and skips a byte at some length or position is caught by exactly that pair of n
    // and i.
    for (size_t i = 0; i < n; ++i) {
      std::string other = name;
      other[i] = static_cast<char>(other[i] ^ 0x20);  // a letter's other case
      EXPECT_EQ(list.indexOf(other), -1) << n << " " << i;
    }
  }
}

TEST(CommandItem, AssignCopiesAllThree) {
  TCommandItem a(1, "name", S("v")), b;
  b.Assign(a);
  EXPECT_EQ(b.Code, 1);
  EXPECT_EQ(b.Msg, "name");
  EXPECT_EQ(VarToText(b.Value), "v");
  a.Value = Variant(2);  // a copy, not a share
  EXPECT_EQ(VarToText(b.Value), "v");
}

TEST(CommandList, PacksIntoArraysOfThree) {
  TCommandList list;
  // A list without items packs to Null, not to an array without elements. SetData accepts both as
  // a way to empty a list.
  EXPECT_TRUE(list.GetData().IsNull());
  const std::string name = lv::cp950::Lit("結果");
  list.add(1, name, S("abc"));
  list.add(-7, "n", Variant(int64_t{5}));
  Variant packed = list.Data();
  ASSERT_TRUE(packed.IsArray());
  EXPECT_EQ(packed.ArrayLow(), 0);
  // One element per item, each itself an array of code, name and value at indexes 0, 1 and 2.
  ASSERT_EQ(packed.ArrayElems().size(), 2u);
  const Variant& first = packed.ArrayElems()[0];
  ASSERT_TRUE(first.IsArray());
  EXPECT_EQ(first.ArrayLow(), 0);
  ASSERT_EQ(first.ArrayElems().size(), 3u);
  EXPECT_EQ(first.ArrayElems()[0].Kind(), VarKind::Int32);
  EXPECT_EQ(first.ArrayElems()[0].RawInt(), 1);
  EXPECT_EQ(first.ArrayElems()[1].Kind(), VarKind::WideString);
  EXPECT_EQ(first.ArrayElems()[1].RawWide(), u"結果");
  EXPECT_EQ(first.ArrayElems()[2].Kind(), VarKind::WideString);  // text in an array is wide
  EXPECT_EQ(first.ArrayElems()[2].RawWide(), u"abc");
  const Variant& second = packed.ArrayElems()[1];
  EXPECT_EQ(second.ArrayElems()[0].RawInt(), -7);
  // Packing keeps Int64 as it is. The narrowing to Int32 happens only when the data is unpacked,
  // as the round trip test shows.
  EXPECT_EQ(second.ArrayElems()[2].Kind(), VarKind::Int64);  // other kinds unchanged
  // Packing leaves the list itself alone.
  EXPECT_EQ(list.GetItem(0)->Value.Kind(), VarKind::String);
}

TEST(CommandList, DataRoundTripKeepsCodesNamesAndOrder) {
  TCommandList source, copy;
  source.add(0, "X", Variant());
  source.add(1, "n", Variant(int64_t{5}));
  source.add(0, lv::cp950::Lit("結果"), S("text"));
  copy.add(9, "old", Variant(1));  // replaced, not appended to
  copy.SetData(source.GetData());
  ASSERT_EQ(copy.Count(), 3);
  EXPECT_EQ(Names(copy), Names(source));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(copy.GetItem(i)->Code, source.GetItem(i)->Code);
  EXPECT_TRUE(copy.GetItem(0)->Value.IsEmpty());
  // The value went in as Int64. Since 5 fits 32 bits, unpacking stores it as Int32, so a round
  // trip keeps the number but not always its kind.
  EXPECT_EQ(copy.GetItem(1)->Value.Kind(), VarKind::Int32);
  EXPECT_EQ(copy.GetItem(1)->Value.RawInt(), 5);
  EXPECT_EQ(copy.GetItem(2)->Value.Kind(), VarKind::WideString);
}

TEST(CommandList, UnpackingNormalisesValuesAsStored) {
  // Integers become Int32 when they fit and Double when they do not: UInt32 7 gives Int32, while
  // 4000000000 is above 2147483647 and gives Double. Single, Currency, Date and Boolean keep their
  // kind. Currency is given in ten-thousandths, so 25000 reads as 2.5, and true reads as -1.
  const struct {
    Variant in;
    VarKind kind;
    double value;  // numeric kinds only
  } cases[] = {
      {Variant(int64_t{5}), VarKind::Int32, 5},
      {Variant(int64_t{1} << 40), VarKind::Double, 1099511627776.0},
      {Variant::Int8(-3), VarKind::Int32, -3},
      {Variant::UInt8(200), VarKind::Int32, 200},
      {Variant::Int16(-300), VarKind::Int32, -300},
      {Variant::UInt16(65535), VarKind::Int32, 65535},
      {Variant::UInt32(7), VarKind::Int32, 7},
      {Variant::UInt32(4000000000u), VarKind::Double, 4000000000.0},
      {Variant(2.5), VarKind::Double, 2.5},
      {Variant::Single(1.5f), VarKind::Single, 1.5},
      {Variant::Currency(25000), VarKind::Currency, 2.5},
      {Variant::Date(1.25), VarKind::Date, 1.25},
      {Variant(true), VarKind::Boolean, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.in.Kind()));
    TCommandList list;
    list.SetData(A({A({Variant(0), S("v"), c.in})}));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0)->Value.Kind(), c.kind);
    EXPECT_EQ(VarToDouble(list.GetItem(0)->Value), c.value);
  }
  TCommandList list;
  list.SetData(A({A({Variant(0), S("a"), S("x")}), A({Variant(0), S("b"), Variant::Null()})}));
  EXPECT_EQ(list.GetItem(0)->Value.Kind(), VarKind::WideString);
  EXPECT_EQ(list.GetItem(0)->Value.RawWide(), u"x");
  EXPECT_TRUE(list.GetItem(1)->Value.IsNull());
}

TEST(CommandList, UnpackingConvertsCodeAndName) {
  TCommandList list;
  // Codes are converted to integers and names to narrow text, whatever kind they arrive in. The
  // code 2.5 becomes 2, the text "7" becomes 7 and true becomes -1; the names 42 and 1.5 become
  // "42" and "1.5".
  list.SetData(A({A({Variant(2.5), Variant(int64_t{42}), Variant()}),
                  A({S("7"), W(u"名"), Variant()}), A({Variant(true), Variant(1.5), Variant()})}));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetItem(0)->Code, 2);  // half to even
  EXPECT_EQ(list.GetItem(0)->Msg, "42");
  EXPECT_EQ(list.GetItem(1)->Code, 7);
  EXPECT_EQ(list.GetItem(1)->Msg, lv::cp950::Lit("名"));
  EXPECT_EQ(list.GetItem(2)->Code, -1);
  EXPECT_EQ(list.GetItem(2)->Msg, "1.5");
}

TEST(CommandList, SetDataWithNullEmptiesAndOtherValuesLeaveAlone) {
  // A fresh list for each value, so a value that wrongly changed the list cannot affect the checks
  // after it.
  auto make = [] {
    auto list = std::make_unique<TCommandList>();
    list->add(0, "a", Variant(1));
    list->add(0, "b", Variant(2));
    return list;
  };
  // Neither arrays nor Null: these are ignored without an error. Empty belongs to this group, so
  // it must not be confused with Null, which clears the list.
  for (const Variant& v : {Variant(5), S("text"), Variant(), Variant(true), Variant(1.5)}) {
    auto list = make();
    list->SetData(v);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"a", "b"}));
  }
  auto list = make();
  list->SetData(Variant::Null());
  EXPECT_EQ(list->Count(), 0);
  list = make();
  list->SetData(A({}));  // an array without elements
  EXPECT_EQ(list->Count(), 0);
}

TEST(CommandList, SetDataFollowsReferencesAndBounds) {
  TCommandList source;
  source.add(0, "a", Variant(1));
  source.add(1, "b", Variant(2));
  Variant packed = source.GetData();
  TCommandList list;
  list.SetData(Variant::RefTo(&packed));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b"}));
  // The outer array may start anywhere; each element is read from index 0.
  list.SetData(A({A({Variant(0), S("p"), Variant()}), A({Variant(0), S("q"), Variant()})}, 5));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"p", "q"}));
  // A list rebuilt from a packed form held by one of its own items.
  list.GetItem(0)->Value = packed;
  // The reference points into an item that this very call replaces. SetData has to keep hold of
  // the array before it drops the old items, or it would read a destroyed value.
  list.SetData(Variant::RefTo(&list.GetItem(0)->Value));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b"}));
  list.SetData(list.GetData());
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b"}));
}

TEST(CommandList, SetDataFailuresKeepTheItemsBefore) {
  const Variant good = A({Variant(0), S("ok"), Variant(1)});
  // The first three cases lack an index that is read: {0, "x"} has no index 2, and the array
  // starting at 1 has no index 0. The next three are not arrays at all. In the last four the shape
  // is right but the code or name cannot be converted, such as 1e10, which is beyond 32 bits.
  const struct {
    const char* what;
    Variant bad;
    const char* message;  // nullptr: a conversion error of the value library
  } cases[] = {
      {"two entries", A({Variant(0), S("x")}), "Variant or safe array index out of bounds"},
      {"empty array", A({}), "Variant or safe array index out of bounds"},
      {"indexed from 1", A({Variant(0), S("x"), Variant()}, 1),
       "Variant or safe array index out of bounds"},
      {"a number", Variant(5), "Invalid argument"},
      {"a text", S("abc"), "Invalid argument"},
      {"Null", Variant::Null(), "Invalid argument"},
      {"code no number", A({S("abc"), S("x"), Variant()}), nullptr},
      {"code Null", A({Variant::Null(), S("x"), Variant()}), nullptr},
      {"code out of range", A({Variant(1e10), S("x"), Variant()}), nullptr},
      {"name an array", A({Variant(0), A({Variant(1)}), Variant()}), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TCommandList list;
    list.add(0, "old", Variant());
    // The bad element is at index 2. The two before it are kept, the good one after it is never
    // reached, and "old" is gone as well, so a failed SetData does not restore the earlier
    // contents.
    Variant packed = A({good, good, c.bad, good});
    if (c.message) {
      EXPECT_EQ(MessageOf<lv::EVariantError>([&] { list.SetData(packed); }), c.message);
    } else {
      EXPECT_THROW(list.SetData(packed), lv::Exception);
    }
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ok", "ok"}));
  }
}

// ---- TVarStringList ----

std::vector<std::string> Names(const TVarStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.Strings(i));
  return out;
}

TEST(VarStringList, SortedWithoutCaseAndDuplicatesIgnored) {
  TVarStringList list;
  for (const char* name : {"delta", "B", "a", "Charlie", "b", "A", "c"})
    list.AddVariant(name, S(name));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "B", "c", "Charlie", "delta"}));
  EXPECT_EQ(VarToText(*list.VarObjs("b")), "B");  // the first value stays
  // The second name differs only in case, so neither its value nor its spelling is taken: the
  // entry keeps 1 and "a".
  TVarStringList numbers;
  numbers.AddVariant("a", Variant(1));
  numbers.AddVariant("A", Variant(2));
  ASSERT_EQ(numbers.Count(), 1);
  EXPECT_EQ(VarToInt32(*numbers.VarObjs(0)), 1);
  EXPECT_EQ(numbers.Strings(0), "a");
}

TEST(VarStringList, LooksUpByNameAndIndex) {
  TVarStringList list;
  // Names ignore case here, unlike in TCommandList, but a double-byte character must be compared
  // as a whole. Folding its second byte like a letter would make wu find the value stored under
  // yi.
  const std::string yi = "\xA4\x41", wu = "\xA4\x61";  // differ only in a trail byte
  list.AddVariant("X", Variant(1));
  list.AddVariant(yi, Variant(2));
  list.AddVariant("m", Variant(3));
  // Zero marks a missing name, so none of the values added above may be 0.
  const struct {
    std::string name;
    int value;  // 0: not found
  } cases[] = {{"X", 1}, {"x", 1}, {yi, 2}, {wu, 0}, {"M", 3}, {"y", 0}, {"", 0}};
  for (const auto& c : cases) {
    Variant* v = list.VarObjs(c.name);
    if (c.value == 0) {
      EXPECT_EQ(v, nullptr) << c.name;
    } else {
      ASSERT_NE(v, nullptr) << c.name;
      EXPECT_EQ(VarToInt32(*v), c.value) << c.name;
    }
  }
  // "m" was added last but sorts before "X" and the double-byte name, so it has index 0.
  EXPECT_EQ(list.VarObjs(0), list.VarObjs("m"));
  // Past the end gives a null pointer, yet a negative index raises an error. Delete differs again:
  // it raises for both.
  EXPECT_EQ(list.VarObjs(3), nullptr);
  EXPECT_EQ(list.VarObjs(1000), nullptr);
  EXPECT_EQ(MessageOf<lv::EStringListError>([&] { list.VarObjs(-1); }),
            "List index out of bounds (-1)");
}

TEST(VarStringList, DeleteAndClear) {
  TVarStringList list;
  for (const char* name : {"a", "b", "c"}) list.AddVariant(name, S(name));
  for (int bad : {3, -1, 100})
    EXPECT_EQ(MessageOf<lv::EStringListError>([&] { list.Delete(bad); }),
              "List index out of bounds (" + std::to_string(bad) + ")");
  EXPECT_EQ(list.Count(), 3);
  // Deleting "b" shifts this entry from index 2 to 1, but its value must stay at the same address.
  Variant* c = list.VarObjs("c");
  list.Delete(1);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(list.VarObjs("b"), nullptr);
  EXPECT_EQ(list.VarObjs("c"), c);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  list.AddVariant("b", Variant(2));  // usable again after Clear
  EXPECT_EQ(VarToInt32(*list.VarObjs("B")), 2);
}

TEST(VarStringList, ValueAddressesStayFixedWhileNamesAreAdded) {
  TVarStringList list;
  list.AddVariant("m", Variant(0));
  // Keeps the address of the value itself, which callers may hold in by-reference arguments, as
  // the end of this test does.
  Variant* cell = list.VarObjs("m");
  // Many names before and after it, so the entry moves within the list.
  for (int i = 0; i < 500; ++i) {
    // The a names sort before "m" and the z names after it, so "m" ends at index 500 of 1001
    // entries while its value must not move.
    list.AddVariant("a" + std::to_string(i), Variant(i));
    list.AddVariant("z" + std::to_string(i), Variant(i));
  }
  EXPECT_EQ(list.VarObjs("M"), cell);
  *cell = S("assigned through the reference");
  EXPECT_EQ(VarToText(*list.VarObjs("m")), "assigned through the reference");
  // A by-reference item keeps reaching the variable.
  TCommandList args;
  // The item holds the address of the variable, not a copy. Another name is added before the write
  // through Deref, and the 42 must still arrive in "m".
  args.add(1, "p", Variant::RefTo(cell));
  list.AddVariant("n", Variant(1));
  args.GetItem(0)->Value.Deref() = Variant(42);
  EXPECT_EQ(VarToInt32(*list.VarObjs("m")), 42);
}

// ---- FormatVariant ----

Variant Ints(std::initializer_list<int32_t> values) {
  // The elements are Int32 and the array starts at 0. An empty list gives an array without
  // elements, not Null.
  std::vector<Variant> elems;
  for (int32_t v : values) elems.emplace_back(v);
  return A(std::move(elems));
}

TEST(FormatVariant, CutsPiecesAtBlanks) {
  // A piece runs from a percent sign up to the next blank and takes one argument; the text between
  // pieces is copied. In "a=%d, b=%d" the pieces are "%d," with 1 and "%d" with 2, and "a=" and "
  // b=" are copied. In "%d%%" the second percent sign belongs to the first piece, so one argument
  // is enough.
  const struct {
    const char* fmt;
    Variant args;
    std::string expected;
  } cases[] = {
      {"a=%d, b=%d", Ints({1, 2}), "a=1, b=2"},
      {"a %d b %d c", Ints({1, 2}), "a 1 b 2 c"},
      {"%d%%", Ints({5}), "5%"},
      {"no percent", Ints({}), "no percent"},
      {"no percent", Variant(5), "no percent"},  // Args never read
      {"", Variant::Null(), ""},
      {"%d", Ints({1, 2, 3}), "1"},  // arguments left over are ignored
      {"%d ", Ints({1}), "1 "},
      {"%d  x", Ints({1}), "1  x"},
      {"[%d]", Ints({7}), "[7]"},
      {"%5d|", Ints({7}), "    7|"},
      {"%d %s", A({Variant(1), W(u"元")}), "1 " + lv::cp950::Lit("元")},
      {"%d 元", Ints({5}), lv::cp950::Lit("5 元")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatVariant(lv::cp950::Lit(c.fmt), c.args), c.expected) << c.fmt;
}

TEST(FormatVariant, KindDecidesTheArgument) {
  // The kind of the argument is passed on without conversion to suit the format: an integer is
  // refused by %.2f, and the text "5" by %d. Currency 12345 stands for 1.2345 and prints as 1.23.
  // For Null even the unknown %q gives an empty piece, so the format routine's check is not
  // applied there.
  const struct {
    const char* fmt;
    Variant arg;
    const char* expected;  // nullptr: the format routine refuses it
  } cases[] = {
      {"%d", Variant::Int16(-3), "-3"},
      {"%d", Variant(7), "7"},
      {"%x", Variant::UInt8(255), "FF"},
      {"%d", Variant(int64_t{1} << 40), "1099511627776"},
      {"%u", Variant::UInt32(4000000000u), "4000000000"},
      {"%d", Variant::Int8(-8), "-8"},
      {"%d", Variant::UInt16(65535), "65535"},
      {"%.1f", Variant(2.25), "2.3"},
      {"%.2f", Variant::Currency(12345), "1.23"},
      {"%.2f", Variant::Date(1.5), "1.50"},
      {"%.1f", Variant::Single(1.5f), "1.5"},
      {"%s", S("abc"), "abc"},
      {"%s", W(u"abc"), "abc"},
      {"%d", S("5"), nullptr},  // text stays text
      {"%.2f", Variant(3), nullptr},
      {"%d", Variant(3.0), nullptr},
      {"%s", Variant(3), nullptr},
      // Empty, Null and Boolean give an empty piece, literal text and all.
      {"%s", Variant::Null(), ""},
      {"%d", Variant(), ""},
      {"%d;", Variant(true), ""},
      {"%q", Variant::Null(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fmt);
    Variant args = A({c.arg});
    if (c.expected) {
      EXPECT_EQ(FormatVariant(c.fmt, args), c.expected);
    } else {
      // The message quotes the piece, which here is the whole format because none of the refused
      // formats contains a blank.
      EXPECT_EQ(MessageOf<lv::EFormatError>([&] { FormatVariant(c.fmt, args); }),
                std::string("Format '") + c.fmt + "' invalid or incompatible with argument");
    }
  }
  // The piece is "%d;", so the semicolon vanishes with it, while "x=" before the percent sign and
  // " y" after the blank remain.
  EXPECT_EQ(FormatVariant("x=%d; y", A({Variant(true)})), "x= y");
}

TEST(FormatVariant, Failures) {
  // Without a blank, "%d/%d" is a single piece and gets only one argument. The second %d finds
  // none, although the array holds two.
  EXPECT_EQ(MessageOf<lv::EFormatError>([] {
              FormatVariant("%d/%d", Ints({1, 2}));
            }),
            "No argument for format '%d/%d'");
  // The piece ends at the blank right after the percent sign, so the message names '%' alone and
  // not the whole format.
  EXPECT_EQ(MessageOf<lv::EFormatError>([] { FormatVariant("50 % off", Ints({1})); }),
            "Format '%' invalid or incompatible with argument");
  // The second piece reads index 1 of an array with one element. The error comes from reading the
  // array, hence EVariantError and not EFormatError.
  EXPECT_EQ(MessageOf<lv::EVariantError>([] { FormatVariant("%d %d", Ints({1})); }),
            "Variant or safe array index out of bounds");
  EXPECT_EQ(MessageOf<lv::EVariantError>([] { FormatVariant("%d", Ints({})); }),
            "Variant or safe array index out of bounds");
  // Args is read from index 0.
  EXPECT_EQ(MessageOf<lv::EVariantError>([] { FormatVariant("%d", A({Variant(1)}, 1)); }),
            "Variant or safe array index out of bounds");
  // Arguments that are no array fail only when a piece needs one; the format "no percent" above
  // accepts the number 5.
  for (const Variant& notArray : {Variant(5), Variant::Null(), S("a"), Variant()})
    EXPECT_EQ(MessageOf<lv::EVariantError>([&] { FormatVariant("%d", notArray); }),
              "Invalid argument");
  // Arguments held by reference are followed.
  Variant five(5);
  // References are followed at both levels: here an element refers to the value, and below the
  // whole argument array is passed by reference.
  EXPECT_EQ(FormatVariant("%d", A({Variant::RefTo(&five)})), "5");
  Variant args = Ints({6});
  EXPECT_EQ(FormatVariant("%d", Variant::RefTo(&args)), "6");
}

}  // namespace
