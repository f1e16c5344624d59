// String lists: plain and sorted lists, case-insensitive comparison that
// keeps double-byte characters apart, owned objects, index errors and
// splitting a text into lines.
#include "platform/stringlist.h"

#include <gtest/gtest.h>

#include "platform/exception.h"

namespace {

using lv::StringList;
using lv::StringListOf;

// Builds small lists and reads them back, mostly through this helper, so that order and content
// are compared in one step. In a sorted list Add returns the new position or -1 for a duplicate,
// and Find gives the position or the place to insert, so the tests check that these agree.
// Ownership is followed by counting live objects, and line splitting by passing text in through
// SetText and out through Text.
std::vector<std::string> Lines(const StringList& l) {
  std::vector<std::string> out;
  for (int i = 0; i < l.Count(); ++i) out.push_back(l.Strings(i));
  return out;
}

// Counts how many are alive, to see what the list releases.
struct Tracked {
  // One counter for the whole process; the test that uses it resets it first.
  static inline int alive = 0;
  int value;
  explicit Tracked(int v) : value(v) { ++alive; }
  ~Tracked() { --alive; }
};

TEST(StringList, PlainListKeepsOrderAndDuplicates) {
  StringList l;
  EXPECT_EQ(l.Add("b"), 0);
  EXPECT_EQ(l.Add("a"), 1);
  EXPECT_EQ(l.Add("B"), 2);
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"b", "a", "B"}));
  EXPECT_EQ(l.IndexOf("A"), 1);  // letter case ignored
  EXPECT_EQ(l.IndexOf("c"), -1);
  int at = -1;
  // In an unsorted list a failed Find gives the count, 3 here, which is where Add would append.
  EXPECT_FALSE(l.Find("c", at));
  EXPECT_EQ(at, 3);
}

TEST(StringList, SortedListOrdersFindsAndIgnoresDuplicates) {
  StringList l(true);
  // "APPLE" and the second "Fig" are dropped as duplicates, so the spelling added first is the one
  // that stays.
  for (const char* s : {"pear", "Apple", "fig", "APPLE", "banana", "Fig"}) l.Add(s);
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));
  struct Case {
    const char* s;
    bool found;
    int index;  // found position or insertion point
  };
  // A text not found gives its insertion point: "cherry" belongs between "banana" at 1 and "fig"
  // at 2, hence 2, and "zzz" goes after the last line, hence 4.
  const Case cases[] = {{"apple", true, 0}, {"BANANA", true, 1},  {"pear", true, 3},
                        {"aaa", false, 0},  {"cherry", false, 2}, {"zzz", false, 4}};
  for (const Case& c : cases) {
    int at = -1;
    EXPECT_EQ(l.Find(c.s, at), c.found) << c.s;
    EXPECT_EQ(at, c.index) << c.s;
    EXPECT_EQ(l.IndexOf(c.s), c.found ? c.index : -1) << c.s;
  }
  EXPECT_EQ(l.Add("Banana"), -1);
  EXPECT_EQ(l.Add("cherry"), 2);
}

TEST(StringList, DoubleByteCharactersAreNotFolded) {
  // The second bytes 0x41 and 0x61 are also the letters A and a, and 0x4C and 0x6C are L and l.
  // Folding byte by byte would merge each pair and leave two lines instead of four.
  StringList l(true);
  l.Add("\xA4\x41");  // 乙
  l.Add("\xA4\x61");  // 兀: not a duplicate of 乙
  l.Add("\xA9\x6C");  // 始
  l.Add("\xA9\x4C");  // 呶: not a duplicate of 始
  EXPECT_EQ(l.Count(), 4);
  EXPECT_EQ(l.IndexOf("\xA4\x61"), 1);
  EXPECT_EQ(l.IndexOf("\xA9\x6C"), 3);
  EXPECT_EQ(l.Add("\xA4\x41"), -1);
}

TEST(StringList, CaseSensitiveSortedList) {
  StringList l(true, true);
  l.Add("b");
  l.Add("B");
  l.Add("a");
  // Upper case letters have the smaller byte values, so "B" comes before "a" once case counts.
  EXPECT_EQ(Lines(l), (std::vector<std::string>{"B", "a", "b"}));
  EXPECT_EQ(l.IndexOf("A"), -1);
  EXPECT_EQ(l.Add("B"), -1);
}

TEST(StringList, ObjectsAreOwned) {
  Tracked::alive = 0;
  {
    StringListOf<Tracked> l(true);
    l.Add("x", std::make_unique<Tracked>(1));
    l.Add("y", std::make_unique<Tracked>(2));
    // The new object exists before Add runs, so three are alive for a moment; the refused one must
    // be destroyed to get back to two.
    EXPECT_EQ(l.Add("X", std::make_unique<Tracked>(3)), -1);  // discarded with its object
    EXPECT_EQ(Tracked::alive, 2);
    EXPECT_EQ(l.Objects(l.IndexOf("X"))->value, 1);
    // Removes "x" with its object, and "y" moves down to index 0.
    l.Delete(0);
    EXPECT_EQ(Tracked::alive, 1);
    // Ownership passes to the caller while the line itself stays, now without an object.
    std::unique_ptr<Tracked> taken = l.TakeObject(0);
    EXPECT_EQ(l.Objects(0), nullptr);
    EXPECT_EQ(taken->value, 2);
    l.SetObject(0, std::make_unique<Tracked>(4));
    // One object is held by the list and one by taken; both go at the end of this block.
    EXPECT_EQ(Tracked::alive, 2);
  }
  EXPECT_EQ(Tracked::alive, 0);
}

TEST(StringList, IndexOutOfBounds) {
  StringList l;
  l.Add("a");
  l.Add("b");
  // 2 is the count, the first index past the end.
  for (int bad : {2, -1, 100}) {
    // Stays empty if nothing is raised, so the message check below fails in that case too.
    std::string m;
    try {
      l.Delete(bad);
    } catch (const lv::EStringListError& e) {
      m = e.Message();
    }
    EXPECT_EQ(m, "List index out of bounds (" + std::to_string(bad) + ")");
    EXPECT_THROW(l.Strings(bad), lv::EStringListError);
    EXPECT_THROW(l.Objects(bad), lv::EStringListError);
  }
  EXPECT_EQ(l.Count(), 2);
}

TEST(StringList, SetTextSplitsAtEveryLineBreak) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\n", {"a"}},  // a final line break adds no line
      {"a\r\n", {"a"}},
      {"a\r", {"a"}},
      {"a", {"a"}},
      {"", {}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR: two breaks
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\nb\n", {"a", "", "b"}},
      {"\xB5\xB2\xAA\x47\r\n x ", {"\xB5\xB2\xAA\x47", " x "}},
  };
  // A CR directly followed by LF is one break. In "a\r\r\nb" the first CR stands alone and the
  // second pairs with the LF, which leaves one empty line between a and b.
  for (const Case& c : cases) {
    StringList l;
    l.Add("old");
    l.SetText(c.text);
    EXPECT_EQ(Lines(l), c.lines) << c.text;
  }
}

TEST(StringList, TextEndsEveryLineWithCrLf) {
  StringList l;
  EXPECT_EQ(l.Text(), "");
  l.SetText("a\nb\r\rc");
  EXPECT_EQ(l.Text(), "a\r\nb\r\n\r\nc\r\n");
  StringList back;
  back.SetText(l.Text());
  // The final CR LF that Text writes must not come back as an extra empty line.
  EXPECT_EQ(Lines(back), Lines(l));
}

}  // namespace
