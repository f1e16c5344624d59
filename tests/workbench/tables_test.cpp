// The language tables page: the grids over the token and identifier
// tables (kind names, edits in place, refused edits), the navigators, and
// saving and loading both tables through the table file dialogs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "platform/cp950.h"
#include "workbench/DBGrid.h"
#include "workbench/DBNavigator.h"
#include "workbench/TableModel.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

using Rows = std::vector<std::vector<lv::FieldValue>>;

// Copies the value of each field in row order, so comparing two snapshots reveals a changed value,
// a moved row or a different row count.
Rows Snapshot(const lv::Table& t) {
  Rows rows;
  for (int r = 0; r < t.RowCount(); ++r) {
    rows.emplace_back();
    for (int f = 0; f < t.FieldCount(); ++f) rows.back().push_back(t.Value(r, f));
  }
  return rows;
}

// Grid 1 shows the token table and grid 2 the identifier table; the helpers take that number and
// pick the matching page, grid and navigator. Tests act through the widgets and check the engine's
// own tables, which shows whether an edit really arrived there.
class TablesTest : public WorkbenchTest {
 protected:
  lv::Table& Tokens() { return Engine().StringParser.TokenTable; }
  lv::Table& Idents() { return Engine().IdentTable; }
  wb::TDBGrid* Grid(int n) { return Find<wb::TDBGrid>(n == 1 ? "DBGrid1" : "DBGrid2"); }
  // Shows the page of grid `n`, as the user would before using it.
  void ShowPage(int n) {
    Find<QTabWidget>("PageControl1")->setCurrentWidget(Find<QWidget>("TabSheet4"));
    // The inner page can only become visible once the outer one is current, so both are switched.
    Find<QTabWidget>("PageControl3")
        ->setCurrentWidget(Find<QWidget>(n == 1 ? "TabSheet1" : "TabSheet2"));
    QApplication::processEvents();
  }
  void Nav(int n, const char* button) {
    ShowPage(n);
    auto* nav = Find<QWidget>(n == 1 ? "DBNavigator1" : "DBNavigator2");
    auto* b = nav->findChild<QToolButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    // Clicking a disabled button does nothing and reports nothing, so the state is checked first.
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
  }
  // Compares column 0 as code page 950 bytes and gives -1 when no row matches. Rows can move when
  // their alias changes, so tests look the row up again after an edit instead of keeping the old
  // index.
  int RowOfAlias(lv::Table& t, const char* alias) {
    for (int r = 0; r < t.RowCount(); ++r)
      if (t.StringAt(r, 0) == lv::cp950::Lit(alias)) return r;
    return -1;
  }
  // Types `text` into cell (row, column) of grid `n` and presses Enter.
  void TypeCell(int n, int row, int column, const QString& text) {
    ShowPage(n);
    wb::TDBGrid* g = Grid(n);
    const QModelIndex i = g->model()->index(row, column);
    g->setCurrentIndex(i);
    g->edit(i);
    // For a kind column the cell's editor is a combo box, so this cast gives null and the box's
    // inner line edit is used instead.
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(i));
    // The kind columns' drop-down takes typed text too.
    if (auto* box = qobject_cast<QComboBox*>(g->indexWidget(i))) editor = box->lineEdit();
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    KeyClick(editor, Qt::Key_Return);
    // Qt's item delegates commit on Enter through a queued call, so the table has the new value
    // only after events have run.
    QApplication::processEvents();
  }
  // The display role gives a kind's name, the edit role its number: "tkBegin" and "12" for the
  // same cell.
  QString Cell(int n, int row, int column, int role = Qt::DisplayRole) {
    return Grid(n)->model()->index(row, column).data(role).toString();
  }
  QString TempPath(const char* name) { return dir.filePath(name); }
  QTemporaryDir dir;
};

TEST_F(TablesTest, KindColumnsShowNamesAndEditAsNumbers) {
  const int begin = RowOfAlias(Tokens(), "開始");
  ASSERT_GE(begin, 0);
  EXPECT_EQ(Cell(1, begin, 0), U("開始"));
  EXPECT_EQ(Cell(1, begin, 1), "tkBegin");
  EXPECT_EQ(Cell(1, begin, 1, Qt::EditRole), "12");
  EXPECT_EQ(Cell(1, begin, 2), "BEGIN");
  const int ifRow = RowOfAlias(Idents(), "若");
  EXPECT_EQ(Cell(2, ifRow, 1), "idKeyWord");
  EXPECT_EQ(Cell(2, ifRow, 1, Qt::EditRole), "0");
  EXPECT_TRUE(Cell(2, ifRow, 3).startsWith("<#if"));
  EXPECT_EQ(Grid(1)->model()->rowCount(), Tokens().RowCount());
  EXPECT_EQ(Grid(2)->model()->rowCount(), Idents().RowCount());
}

