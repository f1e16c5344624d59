// The table's filtered view: the filter language, its errors, and the
// filter text and switch.
#include <gtest/gtest.h>

#include "platform/exception.h"
#include "platform/table.h"
#include "table_fixture.h"

namespace {

using namespace lvtest;
using lv::ETableError;

// Runs filter texts against the sample identifier table and compares which rows stay visible.
// SetFilter stores a condition and SetFiltered puts it in force; the tests check the two both
// together and apart. Pass does both steps and returns the aliases in table order, whatever order
// the filter names them in. It leaves its filter on the table, so a later call replaces it. The
// error tests check that a text which cannot be parsed leaves the earlier filter working.
class FilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeIdentTable(t);
    FillSample(t);
  }
  // The aliases of the rows the filter lets through, in table order.
  std::vector<std::string> Pass(const std::string& filter) {
    t.SetFilter(filter);
    t.SetFiltered(true);
    std::vector<std::string> out;
    for (int r : t.VisibleRows()) out.push_back(lv::cp950::ToUtf8(t.StringAt(r, 0)));
    // The list of visible rows and the cursor are two ways to the same view, so each filter tested
    // through Pass also checks that they agree.
    EXPECT_EQ(WalkColumn0(t), out) << filter;  // the cursor walks the same rows
    return out;
  }
  Table t;
};

using Names = std::vector<std::string>;

TEST_F(FilterTest, SelectsTheRowsItNames) {
  // Taken before any filter is set, as the expected result for filters without a condition.
  const Names all = Column0(t);
  struct Case {
    std::string filter;
    Names pass;
  };
  // The precedence cases differ only in grouping. Without parentheses, "IdentType = 0 or IdentType
  // = 1 and Comment is not null" passes every row of type 0, so "do" appears although it has no
  // comment. With the "or" in parentheses the comment is required of both types and "do" drops
  // out. In the same way "not IdentType = 0" negates the whole comparison.
  const Case cases[] = {
      // The texts the system itself uses.
      {"IdentType = 1 and Comment is not null", {"Null", "真", "假"}},
      {"IdentKey <> 'result' and IdentType = 2", {"COUNTER", "X"}},
      {"IdentKey= 'Round'", {"Round", "取整數"}},
      {"IdentType = 0 and Comment is not null", {"若"}},
      // Field names and words ignore letter case; blanks are optional.
      {"identtype=0", {"do", "if", "then", "則", "若", "做"}},
      {"IDENTTYPE = 8 OR IdentType = 4", {"Integer", "Round", "取整數", "整數"}},
      {"Comment IS NOT NULL and IdentType=8", {"整數"}},
      // Comparisons.
      {"IdentType >= 1 and IdentType <= 2 and Comment is null", {"False", "result", "True"}},
      {"IdentType > 4", {"Integer", "整數"}},
      {"IdentType < 1 and IdentKey = 'do'", {"do", "做"}},
      {"IdentType = -1", {}},
      // Strings compare exactly; a null text is the empty text.
      {"IdentAlias = 'result'", {"result"}},
      {"IdentAlias = 'RESULT'", {}},
      {"IdentAlias > 'a' and IdentAlias < 'z'", {"do", "if", "result", "then"}},
      {"Comment = 'ScriptDefine'", {"COUNTER", "X"}},
      {"Comment = ''",
       {"do", "False", "if", "Integer", "result", "Round", "then", "True", "則", "做"}},
      {B("IdentAlias = '結果'"), {"結果"}},
      {B("IdentKey = 'result' and IdentAlias <> '結果'"), {"result"}},
      {"IdentKey = IdentAlias and IdentType = 2", {"COUNTER", "result", "X"}},
      // and binds tighter than or; not tighter than and.
      {"IdentType = 0 or IdentType = 1 and Comment is not null",
       {"do", "if", "Null", "then", "則", "若", "真", "假", "做"}},
      {"(IdentType = 0 or IdentType = 1) and Comment is not null", {"Null", "若", "真", "假"}},
      {"not IdentType = 0 and Comment is null", {"False", "Integer", "result", "Round", "True"}},
      {"not (IdentType = 0 or IdentType = 1 or IdentType = 2)",
       {"Integer", "Round", "取整數", "整數"}},
      {"((IdentType = 8))", {"Integer", "整數"}},
      {"not not IdentType = 8", {"Integer", "整數"}},
      {"Comment is not null and not (Comment = 'ScriptDefine')",
       {"Null", "取整數", "若", "真", "假", "結果", "整數"}},
      // No condition.
      {"", all},
      {"   ", all},
      {"1 = 1", all},
  };
  // The filter is code page 950 text, so it is turned into UTF-8 to be readable when a case fails.
  for (const Case& c : cases) EXPECT_EQ(Pass(c.filter), c.pass) << lv::cp950::ToUtf8(c.filter);
}

