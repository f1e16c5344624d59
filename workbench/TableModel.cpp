// The grid's data source over lv::Table: cells, edits, the inserted row and
// following the table's change notices.
#include "workbench/TableModel.h"

#include <charconv>

#include "platform/cp950.h"
#include "platform/exception.h"
#include "workbench/EditorText.h"
#include "workbench/TextConv.h"

namespace wb {

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

}  // namespace

TTableModel::TTableModel(std::vector<TGridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent),
      columns_(std::move(columns)),
      display_(columns_.size()),
      kinds_(columns_.size(), 0) {}

// Values 0 to count - 1 are then accepted in the field; a count of 0 turns the check in Refusal
// off.
void TTableModel::SetKindCount(const std::string& field, int count) {
  for (size_t c = 0; c < columns_.size(); ++c)
    if (lv::cp950::SameText(columns_[c].field, field)) kinds_[c] = count;
}

// The reverse of FieldOf, found by trying each column; -1 when the grid has no column for the
// table's field.
int TTableModel::ColumnOf(int field) const {
  for (size_t c = 0; c < columns_.size(); ++c)
    if (FieldOf(static_cast<int>(c)) == field) return static_cast<int>(c);
  return -1;
}

// Names a cell for a refusal message. Rows count from 1 there, and a field without a column goes
// by its name in the table.
QString TTableModel::Where(int field, int row) const {
  const int column = ColumnOf(field);
  const QString title = column >= 0 ? U(columns_[static_cast<size_t>(column)].caption)
                                    : FromCp950(table_->Field(field).name);
  return U("第 %1 列的「%2」").arg(row + 1).arg(title);
}

// Returns the reason a value can't be stored, or nothing when it can. ParseCell asks for one cell,
// Post for each field of the inserted row.
std::optional<QString> TTableModel::Refusal(int field, int row, const lv::FieldValue& v) const {
  const lv::FieldDef& def = table_->Field(field);
  // An empty string counts as no value, just like null: refused in a required field, otherwise
  // accepted without the checks below.
  if (lv::IsNullValue(v) ||
      (std::holds_alternative<std::string>(v) && std::get<std::string>(v).empty())) {
    if (def.required) return Where(field, row) + U("必須有值");
    return std::nullopt;
  }
  // The text is already code page 950, so this counts bytes: three Chinese characters take 6 and
  // do not fit a size of 5.
  if (const auto* s = std::get_if<std::string>(&v); s && static_cast<int>(s->size()) > def.size)
    return Where(field, row) +
           U("最多 %1 個位元組 (一個中文字佔 2 個)，這個值有 %2 個").arg(def.size).arg(s->size());
  const int column = ColumnOf(field);
  const int kinds = column >= 0 ? kinds_[static_cast<size_t>(column)] : 0;
  // kinds is above 0 only when a column was found, which makes the index into display_ below
  // valid.
  if (const auto* i = std::get_if<int32_t>(&v); i && kinds > 0 && (*i < 0 || *i >= kinds)) {
    const auto& name = display_[static_cast<size_t>(column)];
    return Where(field, row) + U("沒有 %1 這個類型；可用的是 0 (%2) 到 %3 (%4)")
                                   .arg(*i)
                                   .arg(FromCp950(name ? name(0) : "0"))
                                   .arg(kinds - 1)
                                   .arg(FromCp950(name ? name(kinds - 1) : ""));
  }
  return std::nullopt;
}

// The observer registered in SetTable captures this object, so it has to be removed from a table
// that may live longer.
TTableModel::~TTableModel() {
  SetTable(nullptr);
}

// Detaches from the old table, which must still exist at this point, and discards a row being
// inserted, as its values are laid out by the old table's fields.
void TTableModel::SetTable(lv::Table* table) {
  if (table == table_) return;
  beginResetModel();
  if (table_ && observer_ >= 0) table_->RemoveObserver(observer_);
  observer_ = -1;
  table_ = table;
  inserting_ = false;
  insertValues_.clear();
  if (table_) observer_ = table_->AddObserver([this] { TableChanged(); });
  endResetModel();
}

