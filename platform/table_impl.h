// The state of an in-memory table, shared by the table's source files:
// table.cpp (structure, rows, validation, order, notices), table_cursor.cpp
// (cursor, FindFirst, Locate, filter switches) and table_file.cpp (saving
// and loading).
//
// Internal to the table; the public interface is platform/table.h.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table.h"
#include "platform/table_filter.h"

namespace lv {

// One row: a value per field, in field order.
using TableRow = std::vector<FieldValue>;

// Order of two values of one index field: null first, integers by value,
// strings with ASCII letters folded (code page 950 aware).
int CompareIndexValue(const FieldDef& def, const FieldValue& a, const FieldValue& b);

// What a table holds. Table::Impl is this and nothing more; it is a struct
// of its own so that the helpers of the table's files can name it.
struct TableData {
  struct ObserverSlot {
    int id;                  // the number AddObserver returned
    Table::Observer notify;  // what to call
    bool removed;            // removed while notices were being sent; dropped afterwards
  };

  std::vector<FieldDef> fields;  // the declared fields, in order
  std::vector<int> index;        // field numbers of the index, most significant first; empty: none
  std::vector<TableRow> rows;    // every row, in index order (without an index: added order)
  int current = -1;              // position of the cursor's row; -1 past the end of the view
  std::string filterText;        // the filter text as it was set
  TableFilter filter;            // filterText parsed
  bool filtered = false;         // the filter restricts the view
  std::deque<ObserverSlot> observers;  // a deque: adding during a notice moves no slot
  int nextObserverId = 1;              // number for the next AddObserver
  int notifying = 0;                   // depth of Notify calls in progress

  // Checks a row position / field number; ETableError naming it.
  void CheckRow(int row) const;
  void CheckField(int field) const;

  // Order of two rows by the index fields.
  int CompareRows(const TableRow& a, const TableRow& b) const;
  // Position where a row goes: after every row that does not sort after it.
  int InsertPosition(const TableRow& row) const;

  // Pads `values` to one per field, turns empty strings into null and checks
  // types, sizes and required fields. `rowName` names the row in messages
  // ("" for a row being added or changed).
  void Validate(TableRow& values, const std::string& rowName = "") const;

  // Puts an already validated row in place and returns its position.
  int Insert(TableRow row);
  // Removes a row; the cursor keeps its row, or moves to the next visible
  // row when it stood on the removed one.
  void Erase(int row);

  bool Visible(int row) const { return !filtered || filter.Matches(rows[row]); }
  // First visible row at or after `from`, -1 when none.
  int NextVisible(int from) const;

  // Tells every observer that the table changed.
  void Notify();
};

struct Table::Impl : TableData {};

}  // namespace lv
