// The grammar dictionary pane: showing the clicked entry (TreeView1Click)
// and inserting a grammar line into the editor (lbGrammarClick).
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTreeWidget>

#include "workbench/TextConv.h"
#include "workbench/TreeViewAdapter.h"
#include "workbench/ufInterpreterDemo.h"

namespace wb {

void TfInterpreterDemo::TreeView1Click() {
  QTreeWidgetItem* selected = TreeView1->currentItem();
  if (!selected) return;
  lbGrammar->clear();
  mDesc->clear();
  TTreeNodeItem* node = TTreeViewAdapter::NodeOf(selected);
  const lv::StringList* data = node ? node->Data() : nullptr;
  if (!data || data->Count() == 0) return;
  mDesc->setPlainText(FromCp950(data->Strings(0)));
  for (int i = 1; i < data->Count(); ++i) lbGrammar->addItem(FromCp950(data->Strings(i)));
}

void TfInterpreterDemo::lbGrammarClick() {
  if (QListWidgetItem* item = lbGrammar->currentItem(); item && item->isSelected()) {
    QTextCursor c = reSource->textCursor();
    c.insertText(item->text());  // replaces the selection, if any
    reSource->setTextCursor(c);
  }
  reSource->setFocus();
}

}  // namespace wb