TEST_F(FilterTest, QuotesAndDoubleByteTextInStrings) {
  t.Append({std::string("It's"), 3, std::string("it")});
  t.Append({B("許"), 3, std::string("xu")});  // second byte is a backslash
  t.Append({B("乙"), 3, std::string("yi")});
  t.Append({B("兀"), 3, std::string("wu")});
  EXPECT_EQ(Pass("IdentAlias = 'It''s'"), Names{"It's"});
  // Two quotes inside a string stand for one, so '''' is the text of a single quote. No key equals
  // it, and the second condition adds no row.
  EXPECT_EQ(Pass("IdentAlias = 'It''s' or IdentKey = ''''"), Names{"It's"});
  EXPECT_EQ(Pass(B("IdentAlias = '許' or IdentAlias='乙'")), (Names{"乙", "許"}));
  // This character and the one in the filter above differ only in a second byte that could pass
  // for A or a, so folding letter case would let both rows through.
  EXPECT_EQ(Pass(B("IdentAlias = '兀'")), Names{"兀"});
}

TEST_F(FilterTest, LongChainsOfAndAndOrCostNoStack) {
  // A chain is as long as the text makes it; only nesting is bounded.
  auto chain = [](const std::string& first, const std::string& op, const std::string& term, int n) {
    std::string out = first;
    out.reserve(first.size() + n * (op.size() + term.size()));
    for (int i = 0; i < n; ++i) out += op + term;
    return out;
  };
  // Large enough that a parser or evaluator which called itself once per term would risk running
  // out of stack.
  const int n = 100000;
  EXPECT_EQ(Pass(chain("IdentType = 8", " and ", "IdentType = 8", n)), Pass("IdentType = 8"));
  // Only the last term can be true, so the evaluation has to get through all the false ones before
  // it.
  EXPECT_EQ(Pass(chain("IdentType = 99", " or ", "IdentType = 99", n) + " or IdentType = 8"),
            Pass("IdentType = 8"));
  // Every group closes before the next one opens, so the depth never passes one. A nesting count
  // that was not lowered at ")" would refuse this text.
  EXPECT_EQ(Pass(chain("IdentType = 8", " or ", "(IdentType = 99 and not IdentType = 8)", n)),
            Pass("IdentType = 8"));
}

