// The navigator: its button table, what each button does, and which
// buttons can be used.
#include "workbench/DBNavigator.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <iterator>
#include <optional>

#include "workbench/DBGrid.h"
#include "workbench/TableModel.h"

namespace wb {

namespace {

// Ties a row of tool buttons to a grid's current row and its data source. The constructor builds
// the buttons from one table, and a click goes through BtnClick, which moves the grid or calls the
// source and then runs UpdateButtons. Signals from the source and from the grid's selection run
// UpdateButtons too, so the buttons follow changes made outside the navigator. SetGrid makes those
// connections, and only when the grid already has its source.
struct TButtonSpec {
  const char* name;     // object name
  const char* caption;  // text on the button, UTF-8
  const char* hint;     // tool tip, UTF-8
};

// By TNavigateBtn (order matters: one row per button, in its order). The
// captions use only characters of code page 950, which the window's
// Chinese font holds.
constexpr TButtonSpec kButtons[] = {
    {"nbFirst", "|←", "第一筆"},       {"nbPrior", "←", "上一筆"}, {"nbNext", "→", "下一筆"},
    {"nbLast", "→|", "最後一筆"},      {"nbInsert", "＋", "新增"}, {"nbDelete", "－", "刪除"},
    {"nbEdit", "▲", "編輯"},           {"nbPost", "√", "存入"},    {"nbCancel", "×", "取消編輯"},
    {"nbRefresh", "重讀", "重新讀取"},
};
// Catches a missing or extra row; two swapped rows would still compile and give a button the wrong
// caption.
static_assert(std::size(kButtons) == static_cast<size_t>(kNavigateBtnCount));

}  // namespace

TDBNavigator::TDBNavigator(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int i = 0; i < kNavigateBtnCount; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(kButtons[i].name);
    b->setText(QString::fromUtf8(kButtons[i].caption));
    b->setToolTip(QString::fromUtf8(kButtons[i].hint));
    b->setMinimumWidth(25);
    layout->addWidget(b);
    buttons_[static_cast<size_t>(i)] = b;
    // The loop index doubles as the enum value, so buttons_, kButtons and TNavigateBtn must share
    // one order.
    connect(b, &QToolButton::clicked, this, [this, i] { BtnClick(static_cast<TNavigateBtn>(i)); });
  }
  UpdateButtons();
}

void TDBNavigator::SetGrid(TDBGrid* grid) {
  grid_ = grid;
  if (grid_ && grid_->Source()) {
    TTableModel* source = grid_->Source();
    connect(source, &QAbstractItemModel::modelReset, this, &TDBNavigator::UpdateButtons);
    connect(source, &QAbstractItemModel::layoutChanged, this, &TDBNavigator::UpdateButtons);
    connect(source, &QAbstractItemModel::rowsInserted, this, &TDBNavigator::UpdateButtons);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &TDBNavigator::UpdateButtons);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TDBNavigator::UpdateButtons);
  }
  UpdateButtons();
}

void TDBNavigator::UpdateButtons() {
  TTableModel* source = grid_ ? grid_->Source() : nullptr;
  const int rows = source ? source->rowCount() : 0;
  const int row = grid_ ? grid_->CurrentRow() : -1;
  // A source can be there without a table; insert, post, cancel and refresh need the table as
  // well.
  const bool bound = source && source->Table();
  auto enable = [this](TNavigateBtn b, bool on) { Button(b)->setEnabled(on); };
  // With rows but no current row (-1) all four moves stay enabled. Of 5 rows, row 4 turns off next
  // and last, row 0 first and prior.
  enable(TNavigateBtn::nbFirst, rows > 0 && row != 0);
  enable(TNavigateBtn::nbPrior, rows > 0 && row != 0);
  enable(TNavigateBtn::nbNext, rows > 0 && row != rows - 1);
  enable(TNavigateBtn::nbLast, rows > 0 && row != rows - 1);
  enable(TNavigateBtn::nbInsert, bound && !source->Inserting());
  enable(TNavigateBtn::nbDelete, rows > 0);
  enable(TNavigateBtn::nbEdit, rows > 0);
  enable(TNavigateBtn::nbPost, bound);
  enable(TNavigateBtn::nbCancel, bound);
  enable(TNavigateBtn::nbRefresh, bound);
}

void TDBNavigator::BtnClick(TNavigateBtn which) {
  if (!grid_ || !grid_->Source()) return;
  TTableModel& source = *grid_->Source();
  const int row = grid_->CurrentRow();
  switch (which) {
    case TNavigateBtn::nbFirst:
      grid_->GoToRow(0);
      break;
    case TNavigateBtn::nbPrior:
      grid_->GoToRow(row - 1);
      break;
    case TNavigateBtn::nbNext:
      // With no current row, -1 + 1 leads to the first row.
      grid_->GoToRow(row + 1);
      break;
    case TNavigateBtn::nbLast:
      grid_->GoToRow(source.rowCount() - 1);
      break;
    case TNavigateBtn::nbInsert:
      // Stores the open cell before the source's rows change; InsertRow is asked for the new row
      // only after BeginInsert.
      grid_->CommitEdit();
      source.BeginInsert();
      grid_->GoToRow(source.InsertRow());
      break;
    case TNavigateBtn::nbDelete:
      if (row < 0) break;
      grid_->CancelEdit();
      // No question is asked for the row being inserted, or when no callback is set.
      if (row != source.InsertRow() && confirmDelete_ && !confirmDelete_()) break;
      source.DeleteRow(row);
      // The same number now means the row that followed; after deleting row 4 of 5, GoToRow clamps
      // 4 to 3.
      grid_->GoToRow(row);
      break;
    case TNavigateBtn::nbEdit:
      if (row < 0) grid_->GoToRow(0);
      if (grid_->currentIndex().isValid()) grid_->edit(grid_->currentIndex());
      break;
    case TNavigateBtn::nbPost:
      grid_->CommitEdit();
      // For an existing row CommitEdit is enough; only a row being inserted goes through Post.
      // When Post returns no row, the grid is not moved.
      if (source.Inserting()) {
        if (std::optional<int> at = source.Post()) grid_->GoToRow(*at);
      }
      break;
    case TNavigateBtn::nbCancel:
      // Works in two steps: with an editor open, the first click closes only that, and the next
      // one drops the row being inserted.
      if (grid_->Editing()) {
        grid_->CancelEdit();
      } else if (source.Inserting()) {
        source.CancelInsert();
        grid_->GoToRow(row);
      }
      break;
    case TNavigateBtn::nbRefresh:
      grid_->CommitEdit();
      source.Refresh();
      break;
  }
  UpdateButtons();
}

}  // namespace wb
