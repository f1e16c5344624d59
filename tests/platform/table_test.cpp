// The in-memory table: structure, validation, index order, FindFirst, the
// cursor with deletion, Locate and change notices.
#include "platform/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/exception.h"
#include "table_fixture.h"

namespace {

using namespace lvtest;
using lv::ETableError;
using lv::LocateOptions;

// The message of the ETableError that `f` throws ("" when none).
template <class F>
std::string TableErrorOf(F f) {
  // An empty result stands for "nothing was thrown", so success is checked with .empty() or "" and
  // failure by searching for a fragment. Only ETableError is caught; another exception type leaves
  // this function and fails the test.
  try {
    f();
  } catch (const ETableError& e) {
    return e.Message();
  }
  return "";
}

// Each test gets a fresh table holding the 19 sample rows. Rows are kept sorted by alias with
// letters folded, then by kind, so a row number may go stale after an append, a key change or a
// deletion.
class IdentTable : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeIdentTable(t);
    FillSample(t);
  }
  // Position of the row with this alias and type, -1 when none.
  int RowOf(const char* alias, int type) {
    // A plain scan that uses neither the index nor the cursor, so it can check both. It compares
    // bytes exactly, so the alias must be given in the sample's own letter case, unlike with
    // FindFirst.
    for (int r = 0; r < t.RowCount(); ++r)
      if (t.StringAt(r, 0) == B(alias) && t.IntAt(r, 1) == type) return r;
    return -1;
  }
  std::string CurrentAlias() {
    // FieldByName throws at the end of the table, so the end is tested first and shown as a
    // marker. Cells hold cp950 bytes, and converting them to UTF-8 lets callers compare with plain
    // literals.
    return t.Eof() ? "<eof>"
                   : lv::cp950::ToUtf8(std::get<std::string>(t.FieldByName("IdentAlias")));
  }
  Table t;
};

// ---- structure ----

TEST(TableStructure, FieldsByNameIgnoreCase) {
  Table t;
  MakeIdentTable(t);
  EXPECT_EQ(t.FieldCount(), 4);
  EXPECT_EQ(t.FieldIndex("identalias"), 0);
  EXPECT_EQ(t.FieldIndex("COMMENT"), 3);
  EXPECT_EQ(t.FieldIndex("Nope"), -1);
  // One check covers both the throw and its text: without an exception the helper returns "", in
  // which "Nope" cannot be found.
  EXPECT_NE(TableErrorOf([&] { t.FieldIndexOrThrow("Nope"); }).find("Nope"), std::string::npos);
  EXPECT_EQ(t.Field(2).name, "IdentKey");
  EXPECT_EQ(t.Field(0).size, 80);
}

TEST(TableStructure, BadStructureIsAnError) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; each one works
    // on the table passed to it.
    void (*act)(Table&);
    const char* fragment;
  };
  const Case cases[] = {
      {"duplicate",
       [](Table& t) {
         // Differs from the existing IdentKey only in letter case, so the duplicate check has to
         // fold case as the lookup by name does.
         t.AddField({"identkey", FieldType::String, 5, false});
       },
       "identkey"},
      {"no name",
       [](Table& t) {
         t.AddField({"", FieldType::Integer, 0, false});
       },
       "name"},
      {"no size",
       [](Table& t) {
         t.AddField({"Extra", FieldType::String, 0, false});
       },
       "Extra"},
      {"bad index", [](Table& t) { t.SetIndexFields("IdentAlias;Nope"); }, "Nope"},
      {"field after rows",
       [](Table& t) {
         // This row must itself be valid, with alias, kind and key all filled. Otherwise Append
         // would throw first and the message would not name the field whose late addition is being
         // tested.
         t.Append({std::string("a"), 1, std::string("a")});
         t.AddField({"Extra", FieldType::Integer, 0, false});
       },
       "Extra"},
      {"index after rows",
       [](Table& t) {
         t.Append({std::string("a"), 1, std::string("a")});
         t.SetIndexFields("IdentKey");
       },
       "index"},
  };
  for (const Case& c : cases) {
    // Two of the cases add a row before they fail, so every case needs its own table; a leftover
    // row would make later structure changes fail for the wrong reason.
    Table t;
    MakeIdentTable(t);
    std::string m = TableErrorOf([&] { c.act(t); });
    EXPECT_NE(m.find(c.fragment), std::string::npos) << c.what << ": " << m;
    // A refused AddField must leave no half-added field behind, so the count stays at the four
    // that MakeIdentTable sets up.
    EXPECT_EQ(t.FieldCount(), 4) << c.what;
  }
}

