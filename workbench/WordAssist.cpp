// The editor's word help: the completion list's life (opening by request
// or after typing, filtering, choosing, closing), its kinds in words, and
// the tooltip of the word under the mouse.
#include "workbench/WordAssist.h"

#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>
#include <exception>

#include "engine/gdInterpreter.h"
#include "workbench/CompletionList.h"
#include "workbench/EditorText.h"
#include "workbench/RichEditAdapter.h"
#include "workbench/SourceEditor.h"
#include "workbench/TextConv.h"

namespace wb {

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// An edit adding at most this many characters on one line is typing (an
// input method hands over a few characters at once); more is a paste.
constexpr int kMaxTypedChars = 8;

// The kinds the grammar dictionary has no category for, as the list names
// them; the others go by their category's caption.
struct TKindText {
  int32_t kind;
  const char* text;  // UTF-8
};
const TKindText kOwnKinds[] = {
    {idDefineFunc, "稿本函數"},
    {idDefineProc, "稿本程序"},
    {idLocalVariable, "區域變數"},
};

QString KindText(int32_t kind) {
  for (const TKindText& k : kOwnKinds)
    if (k.kind == kind) return U(k.text);
  return FromCp950(TgdInterpreter::GrammarCategoryCaption(kind));
}

bool InWord(QChar c) {
  return c.isLetterOrNumber() || c == '_';
}

}  // namespace

TWordAssist::TWordAssist(TSourceEditor& editor, TRichEditAdapter& source,
                         TgdInterpreter& interpreter, QWidget& listParent, THoverText hoverText)
    : QObject(nullptr),
      editor_(editor),
      source_(source),
      interpreter_(interpreter),
      hoverText_(std::move(hoverText)) {
  list_ = new TCompletionList(&listParent);
  delay_ = new QTimer(this);
  delay_->setSingleShot(true);
  delay_->setInterval(kCompletionDelayMs);
  connect(delay_, &QTimer::timeout, this, [this] {
    if (TypedWordLength() >= kTypedCharsBeforeCompletion) Update();
  });
  connect(editor_.document(), &QTextDocument::contentsChange, this, &TWordAssist::TextChanged);
  connect(&editor_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (list_->isVisible() && !inserting_) Update();
  });
  connect(list_, &TCompletionList::chosen, this, &TWordAssist::Choose);
  // Scrolling moves the typed word: the list follows it.
  for (QScrollBar* bar : {editor_.verticalScrollBar(), editor_.horizontalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      if (list_->isVisible() && !inserting_) Update();
    });
  editor_.installEventFilter(this);
  editor_.viewport()->installEventFilter(this);
}

void TWordAssist::Complete() {
  delay_->stop();
  asked_ = true;
  Update();
}

void TWordAssist::Close() {
  delay_->stop();
  asked_ = false;
  list_->hide();
}

void TWordAssist::SetAvailable(bool available) {
  available_ = available;
  if (!available_) Close();
}

int TWordAssist::TypedWordLength() const {
  const QTextCursor c = editor_.textCursor();
  if (c.hasSelection()) return 0;
  const QString line = c.block().text();
  const int at = c.positionInBlock();
  if (at < line.size() && InWord(line[at])) return 0;  // inside a word, not at its end
  int from = at;
  while (from > 0 && InWord(line[from - 1])) --from;
  return at - from;
}

void TWordAssist::TextChanged(int from, int removed, int added) {
  if (!available_ || inserting_ || source_.Applying() || list_->isVisible()) return;
  const QTextCursor c = editor_.textCursor();
  const bool typing = removed == 0 && added > 0 && added <= kMaxTypedChars &&
                      c.position() == from + added && c.block().position() <= from;
  if (typing && TypedWordLength() >= kTypedCharsBeforeCompletion) {
    delay_->start();
  } else {
    delay_->stop();
  }
}

void TWordAssist::Update() {
  const QTextCursor caret = editor_.textCursor();
  if (!available_ || caret.hasSelection()) {
    Close();
    return;
  }
  try {
    completion_ = CompletionAt(interpreter_, source_.Text(),
                               static_cast<size_t>(source_.OffsetAt(caret.position())));
  } catch (const std::exception&) {
    completion_ = {};  // a text the scanner cannot read offers nothing
  }
  if (completion_.items.empty() || (!asked_ && completion_.prefix.empty())) {
    Close();
    return;
  }
  std::vector<TCompletionList::TEntry> entries;
  for (const TCompletionItem& item : completion_.items) {
    QString word = FromCp950(item.alias);
    if (!item.otherAlias.empty()) word += " (" + FromCp950(item.otherAlias) + ")";
    entries.push_back({word, KindText(item.kind)});
  }
  // Under the start of the typed word.
  QTextCursor start(editor_.document());
  start.setPosition(source_.PositionAt(static_cast<int32_t>(completion_.prefixStart)));
  const QRect at = editor_.cursorRect(start);
  QWidget* parent = list_->parentWidget();
  list_->Open(entries, editor_.viewport()->mapTo(parent, at.bottomLeft()),
              editor_.viewport()->mapTo(parent, at.topLeft()));
}

void TWordAssist::Choose(int row) {
  if (row < 0 || row >= static_cast<int>(completion_.items.size())) return;
  const TCompletionItem item = completion_.items[static_cast<size_t>(row)];
  QTextCursor c = editor_.textCursor();
  const int caret = c.position();
  inserting_ = true;
  c.beginEditBlock();
  c.setPosition(source_.PositionAt(static_cast<int32_t>(completion_.prefixStart)));
  c.setPosition(caret, QTextCursor::KeepAnchor);
  c.insertText(FromCp950(item.insert));
  c.endEditBlock();
  editor_.setTextCursor(c);
  inserting_ = false;
  Close();
}

int TWordAssist::CharacterAt(QPoint at) const {
  const QTextCursor c = editor_.cursorForPosition(at);
  const QTextBlock block = c.block();
  if (!editor_.BlockRect(block).contains(at)) return -1;  // below the last line
  int position = c.position();
  // The nearest boundary is right of the character when the mouse is on
  // its right half.
  if (at.x() < editor_.cursorRect(c).x()) --position;
  const int lineEnd = block.position() + block.length() - 1;
  return position >= block.position() && position < lineEnd ? position : -1;
}

bool TWordAssist::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &editor_) {
    if (event->type() == QEvent::KeyPress) return list_->HandleKey(*static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusOut) Close();
  } else if (watched == editor_.viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      Close();
    } else if (event->type() == QEvent::ToolTip) {
      const auto* help = static_cast<QHelpEvent*>(event);
      const int position = CharacterAt(help->pos());
      QString text;
      try {
        if (position >= 0) text = hoverText_(position);
      } catch (const std::exception&) {
        text.clear();  // a tooltip has nothing to report an error with
      }
      if (text.isEmpty()) {
        QToolTip::hideText();
      } else {
        QToolTip::showText(help->globalPos(), text, editor_.viewport());
      }
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace wb
