// Tests of the alias table check (LintAliasTables): the shipped tables are
// clean, and each kind of fault, put into otherwise shipped tables, is
// reported as exactly one line naming the alias, its rows and the fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gdAliasLint.h"
#include "engine/gdInterpreter.h"
#include "platform/cp950.h"
#include "runtime/gdSupportFuns.h"

namespace {

using lv::cp950::Lit;

// Checks LintAliasTables against the tables of a live interpreter that has the library registered.
// A test edits those tables through the helpers, and Findings gives the report as UTF-8 lines. The
// whole list is compared, so an extra finding fails a test as surely as a missing one. Googletest
// builds a new fixture for each test, so edits don't carry over.
class AliasLint : public ::testing::Test {
 protected:
  AliasLint() { interp.SetSupportFuncs(&library); }
  // Detaches the library while both objects still exist; interp, declared last, is destroyed
  // first.
  ~AliasLint() override { interp.SetSupportFuncs(nullptr); }

  std::vector<std::string> Findings() {
    std::vector<std::string> out;
    for (const TLintFinding& f : LintAliasTables(interp)) out.push_back(lv::cp950::ToUtf8(f.text));
    return out;
  }
  void AddIdent(const char* alias, TIdentKind kind, const char* key) {
    interp.IdentTable.Append({Lit(alias), static_cast<int32_t>(kind), Lit(key)});
  }
  void AddToken(const char* alias, TTokenKind kind, const char* key) {
    interp.StringParser.TokenTable.Append({Lit(alias), static_cast<int32_t>(kind), Lit(key)});
  }
  // "第N列" of an alias of the identifier / token table (its first row).
  std::string IdentRow(const char* alias) {
    // FindFirst counts from 0 and the report from 1. An absent alias gives -1 and so would read
    // 第0列.
    return "第" + std::to_string(interp.IdentTable.FindFirst(Lit(alias)) + 1) + "列";
  }
  std::string TokenRow(const char* alias) {
    return "第" + std::to_string(interp.StringParser.TokenTable.FindFirst(Lit(alias)) + 1) + "列";
  }
  // Removes one row only, and the alias must be in the table.
  void DeleteIdent(const char* alias) {
    interp.IdentTable.DeleteRow(interp.IdentTable.FindFirst(Lit(alias)));
  }

  TgdStdFuns library;
  TgdInterpreter interp;
};

TEST_F(AliasLint, ShippedTablesAreClean) {
  // 若干 begins with the keyword alias 若, so the second check also covers a word that merely starts
  // with another alias.
  EXPECT_EQ(Findings(), std::vector<std::string>{});
  // Also after a run has added the script's own rows.
  interp.SetSource(Lit("定義變數 若干: 整數;\n開始 若干 := 1; 結束"));
  ASSERT_TRUE(interp.Run()) << interp.ErrorMessage;
  EXPECT_EQ(Findings(), std::vector<std::string>{});
}

TEST_F(AliasLint, TwoRowsOfOneAliasWithDifferentMeanings) {
  AddIdent("若", idKeyWord, "while");
  // The added row is expected directly behind the shipped one, not at the table's end: if first is
  // 10, the finding names rows 11 and 12.
  const int first = interp.IdentTable.FindFirst(Lit("若"));
  EXPECT_EQ(Findings(), std::vector<std::string>{
                            "若: 識別字總表第" + std::to_string(first + 1) + "列、第" +
                            std::to_string(first + 2) +
                            "列: 同一個別名有不同的鍵或種類 (idKeyWord if、idKeyWord while)"});
}

TEST_F(AliasLint, AWordInBothTables) {
  AddIdent("或", idFunction, "Max");
  EXPECT_EQ(Findings(),
            std::vector<std::string>{"或: 符號、語法元素表" + TokenRow("或") + "、識別字總表" +
                                     IdentRow("或") +
                                     ": 同一個別名在兩個表中，掃描時取符號、語法元素表的一列，"
                                     "識別字總表的一列永遠讀不到 (tkAddOp OR、idFunction Max)"});
}

TEST_F(AliasLint, AliasesThatCannotBeReadAsOneToken) {
  struct {
    const char* alias;
    bool token;    // a row of the token table (else of the identifier table)
    // A plain integer, since the cases mix TTokenKind and TIdentKind values.
    int32_t kind;  // its kind
    const char* key;
    const char* why;
  } cases[] = {
      {"整 除", true, tkMulOp, "DIV", "含有空白或控制字元"},
      {"若 ", false, idKeyWord, "if", "含有空白或控制字元"},
      {"2倍", false, idFunction, "Sqr", "以數字開頭"},
      {"a+", true, tkAddOp, "+", "符號字元與文字混用"},
      {"x-y", false, idConst, "T", "符號字元與文字混用"},
      {"!=", true, tkRelOp, "<>", "含有不在符號字元集中的字元「!」"},
  };
  for (const auto& c : cases) {
    lv::Table& table = c.token ? interp.StringParser.TokenTable : interp.IdentTable;
    table.Append({Lit(c.alias), c.kind, Lit(c.key)});
    // Looked up after the append, because the new row's place is not known beforehand.
    const std::string row = "第" + std::to_string(table.FindFirst(Lit(c.alias)) + 1) + "列";
    const std::string name = c.token ? "符號、語法元素表" : "識別字總表";
    EXPECT_EQ(Findings(), std::vector<std::string>{std::string(c.alias) + ": " + name + row +
                                                   ": 無法讀成一個語彙單元: " + c.why})
        << c.alias;
    // Left in place, this row would add a second finding to the next case.
    table.DeleteRow(table.FindFirst(Lit(c.alias)));  // back to the shipped tables
  }
}

TEST_F(AliasLint, ASymbolAliasThatSwallowsASign) {
  // With this row, a<-1 no longer reads as a compared with minus 1, because the longer symbol
  // takes both characters.
  AddToken("<-", tkAssign, ":=");
  EXPECT_EQ(Findings(), std::vector<std::string>{
                            "<-: 符號、語法元素表" + TokenRow("<") + "、" + TokenRow("<-") +
                            ": 以別名「<」開頭，原本讀作「<」「-」的文字會被讀成「<-」"});
}

TEST_F(AliasLint, ASecondByteInTheSymbolSet) {
  // 5C is the code of the backslash, so this makes the second byte of 功 count as a symbol
  // character.
  interp.StringParser.SymbolCharSet.set('\\');
  AddIdent("功能", idFunction, "Abs");  // 功 is A5 5C
  EXPECT_EQ(Findings(),
            std::vector<std::string>{"功能: 識別字總表" + IdentRow("功能") +
                                     ": 字「功」的第二個位元組「\\」是符號字元，無法讀回"});
}

TEST_F(AliasLint, KeysTheEngineNeedsWithoutAnAlias) {
  // Both aliases of the key then must go, as either one alone would still reach it.
  DeleteIdent("then");
  DeleteIdent("則");
  lv::Table& tokens = interp.StringParser.TokenTable;
  tokens.DeleteRow(tokens.FindFirst(":="));
  // The identifier table's finding is expected first. The outer parentheses keep the comma between
  // the two strings from splitting the macro's arguments.
  EXPECT_EQ(Findings(), (std::vector<std::string>{
                            "then: 識別字總表: 引擎需要的鍵 (idKeyWord then) 沒有任何別名",
                            ":=: 符號、語法元素表: 引擎需要的鍵 (tkAssign :=) 沒有任何別名"}));
}

}  // namespace
