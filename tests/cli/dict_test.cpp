// The dict command: the grammar dictionary of the shipped vocabulary as
// text. Checks the layout of every line, the order of the categories and a
// few entries in full, and the command's usage errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"

namespace {

using lvclitest::Lorvane;
using lvclitest::Outcome;

constexpr std::string_view kEntryIndent = "  ";
constexpr std::string_view kDescription = "    說明: ";
constexpr std::string_view kGrammar = "    語法: ";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The lines of the entry `alias` (its own line and those under it) within
// the category `caption`; empty when there is no such entry.
std::vector<std::string> EntryBlock(const std::vector<std::string>& lines,
                                    const std::string& caption, const std::string& alias) {
  bool inCategory = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with(' ')) inCategory = lines[i] == caption;
    if (!inCategory || lines[i] != std::string(kEntryIndent) + alias) continue;
    std::vector<std::string> block{lines[i]};
    for (size_t j = i + 1; j < lines.size() && lines[j].starts_with("    "); ++j)
      block.push_back(lines[j]);
    return block;
  }
  return {};
}

class Dict : public Lorvane {
 protected:
  void SetUp() override {
    Lorvane::SetUp();
    Outcome o = Run({"dict"});
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(o.err, "");
    lines = Lines(o.out);
  }
  std::vector<std::string> lines;  // the printed dictionary, line by line
};

TEST_F(Dict, CategoriesInOrderEachEntryWithOneDescriptionAndItsGrammarLines) {
  std::vector<std::string> captions;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (!line.starts_with(' ')) {
      captions.push_back(line);
      continue;
    }
    if (line.starts_with("    ")) continue;  // checked with its entry
    // An entry: its alias, then one description line, then at least one
    // grammar line.
    ASSERT_TRUE(line.starts_with(kEntryIndent) && line.size() > kEntryIndent.size() &&
                line[kEntryIndent.size()] != ' ')
        << "line " << i + 1 << ": " << line;
    ASSERT_LT(i + 2, lines.size()) << line;
    EXPECT_TRUE(lines[i + 1].starts_with(kDescription)) << line << "\n" << lines[i + 1];
    size_t grammar = 0;
    for (size_t j = i + 2; j < lines.size() && lines[j].starts_with("    "); ++j, ++grammar)
      EXPECT_TRUE(lines[j].starts_with(kGrammar)) << line << "\n" << lines[j];
    EXPECT_GE(grammar, 1u) << line;
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"常數", "變數", "物件", "函數", "程序", "基本型態",
                                                "類別型態", "語法保留字"}));
}

TEST_F(Dict, EntriesInFull) {
  struct {
    const char* caption;
    const char* alias;
    std::vector<std::string> block;
  } cases[] = {
      {"函數",
       "取整數",
       {"  取整數", "    說明: 求X的4捨6入5逢偶", "    語法: Round(X)", "    語法: 取整數(X)"}},
      {"函數",
       "格式化",
       {"  格式化", "    說明: 轉成格式化字串", "    語法: Format(P1,P2,...)",
        "    語法: 格式化(P1,P2,...)"}},
      {"函數",
       "現在時間",
       {"  現在時間", "    說明: 取得目前時間", "    語法: GetDate", "    語法: 現在時間"}},
      {"程序",
       "顯示訊息",
       {"  顯示訊息", "    說明: 在畫面上顯示message資訊", "    語法: ShowMessage(Message)",
        "    語法: 顯示訊息(Message)"}},
      {"常數",
       "MB_YesNo",
       {"  MB_YesNo", "    說明: 控制訊息視窗出現\"是、否\"按鈕的常數", "    語法: MB_YesNo"}},
      {"語法保留字",
       "若",
       {"  若", "    說明: 條件判斷的語法，若<判斷式>成立則執行<陳述1>否則執行<陳述2>。",
        "    語法: if <判斷式> then <陳述1> else <陳述2>",
        "    語法: 若 <判斷式> 則 <陳述1> [否則 <陳述2>]"}},
      {"語法保留字",
       "定義變數",
       {"  定義變數", "    說明: 定義變數，用來定義全域變數或區域變數", "    語法: var",
        "    語法: 定義變數"}},
  };
  for (const auto& c : cases) EXPECT_EQ(EntryBlock(lines, c.caption, c.alias), c.block) << c.alias;
}

TEST_F(Dict, WhatHasNoEntry) {
  // English alias rows of the built-ins have no comment and so no entry;
  // the class types and objects have none at all.
  EXPECT_TRUE(EntryBlock(lines, "函數", "Round").empty());
  const std::vector<std::string> captionsOnly = {"物件", "類別型態"};
  for (const std::string& caption : captionsOnly) {
    auto at = std::find(lines.begin(), lines.end(), caption);
    ASSERT_NE(at, lines.end()) << caption;
    ASSERT_NE(at + 1, lines.end()) << caption;
    EXPECT_FALSE((at + 1)->starts_with(' ')) << caption << " has entries";
  }
}

TEST_F(Lorvane, DictTakesNoScript) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"dict", "x.txt"}, std::vector<std::string>{"dict", "-e", "1"}}) {
    Outcome o = Run(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "lorvane dict: takes no FILE or -e TEXT (see lorvane --help)\n");
  }
}

}  // namespace