void TTableModel::SetDisplayText(const std::string& field, TDisplayText provider) {
  for (size_t c = 0; c < columns_.size(); ++c)
    if (lv::cp950::SameText(columns_[c].field, field)) display_[c] = provider;
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TTableModel::TableChanged() {
  // The model's own changes send their own, narrower signals; a reset in the middle of them would
  // break their begin/end pairs and cost the views their selection.
  if (ownChange_) return;
  beginResetModel();
  endResetModel();
}

int TTableModel::FieldOf(int column) const {
  if (!table_ || column < 0 || column >= static_cast<int>(columns_.size())) return -1;
  return table_->FieldIndex(columns_[static_cast<size_t>(column)].field);
}

int TTableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !table_) return 0;
  return table_->RowCount() + (inserting_ ? 1 : 0);
}

int TTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// The inserted row sits just past the table's rows. Without one the result is -1, which equals no
// valid row, so callers can compare without asking first.
int TTableModel::InsertRow() const {
  return inserting_ ? table_->RowCount() : -1;
}

QVariant TTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const int field = FieldOf(index.column());
  if (field < 0 || index.row() < 0 || index.row() >= rowCount()) return {};
  // insertValues_ is indexed by the table's field, not by the grid's column.
  const lv::FieldValue& v = index.row() == InsertRow() ? insertValues_[static_cast<size_t>(field)]
                                                       : table_->Value(index.row(), field);
  if (const auto* s = std::get_if<std::string>(&v)) return FromCp950(*s);
  if (const auto* i = std::get_if<int32_t>(&v)) {
    const auto& provider = display_[static_cast<size_t>(index.column())];
    // Only the display role shows the name; the edit role gives the number, which is what
    // ParseCell reads back. An empty name falls back to the number too.
    if (role == Qt::DisplayRole && provider) {
      const std::string name = provider(*i);
      if (!name.empty()) return FromCp950(name);
    }
    return QString::number(*i);
  }
  return QString();
}

// Turns the typed text into a value for the field. An empty result means it was refused and
// editRefused has been emitted; a cleared integer cell is a success that holds a null value.
std::optional<lv::FieldValue> TTableModel::ParseCell(int field, int row, const QVariant& value) {
  const QString text = value.toString();
  std::optional<lv::FieldValue> v;
  if (table_->Field(field).type == lv::FieldType::String) {
    if (std::optional<int> at = FirstUnconvertible(text)) {
      // A character outside the basic plane takes two UTF-16 units, and both are needed to show
      // it.
      emit editRefused(Where(field, row) +
                       U("不能含有 code page 950 (Big5) 無法表示的字元「%1」")
                           .arg(text.mid(*at, text.at(*at).isHighSurrogate() ? 2 : 1)));
      return std::nullopt;
    }
    v = lv::FieldValue(ToCp950(text));
  } else {
    const QByteArray digits = text.trimmed().toUtf8();
    int32_t n = 0;
    // from_chars takes a minus sign but no plus, so a leading plus is skipped: "+7" gives 7.
    const char* first = digits.constData() + (digits.startsWith('+') ? 1 : 0);
    const char* last = digits.constData() + digits.size();
    auto [end, ec] = std::from_chars(first, last, n);
    if (digits.isEmpty()) {
      v = lv::FieldValue();
    } else if (ec != std::errc() || end != last) {
      // Catches both kinds of bad input: "12a" stops before the end, and 2147483648 does not fit
      // 32 bits.
      emit editRefused(Where(field, row) + U("必須是整數，「%1」不是整數").arg(text));
      return std::nullopt;
    } else {
      v = lv::FieldValue(n);
    }
  }
  if (std::optional<QString> why = Refusal(field, row, *v)) {
    emit editRefused(*why);
    return std::nullopt;
  }
  return v;
}

// Runs a change that may move row `from` to another place; `change` returns the row's new index.
// Persistent indexes are remapped so that selection and current cell follow their rows. False
// means the table threw, and the refusal has been emitted.
bool TTableModel::MoveWith(int from, const std::function<int()>& change) {
  emit layoutAboutToBeChanged();
  const QModelIndexList before = persistentIndexList();
  int to = from;
  ownChange_ = true;
  try {
    to = change();
  } catch (const lv::Exception&) {
    ownChange_ = false;
    // Closes the layout change begun above; the persistent indexes stay as they were.
    emit layoutChanged();
    emit editRefused(U("表格不接受第 %1 列的這個修改").arg(from + 1));
    return false;
  }
  ownChange_ = false;
  QModelIndexList after;
  for (const QModelIndex& i : before) {
    int r = i.row();
    // The rows between the two places shift by one. Moving row 1 to 3 turns rows 2 and 3 into 1
    // and 2; moving row 3 to 1 turns rows 1 and 2 into 2 and 3.
    if (r == from) {
      r = to;
    } else if (from < to && r > from && r <= to) {
      --r;
    } else if (to < from && r >= to && r < from) {
      ++r;
    }
    after << index(r, i.column());
  }
  changePersistentIndexList(before, after);
  emit layoutChanged();
  emit dataChanged(index(to, 0), index(to, columnCount() - 1));
  return true;
}

