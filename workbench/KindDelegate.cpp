// The kind columns' drop-down editor.
#include "workbench/KindDelegate.h"

#include <QComboBox>
#include <QLineEdit>

namespace wb {

// Lets a cell be edited through an editable drop-down in which an item's place is the kind's
// number. setEditorData turns the stored number into a selected item, and setModelData turns the
// text back into a number for the model.
TKindDelegate::TKindDelegate(QStringList names, QObject* parent)
    : QStyledItemDelegate(parent), names_(std::move(names)) {}

QWidget* TKindDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex&) const {
  auto* box = new QComboBox(parent);
  box->setObjectName("cbKind");
  box->setEditable(true);  // a number may be typed too
  box->setInsertPolicy(QComboBox::NoInsert);
  for (int i = 0; i < names_.size(); ++i) box->addItem(QString("%1 (%2)").arg(names_[i]).arg(i), i);
  return box;
}

void TKindDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* box = static_cast<QComboBox*>(editor);
  bool ok = false;
  const int kind = index.data(Qt::EditRole).toInt(&ok);
  if (ok && kind >= 0 && kind < names_.size()) {
    box->setCurrentIndex(kind);
  } else {
    // Clearing the selection also empties the edit field, so the raw text has to be set
    // afterwards.
    box->setCurrentIndex(-1);
    box->setEditText(index.data(Qt::EditRole).toString());
  }
}

void TKindDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const {
  const QString text = static_cast<QComboBox*>(editor)->currentText().trimmed();
  // A name (as listed, or alone) stands for its number; anything else is
  // handed on as typed.
  for (int i = 0; i < names_.size(); ++i) {
    // Item 2 named "X" matches as "X (2)" or, in either case, as "x". A typed "2" matches neither
    // and goes on unchanged.
    if (text == static_cast<QComboBox*>(editor)->itemText(i) ||
        text.compare(names_[i], Qt::CaseInsensitive) == 0) {
      model->setData(index, QString::number(i), Qt::EditRole);
      return;
    }
  }
  model->setData(index, text, Qt::EditRole);
}

}  // namespace wb
