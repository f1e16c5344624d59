// The variables panel: "更新" lists the global variables, "設定" writes the
// panel back (an unchanged row keeps its value and type, a changed one
// becomes a string, a missing variable is added), "清除" keeps `result`.
#include <QTableWidget>

#include "platform/variant_ops.h"
#include "workbench/TextConv.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

class VariablesTest : public WorkbenchTest {
 protected:
  QTableWidget* Panel() { return Find<QTableWidget>("vleVariables"); }
  int RowOf(const QString& name) {
    for (int r = 0; r < Panel()->rowCount(); ++r)
      if (Panel()->item(r, 0)->text() == name) return r;
    return -1;
  }
  const lv::Variant* Var(const char* key) { return Engine().FVariables.VarObjs(std::string(key)); }
  void RunScript(const QString& script) {
    SetScript(script);
    Click("Button5");
    ASSERT_EQ(CurrentTab("pcResult"), "tsResult") << MemoText("mMessage").toStdString();
  }
};

TEST_F(VariablesTest, RefreshListsEveryGlobalVariableSortedWithItsText) {
  RunScript(
      U("定義變數 b: 整數; a: 字串;\n開始\n  b := 12;\n  a := '甲乙';\n  結果 := 1.5;\n結束"));
  Engine().FVariables.AddVariant("late", lv::Variant(int32_t(3)));
  Click("bRefreshVariables");
  ASSERT_EQ(Panel()->rowCount(), 4);
  EXPECT_EQ(Panel()->item(0, 0)->text(), "a");
  EXPECT_EQ(Panel()->item(0, 1)->text(), U("甲乙"));
  EXPECT_EQ(Panel()->item(1, 0)->text(), "b");
  EXPECT_EQ(Panel()->item(1, 1)->text(), "12");
  EXPECT_EQ(Panel()->item(2, 0)->text(), "late");
  EXPECT_EQ(Panel()->item(3, 0)->text(), "result");
  EXPECT_EQ(Panel()->item(3, 1)->text(), "1.5");
  EXPECT_FALSE(Panel()->item(0, 0)->flags() & Qt::ItemIsEditable);  // names are fixed
  EXPECT_TRUE(Panel()->item(0, 1)->flags() & Qt::ItemIsEditable);
}

TEST_F(VariablesTest, SetKeepsUnchangedRowsAndMakesChangedRowsStrings) {
  RunScript(U("定義變數 n: 整數; m: 整數;\n開始\n  n := 5;\n  m := 6;\n結束"));
  ASSERT_EQ(Var("n")->Kind(), lv::VarKind::Int32);
  Panel()->item(RowOf("m"), 1)->setText("60");
  Click("BitBtn4");
  EXPECT_EQ(Var("n")->Kind(), lv::VarKind::Int32);  // unchanged row: value and type kept
  EXPECT_EQ(lv::VarToInt32(*Var("n")), 5);
  EXPECT_TRUE(Var("m")->IsStringKind());  // a numeric text stays a string
  EXPECT_EQ(wb::VariantText(*Var("m")), "60");

  Click("bRefreshVariables");
  EXPECT_EQ(Panel()->item(RowOf("m"), 1)->text(), "60");
  EXPECT_EQ(Panel()->item(RowOf("n"), 1)->text(), "5");
}

TEST_F(VariablesTest, SetAddsAVariableThePanelStillShowsWithoutATableRow) {
  RunScript(U("定義變數 k: 整數;\n開始\n  k := 1;\n結束"));
  SetScript("1");
  Click("BitBtn3");  // the check removes the script's variables; the panel is not refreshed
  ASSERT_EQ(Var("k"), nullptr);
  ASSERT_GE(RowOf("k"), 0);
  const int rows = Engine().IdentTable.RowCount();
  Click("BitBtn4");
  ASSERT_NE(Var("k"), nullptr);
  EXPECT_TRUE(Var("k")->IsStringKind());
  EXPECT_EQ(wb::VariantText(*Var("k")), "1");
  EXPECT_EQ(Engine().IdentTable.RowCount(), rows);
}

TEST_F(VariablesTest, ClearKeepsResult) {
  RunScript(U("開始\n  p := 1;\n  q := 2;\n  結果 := 9;\n結束"));
  ASSERT_EQ(Panel()->rowCount(), 3);
  Click("BitBtn5");
  ASSERT_EQ(Panel()->rowCount(), 1);
  EXPECT_EQ(Panel()->item(0, 0)->text(), "result");
  EXPECT_EQ(Panel()->item(0, 1)->text(), "9");
  EXPECT_EQ(Var("P"), nullptr);
}

}  // namespace
}  // namespace wbtest