TEST_F(TablesTest, AnInsertedAliasTakesEffectAtTheNextScan) {
  SetScript(U("1 加 2"));
  // Turns off automatic creation of variables, so the unknown 加 cannot pass as a new one.
  Find<QCheckBox>("CheckBox2")->setChecked(false);
  Click("Button5");
  ASSERT_EQ(CurrentTab("pcResult"), "tsMessage");  // 加 means nothing yet

  const int rows = Tokens().RowCount();
  Nav(1, "nbInsert");
  // The pending row is the last one in the grid's model, while the table itself does not hold it
  // yet.
  const int row = Grid(1)->model()->rowCount() - 1;
  TypeCell(1, row, 0, U("加"));
  // 9 is the number of tkAddOp; with "+" in the next column, 加 becomes another way to write plus.
  TypeCell(1, row, 1, "9");
  TypeCell(1, row, 2, "+");
  EXPECT_EQ(Tokens().RowCount(), rows);  // not yet posted
  Nav(1, "nbPost");
  EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
  ASSERT_EQ(Tokens().RowCount(), rows + 1);
  // Looked up again because posting may put the row somewhere other than the end, where it was
  // typed.
  const int at = RowOfAlias(Tokens(), "加");
  ASSERT_GE(at, 0);
  EXPECT_EQ(Tokens().IntAt(at, 1), 9);
  EXPECT_EQ(Grid(1)->CurrentRow(), at);

  Click("Button5");
  EXPECT_EQ(MemoText("mResult"), "3");
}

TEST_F(TablesTest, ACellEditGoesStraightIntoTheTable) {
  const int row = RowOfAlias(Idents(), "真");
  // In an existing row, Enter alone stores the value; only an inserted row waits for nbPost.
  TypeCell(2, row, 0, U("對"));
  EXPECT_TRUE(prompter.errors.isEmpty());
  const int moved = RowOfAlias(Idents(), "對");
  ASSERT_GE(moved, 0);
  EXPECT_EQ(RowOfAlias(Idents(), "真"), -1);
  EXPECT_EQ(Grid(2)->CurrentRow(), moved);  // the grid follows the row to its place
  SetScript(U("對"));
  Click("Button5");
  EXPECT_EQ(MemoText("mResult"), "True");
}

TEST_F(TablesTest, InvalidEditsAreRefusedAndTheRowKeepsItsValues) {
  const int row = RowOfAlias(Tokens(), "或");
  const Rows before = Snapshot(Tokens());
  TypeCell(1, row, 2, "");                // required
  TypeCell(1, row, 0, QString(41, 'x'));  // longer than 40 bytes
  TypeCell(1, row, 1, "abc");             // no number
  // Starts with a valid number, so it shows that the whole text must be an integer, not just its
  // beginning.
  TypeCell(1, row, 1, "9x");
  EXPECT_EQ(prompter.errors.size(), 4) << prompter.errors.join('\n').toStdString();
  EXPECT_EQ(prompter.errors.filter(U("的「元素類型」必須是整數，「abc」不是整數")).size(), 1);
  EXPECT_EQ(Snapshot(Tokens()), before);
  EXPECT_EQ(Cell(1, row, 2), "OR");
  EXPECT_EQ(Cell(1, row, 1), "tkAddOp");
}