// ---- values and validation ----

TEST(TableValues, EmptyStringIsNullAndMissingValuesAreNull) {
  Table t;
  MakeIdentTable(t);
  int a = t.Append({std::string("a"), 1, std::string("k"), std::string("")});
  EXPECT_TRUE(t.IsNull(a, 3));
  EXPECT_EQ(t.StringAt(a, 3), "");
  // Three values for four fields: the missing trailing one, the comment, is filled with null.
  int b = t.Append({std::string("b"), 2, std::string("k")});
  EXPECT_TRUE(t.IsNull(b, 3));
  EXPECT_EQ(t.IntAt(b, 1), 2);
  EXPECT_EQ(t.StringAt(b, 0), "b");
  EXPECT_FALSE(TableErrorOf([&] { t.StringAt(b, 1); }).empty());  // an integer field
  EXPECT_FALSE(TableErrorOf([&] { t.IntAt(b, 0); }).empty());     // a string field
  // The rows are 0 and 1 and the fields 0 to 3, so row 2 and field 4 are the first positions out
  // of range.
  EXPECT_FALSE(TableErrorOf([&] { t.Value(2, 0); }).empty());
  EXPECT_FALSE(TableErrorOf([&] { t.Value(0, 4); }).empty());
}

TEST(TableValues, InvalidValuesAreRejectedAndChangeNothing) {
  // Field sizes count bytes, not characters. The alias holds 80, so 80 letters fit and 81 do not;
  // 40 double-byte characters also fill it exactly, and adding "x" to them makes 81.
  const std::string s80(80, 'a'), s81(81, 'a');
  std::string chinese40;  // 40 double-byte characters: 80 bytes
  for (int i = 0; i < 40; ++i) chinese40 += B("結");
  struct Case {
    std::vector<FieldValue> values;
    const char* fragment;  // "" when the values are valid
  };
  const Case cases[] = {
      {{s80, 1, std::string("k")}, ""},
      {{chinese40, 1, std::string("k")}, ""},
      {{s81, 1, std::string("k")}, "IdentAlias"},
      {{chinese40 + "x", 1, std::string("k")}, "IdentAlias"},
      {{std::string("a"), 1, std::string("k"), std::string(500, 'c')}, ""},
      {{std::string("a"), 1, std::string("k"), std::string(501, 'c')}, "Comment"},
      {{std::string("a"), 1}, "IdentKey"},                                    // required, missing
      {{std::string("a"), 1, std::string("")}, "IdentKey"},                   // required, empty
      {{std::monostate{}, 1, std::string("k")}, "IdentAlias"},                // required, null
      {{std::string("a"), std::string("1"), std::string("k")}, "IdentType"},  // wrong type
      {{int32_t(5), 1, std::string("k")}, "IdentAlias"},                      // wrong type
      {{std::string("a"), 1, std::string("k"), std::monostate{}, std::string("x")}, "5"},
  };
  for (const Case& c : cases) {
    Table t;
    MakeIdentTable(t);
    t.Append({std::string("keep"), 0, std::string("keep"), std::string("note")});
    int notices = 0;
    // Registered after the first row is in, so that append is not counted and the rejected writes
    // must leave the count at 0.
    t.AddObserver([&] { ++notices; });
    std::string m = TableErrorOf([&] { t.Append(c.values); });
    // Valid cases end here: the new row joins "keep", which makes two. The checks below hold only
    // for rejected values.
    if (!*c.fragment) {
      EXPECT_EQ(m, "");
      EXPECT_EQ(t.RowCount(), 2);
      continue;
    }
    EXPECT_NE(m.find(c.fragment), std::string::npos) << m;
    EXPECT_EQ(t.RowCount(), 1);
    // The same values written over an existing row leave it as it was.
    EXPECT_FALSE(TableErrorOf([&] { t.SetRow(0, c.values); }).empty());
    // In several cases the leading values are good and a later one is bad, such as the 501-byte
    // comment after a valid "a". If values were stored while still being checked, "keep" would
    // already be overwritten here.
    EXPECT_EQ(t.StringAt(0, 0), "keep");
    EXPECT_EQ(t.IntAt(0, 1), 0);
    EXPECT_EQ(t.StringAt(0, 3), "note");
    EXPECT_EQ(notices, 0);
  }
}

