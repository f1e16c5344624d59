// The find and replace bar under the script editor, and the searches it
// runs on a plain-text editor.
//
// In this file: TFindOptions, FindInEditor, ReplaceAllInEditor, TFindBar.
#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace wb {

struct TFindOptions {
  QString text;            // what to look for
  bool matchCase = false;  // 大小寫須相符
  bool wholeWord = false;  // 全字拼寫須相符
  bool wrap = true;        // past the end, go on from the start
  bool backward = false;   // towards the start
};

// Selects the next match after (or before) the caret; false when there is
// none, the selection and caret unchanged.
bool FindInEditor(QPlainTextEdit& editor, const TFindOptions& options);
// Replaces every match by `replacement` as one step of the editing
// history; the number replaced.
int ReplaceAllInEditor(QPlainTextEdit& editor, const TFindOptions& options,
                       const QString& replacement);

class TFindBar : public QWidget {
  Q_OBJECT

 public:
  explicit TFindBar(QPlainTextEdit& editor, QWidget* parent = nullptr);

  // Shows the bar (with its replace row when `replace`), the find field
  // holding the editor's selection when there is one, focused.
  void Open(bool replace);
  // The next (or previous) match; says so on the bar when there is none.
  bool FindNext(bool backward = false);
  // Replaces the selected match and selects the next one.
  void ReplaceOne();
  // Replaces every match (one undo step); says how many on the bar.
  int ReplaceAll();
  TFindOptions Options(bool backward = false) const;

  // ---- the controls, for tests ----
  QLineEdit* FindText() const { return findText_; }
  QLineEdit* ReplaceText() const { return replaceText_; }
  QCheckBox* MatchCase() const { return matchCase_; }
  QCheckBox* WholeWord() const { return wholeWord_; }
  QCheckBox* Wrap() const { return wrap_; }
  // What the last search said ("找不到 …", "已取代 N 處").
  QString Status() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPlainTextEdit& editor_;  // the editor searched
  QLineEdit* findText_;     // what to look for
  QLineEdit* replaceText_;  // what to put instead
  QCheckBox* matchCase_;    // the options
  QCheckBox* wholeWord_;
  QCheckBox* wrap_;
  QWidget* replaceRow_;  // the replace field and its buttons
  QLabel* status_;       // what the last search found
};

}  // namespace wb
