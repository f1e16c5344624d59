// The completion list of the script editor: a small list of words (each
// with its kind) that opens under the caret without taking the focus, so
// the editor goes on receiving every keystroke. While it is open the
// editor hands it the keys that move through the list, choose a word or
// close it (HandleKey); everything else stays the editor's.
//
// In this file: TCompletionList.
#pragma once

#include <QString>
#include <QTreeWidget>
#include <vector>

class QKeyEvent;

namespace wb {

class TCompletionList : public QTreeWidget {
  Q_OBJECT

 public:
  // One line of the list.
  struct TEntry {
    QString word;  // "若 (if)": the word, with its other-language form
    QString kind;  // the kind, in words
  };

  explicit TCompletionList(QWidget* parent);

  // Fills the list (the first line current) and shows it with its top left
  // corner at `below`, or with its bottom at `above` when there is no room
  // under the caret, in the parent's coordinates.
  void Open(const std::vector<TEntry>& entries, QPoint below, QPoint above);
  // The current line; -1 when none.
  int CurrentRow() const;
  // A key typed in the editor while the list is open: Up, Down, Page Up and
  // Page Down move through the list, Enter and Tab choose the current line,
  // Esc closes the list. True when the list took the key.
  bool HandleKey(const QKeyEvent& key);

 signals:
  // Line `row` was chosen (Enter, Tab, a double click).
  void chosen(int row);

 private:
  void Step(int rows);
};

}  // namespace wb