TEST(TableValues, SetValueValidatesOneField) {
  Table t;
  MakeIdentTable(t);
  t.Append({std::string("a"), 1, std::string("k"), std::string("note")});
  EXPECT_NE(TableErrorOf([&] { t.SetValue(0, 2, std::string("")); }).find("IdentKey"),
            std::string::npos);
  EXPECT_NE(TableErrorOf([&] { t.SetValue(0, 3, std::string(501, 'x')); }).find("Comment"),
            std::string::npos);
  EXPECT_EQ(t.StringAt(0, 2), "k");
  EXPECT_EQ(t.StringAt(0, 3), "note");
  // The empty string was refused for the required IdentKey above, but Comment may be null, so here
  // it clears the field.
  t.SetValue(0, 3, std::string(""));
  EXPECT_TRUE(t.IsNull(0, 3));
}

// ---- order ----

TEST_F(IdentTable, RowsAreInIndexOrderLettersFolded) {
  // Compared as raw bytes, "do" would come after "X", since small letters follow capitals in
  // ASCII. Folding puts it between "COUNTER" and "False". Double-byte aliases begin with a byte
  // above the ASCII range and so follow all the others.
  const std::vector<std::string> expect = {
      "COUNTER", "do",     "False", "if", "Integer", "Null", "result", "Round", "then", "True",
      "X",       "取整數", "則",    "若", "真",      "假",   "做",     "結果",  "整數"};
  EXPECT_EQ(Column0(t), expect);
}

TEST(TableOrder, TiesKeepTheOrderOfAdding) {
  Table t;
  MakeIdentTable(t);
  // Same alias (letter case aside) and type: kept in the order added.
  t.Append({std::string("Abc"), 2, std::string("k1")});
  t.Append({std::string("abc"), 1, std::string("k2")});
  t.Append({std::string("ABC"), 2, std::string("k3")});
  t.Append({std::string("aBc"), 2, std::string("k4")});
  t.Append({std::string("abc"), 0, std::string("k5")});
  // The keys k1 to k5 number the order of adding. All five aliases are equal once folded, so kind
  // decides: k5 (0), k2 (1), then the three rows of kind 2 as they were added.
  std::vector<std::string> keys;
  for (int r = 0; r < t.RowCount(); ++r) keys.push_back(t.StringAt(r, 2));
  EXPECT_EQ(keys, (std::vector<std::string>{"k5", "k2", "k1", "k3", "k4"}));
}

TEST(TableOrder, DoubleByteCharactersStayApart) {
  Table t;
  MakeTokenTable(t);
  // 兀 (A4 61) and 乙 (A4 41) differ only in a second byte that is a letter.
  t.Append({B("兀"), 1, std::string("wu")});
  t.Append({B("乙"), 1, std::string("yi")});
  t.Append({B("始"), 1, std::string("shi")});  // A9 6C
  t.Append({B("呶"), 1, std::string("nao")});  // A9 4C
  // Folding single bytes would turn 61 into 41 and make the first two characters equal. They would
  // then keep their order of adding, 兀 before 乙, so this expected order catches that mistake as
  // well as the lookups below do.
  EXPECT_EQ(Column0(t), (std::vector<std::string>{"乙", "兀", "呶", "始"}));
  EXPECT_EQ(t.StringAt(t.FindFirst(B("乙")), 2), "yi");
  EXPECT_EQ(t.StringAt(t.FindFirst(B("兀")), 2), "wu");
  EXPECT_EQ(t.StringAt(t.FindFirst(B("始")), 2), "shi");
  EXPECT_EQ(t.StringAt(t.FindFirst(B("呶")), 2), "nao");
}

TEST(TableOrder, WithoutAnIndexRowsStayInAddedOrder) {
  Table t;
  t.AddField({"Name", FieldType::String, 10, false});
  for (const char* s : {"c", "a", "B", "a"}) t.Append({std::string(s)});
  EXPECT_EQ(Column0(t), (std::vector<std::string>{"c", "a", "B", "a"}));
  // FindFirst searches by the first index field, so without an index it throws instead of
  // returning -1.
  EXPECT_FALSE(TableErrorOf([&] { t.FindFirst("a"); }).empty());
  // Locate still works, by scanning.
  EXPECT_TRUE(t.Locate("Name", {std::string("b")}, {true, false}));
  // The cursor stood on row 3, the last one appended, so finding "B" at row 2 shows that the scan
  // also covers rows before the cursor.
  EXPECT_EQ(t.CurrentRow(), 2);
}

