// Word help in the script editor, in both keyword languages: the
// completion list (mnCompleteClick, Ctrl+Space), the tooltip of the word
// under the mouse (HoverText: the one place that decides what it shows)
// and the grammar dictionary at the caret's word (mnDictionaryClick, F1).
#include <QTextBlock>
#include <QTreeWidget>

#include "engine/gdWordHelp.h"
#include "workbench/RichEditAdapter.h"
#include "workbench/SourceEditor.h"
#include "workbench/TextConv.h"
#include "workbench/WordAssist.h"
#include "workbench/ufInterpreterDemo.h"

namespace wb {

namespace {

// The tooltip of a dictionary entry: the entry, its grammar lines (in both
// languages, as the dictionary lists them), its description.
QString ExplanationTip(const TWordExplanation& e) {
  auto html = [](const std::string& cp950) {
    return FromCp950(cp950).toHtmlEscaped().replace('\n', "<br>");
  };
  // The grammar lines are kept whole; the description wraps.
  QString tip = "<p style='white-space:pre'><b>" + html(e.entry) + "</b>";
  for (const std::string& line : e.lines) tip += "<br>" + html(line);
  tip += "</p>";
  if (!e.description.empty()) tip += "<hr><p>" + html(e.description) + "</p>";
  return tip;
}

}  // namespace

void TfInterpreterDemo::ConnectWordHelp() {
  wordAssist_ = std::make_unique<TWordAssist>(*reSource, *sourceEdit_, *gdInterpreter1, *this,
                                              [this](int position) { return HoverText(position); });
}

void TfInterpreterDemo::mnCompleteClick() {
  reSource->setFocus();
  wordAssist_->Complete();
}

QString TfInterpreterDemo::HoverText(int position) {
  const TWordExplanation e = ExplainWordAt(*gdInterpreter1, sourceEdit_->Text(),
                                           static_cast<size_t>(sourceEdit_->OffsetAt(position)));
  return e.found ? ExplanationTip(e) : QString();
}

void TfInterpreterDemo::mnDictionaryClick() {
  // The word at the caret, or the one that ends there.
  const std::string text = sourceEdit_->Text();
  const auto caret = static_cast<size_t>(sourceEdit_->OffsetAt(reSource->textCursor().position()));
  TWordExplanation e = ExplainWordAt(*gdInterpreter1, text, caret);
  if (!e.found && caret > 0) e = ExplainWordAt(*gdInterpreter1, text, caret - 1);
  TreeView1->setFocus();
  if (!e.found) return;
  const QString category = FromCp950(TgdInterpreter::GrammarCategoryCaption(e.kind));
  const QString entry = FromCp950(e.entry);
  for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
    QTreeWidgetItem* head = TreeView1->topLevelItem(i);
    if (head->text(0) != category) continue;
    for (int j = 0; j < head->childCount(); ++j) {
      if (head->child(j)->text(0) != entry) continue;
      TreeView1->setCurrentItem(head->child(j));
      TreeView1->scrollToItem(head->child(j));
      TreeView1Click();  // its panes, also when it was selected already
      return;
    }
  }
}

}  // namespace wb
