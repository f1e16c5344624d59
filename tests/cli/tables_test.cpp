// The options --token-table and --ident-table: vocabulary tables saved
// with a changed alias (through lv::Table, as the workbench saves them) are
// loaded by every command after the library has registered; a file that
// cannot be read or has the wrong form is an input error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "engine/gdInterpreter.h"
#include "platform/cp950.h"
#include "platform/table.h"
#include "runtime/gdSupportFuns.h"

namespace {

using lv::cp950::Lit;
using lvclitest::Lorvane;
using lvclitest::Outcome;

// Gives the first row of `table` whose `field` is `from` the text `to`.
void RenameAlias(lv::Table& table, const char* field, const std::string& from,
                 const std::string& to) {
  const int f = table.FieldIndexOrThrow(field);
  for (int row = 0; row < table.RowCount(); ++row) {
    if (table.StringAt(row, f) == from) {
      table.SetValue(row, f, to);
      return;
    }
  }
  FAIL() << "no row " << lv::cp950::ToUtf8(from);
}

class Tables : public Lorvane {
 protected:
  void SetUp() override {
    Lorvane::SetUp();
    // The tables of a workbench session: the interpreter's with the library
    // registered; 開始 becomes 啟動 and 取整數 becomes 四捨六入.
    TgdStdFuns library;
    TgdInterpreter interpreter;
    interpreter.SetSupportFuncs(&library);
    RenameAlias(interpreter.StringParser.TokenTable, "TokenAlias", Lit("開始"), Lit("啟動"));
    RenameAlias(interpreter.IdentTable, "IdentAlias", Lit("取整數"), Lit("四捨六入"));
    tokenFile = PathOf("tokens.cds");
    identFile = PathOf("idents.cds");
    interpreter.StringParser.TokenTable.SaveToFile(tokenFile);
    interpreter.IdentTable.SaveToFile(identFile);
    interpreter.SetSupportFuncs(nullptr);
  }
  std::string tokenFile;  // the saved token table
  std::string identFile;  // the saved identifier table
};

TEST_F(Tables, EveryCommandUsesTheLoadedVocabulary) {
  struct {
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {{"run", "--token-table", tokenFile, "-e", "啟動 結果 := 7; 結束"}, 0, "7\n"},
      {{"run", "--ident-table=" + identFile, "-e", "四捨六入(2.5) + Round(3.5)"}, 0, "6\n"},
      {{"run", "--token-table", tokenFile, "--ident-table", identFile, "-e",
        "啟動 結果 := 四捨六入(2.5); 結束"},
       0,
       "2\n"},
      {{"check", "--token-table", tokenFile, "-e", "啟動 結果 := 1; 結束"}, 0, "語法檢查成功\n"},
      {{"tokens", "--token-table", tokenFile, "-e", "啟動 開始"},
       0,
       "tkBegin    -> BEGIN\ntkIdent    -> 開始\n"},
      // The old aliases are gone with the rows the files replaced.
      {{"run", "--ident-table", identFile, "-e", "取整數(2.5)"}, 1, ""},
      {{"check", "--token-table", tokenFile, "-e", "開始 結果 := 1; 結束"}, 1, ""},
  };
  for (const auto& c : cases) {
    Outcome o = Run(c.args);
    EXPECT_EQ(o.status, c.status) << c.args.back() << "\n" << o.err;
    EXPECT_EQ(o.out, c.out) << c.args.back();
  }
}

TEST_F(Tables, DictShowsTheLoadedIdentifierTable) {
  Outcome o = Run({"dict", "--ident-table", identFile});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("  四捨六入\n    說明: 求X的4捨6入5逢偶\n    語法: Round(X)\n"
                       "    語法: 四捨六入(X)\n"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(o.out.find("  取整數\n"), std::string::npos);
}

TEST_F(Tables, DictRefusesACommentWithUnpairedMarkup) {
  TgdStdFuns library;
  TgdInterpreter interpreter;
  interpreter.SetSupportFuncs(&library);
  lv::Table& idents = interpreter.IdentTable;
  const int comment = idents.FieldIndexOrThrow("Comment");
  for (int row = 0; row < idents.RowCount(); ++row)
    if (idents.StringAt(row, idents.FieldIndexOrThrow("IdentAlias")) == Lit("若"))
      idents.SetValue(row, comment, Lit("<#if <判斷式> then <陳述>"));
  const std::string file = PathOf("unpaired.cds");
  idents.SaveToFile(file);
  Outcome o = Run({"dict", "--ident-table", file});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err,
            "lorvane dict: the grammar dictionary cannot be built: '<#'和'#>'並沒有成對出現\n");
}

TEST_F(Tables, AFileThatCannotBeLoadedExitsTwo) {
  const std::string garbage = File("garbage.cds", "this is no table");
  const std::string empty = File("empty.cds", "");
  const std::string missing = PathOf("missing.cds");
  struct {
    std::vector<std::string> args;
    std::string errStart;
  } cases[] = {
      {{"run", "--token-table", missing, "-e", "1"},
       "lorvane: --token-table: Cannot read file \"" + missing + "\": No such file or directory"},
      {{"check", "--ident-table", dir_.string(), "-e", "1"},
       "lorvane: --ident-table: Cannot read file \"" + dir_.string() + "\": Is a directory"},
      {{"tokens", "--token-table", garbage, "-e", "1"},
       "lorvane: --token-table: Cannot load table file \"" + garbage + "\""},
      {{"dict", "--ident-table", empty},
       "lorvane: --ident-table: Cannot load table file \"" + empty + "\""},
      // Each table's file has its own fields: the token table is no
      // identifier table, and the other way round.
      {{"run", "--ident-table", tokenFile, "-e", "1"},
       "lorvane: --ident-table: Cannot load table file \"" + tokenFile +
           "\": the file has 3 fields, the table 4"},
      {{"dict", "--token-table", identFile},
       "lorvane: --token-table: Cannot load table file \"" + identFile +
           "\": the file has 4 fields, the table 3"},
  };
  for (const auto& c : cases) {
    Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 2) << c.errStart;
    EXPECT_EQ(o.out, "") << c.errStart;
    EXPECT_EQ(o.err.rfind(c.errStart, 0), 0u) << o.err;
    EXPECT_EQ(o.err.back(), '\n');
  }
}

}  // namespace