TEST_F(IdentTable, SetRowMovesTheRowAndTheCursorFollows) {
  // "aaa" sorts ahead of "COUNTER", so the row must move from its place among the last ASCII
  // aliases to position 0. SetRow returns the new position, and the old number must not be used
  // afterwards.
  int r = RowOf("X", 2);
  t.SetCurrentRow(r);
  int moved = t.SetRow(r, {std::string("aaa"), 2, std::string("X"), std::string("ScriptDefine")});
  EXPECT_EQ(moved, 0);
  EXPECT_EQ(t.CurrentRow(), 0);
  EXPECT_EQ(CurrentAlias(), "aaa");
  // A change outside the key keeps the row's place; a change of letter case
  // in the key too.
  int cmt = RowOf("Round", 4);
  EXPECT_EQ(t.SetValue(cmt, 3, std::string("note")), cmt);
  EXPECT_EQ(t.SetValue(cmt, 0, std::string("ROUND")), cmt);
  // The cursor stays on its row when another row moves past it.
  int truth = RowOf("True", 1);
  t.SetCurrentRow(truth);
  // Row 0 is now "aaa". Renamed to "zzz" it moves behind "True", and the rows it passes each shift
  // up by one, so the cursor's number has to drop by one to stay on the same row.
  t.SetValue(0, 0, std::string("zzz"));
  EXPECT_EQ(CurrentAlias(), "True");
  EXPECT_EQ(Column0(t).size(), SampleRows().size());
  std::vector<std::string> col = Column0(t);
  // The first eleven rows are the ASCII aliases. The former "X" became "aaa" and then "zzz", so
  // there are still eleven, with "zzz" last among them at position 10.
  EXPECT_TRUE(std::is_sorted(
      col.begin(), col.begin() + 11,
      [](const std::string& a, const std::string& b) { return lv::cp950::CompareText(a, b) < 0; }));
}

// ---- FindFirst ----

TEST_F(IdentTable, FindFirstByAliasLettersFolded) {
  struct Case {
    const char* key;
    const char* alias;  // nullptr when not found
    int type;
  };
  // The misses cover the edges of the search: "abc" sorts before the first row, "zzz" falls
  // between the last ASCII alias and the double-byte ones, and "Tru" and "結" are only prefixes of
  // stored aliases, which must not count as matches. The empty key finds nothing because no alias
  // can be null.
  const Case cases[] = {
      {"TRUE", "True", 1},   {"true", "True", 1}, {"結果", "結果", 2}, {"RESULT", "result", 2},
      {"round", "Round", 4}, {"x", "X", 2},       {"abc", nullptr, 0}, {"", nullptr, 0},
      {"Tru", nullptr, 0},   {"結", nullptr, 0},  {"zzz", nullptr, 0},
  };
  for (const Case& c : cases) {
    int r = t.FindFirst(B(c.key));
    if (!c.alias) {
      EXPECT_EQ(r, -1) << c.key;
      continue;
    }
    // Stops the test on a miss, because r is used as a row number right below.
    ASSERT_GE(r, 0) << c.key;
    EXPECT_EQ(t.StringAt(r, 0), B(c.alias));
    EXPECT_EQ(t.IntAt(r, 1), c.type);
  }
}

TEST_F(IdentTable, FindFirstPrefersTheSmallestKind) {
  // The sample already has "result" with kind 2. The new row ties with it on the folded alias and
  // sorts ahead by kind 0, so it becomes the first match.
  t.Append({std::string("RESULT"), 0, std::string("result")});  // a user's keyword row
  int r = t.FindFirst("result");
  EXPECT_EQ(t.IntAt(r, 1), 0);
  EXPECT_EQ(t.StringAt(r, 0), "RESULT");
}

TEST_F(IdentTable, FindFirstIgnoresTheFilter) {
  t.SetFilter("IdentType = 0");
  t.SetFiltered(true);
  // "True" has kind 1, so the filter hides it from the view, yet the lookup still returns its row.
  EXPECT_GE(t.FindFirst("True"), 0);
}

TEST(TableFindFirst, IntegerFirstIndexField) {
  Table t;
  t.AddField({"Kind", FieldType::Integer, 0, false});
  t.AddField({"Name", FieldType::String, 10, false});
  t.SetIndexFields("Kind");
  t.Append({int32_t(5), std::string("five")});
  t.Append({std::monostate{}, std::string("none")});
  t.Append({int32_t(-3), std::string("minus")});
  // The key is given as text even for an integer index field and has to be read as a number. The
  // empty text stands for null and finds the row whose Kind was never set.
  EXPECT_EQ(t.StringAt(t.FindFirst("5"), 1), "five");
  EXPECT_EQ(t.StringAt(t.FindFirst("-3"), 1), "minus");
  EXPECT_EQ(t.StringAt(t.FindFirst(""), 1), "none");
  // Text that cannot match is a miss, not an error: an absent number, a word, and a number too
  // large for 32 bits all give -1.
  EXPECT_EQ(t.FindFirst("4"), -1);
  EXPECT_EQ(t.FindFirst("five"), -1);
  EXPECT_EQ(t.FindFirst("99999999999"), -1);
}

