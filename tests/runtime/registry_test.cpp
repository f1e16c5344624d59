// The library's registry: what registration puts into the routine list,
// the constant list and the identifier table (counts, rows, descriptors,
// parameter templates), that registering again doubles nothing, that rows
// already there give way only under the same alias and kind, and that
// unregistering removes by exact key whatever added the row.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/variant_ops.h"
#include "std_fixture.h"

namespace lvrt {
namespace {

using Registry = StdFunsTest;

int RowsOfKind(const lv::Table& t, int kind) {
  int n = 0;
  for (int r = 0; r < t.RowCount(); ++r) n += t.IntAt(r, 1) == kind;
  return n;
}

bool HasRow(const lv::Table& t, const std::string& row) {
  const std::vector<std::string> rows = Rows(t);
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// The template of a descriptor as "Name=Kind:value,..." in order.
std::string Template(const TProcObj& proc) {
  std::string out;
  for (int i = 0; i < proc.ParamStruct->Count(); ++i) {
    const TCommandItem* item = proc.ParamStruct->GetItem(i);
    if (i) out += ",";
    out += item->Msg + "=" + (item->Code ? "var " : "") + Describe(item->Value);
  }
  return out;
}

TEST_F(Registry, RegistersThirtyThreeRoutinesAndThirteenConstants) {
  EXPECT_EQ(funcs.Count(), 33);
  EXPECT_EQ(consts.Count(), 13);
  EXPECT_EQ(ident.RowCount(), 66 + 13);
  EXPECT_EQ(RowsOfKind(ident, 4), 64);  // two rows per function
  EXPECT_EQ(RowsOfKind(ident, 5), 2);   // ShowMessage
  EXPECT_EQ(RowsOfKind(ident, 1), 13);

  // Every catalogued routine: a descriptor under its key with the entry of
  // its own kind, and its key row and alias row.
  for (const TStdRoutine& row : TgdStdFuns::FuncCatalogue()) {
    const TProcObj* proc = funcs.FindProc(row.Key);
    ASSERT_NE(proc, nullptr) << row.Key;
    EXPECT_TRUE(proc->FuncAddr && !proc->ProcAddr) << row.Key;
    EXPECT_EQ(proc->ProcPos, 0);
    EXPECT_EQ(proc->ParamCount, row.ParamCount) << row.Key;
    if (row.ParamCount >= 0) {
      EXPECT_EQ(proc->ParamStruct->Count(), row.ParamCount) << row.Key;
    }
    EXPECT_TRUE(HasRow(ident, row.Key + "|4|" + row.Key + "|<null>")) << row.Key;
    EXPECT_TRUE(HasRow(ident, U8(row.Alias) + "|4|" + row.Key + "|" + U8(row.Description)))
        << row.Key;
  }
  const TProcObj* show = funcs.FindProc("ShowMessage");
  ASSERT_NE(show, nullptr);
  EXPECT_TRUE(show->ProcAddr && !show->FuncAddr);
  EXPECT_EQ(show->ParamCount, 1);
  EXPECT_EQ(Template(*show), "Message=Empty:");
  EXPECT_TRUE(HasRow(ident, "ShowMessage|5|ShowMessage|<null>"));
  EXPECT_TRUE(HasRow(ident, "顯示訊息|5|ShowMessage|在畫面上顯示message資訊"));
}

TEST_F(Registry, CatalogueTextsAndTemplates) {
  struct Expect {
    const char* key;
    int32_t count;
    const char* params;
    const char* aliasRow;  // "alias|4|key|description"
  };
  const Expect cases[] = {
      {"Round", 1, "X=Empty:", "取整數|4|Round|求X的4捨6入5逢偶"},
      {"RoundTo", 2,
       "X=Empty:,n=Empty:", "取至n位|4|RoundTo|取至第n幾位(n為負數時表取自小數第n位)"},
      {"LogN", 2, "N=Empty:,X=Empty:", "對數n|4|LogN|求x的log,以N為基底"},
      {"Copy", 3, "Str=Empty:,Index=Empty:,Count=Empty:", "複製|4|Copy|取s字串的子字串"},
      {"Pos", 2,
       "SubStr=Empty:,Str=Empty:", "位置|4|Pos|Pos(Substr, S);傳回字串s的子字串substr位置"},
      {"UpperCase", 1, "Str=Empty:", "轉大寫|4|UpperCase|UpperCase(s) 將Str字串轉成大寫"},
      {"Format", -1, "", "格式化|4|Format|轉成格式化字串"},
      {"WeekOfMonth", 1, "X=Empty:", "每月第幾周|4|WeekOfMonth|計算出時間變數x隸屬當月第幾周"},
      {"GetDate", 0, "", "現在時間|4|GetDate|取得目前時間"},
      {"InputBox", 3, "Caption=Empty:,Prompt=Empty:,Default=Empty:",
       "輸入視窗|4|InputBox|顯示對話窗讓使用者輸入字串"},
      // The flags alone start as the 32-bit integer 0.
      {"MessageBox", 3, "Text=Empty:,Caption=Empty:,Flag=Integer:0",
       "訊息視窗|4|MessageBox|顯示訊息對話窗"},
  };
  for (const Expect& c : cases) {
    const TProcObj* proc = funcs.FindProc(c.key);
    ASSERT_NE(proc, nullptr) << c.key;
    EXPECT_EQ(proc->ParamCount, c.count) << c.key;
    EXPECT_EQ(Template(*proc), c.params) << c.key;
    EXPECT_TRUE(HasRow(ident, c.aliasRow)) << c.aliasRow;
  }
  EXPECT_EQ(TgdStdFuns::FuncCatalogue().size(), 32u);
  EXPECT_EQ(TgdStdFuns::ProcCatalogue().size(), 1u);
}

TEST_F(Registry, ConstantsHoldTheButtonNumbersUnderOneRowEach) {
  struct Expect {
    const char* name;
    int32_t value;
    const char* description;
  };
  const Expect cases[] = {
      {"MB_AbortRetryIgnore", 2, "控制訊息視窗出現\"放棄、重試、忽略\"按鈕的常數"},
      {"MB_Ok", 0, "控制訊息視窗出現\"確認\"按鈕的常數"},
      {"MB_OkCancel", 1, "控制訊息視窗出現\"確認、取消\"按鈕的常數"},
      {"MB_RetryCancel", 5, "控制訊息視窗出現\"放棄、取消\"按鈕的常數"},
      {"MB_YesNo", 4, "控制訊息視窗出現\"是、否\"按鈕的常數"},
      {"MB_YesNoCancel", 3, "控制訊息視窗出現\"是、否、取消\"按鈕的常數"},
      {"idOk", 1, "代表訊息視窗傳回按下\"確認\"按鈕的常數"},
      {"idCancel", 2, "代表訊息視窗傳回按下\"取消\"按鈕的常數"},
      {"idAbort", 3, "代表訊息視窗傳回按下\"放棄\"按鈕的常數"},
      {"idRetry", 4, "代表訊息視窗傳回按下\"重試\"的常數"},
      {"idIgnore", 5, "代表訊息視窗傳回按下\"忽略\"按鈕的常數"},
      {"idYes", 6, "代表訊息視窗傳回按下\"是\"按鈕的常數"},
      {"idNo", 7, "代表訊息視窗傳回按下\"否\"按鈕的常數"},
  };
  for (const Expect& c : cases) {
    const lv::Variant* v = consts.VarObjs(c.name);
    ASSERT_NE(v, nullptr) << c.name;
    EXPECT_EQ(Describe(*v), "Integer:" + std::to_string(c.value)) << c.name;
    EXPECT_TRUE(HasRow(ident, std::string(c.name) + "|1|" + c.name + "|" + c.description))
        << c.name;
  }
}

TEST_F(Registry, RegisteringAgainDoublesNothingAndKeepsTheFirstDescriptors) {
  const std::vector<std::string> before = Rows(ident);
  const TProcObj* round = funcs.FindProc("Round");
  lib.RegisterFuncs(funcs, ident);
  lib.RegisterProcs(funcs, ident);
  lib.RegisterConsts(consts, ident);
  EXPECT_EQ(Rows(ident), before);
  EXPECT_EQ(funcs.Count(), 33);
  EXPECT_EQ(consts.Count(), 13);
  EXPECT_EQ(funcs.FindProc("Round"), round);
}

TEST(RegistryInto, ExistingRowsGiveWayOnlyUnderTheSameAliasAndKind) {
  TgdStdFuns lib;
  TProcList funcs;
  TVarStringList consts;
  lv::Table ident;
  MakeIdentTable(ident);
  // As loaded from a table file: the alias row of Round with another
  // description, the key row of RoundTo in other letter case, and rows of
  // the same aliases under other kinds.
  ident.Append({Cp("取整數"), int32_t{4}, std::string("Round"), Cp("舊的說明")});
  ident.Append({std::string("ROUNDTO"), int32_t{4}, std::string("ROUNDTO")});
  ident.Append({Cp("取整數"), int32_t{2}, std::string("x"), std::string("ScriptDefine")});
  ident.Append({std::string("idOk"), int32_t{4}, std::string("idOk")});
  consts.AddVariant("idOk", lv::Variant(int32_t{99}));  // a constant already there keeps its value

  lib.RegisterFuncs(funcs, ident);
  lib.RegisterProcs(funcs, ident);
  lib.RegisterConsts(consts, ident);

  EXPECT_EQ(ident.RowCount(), 66 + 13 + 2);
  EXPECT_TRUE(HasRow(ident, "取整數|4|Round|求X的4捨6入5逢偶"));
  EXPECT_FALSE(HasRow(ident, "取整數|4|Round|舊的說明"));
  EXPECT_TRUE(HasRow(ident, "RoundTo|4|RoundTo|<null>"));
  EXPECT_FALSE(HasRow(ident, "ROUNDTO|4|ROUNDTO|<null>"));
  EXPECT_TRUE(HasRow(ident, "取整數|2|x|ScriptDefine"));
  EXPECT_TRUE(HasRow(ident, "idOk|4|idOk|<null>"));
  EXPECT_EQ(Describe(*consts.VarObjs("idOk")), "Integer:99");
}

TEST_F(Registry, UnregisteringRemovesEveryRowOfTheExactKey) {
  // Rows a user typed in the vocabulary editor: an alias of Round (goes
  // with Round), a row of another kind under the key Round (goes too), and
  // rows under keys in other letter case (stay).
  ident.Append({Cp("四捨六入"), int32_t{4}, std::string("Round"), Cp("使用者加的")});
  ident.Append({std::string("RoundVar"), int32_t{2}, std::string("Round")});
  ident.Append({std::string("rnd"), int32_t{4}, std::string("round")});
  ident.Append({std::string("ok2"), int32_t{1}, std::string("IDOK")});
  ident.Append({std::string("result"), int32_t{2}, std::string("result")});
  funcs.Add("Mine", std::make_unique<TProcObj>());
  consts.AddVariant("Other", lv::Variant(int32_t{1}));

  lib.UnRegisterFuncs(funcs, ident);
  lib.UnRegisterProcs(funcs, ident);
  lib.UnRegisterConsts(consts, ident);

  EXPECT_EQ(Rows(ident), (std::vector<std::string>{"ok2|1|IDOK|<null>", "result|2|result|<null>",
                                                   "rnd|4|round|<null>"}));
  ASSERT_EQ(funcs.Count(), 1);
  EXPECT_EQ(funcs.Strings(0), "Mine");
  ASSERT_EQ(consts.Count(), 1);
  EXPECT_EQ(consts.Strings(0), "Other");

  // Nothing is left to remove: a second round changes nothing.
  lib.UnRegisterFuncs(funcs, ident);
  lib.UnRegisterConsts(consts, ident);
  EXPECT_EQ(ident.RowCount(), 3);
}

TEST_F(Registry, RemoveFuncAndRemoveConstTakeOneKey) {
  lib.RemoveFunc(funcs, ident, "round");  // the list ignores case, the table does not
  EXPECT_EQ(funcs.FindProc("Round"), nullptr);
  EXPECT_TRUE(HasRow(ident, "取整數|4|Round|求X的4捨6入5逢偶"));
  lib.RemoveFunc(funcs, ident, "Round");
  EXPECT_FALSE(HasRow(ident, "取整數|4|Round|求X的4捨6入5逢偶"));
  EXPECT_EQ(ident.RowCount(), 79 - 2);

  lib.RemoveConst(consts, ident, "MB_YesNo");
  EXPECT_EQ(consts.VarObjs("MB_YesNo"), nullptr);
  EXPECT_EQ(ident.RowCount(), 79 - 3);

  lib.RemoveFunc(funcs, ident, "NoSuchRoutine");
  lib.RemoveConst(consts, ident, "NoSuchConstant");
  EXPECT_EQ(funcs.Count(), 32);
  EXPECT_EQ(consts.Count(), 12);
  EXPECT_EQ(ident.RowCount(), 79 - 3);
}

TEST(RegistryInto, AFilteredViewHidesNoRowFromTheRegistry) {
  TgdStdFuns lib;
  TProcList funcs;
  TVarStringList consts;
  lv::Table ident;
  MakeIdentTable(ident);
  ident.SetFilter("IdentType = 2");
  ident.SetFiltered(true);

  lib.RegisterFuncs(funcs, ident);
  lib.RegisterFuncs(funcs, ident);  // the hidden rows are found and replaced
  EXPECT_EQ(ident.RowCount(), 64);
  EXPECT_TRUE(ident.Filtered());
  EXPECT_EQ(ident.Filter(), "IdentType = 2");

  lib.UnRegisterFuncs(funcs, ident);
  EXPECT_EQ(ident.RowCount(), 0);
  EXPECT_TRUE(ident.Filtered());
}

}  // namespace
}  // namespace lvrt
