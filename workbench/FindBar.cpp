// The find bar: searching the editor's document, replacing, and the bar's
// two rows (find; replace) with their options.
#include "workbench/FindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace wb {

namespace {

// Searches and replaces in a plain-text editor, and builds the bar that drives this. The bar keeps
// no search state of its own: Options reads the controls afresh for each search, and the editor's
// cursor marks where the search goes on. FindInEditor moves that cursor to the match, which is
// what ReplaceOne then checks and replaces. The two free functions work without the bar, whose
// methods add the messages in the status label.
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Without flags Qt searches forward and ignores case. `wrap` has no Qt flag, so FindInEditor
// handles it by itself.
QTextDocument::FindFlags FlagsOf(const TFindOptions& o) {
  QTextDocument::FindFlags flags;
  if (o.matchCase) flags |= QTextDocument::FindCaseSensitively;
  if (o.wholeWord) flags |= QTextDocument::FindWholeWords;
  if (o.backward) flags |= QTextDocument::FindBackward;
  return flags;
}

}  // namespace

bool FindInEditor(QPlainTextEdit& editor, const TFindOptions& options) {
  if (options.text.isEmpty()) return false;
  QTextDocument& doc = *editor.document();
  const QTextDocument::FindFlags flags = FlagsOf(options);
  // A search from a cursor with a selection starts beyond that selection, so repeated calls move
  // from match to match.
  QTextCursor found = doc.find(options.text, editor.textCursor(), flags);
  // The second pass covers the whole document from its far end. When the only match is already
  // selected, it is found again and the result is true.
  if (found.isNull() && options.wrap) {
    QTextCursor from(&doc);
    from.movePosition(options.backward ? QTextCursor::End : QTextCursor::Start);
    found = doc.find(options.text, from, flags);
  }
  if (found.isNull()) return false;
  editor.setTextCursor(found);
  return true;
}

int ReplaceAllInEditor(QPlainTextEdit& editor, const TFindOptions& options,
                       const QString& replacement) {
  if (options.text.isEmpty()) return 0;
  QTextDocument& doc = *editor.document();
  TFindOptions forward = options;
  // Starting at position 0 and going forward visits the whole document once, so the direction and
  // wrap options don't matter here.
  forward.backward = false;
  QTextCursor edit(&doc);
  // The edit block belongs to the document, so it also groups the insertions made through `at`
  // into one undo step. It must be closed on the way out.
  edit.beginEditBlock();
  int count = 0;
  for (QTextCursor at = doc.find(options.text, 0, FlagsOf(forward)); !at.isNull();
       at = doc.find(options.text, at, FlagsOf(forward))) {
    // Leaves `at` behind the inserted text, where the next search starts, so a replacement is not
    // searched again: "a" by "aa" in "aba" gives "aabaa" and a count of 2.
    at.insertText(replacement);
    ++count;
  }
  edit.endEditBlock();
  return count;
}