// ---- cursor ----

TEST_F(IdentTable, CursorWalksTheRowsInOrder) {
  EXPECT_EQ(WalkColumn0(t), Column0(t));
  t.First();
  EXPECT_EQ(t.CurrentRow(), 0);
  t.SetCurrentRow(t.RowCount() - 1);
  t.Next();
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.CurrentRow(), -1);
  t.Next();  // stays at the end
  EXPECT_TRUE(t.Eof());
  EXPECT_FALSE(TableErrorOf([&] { t.FieldByName("IdentAlias"); }).empty());
  EXPECT_FALSE(TableErrorOf([&] { t.Delete(); }).empty());
  // RowCount() is one past the last row and is refused. The end position is written as -1, which
  // is also what CurrentRow() returns there.
  EXPECT_FALSE(TableErrorOf([&] { t.SetCurrentRow(t.RowCount()); }).empty());
  t.First();
  EXPECT_NE(TableErrorOf([&] { t.FieldByName("Nope"); }).find("Nope"), std::string::npos);
  EXPECT_EQ(std::get<std::string>(t.FieldByName("identalias")), "COUNTER");
}

TEST(TableCursor, EmptyTableIsAtTheEnd) {
  Table t;
  MakeIdentTable(t);
  EXPECT_TRUE(t.Eof());
  t.First();
  EXPECT_TRUE(t.Eof());
  int r = t.Append({std::string("a"), 1, std::string("a")});
  EXPECT_EQ(t.CurrentRow(), r);  // Append makes the new row current
  EXPECT_FALSE(t.Eof());
}

// "From the first row until none is left: delete it" must empty the view,
// with or without a filter, and touch nothing outside it.
TEST_F(IdentTable, DeleteUntilNoneIsLeft) {
  struct Case {
    const char* filter;  // "" for no filter
    size_t left;         // rows left afterwards
  };
  const Case cases[] = {
      {"", 0},
      {"IdentKey <> 'result' and IdentType = 2", SampleRows().size() - 2},  // X, COUNTER
      {"IdentType = 0", SampleRows().size() - 6},
      {"IdentType = 99", SampleRows().size()},
  };
  for (const Case& c : cases) {
    Table tab;
    MakeIdentTable(tab);
    FillSample(tab);
    if (*c.filter) {
      tab.SetFilter(c.filter);
      tab.SetFiltered(true);
    }
    std::vector<std::string> before = Column0(tab);
    std::vector<std::string> hidden;
    // The expected survivors are noted before anything is deleted. RowCount() and row numbers
    // cover hidden rows too, so RowVisible decides which ones the loop below must leave alone.
    // Without a filter the list stays empty.
    for (int r = 0; r < tab.RowCount(); ++r)
      if (!tab.RowVisible(r)) hidden.push_back(before[r]);
    int guard = 0;
    // There is no Next() here because Delete() itself moves to the next visible row. The guard,
    // well above the 19 rows, ends the loop if a deletion ever fails to make progress.
    for (tab.First(); !tab.Eof() && guard < 100; ++guard) tab.Delete();
    tab.SetFiltered(false);
    EXPECT_EQ(tab.RowCount(), static_cast<int>(c.left)) << c.filter;
    EXPECT_EQ(Column0(tab), hidden) << c.filter;
  }
}

// A walk that deletes some rows and steps over the others must see every
// row once: deleting moves to the row after the deleted one.
TEST_F(IdentTable, WalkDeletingSomeRowsSeesEveryRow) {
  std::vector<std::string> seen;
  for (t.First(); !t.Eof();) {
    seen.push_back(CurrentAlias());
    const FieldValue& c = t.FieldByName("Comment");
    // Null is tested first because a null value holds no string and std::get would throw on it.
    bool scriptDefine = !lv::IsNullValue(c) && std::get<std::string>(c) == "ScriptDefine";
    // Both fields are read before the decision, since Delete() makes another row current.
    int32_t type = std::get<int32_t>(t.FieldByName("IdentType"));
    if (scriptDefine || type == 0)
      t.Delete();
    else
      t.Next();
  }
  // All 19 rows are seen: eight are deleted, namely the six of kind 0 plus "COUNTER" and "X", and
  // eleven are kept. Calling Next() after Delete() as well would skip the row that moved up.
  EXPECT_EQ(seen.size(), SampleRows().size());
  EXPECT_EQ(Column0(t), (std::vector<std::string>{"False", "Integer", "Null", "result", "Round",
                                                  "True", "取整數", "真", "假", "結果", "整數"}));
}

