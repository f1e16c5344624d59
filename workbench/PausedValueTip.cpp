// PausedValueTip and the hover filter that shows it.
#include "workbench/PausedValueTip.h"

#include <QHelpEvent>
#include <QTextCursor>
#include <QToolTip>

#include "workbench/SourceEditor.h"
#include "workbench/TextConv.h"

namespace wb {

namespace {

// The key form of a name: ASCII letters upper case, everything else kept.
QString KeyOf(const QString& name) {
  // Only a to z are folded. QString::toUpper would also change letters outside ASCII, and names
  // that differ only there would then match.
  QString key = name;
  for (QChar& c : key)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
  return key;
}

}  // namespace

// The lists are searched in order and the first match wins, so a parameter or local hides a global
// of the same name. The tip keeps the spelling of `word`, not its upper-case key.
std::optional<QString> PausedValueTip(const TgdRunSnapshot& snapshot, const QString& word) {
  if (word.isEmpty()) return std::nullopt;
  const QString key = KeyOf(word);
  for (const std::vector<TgdNamedValue>* list :
       {&snapshot.Params, &snapshot.Locals, &snapshot.Globals}) {
    for (const TgdNamedValue& v : *list)
      if (KeyOf(FromCp950(v.Name)) == key) return word + " = " + FromCp950(v.Value);
  }
  return std::nullopt;
}

TPausedValueHover::TPausedValueHover(TSourceEditor& editor, std::function<bool()> running,
                                     std::function<const TgdRunSnapshot*()> paused)
    : QObject(&editor), editor_(editor), running_(std::move(running)), paused_(std::move(paused)) {}

bool TPausedValueHover::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
  // Returning false leaves the event to the editor's other tooltips.
  if (!running_()) return false;
  const TgdRunSnapshot* snapshot = paused_();
  const auto* help = static_cast<QHelpEvent*>(event);
  QTextCursor c = editor_.cursorForPosition(help->pos());
  c.select(QTextCursor::WordUnderCursor);
  const std::optional<QString> tip =
      snapshot ? PausedValueTip(*snapshot, c.selectedText()) : std::nullopt;
  if (tip) {
    QToolTip::showText(help->globalPos(), *tip, editor_.viewport());
  } else {
    QToolTip::hideText();
  }
  // The event is consumed even when there was nothing to show, because during a run no other
  // tooltip may handle it.
  return true;
}

}  // namespace wb