TFindBar::TFindBar(QPlainTextEdit& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
  // Three rows, so the bar fits the editor's width: what to find with its
  // buttons; the options and what the last search found; the replace row.
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 2, 0, 0);
  rows->setSpacing(2);
  auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(U(caption), this);
    b->setObjectName(name);
    // Keeps Return in a text field from also pressing a button when the bar sits in a dialog.
    b->setAutoDefault(false);
    return b;
  };
  auto row = [rows] {
    auto* r = new QHBoxLayout;
    r->setSpacing(4);
    rows->addLayout(r);
    return r;
  };

  findText_ = new QLineEdit(this);
  findText_->setObjectName("edFindText");
  findText_->setPlaceholderText(U("尋找"));
  QPushButton* next = button("bFindNext", "下一個");
  next->setToolTip(U("尋找下一個 (F3)"));
  QPushButton* previous = button("bFindPrevious", "上一個");
  previous->setToolTip(U("尋找上一個 (Shift+F3)"));
  QPushButton* close = button("bFindClose", "關閉");
  close->setToolTip(U("關閉尋找列 (Esc)"));
  QHBoxLayout* findRow = row();
  findRow->addWidget(new QLabel(U("尋找："), this));
  findRow->addWidget(findText_, 1);
  findRow->addWidget(next);
  findRow->addWidget(previous);
  findRow->addWidget(close);

  matchCase_ = new QCheckBox(U("大小寫須相符"), this);
  wholeWord_ = new QCheckBox(U("全字拼寫須相符"), this);
  wrap_ = new QCheckBox(U("循環搜尋"), this);
  wrap_->setChecked(true);
  status_ = new QLabel(this);
  QHBoxLayout* optionRow = row();
  for (QWidget* w : std::initializer_list<QWidget*>{matchCase_, wholeWord_, wrap_})
    optionRow->addWidget(w);
  optionRow->addWidget(status_, 1);

  replaceRow_ = new QWidget(this);
  auto* replaceRow = new QHBoxLayout(replaceRow_);
  replaceRow->setContentsMargins(0, 0, 0, 0);
  replaceRow->setSpacing(4);
  replaceText_ = new QLineEdit(replaceRow_);
  replaceText_->setObjectName("edReplaceText");
  replaceText_->setPlaceholderText(U("取代為"));
  QPushButton* one = button("bReplace", "取代");
  one->setToolTip(U("取代選取的相符文字，再找下一個"));
  QPushButton* all = button("bReplaceAll", "全部取代");
  all->setToolTip(U("取代全部相符的文字 (可一次復原)"));
  // Adding the two buttons to this layout makes replaceRow_ their parent, so they are shown and
  // hidden with the row.
  replaceRow->addWidget(new QLabel(U("取代："), replaceRow_));
  replaceRow->addWidget(replaceText_, 1);
  replaceRow->addWidget(one);
  replaceRow->addWidget(all);
  rows->addWidget(replaceRow_);

  // The lambdas choose the direction; connected directly, the `checked` value of clicked would
  // arrive as `backward`.
  connect(findText_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
  connect(next, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(previous, &QPushButton::clicked, this, [this] { FindNext(true); });
  connect(replaceText_, &QLineEdit::returnPressed, this, &TFindBar::ReplaceOne);
  connect(one, &QPushButton::clicked, this, &TFindBar::ReplaceOne);
  connect(all, &QPushButton::clicked, this, &TFindBar::ReplaceAll);
  connect(close, &QPushButton::clicked, this, [this] {
    hide();
    editor_.setFocus();
  });
  // The bar starts hidden; Open shows it.
  hide();
}

TFindOptions TFindBar::Options(bool backward) const {
  // Filled by position in TFindOptions' member order; swapped flags would still compile, as all of
  // them are bool.
  return {findText_->text(), matchCase_->isChecked(), wholeWord_->isChecked(), wrap_->isChecked(),
          backward};
}

QString TFindBar::Status() const {
  return status_->text();
}

void TFindBar::Open(bool replace) {
  const QString selected = editor_.textCursor().selectedText();
  // selectedText marks line breaks with the paragraph separator. A selection over several lines is
  // not taken over, since the find field holds one line, and the previous search text stays.
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
    findText_->setText(selected);
  replaceRow_->setVisible(replace);
  status_->clear();
  show();
  findText_->setFocus();
  findText_->selectAll();
}

bool TFindBar::FindNext(bool backward) {
  const bool found = FindInEditor(editor_, Options(backward));
  // An empty search text also gives false, but without a message.
  status_->setText(found || findText_->text().isEmpty() ? QString()
                                                        : U("找不到「%1」").arg(findText_->text()));
  return found;
}

void TFindBar::ReplaceOne() {
  const QTextCursor c = editor_.textCursor();
  const Qt::CaseSensitivity cs = matchCase_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // Replaces only when the selection equals the search text under the current case setting, so
  // text selected for another reason is left alone. The first call may therefore only select a
  // match and the next one replace it.
  if (c.hasSelection() && c.selectedText().compare(findText_->text(), cs) == 0) {
    QTextCursor edit = c;
    // `edit` is a copy, but the insertion also moves the editor's own cursor behind the new text,
    // and FindNext goes on from there.
    edit.insertText(replaceText_->text());
  }
  FindNext();
}

int TFindBar::ReplaceAll() {
  const int count = ReplaceAllInEditor(editor_, Options(), replaceText_->text());
  status_->setText(count ? U("已取代 %1 處").arg(count) : U("找不到「%1」").arg(findText_->text()));
  return count;
}

void TFindBar::keyPressEvent(QKeyEvent* event) {
  // Escape typed in a field that doesn't use it comes up to the bar, so the bar closes and the
  // caret returns to the editor.
  if (event->key() == Qt::Key_Escape) {
    hide();
    editor_.setFocus();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace wb