TEST_F(IdentTable, DeleteRowKeepsTheCursorOnItsRow) {
  int truth = RowOf("True", 1);
  t.SetCurrentRow(truth);
  // "True" is row 9 in the sample; once row 0 is gone it is row 8, so the cursor's number must
  // follow.
  t.DeleteRow(0);  // before the cursor
  EXPECT_EQ(CurrentAlias(), "True");
  t.DeleteRow(t.RowCount() - 1);  // after it
  EXPECT_EQ(CurrentAlias(), "True");
  // The row after the deleted one takes over its number, so the cursor lands on "X" while its
  // number stays the same.
  t.DeleteRow(t.CurrentRow());  // the cursor's own: the next row
  EXPECT_EQ(CurrentAlias(), "X");
  t.SetCurrentRow(t.RowCount() - 1);
  t.Delete();  // the last row: nothing follows
  EXPECT_TRUE(t.Eof());
  t.ClearRows();
  EXPECT_EQ(t.RowCount(), 0);
  EXPECT_TRUE(t.Eof());
}

// ---- Locate ----

TEST_F(IdentTable, LocateAsTheInterpreterDoes) {
  struct Case {
    const char* fields;
    std::vector<FieldValue> values;
    LocateOptions options;
    const char* alias;  // the row found, nullptr for none
    int type;
  };
  // The first member ignores letter case, the second accepts a value that only begins with the
  // text sought. Both sets here ask for whole values.
  const LocateOptions ci{true, false}, exact{false, false};
  // Every listed field must match in the same row: "True" with kind 0 fails because its kind is 1.
  // When several rows match, index order decides: key "Round" belongs to both "Round" and "取整數",
  // and the first one wins.
  const Case cases[] = {
      // Keyword tests: alias, kind 0 and key, letter case ignored.
      {"IdentAlias;IdentType;IdentKey",
       {std::string("THEN"), 0, std::string("then")},
       ci,
       "then",
       0},
      {"IdentAlias;IdentType;IdentKey", {B("則"), 0, std::string("THEN")}, ci, "則", 0},
      {"IdentAlias;IdentType;IdentKey", {B("做"), 0, std::string("do")}, ci, "做", 0},
      {"IdentAlias;IdentType;IdentKey",
       {std::string("done"), 0, std::string("do")},
       ci,
       nullptr,
       0},
      {"IdentAlias;IdentType;IdentKey",
       {std::string("then"), 0, std::string("THEN")},
       exact,
       nullptr,
       0},
      {"IdentAlias;IdentType;IdentKey", {std::string("True"), 0, std::string("T")}, ci, nullptr, 0},
      // Alias and kind, as when a library registers an alias.
      {"IdentAlias;IdentType", {std::string("ROUND"), 4}, ci, "Round", 4},
      {"IdentAlias;IdentType", {std::string("ROUND"), 4}, exact, nullptr, 0},
      {"IdentAlias;IdentType", {B("取整數"), 4}, ci, "取整數", 4},
      {"IdentAlias;IdentType", {std::string("Round"), 1}, ci, nullptr, 0},
      // A variable by alias and kind 2.
      {"IdentAlias;IdentType", {B("結果"), 2}, ci, "結果", 2},
      // By key only, exactly: the first row in index order.
      {"IdentKey", {std::string("Round")}, exact, "Round", 4},
      {"IdentKey", {std::string("round")}, exact, nullptr, 0},
      {"IdentKey;IdentType", {std::string("T"), 1}, exact, "True", 1},
      {"identkey", {std::string("result")}, exact, "result", 2},
      // Partial keys.
      {"IdentAlias", {std::string("tr")}, {true, true}, "True", 1},
      {"IdentAlias", {std::string("tr")}, {false, true}, nullptr, 0},
      {"IdentAlias", {std::string("Ro")}, {false, true}, "Round", 4},
      {"IdentAlias", {B("取")}, {false, true}, "取整數", 4},
      {"IdentKey", {std::string("Int")}, {true, true}, "Integer", 8},
      // A comment that is null matches null and the empty string.
      {"IdentAlias;Comment", {std::string("True"), std::monostate{}}, exact, "True", 1},
      {"IdentAlias;Comment", {std::string("True"), std::string("")}, exact, "True", 1},
      {"IdentAlias;Comment", {B("真"), std::monostate{}}, exact, nullptr, 0},
  };
  for (const Case& c : cases) {
    // Row 3 is "if", which no case looks for, so a miss that moved the cursor and a hit that left
    // it in place both show up below.
    t.SetCurrentRow(3);
    bool found = t.Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.alias != nullptr) << c.fields;
    if (!c.alias) {
      EXPECT_EQ(t.CurrentRow(), 3) << c.fields;  // the cursor stays
      continue;
    }
    EXPECT_EQ(CurrentAlias(), c.alias) << c.fields;
    EXPECT_EQ(std::get<int32_t>(t.FieldByName("IdentType")), c.type) << c.fields;
  }
}

