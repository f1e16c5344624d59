// Unit gdSysUtils: SplitPos, AddDistinctSplitString (empty pieces, a
// trailing delimiter, the list's own comparison, entries already there)
// and GetAndRemoveTagInfo (forms and description of a comment, the
// unpaired-tags error), and the three used together as the grammar
// dictionary takes a comment apart.
#include <gtest/gtest.h>

#include "platform/cp950.h"
#include "platform/exception.h"
#include "runtime/gdSysUtils.h"

namespace {

std::string Cp(std::string_view utf8) {
  return lv::cp950::FromUtf8(utf8);
}
std::string U8(std::string_view cp950) {
  return lv::cp950::ToUtf8(cp950);
}

TCharSet Set(std::string_view chars) {
  TCharSet set;
  for (char c : chars) set.set(static_cast<unsigned char>(c));
  return set;
}

std::vector<std::string> Entries(const lv::StringList& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(U8(e.str));
  return out;
}

TEST(SplitPos, FindsTheFirstDelimiterByte) {
  struct Case {
    const char* text;
    const char* delimiters;
    int expected;
  };
  const Case cases[] = {
      {"a;b", ";", 2}, {"abc", ";", 0}, {"", ";", 0},    {";", ";", 1}, {"ab,c;d", ";,", 3},
      {"abc", "", 0},  {"a b", " ", 2}, {"乙;", ";", 3},  // a delimiter never falls inside a
                                                          // double-byte character
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitPos(Cp(c.text), Set(c.delimiters)), c.expected) << c.text;
  // Any of the 256 byte values can be a delimiter.
  TCharSet high;
  high.set(0xA4);
  EXPECT_EQ(SplitPos(Cp("ab乙"), high), 3);
}

TEST(AddDistinctSplitString, AppendsEachPieceOnce) {
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"a;;b", {"a", "", "b"}},  // an empty piece between two delimiters
      {"a;b;", {"a", "b"}},      // a trailing delimiter adds nothing
      {";a", {"", "a"}},         // an empty piece before a leading delimiter
      {"a;a;b;a", {"a", "b"}},
      {";;", {""}},  // one empty piece, once
      {"", {}},
      {"  f ; g", {"  f ", " g"}},  // pieces are not trimmed
      {"若 <判斷式> 則;if <判斷式> then", {"若 <判斷式> 則", "if <判斷式> then"}},
  };
  for (const Case& c : cases) {
    lv::StringList list;
    AddDistinctSplitString(Cp(c.text), Set(";"), list);
    EXPECT_EQ(Entries(list), c.expected) << c.text;
  }
}

TEST(AddDistinctSplitString, UsesTheListsOwnComparisonAndItsEntries) {
  lv::StringList folded;  // unsorted, letter case ignored
  AddDistinctSplitString("x;X;y", Set(";"), folded);
  EXPECT_EQ(Entries(folded), (std::vector<std::string>{"x", "y"}));  // the first one stays

  lv::StringList exact(/*sorted=*/false, /*caseSensitive=*/true);
  AddDistinctSplitString("x;X;y", Set(";"), exact);
  EXPECT_EQ(Entries(exact), (std::vector<std::string>{"x", "X", "y"}));

  lv::StringList holding;
  holding.Add("b");
  AddDistinctSplitString("a;b", Set(";"), holding);
  EXPECT_EQ(Entries(holding), (std::vector<std::string>{"b", "a"}));
}

TEST(GetAndRemoveTagInfo, CutsTheFirstBlockOut) {
  struct Case {
    const char* comment;
    const char* inside;
    const char* rest;
  };
  const Case cases[] = {
      {"desc<#f1;f2#>", "f1;f2", "desc"},
      {"pre<#f#>post", "f", "prepost"},
      {"no mark-up", "", "no mark-up"},
      {"", "", ""},
      {"<##>text", "", "text"},
      {"<#a#>b<#d#>", "a", "b<#d#>"},  // only the first block
      {"<#f #>d", "f ", "d"},          // a trailing blank stays
      {"<#>x", "", "x"},               // tags that overlap enclose nothing
  };
  for (const Case& c : cases) {
    std::string s = Cp(c.comment);
    EXPECT_EQ(U8(GetAndRemoveTagInfo(s, "<#", "#>")), c.inside) << c.comment;
    EXPECT_EQ(U8(s), c.rest) << c.comment;
  }
  std::string shipped =
      Cp("<#while <判斷式> do <陳述>;成立條件 <判斷式> 做 "
         "<陳述>#>迴圈控制語法，當<判斷式>成立時重複執行<陳述>內容。");
  EXPECT_EQ(U8(GetAndRemoveTagInfo(shipped, "<#", "#>")),
            "while <判斷式> do <陳述>;成立條件 <判斷式> 做 <陳述>");
  EXPECT_EQ(U8(shipped), "迴圈控制語法，當<判斷式>成立時重複執行<陳述>內容。");
}

TEST(GetAndRemoveTagInfo, UnpairedTagsFailAndLeaveTheTextAlone) {
  // The end tag is sought from the start: one before the start tag, or none
  // at all, leaves the block unpaired.
  for (const char* comment : {"x#>y<#z", "<#z", "#><#f"}) {
    std::string s = Cp(comment);
    try {
      GetAndRemoveTagInfo(s, "<#", "#>");
      ADD_FAILURE() << comment << ": no error";
    } catch (const lv::Exception& e) {
      EXPECT_EQ(U8(e.Message()), "'<#'和'#>'並沒有成對出現") << comment;
    }
    EXPECT_EQ(U8(s), comment);
  }
  std::string s = "[a";
  try {
    GetAndRemoveTagInfo(s, "[", "]");
    ADD_FAILURE() << "no error";
  } catch (const lv::Exception& e) {
    EXPECT_EQ(U8(e.Message()), "'['和']'並沒有成對出現");  // names the tags it was given
  }
}

TEST(GetAndRemoveTagInfo, TagsAreFoundOnlyWhereACharacterStarts) {
  // 乙 is A4 41: a start tag "A" must not be found in its second byte.
  std::string s = Cp("乙A1B");
  EXPECT_EQ(GetAndRemoveTagInfo(s, "A", "B"), "1");
  EXPECT_EQ(U8(s), "乙");
}

// The grammar dictionary's use: description first, then the forms, or the
// key when the comment has none.
std::vector<std::string> TakeApart(const std::string& comment, const std::string& key) {
  std::string c = Cp(comment);
  const std::string forms = GetAndRemoveTagInfo(c, "<#", "#>");
  lv::StringList list;
  list.Add(c);
  if (!forms.empty())
    AddDistinctSplitString(forms, Set(";"), list);
  else
    list.Add(key);
  return Entries(list);
}

TEST(CommentMarkUp, GivesTheDescriptionAndTheFormsOrTheKey) {
  EXPECT_EQ(TakeApart("<#while X do Y;成立條件 X 做 Y#>迴圈", "while"),
            (std::vector<std::string>{"迴圈", "while X do Y", "成立條件 X 做 Y"}));
  EXPECT_EQ(TakeApart("求X的4捨6入5逢偶", "Round"),
            (std::vector<std::string>{"求X的4捨6入5逢偶", "Round"}));
  EXPECT_EQ(TakeApart("<##>text", "k"), (std::vector<std::string>{"text", "k"}));
  // A form equal to the description (letter case aside) is not listed twice.
  EXPECT_EQ(TakeApart("<#Desc;f#>desc", "k"), (std::vector<std::string>{"desc", "f"}));
}

}  // namespace
