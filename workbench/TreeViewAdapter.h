// The grammar dictionary tree as the engine's tree view: a QTreeWidget
// whose items are engine nodes carrying a text, image indexes and a data
// list owned by the item.
//
// In this file: TTreeNodeItem (one node), TTreeViewAdapter (the tree).
#pragma once

#include <QTreeWidgetItem>
#include <memory>
#include <string>
#include <vector>

#include "engine/gdTreeIntf.h"

class QIcon;
class QTreeWidget;

namespace wb {

class TTreeNodeItem : public QTreeWidgetItem, public IgdTreeNode {
 public:
  TTreeNodeItem(std::string text, int imageIndex, int selectedIndex);
  ~TTreeNodeItem() override;

  std::string Text() const override { return text_; }
  int ImageIndex() const override { return imageIndex_; }
  int SelectedIndex() const { return selectedIndex_; }
  lv::StringList* Data() const override { return data_.get(); }
  void SetData(std::unique_ptr<lv::StringList> data) override { data_ = std::move(data); }
  std::unique_ptr<lv::StringList> TakeData() override { return std::move(data_); }
  IgdTreeNode* GetFirstChild() const override;
  IgdTreeNode* GetNextSibling() const override;

 private:
  std::string text_;                      // the node's text, code page 950
  int imageIndex_;                        // image shown beside the node
  int selectedIndex_;                     // image meant for the selected node
  std::unique_ptr<lv::StringList> data_;  // the node's data list; freed with the node
};

class TTreeViewAdapter : public IgdTreeView {
 public:
  // `images`: the image list, by index (an index outside it shows none).
  TTreeViewAdapter(QTreeWidget& tree, std::vector<QIcon> images);
  ~TTreeViewAdapter() override;

  void BeginUpdate() override;
  void EndUpdate() override;
  void Clear() override;
  IgdTreeNode* AddChild(IgdTreeNode* parent, const std::string& text, int imageIndex,
                        int selectedIndex) override;
  IgdTreeNode* GetFirstNode() const override;
  void SetOnDeletion(DeletionHandler handler) override { onDeletion_ = std::move(handler); }

  // The node of a tree item (null for an item that is not one).
  static TTreeNodeItem* NodeOf(QTreeWidgetItem* item);

 private:
  void NotifyDeletion(QTreeWidgetItem* item);

  QTreeWidget& tree_;
  std::vector<QIcon> images_;   // the image list
  DeletionHandler onDeletion_;  // called for each node Clear deletes
  int updateDepth_ = 0;         // nesting of BeginUpdate
};

}  // namespace wb