TEST_F(IdentTable, LocateSeesOnlyTheView) {
  t.SetFilter("IdentType = 0");
  t.SetFiltered(true);
  EXPECT_FALSE(t.Locate("IdentAlias", {std::string("True")}, {true, false}));
  EXPECT_TRUE(t.Locate("IdentAlias", {std::string("IF")}, {true, false}));
  EXPECT_FALSE(t.Locate("IdentKey", {std::string("T")}));
  t.SetFiltered(false);
  // The same search failed two lines up, so the row was there all along and only the filter hid
  // it.
  EXPECT_TRUE(t.Locate("IdentKey", {std::string("T")}));
}

TEST_F(IdentTable, LocateAndDeleteUntilNoneIsFound) {
  // Its key merely begins with "Round", so it must survive a search for whole values.
  t.Append({std::string("RoundTo"), 4, std::string("RoundTo")});
  t.Append({B("四捨五入"), 4, std::string("Round"), std::string("user alias")});
  int removed = 0;
  // Delete() leaves the cursor on the following row, but each Locate searches the view afresh. It
  // ends when "Round", "取整數" and the alias added above are gone.
  while (t.Locate("IdentKey", {std::string("Round")})) {
    t.Delete();
    ++removed;
  }
  EXPECT_EQ(removed, 3);
  EXPECT_EQ(t.RowCount(), static_cast<int>(SampleRows().size()) + 2 - 3);
  EXPECT_GE(RowOf("RoundTo", 4), 0);
}

TEST_F(IdentTable, LocateErrors) {
  struct Case {
    const char* fields;
    std::vector<FieldValue> values;
    const char* fragment;
  };
  // A value of the wrong type is an error, not just a miss. In the last case both lists are empty,
  // so their lengths agree and the complaint is about the missing field.
  const Case cases[] = {
      {"Nope", {std::string("x")}, "Nope"},
      {"IdentAlias;IdentType", {std::string("x")}, "values"},
      {"IdentType", {std::string("1")}, "IdentType"},
      {"IdentAlias", {int32_t(1)}, "IdentAlias"},
      {"", {}, "field"},
  };
  for (const Case& c : cases) {
    std::string m = TableErrorOf([&] { t.Locate(c.fields, c.values); });
    EXPECT_NE(m.find(c.fragment), std::string::npos) << c.fields << ": " << m;
  }
}

