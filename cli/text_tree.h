// A tree-view control held in memory, for building the grammar dictionary
// without a window, and the dictionary's text form.
//
// Nodes own their data lists. Clear calls the deletion handler for every
// node, children before their parent, before the node goes.
//
// In this file: TextTreeNode, TextTreeView, and DictionaryText.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gdTreeIntf.h"

namespace lv::cli {

class TextTreeNode final : public IgdTreeNode {
 public:
  using Siblings = std::vector<std::unique_ptr<TextTreeNode>>;

  // `siblings` is the list the node stands in, at `index`.
  TextTreeNode(std::string text, int imageIndex, const Siblings* siblings, size_t index);

  std::string Text() const override { return text_; }
  int ImageIndex() const override { return imageIndex_; }
  lv::StringList* Data() const override { return data_.get(); }
  void SetData(std::unique_ptr<lv::StringList> data) override { data_ = std::move(data); }
  std::unique_ptr<lv::StringList> TakeData() override { return std::move(data_); }
  IgdTreeNode* GetFirstChild() const override;
  IgdTreeNode* GetNextSibling() const override;

  Siblings& Children() { return children_; }
  const Siblings& Children() const { return children_; }

 private:
  std::string text_;                      // the node's text, code page 950
  int imageIndex_;                        // image index (kept, not shown)
  std::unique_ptr<lv::StringList> data_;  // the node's data list, or null
  const Siblings* siblings_;              // the list this node stands in
  size_t index_;                          // its position there
  Siblings children_;                     // child nodes, in order
};

// Destroying the tree frees the nodes and their lists without calling the
// deletion handler.
class TextTreeView final : public IgdTreeView {
 public:
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void Clear() override;
  IgdTreeNode* AddChild(IgdTreeNode* parent, const std::string& text, int imageIndex,
                        int selectedIndex) override;
  IgdTreeNode* GetFirstNode() const override;
  void SetOnDeletion(DeletionHandler handler) override { onDeletion_ = std::move(handler); }

  const TextTreeNode::Siblings& Roots() const { return roots_; }

 private:
  // Calls the deletion handler for `node`'s children, then for `node`.
  void NotifyDeletion(TextTreeNode& node);

  TextTreeNode::Siblings roots_;  // top-level nodes, in order
  DeletionHandler onDeletion_;    // called for every node Clear deletes
};

// The grammar dictionary built into `tree` as UTF-8 text: each category
// caption on a line of its own; under it, indented by two blanks, each
// entry's text; under the entry "    說明: " and its description, then one
// line "    語法: " and the grammar line for each grammar line, in order.
std::string DictionaryText(const TextTreeView& tree);

}  // namespace lv::cli
