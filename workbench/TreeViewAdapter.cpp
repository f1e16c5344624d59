// Tree nodes over QTreeWidgetItem and the tree over QTreeWidget.
#include "workbench/TreeViewAdapter.h"

#include <QIcon>
#include <QTreeWidget>

#include "workbench/TextConv.h"

namespace wb {

// Makes each engine node a tree widget item itself, so Qt's own parent and child links serve as
// the node links. AddChild puts nodes in, GetFirstNode, GetFirstChild and GetNextSibling walk
// them, and Clear reports them to the deletion handler before Qt frees them.
TTreeNodeItem::TTreeNodeItem(std::string text, int imageIndex, int selectedIndex)
    : QTreeWidgetItem(UserType),
      text_(std::move(text)),
      imageIndex_(imageIndex),
      selectedIndex_(selectedIndex) {
  setText(0, FromCp950(text_));
}

TTreeNodeItem::~TTreeNodeItem() = default;

IgdTreeNode* TTreeNodeItem::GetFirstChild() const {
  return childCount() > 0 ? TTreeViewAdapter::NodeOf(child(0)) : nullptr;
}

IgdTreeNode* TTreeNodeItem::GetNextSibling() const {
  auto* self = const_cast<TTreeNodeItem*>(this);
  if (QTreeWidgetItem* p = parent()) {
    const int i = p->indexOfChild(self);
    return i + 1 < p->childCount() ? TTreeViewAdapter::NodeOf(p->child(i + 1)) : nullptr;
  }
  // A top-level item has no parent item, so its siblings are found through the widget; an item in
  // no tree has none.
  QTreeWidget* tree = treeWidget();
  if (!tree) return nullptr;
  const int i = tree->indexOfTopLevelItem(self);
  return i + 1 < tree->topLevelItemCount() ? TTreeViewAdapter::NodeOf(tree->topLevelItem(i + 1))
                                           : nullptr;
}

TTreeViewAdapter::TTreeViewAdapter(QTreeWidget& tree, std::vector<QIcon> images)
    : tree_(tree), images_(std::move(images)) {}

TTreeViewAdapter::~TTreeViewAdapter() = default;

// The constructor's UserType tag is what makes the downcast valid; items of another type give
// null.
TTreeNodeItem* TTreeViewAdapter::NodeOf(QTreeWidgetItem* item) {
  return item && item->type() == QTreeWidgetItem::UserType ? static_cast<TTreeNodeItem*>(item)
                                                           : nullptr;
}

void TTreeViewAdapter::BeginUpdate() {
  // Only the outermost pair switches painting: after two BeginUpdate calls, the first EndUpdate
  // leaves depth 1 and the second repaints. An EndUpdate without a BeginUpdate is ignored.
  if (updateDepth_++ == 0) tree_.setUpdatesEnabled(false);
}

void TTreeViewAdapter::EndUpdate() {
  if (updateDepth_ > 0 && --updateDepth_ == 0) tree_.setUpdatesEnabled(true);
}

void TTreeViewAdapter::NotifyDeletion(QTreeWidgetItem* item) {
  // Children are reported before their parent.
  for (int i = 0; i < item->childCount(); ++i) NotifyDeletion(item->child(i));
  if (TTreeNodeItem* node = NodeOf(item); node && onDeletion_) onDeletion_(*this, *node);
}

void TTreeViewAdapter::Clear() {
  // Must come before clear(), which deletes the items the handler is given.
  for (int i = 0; i < tree_.topLevelItemCount(); ++i) NotifyDeletion(tree_.topLevelItem(i));
  tree_.clear();
}

IgdTreeNode* TTreeViewAdapter::AddChild(IgdTreeNode* parent, const std::string& text,
                                        int imageIndex, int selectedIndex) {
  auto* item = new TTreeNodeItem(text, imageIndex, selectedIndex);
  if (imageIndex >= 0 && imageIndex < static_cast<int>(images_.size()))
    item->setIcon(0, images_[static_cast<size_t>(imageIndex)]);
  // A null parent fails the cast too, so the node becomes a top-level one.
  if (auto* p = dynamic_cast<TTreeNodeItem*>(parent)) {
    p->addChild(item);
  } else {
    tree_.addTopLevelItem(item);
  }
  return item;
}

IgdTreeNode* TTreeViewAdapter::GetFirstNode() const {
  return tree_.topLevelItemCount() > 0 ? NodeOf(tree_.topLevelItem(0)) : nullptr;
}

}  // namespace wb