// The index path must find exactly the row a plain scan finds, for every
// option, over a table with many near-equal aliases.
TEST(TableLocate, IndexAndScanAgree) {
  Table t;
  MakeIdentTable(t);
  // The fixed seed gives the same rows and queries on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  // The parts are chosen to collide: letters that differ only in case, two double-byte characters
  // whose second bytes would fold together, and "_", which in ASCII lies between capitals and
  // small letters and so sorts differently depending on how letters are folded.
  const char* parts[] = {"a", "A", "b", "B", "_", "\xA4\x41", "\xA4\x61"};
  auto word = [&] {
    std::string s;
    int n = 1 + rng() % 3;
    for (int i = 0; i < n; ++i) s += parts[rng() % 7];
    return s;
  };
  for (int i = 0; i < 400; ++i)
    t.Append({word(), int32_t(rng() % 3), word(), (rng() % 2) ? FieldValue(word()) : FieldValue()});
  // Hides the rows of kind 1 that have a comment, so the filtered pass has gaps spread through the
  // index.
  t.SetFilter("IdentType <> 1 or Comment is null");
  for (bool filtered : {false, true}) {
    t.SetFiltered(filtered);
    for (int q = 0; q < 300; ++q) {
      LocateOptions o{bool(rng() % 2), bool(rng() % 2)};
      std::string alias = word();
      int32_t type = rng() % 3;
      bool useType = rng() % 2;
      // The expected answer is the first visible row in index order that matches; the loop stops
      // as soon as it is set.
      int expect = -1;
      for (int r = 0; r < t.RowCount() && expect < 0; ++r) {
        if (!t.RowVisible(r)) continue;
        const std::string& have = t.StringAt(r, 0);
        // The case-sensitive prefix test needs equal bytes as well as StartsText, so it can only
        // accept rows that the case-ignoring one accepts too. For alias "a" and row "Ab" the
        // folded test succeeds and the exact one fails.
        bool ok = o.partialKey
                      ? (o.caseInsensitive ? lv::cp950::StartsText(alias, have)
                                           : have.compare(0, alias.size(), alias) == 0 &&
                                                 lv::cp950::StartsText(alias, have))
                      : (o.caseInsensitive ? lv::cp950::SameText(have, alias) : have == alias);
        if (ok && (!useType || t.IntAt(r, 1) == type)) expect = r;
      }
      // Starting from the end position means that a Locate which returned true without moving the
      // cursor would report -1 and differ from the expected row.
      t.SetCurrentRow(-1);
      bool found = useType ? t.Locate("IdentAlias;IdentType", {alias, type}, o)
                           : t.Locate("IdentAlias", {alias}, o);
      EXPECT_EQ(found ? t.CurrentRow() : -1, expect)
          << alias << " " << o.caseInsensitive << o.partialKey;
    }
  }
}

// ---- change notices ----

TEST_F(IdentTable, ObserversHearEveryChange) {
  int notices = 0;
  int id = t.AddObserver([&] { ++notices; });
  struct Step {
    const char* what;
    void (*act)(Table&);
    int notices;  // notices expected from the step
  };
  // The steps run in order on one table and build on each other: "filter on again" expects no
  // notice only because the step before already switched the filter on.
  const Step steps[] = {
      {"append",
       [](Table& t) {
         t.Append({std::string("new"), 1, std::string("n")});
       },
       1},
      {"set row",
       [](Table& t) {
         t.SetRow(0, {std::string("aaa"), 2, std::string("k")});
       },
       1},
      {"set value", [](Table& t) { t.SetValue(0, 3, std::string("c")); }, 1},
      {"delete row", [](Table& t) { t.DeleteRow(0); }, 1},
      {"delete",
       [](Table& t) {
         t.First();
         t.Delete();
       },
       1},
      {"filter text", [](Table& t) { t.SetFilter("IdentType = 1"); }, 1},
      {"filter on", [](Table& t) { t.SetFiltered(true); }, 1},
      {"filter on again", [](Table& t) { t.SetFiltered(true); }, 0},
      {"filter off", [](Table& t) { t.SetFiltered(false); }, 1},
      {"cursor moves",
       [](Table& t) {
         t.First();
         t.Next();
         t.Locate("IdentKey", {std::string("T")});
       },
       0},
      {"failed append",
       [](Table& t) {
         // The error is swallowed inside the step so that the loop can go on and check that the
         // refused change gave no notice.
         try {
           t.Append({});
         } catch (const ETableError&) {
         }
       },
       0},
      {"bad filter",
       [](Table& t) {
         try {
           t.SetFilter("(");
         } catch (const ETableError&) {
         }
       },
       0},
      {"clear", [](Table& t) { t.ClearRows(); }, 1},
  };
  for (const Step& s : steps) {
    int before = notices;
    s.act(t);
    EXPECT_EQ(notices - before, s.notices) << s.what;
  }
  t.RemoveObserver(id);
  t.Append({std::string("x"), 1, std::string("x")});
  // Nine steps above give one notice each and the others none. The append after RemoveObserver
  // adds nothing.
  EXPECT_EQ(notices, 9);
}

TEST_F(IdentTable, ObserversMayRemoveThemselvesAndAddOthers) {
  int first = 0, second = 0, added = 0;
  // Declared before the call because the callback captures it by reference; it is read only when a
  // notice arrives, after AddObserver has stored the id.
  int idFirst = 0;
  idFirst = t.AddObserver([&] {
    ++first;
    // The callback goes on using its captures after removing itself, so the table has to keep a
    // running callback alive until it returns.
    t.RemoveObserver(idFirst);
    t.AddObserver([&] { ++added; });
  });
  t.AddObserver([&] { ++second; });
  t.DeleteRow(0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(added, 0);  // added during the notice: hears the next one
  // The second round runs without the first observer, so no further counter is registered and
  // "added" rises by exactly one.
  t.DeleteRow(0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(added, 1);
}

}  // namespace
