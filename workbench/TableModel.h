// The data source of a grid: a Qt table model over an in-memory table
// (lv::Table) that follows the table's change notices.
//
// Cell edits go straight into the table; a value the table would refuse (a
// missing required value, a value too long, a text that is no number, a
// number that is no kind) is reported through editRefused, in words that
// name the row and the column's title, and the row keeps its old values. A row
// being inserted lives here (as the last row of the model) until it is
// posted, since an empty row is not a valid table row.
//
// In this file: TGridColumn, TTableModel.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/table.h"

namespace wb {

// One column of a grid.
struct TGridColumn {
  const char* field;    // name of the table's field
  const char* caption;  // column title, UTF-8
  int width;            // initial width in pixels
};

class TTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The text shown for an integer value of a field (a kind's name, say);
  // an empty text shows the number itself.
  using TDisplayText = std::function<std::string(int32_t)>;

  explicit TTableModel(std::vector<TGridColumn> columns, QObject* parent = nullptr);
  ~TTableModel() override;

  // Connects the data source to a table (null: to none). The table must
  // outlive the connection.
  void SetTable(lv::Table* table);
  lv::Table* Table() const { return table_; }
  const std::vector<TGridColumn>& Columns() const { return columns_; }
  // Makes `provider` the display text of the integer field `field`.
  void SetDisplayText(const std::string& field, TDisplayText provider);
  // The integer field `field` holds one of `count` kinds, 0 .. count - 1;
  // any other number is refused.
  void SetKindCount(const std::string& field, int count);

  // ---- Qt model ----
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // ---- record operations ----
  bool Inserting() const { return inserting_; }
  // Model row of the row being inserted; -1 when none.
  int InsertRow() const;
  // Starts a new, empty row (the last row of the model).
  void BeginInsert();
  // Appends the inserted row to the table; its model row, or none when the
  // table refuses it (editRefused tells why; the row stays to be corrected).
  std::optional<int> Post();
  void CancelInsert();
  // Deletes the table row `row` (the inserted row: cancels it).
  void DeleteRow(int row);
  // Reads the table again.
  void Refresh();

 signals:
  // An edit was refused; the message says why.
  void editRefused(const QString& message);
  // An edit reached the table: a changed cell, a posted row, a deleted row.
  void edited();

 private:
  int FieldOf(int column) const;  // table field of a column; -1 when the table has none
  int ColumnOf(int field) const;  // grid column of a table field; -1 when none
  // "第 N 列的「TITLE」": a cell named for a message, by the column's title.
  QString Where(int field, int row) const;
  // Why the table would refuse `value` in field `field` of model row `row`;
  // none when it takes it.
  std::optional<QString> Refusal(int field, int row, const lv::FieldValue& value) const;
  // The value an edit's text stands for; none when refused (editRefused
  // says why).
  std::optional<lv::FieldValue> ParseCell(int field, int row, const QVariant& value);
  void TableChanged();
  // Runs `change`, which moves table row `from` to the row it returns,
  // keeping the views' current and selected rows on it.
  bool MoveWith(int from, const std::function<int()>& change);

  std::vector<TGridColumn> columns_;          // the grid's columns, in order
  std::vector<TDisplayText> display_;         // display text per column (may be empty)
  std::vector<int> kinds_;                    // per column: number of kinds it holds; 0: any
  lv::Table* table_ = nullptr;                // the connected table; not owned
  int observer_ = -1;                         // id of our observer on table_
  bool ownChange_ = false;                    // the table is being changed by us
  bool inserting_ = false;                    // a new row is being entered
  std::vector<lv::FieldValue> insertValues_;  // values of that row, by field
};

}  // namespace wb
