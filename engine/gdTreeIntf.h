// The tree-view control as the engine sees it when it builds the grammar
// dictionary: nodes with a text, image indexes and a data list owned by the
// node, walked by first child and next sibling.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/stringlist.h"

class IgdTreeNode {
 public:
  virtual ~IgdTreeNode() = default;
  virtual std::string Text() const = 0;  // code page 950
  virtual int ImageIndex() const = 0;
  virtual lv::StringList* Data() const = 0;  // null when the node has none
  virtual void SetData(std::unique_ptr<lv::StringList> data) = 0;
  // Hands the node's data to the caller (null when it has none).
  virtual std::unique_ptr<lv::StringList> TakeData() = 0;
  virtual IgdTreeNode* GetFirstChild() const = 0;
  virtual IgdTreeNode* GetNextSibling() const = 0;
};

class IgdTreeView {
 public:
  // Called for every node the tree deletes, before it goes.
  using DeletionHandler = std::function<void(IgdTreeView& sender, IgdTreeNode& node)>;

  virtual ~IgdTreeView() = default;
  virtual void BeginUpdate() = 0;  // suspend redrawing
  virtual void EndUpdate() = 0;    // resume redrawing
  // Deletes every node, calling the deletion handler for each.
  virtual void Clear() = 0;
  // Adds a node under `parent` (a top-level node when null) and returns it.
  virtual IgdTreeNode* AddChild(IgdTreeNode* parent, const std::string& text, int imageIndex,
                                int selectedIndex) = 0;
  virtual IgdTreeNode* GetFirstNode() const = 0;
  virtual void SetOnDeletion(DeletionHandler handler) = 0;
};
