// Tests of the grammar dictionary (TgdInterpreter::CreateGrammarDictionary)
// built into a fake tree.
//
// In order: the categories and their images; the entries of the shipped
// vocabulary; which rows make entries; the parameter text of routines;
// grammar lines from mark-up and from the aliases of a key; the lists'
// ownership across builds; the state left behind by a failed build.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/gdInterpreter.h"
#include "fake_tree_view.h"
#include "platform/cp950.h"
#include "runtime/gdSupportFuns.h"

namespace {

using lv::cp950::Lit;
using Strings = std::vector<std::string>;

// The order matters: the tests below use positions in this list as indexes into their own arrays
// of images and counts, so a change here has to be made there too.
const Strings kCaptions = {"常數", "變數",     "物件",     "函數",
                           "程序", "基本型態", "類別型態", "語法保留字"};

// The grammar lines of an entry (its data strings after the description).
Strings Lines(const FakeTreeNode& entry) {
  // An entry without a list gives an empty vector, which is returned as it is because begin() + 1
  // would run past its end.
  Strings all = DataStrings(entry);
  return all.empty() ? all : Strings(all.begin() + 1, all.end());
}

// Gives empty text for an entry without a list, the same as for one with an empty description.
std::string Description(const FakeTreeNode& entry) {
  Strings all = DataStrings(entry);
  return all.empty() ? std::string() : all.front();
}

// An interpreter with the shipped vocabulary (built-ins and the library)
// and a tree to build into.
class GrammarDictionary : public ::testing::Test {
 protected:
  GrammarDictionary() { interp.SetSupportFuncs(&library); }
  // Detaches the library before the members are destroyed.
  ~GrammarDictionary() override { interp.SetSupportFuncs(nullptr); }

  // Builds a row in the field order alias, kind, key, comment, converting the texts from UTF-8 to
  // code page 950. The comment decides whether the row gets an entry of its own in the tree.
  void AddRow(const std::string& alias, int kind, const std::string& key,
              const std::string& comment = "") {
    std::vector<lv::FieldValue> row{Lit(alias), kind, Lit(key)};
    // Without a comment the row stays three values long instead of carrying an empty text as its
    // fourth.
    if (!comment.empty()) row.emplace_back(Lit(comment));
    interp.IdentTable.Append(std::move(row));
  }

