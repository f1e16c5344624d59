// A grid bound to a data source (TTableModel): column titles and widths
// from the source's columns, a current row that survives the source being
// re-read, and committing or discarding an open cell editor on request.
//
// In this file: TDBGrid.
#pragma once

#include <QTableView>

namespace wb {

class TTableModel;

class TDBGrid : public QTableView {
  Q_OBJECT

 public:
  explicit TDBGrid(QWidget* parent = nullptr);

  void SetSource(TTableModel* source);
  TTableModel* Source() const { return source_; }

  // The current row; -1 when there is none.
  int CurrentRow() const;
  // Makes `row` current (clamped to the rows there are), keeping the column.
  void GoToRow(int row);
  // A cell editor is open.
  bool Editing() const;
  // Writes the open editor's text into the source and closes the editor.
  void CommitEdit();
  // Closes the open editor, discarding its text.
  void CancelEdit();

 private:
  TTableModel* source_ = nullptr;  // the data source; not owned
  int savedRow_ = -1;              // current row before the source was re-read
  int savedColumn_ = 0;            // and its column
};

}  // namespace wb
