// The editor of a kind column (TokenKind, IdentType): a drop-down of the
// kinds' names, which also takes a typed number. What it hands the model is
// the kind's number, or the typed text when that names no kind, so that the
// model refuses it with its message.
//
// In this file: TKindDelegate.
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace wb {

class TKindDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // `names`: the kinds' names by their number.
  TKindDelegate(QStringList names, QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 private:
  QStringList names_;  // kind names, by number
};

}  // namespace wb