  // Declared before interp, so it is destroyed after it.
  TgdStdFuns library;
  TgdInterpreter interp;
  FakeTreeView tree;
};

// ---- categories ----

TEST_F(GrammarDictionary, CategoriesInOrderWithTheirImages) {
  interp.CreateGrammarDictionary(tree);
  ASSERT_EQ(Captions(tree), kCaptions);
  // One image index per category, in the order of kCaptions; the categories themselves use image
  // 0.
  const int entryImages[] = {1, 1, 1, 2, 2, 3, 4, 4};
  for (size_t i = 0; i < tree.roots.size(); ++i) {
    const FakeTreeNode& category = *tree.roots[i];
    EXPECT_EQ(category.ImageIndex(), 0) << kCaptions[i];
    EXPECT_EQ(category.SelectedIndex(), 0) << kCaptions[i];
    // Category nodes carry no list, so the number of lists alive can be compared with the number
    // of entries.
    EXPECT_EQ(category.Data(), nullptr) << kCaptions[i];
    const auto& entries = category.Children();
    for (size_t j = 0; j < entries.size(); ++j) {
      const FakeTreeNode& entry = *entries[j];
      EXPECT_EQ(entry.ImageIndex(), entryImages[i]) << U8(entry.Text());
      EXPECT_EQ(entry.SelectedIndex(), entryImages[i]) << U8(entry.Text());
      EXPECT_TRUE(entry.Children().empty());
      ASSERT_NE(entry.Data(), nullptr) << U8(entry.Text());
      // The description plus at least one grammar line.
      EXPECT_GE(entry.Data()->Count(), 2) << U8(entry.Text());
      // In the identifier table's index order.
      if (j > 0) {
        // Equal neighbours are allowed, since the comparison only has to be at most zero.
        EXPECT_LE(lv::cp950::CompareText(entries[j - 1]->Text(), entry.Text()), 0)
            << U8(entries[j - 1]->Text()) << " before " << U8(entry.Text());
      }
    }
  }
}

TEST_F(GrammarDictionary, EntriesPerCategoryOfTheShippedVocabulary) {
  interp.CreateGrammarDictionary(tree);
  // One count per category, in the order of kCaptions. The two zeros matter: a category without
  // entries still gets its node.
  const size_t counts[] = {4 + 13, 1, 0, 32, 1, 7, 0, 7};
  for (size_t i = 0; i < kCaptions.size(); ++i)
    EXPECT_EQ(Category(tree, kCaptions[i])->Children().size(), counts[i]) << kCaptions[i];
  // In index order (code page 950 byte order for these).
  EXPECT_EQ(ChildTexts(*Category(tree, "語法保留字")),
            (Strings{"成立條件", "定義函數", "定義程序", "定義變數", "若", "重複", "從"}));
  EXPECT_EQ(ChildTexts(*Category(tree, "基本型態")),
            (Strings{"可變", "字串", "時間", "新可變", "實數", "幣別", "整數"}));
  // Rows without a comment have no entry of their own.
  for (const char* undocumented :
       {"Round", "ShowMessage", "True", "if", "var", "Integer", "result"})
    EXPECT_EQ(Entry(tree, undocumented), nullptr) << undocumented;
}

// ---- the shipped entries ----

TEST_F(GrammarDictionary, ShippedEntries) {
  struct Case {
    const char* category;
    const char* alias;
    const char* description;
    Strings lines;
  };
  // A key's aliases are listed together, so 可變 also shows 新可變, and a routine's parameter text
  // follows each alias. Entries with grammar forms in their comment, such as 若, show those forms
  // instead.
  const Case cases[] = {
      {"函數", "取整數", "求X的4捨6入5逢偶", {"Round(X)", "取整數(X)"}},
      {"函數",
       "取至n位",
       "取至第n幾位(n為負數時表取自小數第n位)",
       {"RoundTo(X,n)", "取至n位(X,n)"}},
      {"函數", "格式化", "轉成格式化字串", {"Format(P1,P2,...)", "格式化(P1,P2,...)"}},
      {"函數", "現在時間", "取得目前時間", {"GetDate", "現在時間"}},
      {"函數",
       "訊息視窗",
       "顯示訊息對話窗",
       {"MessageBox(Text,Caption,Flag)", "訊息視窗(Text,Caption,Flag)"}},
      {"函數",
       "位置",
       "Pos(Substr, S);傳回字串s的子字串substr位置",
       {"Pos(SubStr,Str)", "位置(SubStr,Str)"}},
      {"程序",
       "顯示訊息",
       "在畫面上顯示message資訊",
       {"ShowMessage(Message)", "顯示訊息(Message)"}},
      {"語法保留字",
       "若",
       "條件判斷的語法，若<判斷式>成立則執行<陳述1>否則執行<陳述2>。",
       {"if <判斷式> then <陳述1> else <陳述2>", "若 <判斷式> 則 <陳述1> [否則 <陳述2>]"}},
      {"語法保留字",
       "從",
       "迴圈控制語法，迴圈控制變數將從<初值> 遞增/遞減到<終值>為止。",
       {"for <變數> := <初值> to <終值> do <陳述>", "for <變數> := <初值> downto <終值> do <陳述>",
        "從 <變數> := <初值> 遞增到 <終值> 做 <陳述>",
        "從 <變數> := <初值> 遞減到 <終值> 做 <陳述> "}},
      {"語法保留字", "定義變數", "定義變數，用來定義全域變數或區域變數", {"var", "定義變數"}},
      {"語法保留字", "定義函數", "用來定義函數的保留字", {"function", "定義函數"}},
      {"常數", "真", "代表常數 布林(Boolean)值真", {"True", "真"}},
      {"常數", "Null", "代表常數 空值", {"Null"}},
      {"常數", "MB_Ok", "控制訊息視窗出現\"確認\"按鈕的常數", {"MB_Ok"}},
      {"變數",
       "結果",
       "內定變數，代表於整個Script執行結果或自訂函數的傳回值。",
       {"result", "結果"}},
      {"基本型態", "整數", "整數型態", {"Integer", "整數"}},
      {"基本型態", "可變", "可變型態", {"OleVariant", "Variant", "可變", "新可變"}},
  };
  interp.CreateGrammarDictionary(tree);
  for (const Case& c : cases) {
    const FakeTreeNode* category = Category(tree, c.category);
    ASSERT_NE(category, nullptr) << c.category;
    const FakeTreeNode* entry = nullptr;
    // Searches this category alone; the Entry helper would also accept the same alias under a
    // different one.
    for (const auto& child : category->Children())
      if (U8(child->Text()) == c.alias) entry = child.get();
    if (entry == nullptr) {
      // Records the failure and moves on, so one missing entry does not hide the results of the
      // remaining cases.
      ADD_FAILURE() << "no entry " << c.alias << " under " << c.category;
      continue;
    }
    EXPECT_EQ(Description(*entry), c.description) << c.alias;
    EXPECT_EQ(Lines(*entry), c.lines) << c.alias;
  }
}

// ---- which rows make entries ----

TEST_F(GrammarDictionary, CategoryOfARowByKind) {
  struct Case {
    int kind;
    const char* category;  // null: no entry
  };
  // The kind picks the category, and not in the order of the captions alone: 6 and 7 leave a gap
  // before 8 and 9. Rows of kinds 6, 7, 10 and 11 are passed over without an error.
  const Case cases[] = {
      {0, "語法保留字"}, {1, "常數"},     {2, "變數"},  {3, "物件"},  {4, "函數"},   {5, "程序"},
      {8, "基本型態"},   {9, "類別型態"}, {6, nullptr}, {7, nullptr}, {10, nullptr}, {11, nullptr},
  };
  for (const Case& c : cases) {
    // A new interpreter for each case keeps the rows of earlier kinds, which use the same aliases
    // and keys, out of the result.
    TgdInterpreter fresh;
    fresh.IdentTable.Append({Lit("新詞"), c.kind, std::string("NewKey"), Lit("說明")});
    fresh.IdentTable.Append({Lit("無說明"), c.kind, std::string("Other")});
    FakeTreeView t;
    fresh.CreateGrammarDictionary(t);
    const FakeTreeNode* entry = Entry(t, "新詞");
    EXPECT_EQ(Entry(t, "無說明"), nullptr) << c.kind;
    if (c.category == nullptr) {
      EXPECT_EQ(entry, nullptr) << c.kind;
      continue;
    }
    ASSERT_NE(entry, nullptr) << c.kind;
    const Strings texts = ChildTexts(*Category(t, c.category));
    EXPECT_NE(std::find(texts.begin(), texts.end(), "新詞"), texts.end()) << c.kind;
    // NewKey is missing from the lines because no row has it as an alias: the lines come from the
    // aliases of the rows that share the key, not from the key itself.
    EXPECT_EQ(DataStrings(*entry), (Strings{"說明", "新詞"})) << c.kind;
  }
}

// ---- parameter text ----

TEST_F(GrammarDictionary, ParameterTextOfRoutines) {
  struct Case {
    bool inFuncList;
    int paramCount;
    std::vector<std::pair<int, std::string>> params;  // (Code, Msg)
    std::string suffix;
  };
  // A count of -1 gives the open list (P1,P2,...) even when a parameter is named, and a count of 0
  // gives no text even when one is recorded. Code 1 puts var before the name. A routine that is
  // not in FuncList gets no parameter text.
  const Case cases[] = {
      {true, 1, {{0, "X"}}, "(X)"},
      {true, 2, {{0, "X"}, {0, "n"}}, "(X,n)"},
      {true, 3, {{1, "A"}, {0, "B"}, {1, "C"}}, "(var A,B,var C)"},
      {true, -1, {}, "(P1,P2,...)"},
      {true, -1, {{0, "Z"}}, "(P1,P2,...)"},
      {true, 0, {}, ""},
      {true, 0, {{0, "X"}}, ""},
      {false, 1, {}, ""},
  };
  // Kinds 4 and 5 are functions and procedures. Kind 1, a constant, is run through the same cases
  // to show that a matching FuncList entry alone does not add parameter text.
  for (int kind : {4, 5, 1}) {
    for (const Case& c : cases) {
      TgdInterpreter fresh;
      if (c.inFuncList) {
        // Registered under another letter case: the lookup ignores it.
        auto proc =
            std::make_unique<TProcObj>([](TCommandList&) { return lv::Variant(); }, c.paramCount);
        for (const auto& [code, name] : c.params) proc->ParamStruct->add(code, name, lv::Variant());
        fresh.FuncList.Add("FN", std::move(proc));
      }
      // This row has no comment, so it makes no entry, but it shares the key and supplies the
      // first of the two expected lines.
      fresh.IdentTable.Append({std::string("Fn"), kind, std::string("Fn")});
      fresh.IdentTable.Append({Lit("函式甲"), kind, std::string("Fn"), Lit("說明")});
      FakeTreeView t;
      fresh.CreateGrammarDictionary(t);
      const FakeTreeNode* entry = Entry(t, "函式甲");
      ASSERT_NE(entry, nullptr);
      // Only functions and procedures carry the parameter text.
      const std::string suffix = kind == 1 ? "" : c.suffix;
      // Both aliases get the same suffix. For the third case they become Fn(var A,B,var C) and
      // 函式甲(var A,B,var C).
      EXPECT_EQ(Lines(*entry), (Strings{"Fn" + suffix, "函式甲" + suffix}))
          << "kind " << kind << ", expected " << c.suffix;
    }
  }
}

// ---- grammar lines ----

TEST_F(GrammarDictionary, LinesFromMarkupAndFromAliases) {
  struct Case {
    const char* comment;
    const char* description;
    Strings lines;
  };
  // The entry 某詞 has the key KK, which the row KK (no comment) shares.
  const Case cases[] = {
      {"desc<#f1;f2#>", "desc", {"f1", "f2"}},
      {"pre<#f#>post", "prepost", {"f"}},
      {"<#f;F;d#>d", "d", {"f"}},  // a repeated piece is listed once
      {"<#a;;b#>x", "x", {"a", "", "b"}},
      {"<#a;b;#>x", "x", {"a", "b"}},
      {"<#f #>d", "d", {"f "}},
      {"<#a#>b<#d#>", "b<#d#>", {"a"}},
      {"<##>text", "text", {"KK", "某詞"}},  // no forms: the aliases of the key
      {"plain", "plain", {"KK", "某詞"}},
      {"<#KK#>d", "d", {"KK", "某詞"}},  // a form that is the key lists its aliases
  };
  for (const Case& c : cases) {
    TgdInterpreter fresh;
    fresh.IdentTable.Append({std::string("KK"), 1, std::string("KK")});
    // Its key is the alias of the row above, so the fallback to aliases has two names to find: KK
    // and 某詞.
    fresh.IdentTable.Append({Lit("某詞"), 1, std::string("KK"), Lit(c.comment)});
    FakeTreeView t;
    fresh.CreateGrammarDictionary(t);
    const FakeTreeNode* entry = Entry(t, "某詞");
    ASSERT_NE(entry, nullptr) << c.comment;
    EXPECT_EQ(Description(*entry), c.description) << c.comment;
    EXPECT_EQ(Lines(*entry), c.lines) << c.comment;
  }
}

TEST_F(GrammarDictionary, AliasesOfAKeyAreMatchedExactly) {
  // The apostrophe in the key must not upset the search for its aliases.
  AddRow("甲名", 1, "it's", "引號");
  AddRow("its", 1, "it's");
  AddRow("ITS2", 1, "IT'S");  // another key in another case: not an alias
  AddRow("乙名", 1, "Kx", "說明");
  AddRow("kx", 1, "kx");  // likewise
  interp.CreateGrammarDictionary(tree);
  // The key it's is no row's alias, so it is not listed; ITS2 is left out because its key differs
  // in letter case.
  EXPECT_EQ(Lines(*Entry(tree, "甲名")), (Strings{"its", "甲名"}));
  EXPECT_EQ(Lines(*Entry(tree, "乙名")), (Strings{"乙名"}));
}

// ---- ownership of the lists ----

TEST_F(GrammarDictionary, SecondBuildFreesTheFirstBuildsLists) {
  interp.CreateGrammarDictionary(tree);
  // Taken before the next row is added, as the baseline for the counts after the second build.
  const int firstEntries = tree.EntryCount();
  ASSERT_GT(firstEntries, 0);
  EXPECT_EQ(tree.LiveLists(), firstEntries);
  ASSERT_TRUE(tree.onDeletion);

  AddRow("新常數", 1, "NEWC", "新的");
  interp.CreateGrammarDictionary(tree);
  // The second build clears the tree first, so every node of the first build goes: its entries and
  // the eight categories.
  EXPECT_EQ(tree.deletedNodes, firstEntries + static_cast<int>(kCaptions.size()));
  // A list still attached after the deletion handler ran would be kept here, so an empty vector
  // shows that the handler released each one.
  EXPECT_TRUE(tree.orphaned.empty());
  EXPECT_EQ(tree.EntryCount(), firstEntries + 1);
  // One list per entry again, with the added row as the only growth.
  EXPECT_EQ(tree.LiveLists(), firstEntries + 1);
  EXPECT_EQ(Captions(tree), kCaptions);  // rebuilt, not appended
}

TEST_F(GrammarDictionary, TreeMayOutliveTheInterpreter) {
  {
    TgdInterpreter shortLived;
    shortLived.CreateGrammarDictionary(tree);
  }
  const int entries = tree.EntryCount();
  // The interpreter is gone by now, but the handler it installed is still in the tree and runs for
  // each node, so it must not depend on the interpreter.
  tree.Clear();
  EXPECT_TRUE(tree.orphaned.empty());
  EXPECT_EQ(tree.deletedNodes, entries + static_cast<int>(kCaptions.size()));
}

// ---- state after a build ----

TEST_F(GrammarDictionary, TableIsUnfilteredAfterABuild) {
  // A filter set by the caller is not restored: the build leaves the table with no filter text and
  // filtering off.
  interp.IdentTable.SetFilter("IdentType = 0");
  interp.IdentTable.SetFiltered(true);
  interp.CreateGrammarDictionary(tree);
  EXPECT_FALSE(interp.IdentTable.Filtered());
  EXPECT_EQ(interp.IdentTable.Filter(), "");
  EXPECT_EQ(tree.beginCalls, 1);
  EXPECT_EQ(tree.endCalls, 1);
}

TEST_F(GrammarDictionary, UnpairedTagEndsTheBuildAndCleansUp) {
  // Kind 1 puts the row among the constants, the first category, so the build stops before it
  // reaches the other seven.
  AddRow("壞說明", 1, "BAD", "<#沒有結尾");
  try {
    interp.CreateGrammarDictionary(tree);
    // Reached only when nothing was thrown; it ends the test, because the checks below assume a
    // build that broke off.
    FAIL() << "the build did not fail";
  } catch (const lv::Exception& e) {
    EXPECT_EQ(U8(e.Message()), "'<#'和'#>'並沒有成對出現");
  }
  EXPECT_FALSE(interp.IdentTable.Filtered());
  EXPECT_EQ(interp.IdentTable.Filter(), "");
  // Zero shows that EndUpdate was called although the exception cut the build short; otherwise the
  // control would stay frozen.
  EXPECT_EQ(tree.updateDepth, 0);
  EXPECT_EQ(tree.beginCalls, 1);

  // The nodes made so far stay: the constants up to the failing row, which
  // has no list.
  ASSERT_EQ(Captions(tree), Strings{"常數"});
  const auto& made = tree.roots[0]->Children();
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(U8(made.back()->Text()), "壞說明");
  // The node is added before its comment is taken apart, so the failing row leaves a node without
  // a list.
  EXPECT_EQ(made.back()->Data(), nullptr);
  // Stops one short of the end to leave out the failing node. Writing it as i + 1 < size also
  // avoids subtracting from an unsigned size.
  for (size_t i = 0; i + 1 < made.size(); ++i) EXPECT_NE(made[i]->Data(), nullptr);

  // Their lists are freed by the next build, which succeeds once the row
  // is mended.
  ASSERT_TRUE(interp.IdentTable.Locate("IdentKey", {std::string("BAD")}));
  // Removes the row that Locate has just made current, so Locate has to succeed first.
  interp.IdentTable.Delete();
  const int before = tree.LiveLists();
  // One less than the nodes made, because the failing node has no list.
  EXPECT_EQ(before, static_cast<int>(made.size()) - 1);
  interp.CreateGrammarDictionary(tree);
  EXPECT_TRUE(tree.orphaned.empty());
  // After the complete build each entry has its list again, and none is left over from the broken
  // one.
  EXPECT_EQ(tree.LiveLists(), tree.EntryCount());
  EXPECT_EQ(Captions(tree), kCaptions);
}

}  // namespace
