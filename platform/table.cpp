// The in-memory table: structure, row access, adding, changing and
// removing rows with their validation and index order, and change notices.
//
// In this file: value order and validation helpers, structure, row access,
// row changes, then observers. The cursor, locate and the filtered view are
// in table_cursor.cpp, the filter language in table_filter.cpp, files in
// table_file.cpp.
#include "platform/table.h"

#include <algorithm>

#include "platform/cp950.h"
#include "platform/exception.h"
#include "platform/table_impl.h"

namespace lv {

namespace {

std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

// Expects a non-null value: a null would be worded as "a string". Validate skips nulls before it
// builds the message that uses this.
const char* TypeWord(const FieldValue& v) {
  return std::holds_alternative<int32_t>(v) ? "an integer" : "a string";
}

}  // namespace

// ---- order and validation ----

int CompareIndexValue(const FieldDef& def, const FieldValue& a, const FieldValue& b) {
  if (def.type == FieldType::String) return cp950::CompareText(TextOf(a), TextOf(b));
  const int32_t* ia = std::get_if<int32_t>(&a);
  const int32_t* ib = std::get_if<int32_t>(&b);
  // Reached when at least one side is null. Null against 5 gives 0 - 1 = -1, 5 against null gives
  // 1, and two nulls give 0, so they count as equal keys.
  if (!ia || !ib) return (ia ? 1 : 0) - (ib ? 1 : 0);  // null first
  // Compared rather than subtracted, since a difference such as INT32_MIN - 1 would overflow.
  return *ia < *ib ? -1 : (*ia > *ib ? 1 : 0);
}

void TableData::CheckRow(int row) const {
  if (row < 0 || row >= static_cast<int>(rows.size()))
    throw ETableError("Row index out of range (" + std::to_string(row) + ")");
}

void TableData::CheckField(int field) const {
  if (field < 0 || field >= static_cast<int>(fields.size()))
    throw ETableError("Field index out of range (" + std::to_string(field) + ")");
}

// The first index field that differs decides. Without index fields any two rows compare equal,
// which is why SetRow then replaces a row in place.
int TableData::CompareRows(const TableRow& a, const TableRow& b) const {
  for (int f : index)
    if (int c = CompareIndexValue(fields[f], a[f], b[f])) return c;
  return 0;
}

int TableData::InsertPosition(const TableRow& row) const {
  if (index.empty()) return static_cast<int>(rows.size());
  // The upper bound puts a new row behind those with an equal key, which keeps them in order of
  // arrival: with keys 1, 2, 2, 3 a new 2 goes to position 3. The bisection relies on the rows
  // already being in index order.
  auto it = std::upper_bound(
      rows.begin(), rows.end(), row,
      [this](const TableRow& r, const TableRow& x) { return CompareRows(r, x) < 0; });
  return static_cast<int>(it - rows.begin());
}

// Changes `values` in place, padding it and turning empty strings into null, so callers must store
// the same vector they passed. It touches no rows, so a throw leaves the table unchanged as long
// as it runs before Insert. A non-empty `rowName` is put in front of each message.
void TableData::Validate(TableRow& values, const std::string& rowName) const {
  const std::string where = rowName.empty() ? "" : rowName + ": ";
  if (values.size() > fields.size())
    throw ETableError(where + "Too many values (" + std::to_string(values.size()) + ") for the " +
                      std::to_string(fields.size()) + " fields of the table");
  // Pads missing trailing values with null, the variant's first alternative. The size check has to
  // come first, or surplus values would be cut off silently.
  values.resize(fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    const FieldDef& def = fields[i];
    FieldValue& v = values[i];
    // Done before the null test so that an empty string fails a required field. It applies
    // whatever the field type, so an integer field takes "" as null too.
    if (const std::string* s = std::get_if<std::string>(&v); s && s->empty()) v = std::monostate{};
    if (IsNullValue(v)) {
      if (def.required)
        throw ETableError(where + "Field " + Quoted(def.name) + " must have a value");
      continue;
    }
    const bool wantString = def.type == FieldType::String;
    if (wantString != std::holds_alternative<std::string>(v))
      throw ETableError(where + "Field " + Quoted(def.name) + " takes " +
                        (wantString ? "a string" : "an integer") + ", not " + TypeWord(v));
    if (wantString) {
      // Counts bytes, not characters: a double-byte character uses two of the field's size.
      size_t len = std::get<std::string>(v).size();
      if (len > static_cast<size_t>(def.size))
        throw ETableError(where + "Field " + Quoted(def.name) + " holds at most " +
                          std::to_string(def.size) + " bytes; the value has " +
                          std::to_string(len));
    }
  }
}

// Neither validates nor notifies; the caller does both, so that it can settle the cursor before
// observers run.
int TableData::Insert(TableRow row) {
  int pos = InsertPosition(row);
  rows.insert(rows.begin() + pos, std::move(row));
  // Keeps the cursor on the same row: with the cursor at 3, inserting at 3 moves it to 4. A cursor
  // of -1 stays, as `pos` is never negative.
  if (current >= pos) ++current;
  return pos;
}

void TableData::Erase(int row) {
  rows.erase(rows.begin() + row);
  // Once the row is gone its successor sits at the same position, so the search for the next
  // visible row starts at `row` itself. It yields -1 when no visible row follows.
  if (current > row)
    --current;
  else if (current == row)
    current = NextVisible(row);
}

// ---- structure ----

Table::Table() : impl_(std::make_unique<Impl>()) {}

Table::~Table() = default;

void Table::AddField(FieldDef def) {
  if (!impl_->rows.empty())
    throw ETableError("Cannot add field " + Quoted(def.name) + " to a table that has rows");
  if (def.name.empty()) throw ETableError("A field needs a name");
  if (FieldIndex(def.name) >= 0) throw ETableError("Field " + Quoted(def.name) + " already exists");
  if (def.type == FieldType::String && def.size <= 0)
    throw ETableError("String field " + Quoted(def.name) + " needs a size of at least 1 byte");
  impl_->fields.push_back(std::move(def));
  impl_->Notify();
}

// The new index is collected in a local vector, so an unknown name throws with the old index still
// in place. Blank parts are skipped, and a text without names removes the index.
void Table::SetIndexFields(std::string_view names) {
  if (!impl_->rows.empty()) throw ETableError("Cannot change the index of a table that has rows");
  std::vector<int> index;
  size_t start = 0;
  // For "A;B" `start` runs 0, 2, 4 and stops past the length 3. When it equals the length, substr
  // gives an empty name, which is skipped.
  while (start <= names.size()) {
    size_t end = names.find(';', start);
    if (end == std::string_view::npos) end = names.size();
    std::string_view name = names.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) index.push_back(FieldIndexOrThrow(name));
    start = end + 1;
  }
  impl_->index = std::move(index);
  impl_->Notify();
}

