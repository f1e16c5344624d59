// The data-bound grid: binding, current row, open editor handling.
#include "workbench/DBGrid.h"

#include <QHeaderView>
#include <algorithm>

#include "workbench/TableModel.h"

namespace wb {

// Table view that keeps its place when its model resets and lets callers finish or drop an open
// cell edit. SetSource hooks the reset signals to save the current cell beforehand and go back to
// it through GoToRow. CommitEdit and CancelEdit act on the editor open in the current cell, if
// there is one.
TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void TDBGrid::SetSource(TTableModel* source) {
  source_ = source;
  setModel(source);
  if (!source) return;
  for (size_t c = 0; c < source->Columns().size(); ++c)
    setColumnWidth(static_cast<int>(c), source->Columns()[c].width);
  // Connected after setModel, so the view's own reset, which clears the current index, runs before
  // the row is restored.
  connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    savedRow_ = CurrentRow();
    savedColumn_ = std::max(0, currentIndex().column());
  });
  connect(source, &QAbstractItemModel::modelReset, this, [this] {
    if (savedRow_ >= 0) GoToRow(savedRow_);
  });
}

int TDBGrid::CurrentRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

void TDBGrid::GoToRow(int row) {
  if (!source_ || source_->rowCount() == 0) return;
  // If row 7 was saved and 5 rows remain, the last one, row 4, becomes current.
  row = std::clamp(row, 0, source_->rowCount() - 1);
  // After a reset no index is current, so the saved column is used.
  const int column = currentIndex().isValid() ? currentIndex().column() : savedColumn_;
  const QModelIndex i = source_->index(row, std::clamp(column, 0, source_->columnCount() - 1));
  setCurrentIndex(i);
  scrollTo(i);
}

bool TDBGrid::Editing() const {
  return indexWidget(currentIndex()) != nullptr;
}

void TDBGrid::CommitEdit() {
  if (QWidget* editor = indexWidget(currentIndex())) {
    // Closing alone would drop the typed text, so it is written to the model first.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void TDBGrid::CancelEdit() {
  if (QWidget* editor = indexWidget(currentIndex()))
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

}  // namespace wb