TEST_F(TablesTest, KindColumnsAreEditedWithADropDownOfTheKindNames) {
  const int row = RowOfAlias(Tokens(), "或");
  // The drop-down lists every kind by name and number, the row's selected.
  ShowPage(1);
  const QModelIndex cell = Grid(1)->model()->index(row, 1);
  Grid(1)->setCurrentIndex(cell);
  Grid(1)->edit(cell);
  auto* box = qobject_cast<QComboBox*>(Grid(1)->indexWidget(cell));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->count(), 16);
  EXPECT_EQ(box->itemText(0), "tkEOF (0)");
  EXPECT_EQ(box->itemText(15), "tkUnKnown (15)");
  EXPECT_EQ(box->currentText(), "tkAddOp (9)");
  // Closes the open drop-down so that TypeCell below starts with a fresh editor.
  Grid(1)->CancelEdit();

  struct TCase {
    int grid;
    const char* alias;
    const char* typed;
    const char* shown;  // the cell afterwards
    const char* error;  // part of the message; none: taken
  };
  // Covers the three accepted ways to type a kind: number, name, and name with number as listed.
  // The refused values for 或 come before the accepted one, since they expect its shipped kind
  // tkAddOp to be still there.
  const TCase cases[] = {
      {1, "或", "999", "tkAddOp",
       "的「元素類型」沒有 999 這個類型；可用的是 0 (tkEOF) 到 15 (tkUnKnown)"},
      {1, "或", "-1", "tkAddOp", "沒有 -1 這個類型"},
      {2, "若", "11", "idKeyWord", "的「識別字類型」沒有 11 這個類型"},
      {2, "若", "idConst", "idConst", nullptr},
      {1, "或", "tkNot (10)", "tkNot", nullptr},  // picked from the list
  };
  for (const TCase& c : cases) {
    // Without this, the count of one error would include those of earlier cases.
    prompter.errors.clear();
    lv::Table& t = c.grid == 1 ? Tokens() : Idents();
    TypeCell(c.grid, RowOfAlias(t, c.alias), 1, c.typed);
    EXPECT_EQ(Cell(c.grid, RowOfAlias(t, c.alias), 1), c.shown) << c.typed;
    if (c.error) {
      ASSERT_EQ(prompter.errors.size(), 1) << c.typed;
      EXPECT_TRUE(prompter.errors[0].contains(U(c.error))) << prompter.errors[0].toStdString();
    } else {
      EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    }
  }
  // 2 * 3 still works: the refused 999 never reached the table.
  SetScript("2 * 3");
  Click("Button5");
  EXPECT_EQ(MemoText("mResult"), "6");
}