bool TTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole) return false;
  const int field = FieldOf(index.column());
  if (field < 0 || index.row() < 0 || index.row() >= rowCount()) return false;
  std::optional<lv::FieldValue> v = ParseCell(field, index.row(), value);
  if (!v) return false;
  // A cell of the inserted row is only kept here; the table sees nothing, and edited is not
  // emitted, until Post.
  if (index.row() == InsertRow()) {
    insertValues_[static_cast<size_t>(field)] = std::move(*v);
    emit dataChanged(index, index);
    return true;
  }
  const int row = index.row();
  if (table_->Value(row, field) == *v) return true;  // nothing changes: no edit
  if (!MoveWith(row, [&] { return table_->SetValue(row, field, std::move(*v)); })) return false;
  emit edited();
  return true;
}

Qt::ItemFlags TTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (FieldOf(index.column()) >= 0) f |= Qt::ItemIsEditable;
  return f;
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= static_cast<int>(columns_.size())) return {};
    return QString::fromUtf8(columns_[static_cast<size_t>(section)].caption);
  }
  return section == InsertRow() ? QString("*") : QString::number(section + 1);
}

void TTableModel::BeginInsert() {
  if (!table_ || inserting_) return;
  const int row = table_->RowCount();
  beginInsertRows({}, row, row);
  inserting_ = true;
  // One null value for each field of the table, including those the grid has no column for, as
  // Append takes the whole row.
  insertValues_.assign(static_cast<size_t>(table_->FieldCount()), lv::FieldValue());
  endInsertRows();
}

// Stores the inserted row and returns the index the table gave it, or nothing when there is no
// such row or it was refused; a refused row stays open with its values.
std::optional<int> TTableModel::Post() {
  if (!inserting_) return std::nullopt;
  const int from = InsertRow();
  // Cells the user never touched have not been through ParseCell, so this is where an empty
  // required field is found.
  for (int f = 0; f < static_cast<int>(insertValues_.size()); ++f) {
    if (std::optional<QString> why = Refusal(f, from, insertValues_[static_cast<size_t>(f)])) {
      emit editRefused(*why);
      return std::nullopt;
    }
  }
  int at = -1;
  bool ok = MoveWith(from, [&] {
    at = table_->Append(insertValues_);
    // Cleared only once Append has succeeded. The row count stays the same (5 + 1 before, 6 + 0
    // after), so a layout change is enough and no row insertion is announced.
    inserting_ = false;
    return at;
  });
  if (!ok) return std::nullopt;
  insertValues_.clear();
  emit edited();
  return at;
}

void TTableModel::CancelInsert() {
  if (!inserting_) return;
  const int row = InsertRow();
  beginRemoveRows({}, row, row);
  inserting_ = false;
  insertValues_.clear();
  endRemoveRows();
}

void TTableModel::DeleteRow(int row) {
  // With no inserted row, a `row` of -1 also lands here, and CancelInsert does nothing.
  if (row == InsertRow()) {
    CancelInsert();
    return;
  }
  if (!table_ || row < 0 || row >= table_->RowCount()) return;
  ownChange_ = true;
  try {
    beginRemoveRows({}, row, row);
    table_->DeleteRow(row);
    endRemoveRows();
  } catch (const lv::Exception&) {
    // The removal that was announced has to be closed even though the table threw; the reset in
    // Refresh then makes the views read the actual rows again.
    endRemoveRows();
    ownChange_ = false;
    Refresh();
    emit editRefused(U("無法刪除第 %1 列").arg(row + 1));
    return;
  }
  ownChange_ = false;
  emit edited();
}

void TTableModel::Refresh() {
  beginResetModel();
  endResetModel();
}

}  // namespace wb
