// The table's cursor and lookups: first/next/end over the filtered view,
// field access and deletion at the cursor, FindFirst and Locate, and the
// filter text and switch that define the view.
//
// Lookups are on the interpreter's hot path (every identifier it reads is
// classified through FindFirst or Locate), so they bisect the index where
// they can and never allocate.
#include <algorithm>

#include "platform/cp950.h"
#include "platform/exception.h"
#include "platform/table.h"
#include "platform/table_impl.h"

namespace lv {

namespace {

// Locate compares at most this many fields at once; the lists the system
// uses name three, and a fixed array keeps a lookup free of allocation.
constexpr int kMaxLocateFields = 16;

// Does a field's value match a looked-for value under the options?
bool MatchesValue(const FieldDef& def, const FieldValue& have, const FieldValue& want,
                  const LocateOptions& options) {
  if (def.type == FieldType::String) {
    std::string_view h = TextOf(have), w = TextOf(want);
    if (options.partialKey) {
      if (!cp950::StartsText(w, h)) return false;  // letters folded, whole characters
      return options.caseInsensitive || h.compare(0, w.size(), w) == 0;
    }
    return options.caseInsensitive ? cp950::SameText(h, w) : h == w;
  }
  const int32_t* a = std::get_if<int32_t>(&have);
  const int32_t* b = std::get_if<int32_t>(&want);
  if (!a || !b) return !a && !b;
  return *a == *b;
}

}  // namespace

int TableData::NextVisible(int from) const {
  const int n = static_cast<int>(rows.size());
  for (int r = from < 0 ? 0 : from; r < n; ++r)
    if (Visible(r)) return r;
  return -1;
}

// ---- cursor ----

void Table::First() {
  impl_->current = impl_->NextVisible(0);
}

void Table::Next() {
  if (impl_->current >= 0) impl_->current = impl_->NextVisible(impl_->current + 1);
}

bool Table::Eof() const {
  return impl_->current < 0;
}

int Table::CurrentRow() const {
  return impl_->current;
}

void Table::SetCurrentRow(int row) {
  if (row != -1) impl_->CheckRow(row);
  impl_->current = row;
}

const FieldValue& Table::FieldByName(std::string_view name) const {
  int field = FieldIndexOrThrow(name);
  if (impl_->current < 0) throw ETableError("The table has no current row");
  return impl_->rows[impl_->current][field];
}

void Table::Delete() {
  if (impl_->current < 0) throw ETableError("The table has no current row to delete");
  impl_->Erase(impl_->current);
  impl_->Notify();
}

// ---- lookups ----

int Table::FindFirst(std::string_view key) const {
  const Impl& t = *impl_;
  if (t.index.empty()) throw ETableError("FindFirst needs a table with an index");
  const int f = t.index.front();
  const FieldDef& def = t.fields[f];
  FieldValue want;
  if (def.type == FieldType::String) {
    // Bisect on the text directly; building a FieldValue would allocate.
    auto it = std::lower_bound(t.rows.begin(), t.rows.end(), key,
                               [f](const TableRow& r, std::string_view k) {
                                 return cp950::CompareText(TextOf(r[f]), k) < 0;
                               });
    if (it == t.rows.end() || !cp950::SameText(TextOf((*it)[f]), key)) return -1;
    return static_cast<int>(it - t.rows.begin());
  }
  if (!key.empty()) {
    // An integer first field: the key must read as a 32-bit integer.
    int64_t v = 0;
    size_t i = 0;
    bool negative = key[0] == '-';
    if (negative) i = 1;
    if (i >= key.size()) return -1;
    for (; i < key.size(); ++i) {
      if (key[i] < '0' || key[i] > '9') return -1;
      v = v * 10 + (key[i] - '0');
      if (v > int64_t{INT32_MAX} + 1) return -1;
    }
    v = negative ? -v : v;
    if (v > INT32_MAX) return -1;
    want = static_cast<int32_t>(v);
  }
  auto it = std::lower_bound(t.rows.begin(), t.rows.end(), want,
                             [&def, f](const TableRow& r, const FieldValue& k) {
                               return CompareIndexValue(def, r[f], k) < 0;
                             });
  if (it == t.rows.end() || CompareIndexValue(def, (*it)[f], want) != 0) return -1;
  return static_cast<int>(it - t.rows.begin());
}

bool Table::Locate(std::string_view fields, const std::vector<FieldValue>& values,
                   LocateOptions options) {
  Impl& t = *impl_;
  // The field list, resolved into a fixed array.
  int nums[kMaxLocateFields];
  int count = 0;
  size_t start = 0;
  while (start <= fields.size()) {
    size_t end = fields.find(';', start);
    if (end == std::string_view::npos) end = fields.size();
    std::string_view name = fields.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (!name.empty()) {
      if (count == kMaxLocateFields)
        throw ETableError("Locate compares at most " + std::to_string(kMaxLocateFields) +
                          " fields");
      nums[count++] = FieldIndexOrThrow(name);
    }
    start = end + 1;
  }
  if (count == 0) throw ETableError("Locate needs at least one field");
  if (static_cast<int>(values.size()) != count)
    throw ETableError("Locate got " + std::to_string(values.size()) + " values for " +
                      std::to_string(count) + " fields");
  for (int i = 0; i < count; ++i) {
    const FieldDef& def = t.fields[nums[i]];
    const FieldValue& v = values[i];
    bool ok =
        IsNullValue(v) || (def.type == FieldType::String ? std::holds_alternative<std::string>(v)
                                                         : std::holds_alternative<int32_t>(v));
    if (!ok)
      throw ETableError("Locate: field \"" + def.name + "\" takes " +
                        (def.type == FieldType::String ? "a string" : "an integer"));
  }

  auto matchesRow = [&](int r) {
    if (!t.Visible(r)) return false;
    for (int i = 0; i < count; ++i)
      if (!MatchesValue(t.fields[nums[i]], t.rows[r][nums[i]], values[i], options)) return false;
    return true;
  };

  const int n = static_cast<int>(t.rows.size());
  int found = -1;
  if (!t.index.empty() && nums[0] == t.index.front()) {
    // Every match lies in the run of rows whose first index value equals
    // the looked-for one with letters folded (or, for a partial key, starts
    // with it); that run begins at the lower bound of the value.
    const int f = nums[0];
    const FieldDef& def = t.fields[f];
    const FieldValue& want = values[0];
    auto it = std::lower_bound(t.rows.begin(), t.rows.end(), want,
                               [&def, f](const TableRow& r, const FieldValue& k) {
                                 return CompareIndexValue(def, r[f], k) < 0;
                               });
    for (int r = static_cast<int>(it - t.rows.begin()); r < n; ++r) {
      const FieldValue& have = t.rows[r][f];
      bool inRun = def.type == FieldType::String && options.partialKey
                       ? cp950::StartsText(TextOf(want), TextOf(have))
                       : CompareIndexValue(def, have, want) == 0;
      if (!inRun) break;
      if (matchesRow(r)) {
        found = r;
        break;
      }
    }
  } else {
    for (int r = 0; r < n; ++r)
      if (matchesRow(r)) {
        found = r;
        break;
      }
  }
  if (found < 0) return false;
  t.current = found;
  return true;
}

// ---- filtered view ----

void Table::SetFilter(std::string_view text) {
  Impl& t = *impl_;
  if (text == t.filterText) return;
  t.filter.Parse(text, t.fields);  // throws before anything changes
  t.filterText = std::string(text);
  if (t.filtered) First();
  t.Notify();
}

const std::string& Table::Filter() const {
  return impl_->filterText;
}

void Table::SetFiltered(bool on) {
  Impl& t = *impl_;
  if (t.filtered == on) return;
  t.filtered = on;
  First();
  t.Notify();
}

bool Table::Filtered() const {
  return impl_->filtered;
}

bool Table::RowVisible(int row) const {
  impl_->CheckRow(row);
  return impl_->Visible(row);
}

std::vector<int> Table::VisibleRows() const {
  std::vector<int> out;
  const int n = RowCount();
  for (int r = 0; r < n; ++r)
    if (impl_->Visible(r)) out.push_back(r);
  return out;
}

}  // namespace lv