TEST_F(FilterTest, MalformedTextIsAnErrorNamingIt) {
  struct Case {
    std::string filter;
    const char* fragment;
    int position;  // 1-based, 0 when not checked
  };
  // Positions count from 1, and a text that ends too early is reported one past its last
  // character: "IdentType =" has 11 characters, hence 12. A comparison of mixed types is reported
  // at its operator, not at the operand.
  const Case cases[] = {
      {"IdentType =", "expected a field name", 12},
      {"IdentType = 1 and", "expected a field name", 18},
      {"(IdentType = 1", "\")\"", 15},
      {"IdentType = 1)", "unexpected text", 14},
      {"Nope = 1", "Nope", 1},
      {"IdentAlias = 'abc", "string not closed", 14},
      {"IdentType = 'x'", "string compared with an integer", 11},
      {"IdentAlias = 1", "string compared with an integer", 12},
      {"IdentType == 1", "expected a field name", 12},
      {"IdentType is 1", "\"null\"", 14},
      {"IdentType is not", "\"null\"", 17},
      {"IdentType 1", "comparison operator", 11},
      {"and", "expected a field name", 1},
      {"IdentType = 1 xor IdentType = 2", "unexpected text", 15},
      {"IdentType = 99999999999", "out of range", 13},
      {"IdentType = 1abc", "letter right after a number", 14},
      {"IdentType ! 1", "unexpected '!'", 11},
      {"IdentType = 1 and and", "expected a field name", 19},
      {"not", "expected a field name", 4},
      {"()", "expected a field name", 2},
      {std::string(500, '(') + "IdentType = 1" + std::string(500, ')'), "nested too deeply", 0},
  };
  // A working filter that passes two rows, so that any damage done by a refused text can be seen.
  t.SetFilter("IdentType = 8");
  t.SetFiltered(true);
  int notices = 0;
  t.AddObserver([&] { ++notices; });
  for (const Case& c : cases) {
    std::string m;
    try {
      t.SetFilter(c.filter);
    } catch (const ETableError& e) {
      m = e.Message();
    }
    EXPECT_NE(m.find(c.fragment), std::string::npos) << c.filter << " -> " << m;
    // The case with 500 parentheses is left out, so its message need not quote the whole text.
    if (c.filter.size() < 100) {
      EXPECT_NE(m.find(c.filter), std::string::npos) << m;
    }
    if (c.position) {
      EXPECT_NE(m.find("position " + std::to_string(c.position)), std::string::npos)
          << c.filter << " -> " << m;
    }
    // The filter in force is still the old one.
    EXPECT_EQ(t.Filter(), "IdentType = 8");
    EXPECT_EQ(t.VisibleRows().size(), 2u);
  }
  // A refused text changes nothing, so observers must not be told of a change.
  EXPECT_EQ(notices, 0);
}

TEST_F(FilterTest, TheSwitchTurnsTheFilterOnAndOff) {
  const int all = t.RowCount();
  t.SetFilter("IdentType = 8");
  EXPECT_FALSE(t.Filtered());
  EXPECT_EQ(static_cast<int>(t.VisibleRows().size()), all);  // not yet in force
  t.SetFiltered(true);
  EXPECT_EQ(t.VisibleRows().size(), 2u);
  // Row 0 is COUNTER, of type 2, which the filter hides.
  EXPECT_FALSE(t.RowVisible(0));
  // Turning the filter on puts the cursor on the first row that passes.
  EXPECT_EQ(lv::cp950::ToUtf8(std::get<std::string>(t.FieldByName("IdentAlias"))), "Integer");
  t.SetFiltered(false);
  // Switching off keeps the text, so the same filter can be put in force again.
  EXPECT_EQ(t.Filter(), "IdentType = 8");
  EXPECT_EQ(static_cast<int>(t.VisibleRows().size()), all);
  EXPECT_TRUE(t.RowVisible(0));
  t.SetFilter("");
  // With an empty text the switch may be on and still hide nothing.
  t.SetFiltered(true);
  EXPECT_EQ(static_cast<int>(t.VisibleRows().size()), all);
  // The row count is one past the last row; that is an error, not merely an invisible row.
  EXPECT_THROW(t.RowVisible(all), ETableError);
}

// A filter applies to rows added and changed after it was set.
TEST_F(FilterTest, ChangedRowsAreFilteredAgain) {
  // Called only to put the filter in force; the returned names are not needed.
  Pass("IdentType = 2 and Comment = 'ScriptDefine'");
  t.Append({std::string("NEWVAR"), 2, std::string("NEWVAR"), std::string("ScriptDefine")});
  EXPECT_EQ(WalkColumn0(t), (Names{"COUNTER", "NEWVAR", "X"}));
  t.First();
  // The cursor stands on COUNTER, the first visible row. Its new comment no longer meets the
  // filter, so it must leave the view at once, without the filter being set again.
  t.SetValue(t.CurrentRow(), 3, std::string("kept"));
  EXPECT_EQ(WalkColumn0(t), (Names{"NEWVAR", "X"}));
}

}  // namespace
