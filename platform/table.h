// The in-memory table: typed fields, rows kept in the order of an index,
// a cursor, locate, a filtered view given as a filter text, change
// notices, and saving to / loading from a file.
//
// Rows are held in index order (by the index fields, string fields compared
// with ASCII letters folded, code page 950 aware; rows with equal keys keep
// the order they were added in). Without an index rows stay in the order
// they were added. A row position is an index into that order; positions
// shift when rows are added or removed.
//
// Values are null, a 32-bit integer or a code page 950 string. An empty
// string stored into a string field is null. A value longer than its field,
// a missing required value or a value of the wrong type is an ETableError
// and leaves the row as it was.
//
// The filter language: field names (letter case ignored), = <> < > <= >=,
// single-quoted strings with doubled inner quotes, integers, and, or, not,
// parentheses, "is null", "is not null". String comparisons in a filter are
// exact. A malformed filter text is an ETableError.
//
// File format: JSON (UTF-8 texts) naming the format and version, the fields
// with their types and sizes, the index and the rows. Saving writes a
// temporary file beside the target and renames it; loading a file that is
// not such a table, or whose fields differ from this table's, is an
// ETableError (EFileError when it cannot be read) and changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lv {

enum class FieldType : uint8_t { String, Integer };

struct FieldDef {
  std::string name;  // as declared; looked up with letter case ignored
  FieldType type;
  int size = 0;  // maximum length in bytes of a String field
  bool required = false;
};

// null, an integer or a code page 950 string.
using FieldValue = std::variant<std::monostate, int32_t, std::string>;

inline bool IsNullValue(const FieldValue& v) {
  return std::holds_alternative<std::monostate>(v);
}

struct LocateOptions {
  bool caseInsensitive = false;  // fold ASCII letters of string fields
  bool partialKey = false;       // a string field matches when it starts with the value
};

class Table {
 public:
  Table();
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // ---- structure (before the first row) ----
  void AddField(FieldDef def);
  // The index fields, separated by ";" ("IdentAlias;IdentType").
  void SetIndexFields(std::string_view names);
  int FieldCount() const;
  const FieldDef& Field(int i) const;
  int FieldIndex(std::string_view name) const;         // -1 when there is none
  int FieldIndexOrThrow(std::string_view name) const;  // ETableError naming it

  // ---- rows, by position in index order (ignoring the filter) ----
  int RowCount() const;
  const FieldValue& Value(int row, int field) const;
  // The string of a field ("" for null) and the integer (0 for null).
  const std::string& StringAt(int row, int field) const;
  int32_t IntAt(int row, int field) const;
  bool IsNull(int row, int field) const;

  // Adds a row from values in field order (missing trailing values are
  // null); returns its position. The cursor moves to the new row.
  int Append(std::vector<FieldValue> values);
  // Replaces one row's values (validated as a whole); the row may move to
  // keep the index order; returns its new position.
  int SetRow(int row, std::vector<FieldValue> values);
  int SetValue(int row, int field, FieldValue value);
  void DeleteRow(int row);
  void ClearRows();

  // Position of the first row in index order whose first index field equals
  // `key` with ASCII letters folded; -1 when there is none. O(log n).
  // Ignores the filter.
  int FindFirst(std::string_view key) const;

  // ---- cursor over the filtered view ----
  void First();
  void Next();
  bool Eof() const;
  int CurrentRow() const;  // position of the current row, -1 when none
  void SetCurrentRow(int row);
  // Value of a field of the current row by name (ETableError without one).
  const FieldValue& FieldByName(std::string_view name) const;
  // Deletes the current row; the cursor moves to the row after it.
  void Delete();
  // Finds the first row of the view whose fields (";"-separated names)
  // match `values`, makes it current and returns true; false otherwise
  // (the cursor stays). Uses the index when the first field named is the
  // first index field and the match folds letter case, or is exact.
  bool Locate(std::string_view fields, const std::vector<FieldValue>& values,
              LocateOptions options = {});

  // ---- filtered view ----
  void SetFilter(std::string_view text);  // parses; throws on a malformed text
  const std::string& Filter() const;
  void SetFiltered(bool on);
  bool Filtered() const;
  bool RowVisible(int row) const;  // passes the filter (always, when not filtered)
  std::vector<int> VisibleRows() const;

  // ---- files ----
  void SaveToFile(const std::string& path) const;  // path in UTF-8
  void LoadFromFile(const std::string& path);

  // ---- change notices ----
  // Called after every change of rows, filter or structure.
  using Observer = std::function<void()>;
  int AddObserver(Observer observer);
  void RemoveObserver(int id);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;  // fields, rows, index, cursor, filter, observers
};

}  // namespace lv