TEST_F(TablesTest, TableErrorsNameTheRowAndTheColumnsTitle) {
  Nav(1, "nbInsert");
  Nav(1, "nbPost");
  ASSERT_EQ(prompter.errors.size(), 1);
  // Rows are counted from 1 in messages, and the pending row follows the stored ones, hence
  // RowCount() + 1. Of the empty fields, the alias in the first column is the one reported.
  EXPECT_EQ(prompter.errors[0],
            U("第 %1 列的「元素符號別名」必須有值").arg(Tokens().RowCount() + 1));
  Nav(1, "nbCancel");

  QFile bad(TempPath("bad.cds"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("\x1f\x8b\x08");  // a compressed file, say
  bad.close();
  QFile broken(TempPath("broken.cds"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write(U("{\n  \"列\": [1,\n  2 3]\n}").toUtf8());
  broken.close();
  prompter.errors.clear();
  // The file names are used up in order, one for each dialog opened by the two clicks below.
  prompter.fileNames = {TempPath("bad.cds"), TempPath("broken.cds")};
  Click("bLoadToken");
  Click("bLoadToken");
  ASSERT_EQ(prompter.errors.size(), 2);
  EXPECT_EQ(prompter.errors[0],
            U("無法載入「%1」：不是有效的表格檔(第 1 行第 1 字元)").arg(TempPath("bad.cds")));
  EXPECT_EQ(prompter.errors[1],
            U("無法載入「%1」：不是有效的表格檔(第 3 行第 5 字元)").arg(TempPath("broken.cds")));
}

TEST_F(TablesTest, NavigatorMovesInsertsCancelsAndDeletes) {
  wb::TDBGrid* g = Grid(1);
  Nav(1, "nbLast");
  EXPECT_EQ(g->CurrentRow(), Tokens().RowCount() - 1);
  Nav(1, "nbPrior");
  EXPECT_EQ(g->CurrentRow(), Tokens().RowCount() - 2);
  Nav(1, "nbFirst");
  EXPECT_EQ(g->CurrentRow(), 0);
  Nav(1, "nbNext");
  EXPECT_EQ(g->CurrentRow(), 1);

  // An empty inserted row is refused on post and stays until cancelled.
  const Rows before = Snapshot(Tokens());
  Nav(1, "nbInsert");
  EXPECT_EQ(g->model()->rowCount(), Tokens().RowCount() + 1);
  Nav(1, "nbPost");
  EXPECT_EQ(prompter.errors.size(), 1);
  EXPECT_EQ(g->model()->rowCount(), Tokens().RowCount() + 1);
  Nav(1, "nbCancel");
  EXPECT_EQ(g->model()->rowCount(), Tokens().RowCount());
  EXPECT_EQ(Snapshot(Tokens()), before);

  // Deleting asks first.
  const int row = RowOfAlias(Tokens(), "且");
  g->GoToRow(row);
  // The first answer refuses, so the question is asked but the row stays; the second click,
  // answered with yes, removes it.
  prompter.confirmAnswer = false;
  Nav(1, "nbDelete");
  EXPECT_EQ(prompter.questions.size(), 1);
  EXPECT_EQ(Snapshot(Tokens()), before);
  prompter.confirmAnswer = true;
  Nav(1, "nbDelete");
  EXPECT_EQ(Tokens().RowCount(), static_cast<int>(before.size()) - 1);
  EXPECT_EQ(RowOfAlias(Tokens(), "且"), -1);

  // An edit opened and cancelled changes nothing.
  g->GoToRow(0);
  Nav(1, "nbEdit");
  auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
  ASSERT_NE(editor, nullptr);
  editor->setText("zz");
  // Taken while "zz" is still only in the open editor, so an edit that leaked into the table on
  // cancelling would show up as a difference.
  const Rows kept = Snapshot(Tokens());
  Nav(1, "nbCancel");
  EXPECT_EQ(Snapshot(Tokens()), kept);
  Nav(1, "nbRefresh");
  EXPECT_EQ(g->model()->rowCount(), Tokens().RowCount());
}

TEST_F(TablesTest, TheGridsFollowChangesMadeByARun) {
  SetScript(U("定義變數 cnt: 整數;\n開始\n  cnt := 1;\n結束"));
  const int rows = Grid(2)->model()->rowCount();
  Click("Button5");
  // Counts the model's rows, not the table's, so it proves that the grid learned of the row the
  // run added for cnt.
  EXPECT_EQ(Grid(2)->model()->rowCount(), rows + 1);
  EXPECT_GE(RowOfAlias(Idents(), "cnt"), 0);
}

TEST_F(TablesTest, SavingAndLoadingBothTablesGivesBackTheSameRows) {
  struct TCase {
    lv::Table& table;
    const char* save;
    const char* load;
    const char* file;
  };
  // TCase holds a reference, so even the copied case works on the engine's live table.
  for (TCase c : {TCase{Tokens(), "bSaveToken", "bLoadToken", "tokens.cds"},
                  TCase{Idents(), "bSaveIdent", "bLoadIdent", "idents.cds"}}) {
    const Rows original = Snapshot(c.table);
    prompter.fileNames = {TempPath(c.file)};
    Click(c.save);
    ASSERT_TRUE(QFile::exists(TempPath(c.file))) << prompter.errors.join('\n').toStdString();
    c.table.DeleteRow(0);
    c.table.DeleteRow(0);
    // Makes sure there is something to restore; otherwise the comparison after loading would hold
    // even if the load did nothing.
    ASSERT_NE(Snapshot(c.table), original);
    prompter.fileNames = {TempPath(c.file)};
    Click(c.load);
    EXPECT_EQ(Snapshot(c.table), original) << c.file;
  }
  EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
  using D = wb::TFileDialog;
  // Both tables share the same pair of dialogs, asked in the order save, load, save, load.
  EXPECT_EQ(prompter.dialogsAsked,
            (std::vector<D>{D::SaveDialog2, D::OpenDialog2, D::SaveDialog2, D::OpenDialog2}));
}

TEST_F(TablesTest, AWrongTableFileLeavesTheTableUnchanged) {
  prompter.fileNames = {TempPath("idents.cds")};
  Click("bSaveIdent");
  QFile garbage(TempPath("garbage.cds"));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write("this is no table");
  garbage.close();

  const Rows tokens = Snapshot(Tokens());
  // Three different failures: a valid file of the other table, a file that is no table, and a file
  // that does not exist. Each must give one error and leave the rows alone.
  prompter.fileNames = {TempPath("idents.cds"), TempPath("garbage.cds"), TempPath("missing.cds")};
  for (int i = 0; i < 3; ++i) Click("bLoadToken");
  EXPECT_EQ(prompter.errors.size(), 3) << prompter.errors.join('\n').toStdString();
  EXPECT_EQ(Snapshot(Tokens()), tokens);
  EXPECT_EQ(Grid(1)->model()->rowCount(), Tokens().RowCount());

  // The directory does not exist, so the file cannot be created; this adds the fourth error to the
  // three from loading.
  prompter.fileNames = {TempPath("no/such/dir/t.cds")};
  Click("bSaveToken");
  EXPECT_EQ(prompter.errors.size(), 4);
  // The window is still usable.
  SetScript("2*3");
  Click("Button5");
  EXPECT_EQ(MemoText("mResult"), "6");
}

TEST_F(TablesTest, CancellingAFileDialogDoesNothing) {
  const Rows tokens = Snapshot(Tokens());
  // An empty optional stands for a cancelled dialog, one for the load and one for the save.
  prompter.fileNames = {std::nullopt, std::nullopt};
  Click("bLoadToken");
  Click("bSaveIdent");
  EXPECT_EQ(Snapshot(Tokens()), tokens);
  EXPECT_TRUE(prompter.errors.isEmpty());
}

}  // namespace
}  // namespace wbtest