int Table::FieldCount() const {
  return static_cast<int>(impl_->fields.size());
}

const FieldDef& Table::Field(int i) const {
  impl_->CheckField(i);
  return impl_->fields[i];
}

int Table::FieldIndex(std::string_view name) const {
  const auto& fields = impl_->fields;
  for (size_t i = 0; i < fields.size(); ++i)
    if (cp950::SameText(fields[i].name, name)) return static_cast<int>(i);
  return -1;
}

int Table::FieldIndexOrThrow(std::string_view name) const {
  int i = FieldIndex(name);
  if (i < 0) throw ETableError("The table has no field " + Quoted(name));
  return i;
}

// ---- row access ----

int Table::RowCount() const {
  return static_cast<int>(impl_->rows.size());
}

const FieldValue& Table::Value(int row, int field) const {
  impl_->CheckRow(row);
  impl_->CheckField(field);
  return impl_->rows[row][field];
}

const std::string& Table::StringAt(int row, int field) const {
  // Static, so the reference returned for a null outlives the call.
  static const std::string kEmpty;
  const FieldValue& v = Value(row, field);
  if (impl_->fields[field].type != FieldType::String)
    throw ETableError("Field " + Quoted(impl_->fields[field].name) + " is not a string field");
  const std::string* s = std::get_if<std::string>(&v);
  return s ? *s : kEmpty;
}

