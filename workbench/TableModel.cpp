// The grid's data source over lv::Table: cells, edits, the inserted row and
// following the table's change notices.
#include "workbench/TableModel.h"

#include <charconv>

#include "platform/cp950.h"
#include "platform/exception.h"
#include "workbench/TextConv.h"

namespace wb {

TTableModel::TTableModel(std::vector<TGridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)), display_(columns_.size()) {}

TTableModel::~TTableModel() {
  SetTable(nullptr);
}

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

int TTableModel::InsertRow() const {
  return inserting_ ? table_->RowCount() : -1;
}

QVariant TTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const int field = FieldOf(index.column());
  if (field < 0 || index.row() < 0 || index.row() >= rowCount()) return {};
  const lv::FieldValue& v = index.row() == InsertRow() ? insertValues_[static_cast<size_t>(field)]
                                                       : table_->Value(index.row(), field);
  if (const auto* s = std::get_if<std::string>(&v)) return FromCp950(*s);
  if (const auto* i = std::get_if<int32_t>(&v)) {
    const auto& provider = display_[static_cast<size_t>(index.column())];
    if (role == Qt::DisplayRole && provider) {
      const std::string name = provider(*i);
      if (!name.empty()) return FromCp950(name);
    }
    return QString::number(*i);
  }
  return QString();
}

std::optional<lv::FieldValue> TTableModel::ParseCell(int field, const QVariant& value) {
  const QString text = value.toString();
  try {
    if (table_->Field(field).type == lv::FieldType::String) return lv::FieldValue(ToCp950(text));
    const QByteArray digits = text.trimmed().toUtf8();
    if (digits.isEmpty()) return lv::FieldValue();
    int32_t n = 0;
    const char* first = digits.constData() + (digits.startsWith('+') ? 1 : 0);
    const char* last = digits.constData() + digits.size();
    auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last) {
      emit editRefused(QString("'%1' is not a valid integer value").arg(text));
      return std::nullopt;
    }
    return lv::FieldValue(n);
  } catch (const lv::Exception& e) {
    emit editRefused(FromCp950(e.Message()));
    return std::nullopt;
  }
}

bool TTableModel::MoveWith(int from, const std::function<int()>& change) {
  emit layoutAboutToBeChanged();
  const QModelIndexList before = persistentIndexList();
  int to = from;
  ownChange_ = true;
  try {
    to = change();
  } catch (const lv::Exception& e) {
    ownChange_ = false;
    emit layoutChanged();
    emit editRefused(FromCp950(e.Message()));
    return false;
  }
  ownChange_ = false;
  QModelIndexList after;
  for (const QModelIndex& i : before) {
    int r = i.row();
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
  std::optional<lv::FieldValue> v = ParseCell(field, value);
  if (!v) return false;
  if (index.row() == InsertRow()) {
    insertValues_[static_cast<size_t>(field)] = std::move(*v);
    emit dataChanged(index, index);
    return true;
  }
  const int row = index.row();
  return MoveWith(row, [&] { return table_->SetValue(row, field, std::move(*v)); });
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
  insertValues_.assign(static_cast<size_t>(table_->FieldCount()), lv::FieldValue());
  endInsertRows();
}

std::optional<int> TTableModel::Post() {
  if (!inserting_) return std::nullopt;
  const int from = InsertRow();
  int at = -1;
  bool ok = MoveWith(from, [&] {
    at = table_->Append(insertValues_);
    inserting_ = false;
    return at;
  });
  if (!ok) return std::nullopt;
  insertValues_.clear();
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
  } catch (const lv::Exception& e) {
    endRemoveRows();
    ownChange_ = false;
    Refresh();
    emit editRefused(FromCp950(e.Message()));
    return;
  }
  ownChange_ = false;
}

void TTableModel::Refresh() {
  beginResetModel();
  endResetModel();
}

}  // namespace wb