int32_t Table::IntAt(int row, int field) const {
  const FieldValue& v = Value(row, field);
  if (impl_->fields[field].type != FieldType::Integer)
    throw ETableError("Field " + Quoted(impl_->fields[field].name) + " is not an integer field");
  const int32_t* i = std::get_if<int32_t>(&v);
  return i ? *i : 0;
}

bool Table::IsNull(int row, int field) const {
  return IsNullValue(Value(row, field));
}

// ---- row changes ----

int Table::Append(std::vector<FieldValue> values) {
  impl_->Validate(values);
  int pos = impl_->Insert(std::move(values));
  // Overrides the shift made by Insert; the new row becomes current even if the filter hides it.
  impl_->current = pos;
  impl_->Notify();
  return pos;
}

int Table::SetRow(int row, std::vector<FieldValue> values) {
  impl_->CheckRow(row);
  impl_->Validate(values);
  Impl& t = *impl_;
  int pos = row;
  if (t.CompareRows(t.rows[row], values) == 0) {
    t.rows[row] = std::move(values);  // same key: the row keeps its place
  } else {
    // Noted before the erase, because afterwards `current == row` would mean the following row.
    // Erase is not used here, as it would move the cursor on to the next visible row.
    const bool wasCurrent = t.current == row;
    t.rows.erase(t.rows.begin() + row);
    if (t.current > row) --t.current;
    pos = t.Insert(std::move(values));
    if (wasCurrent) t.current = pos;
  }
  t.Notify();
  return pos;
}

int Table::SetValue(int row, int field, FieldValue value) {
  impl_->CheckRow(row);
  impl_->CheckField(field);
  // Edits a copy, so a value that fails validation in SetRow leaves the stored row untouched.
  std::vector<FieldValue> values = impl_->rows[row];
  values[field] = std::move(value);
  return SetRow(row, std::move(values));
}

void Table::DeleteRow(int row) {
  impl_->CheckRow(row);
  impl_->Erase(row);
  impl_->Notify();
}

void Table::ClearRows() {
  if (impl_->rows.empty()) return;
  impl_->rows.clear();
  impl_->current = -1;
  impl_->Notify();
}

// ---- change notices ----

int Table::AddObserver(Observer observer) {
  int id = impl_->nextObserverId++;
  impl_->observers.push_back({id, std::move(observer), false});
  return id;
}

void Table::RemoveObserver(int id) {
  auto& list = impl_->observers;
  auto it = std::find_if(list.begin(), list.end(), [id](const TableData::ObserverSlot& s) {
    return s.id == id && !s.removed;
  });
  if (it == list.end()) return;
  // Erasing during a notice would shift the slots that Notify is walking by position.
  if (impl_->notifying > 0)
    it->removed = true;  // it may be the one running; drop it when the notice is over
  else
    list.erase(it);
}

void TableData::Notify() {
  // Observers may add or remove observers while being told; those added now
  // hear from the next change on, removed ones are skipped and dropped once
  // no notice is running.
  struct Depth {
    // The destructor lowers the count even when an observer throws, so later notices are not
    // mistaken for nested ones.
    int& n;
    explicit Depth(int& d) : n(d) { ++n; }
    ~Depth() { --n; }
  };
  {
    Depth depth(notifying);
    const size_t count = observers.size();
    for (size_t i = 0; i < count; ++i) {
      ObserverSlot& slot = observers[i];
      if (!slot.removed && slot.notify) slot.notify();
    }
  }
  // An observer that changes the table starts a nested notice. That one ends with the count at 1
  // and drops nothing; the outermost reaches 0 and clears the removed slots.
  if (notifying == 0) std::erase_if(observers, [](const ObserverSlot& s) { return s.removed; });
}

}  // namespace lv
