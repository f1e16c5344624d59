// A tree-view control for tests of the grammar dictionary: it records the
// nodes built (text, image indexes, data list), the redraw suspensions and
// the deletion handler.
//
// Like a real tree control whose node data is a bare reference, deleting a
// node does not free its data: the deletion handler must. A list still
// attached to a node when the node goes is kept in `orphaned`, so that a
// test can count the lists that a real tree would have leaked.
//
// In this file: FakeTreeNode, FakeTreeView, and helpers that read the tree
// back as UTF-8.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gdTreeIntf.h"
#include "platform/cp950.h"
#include "platform/stringlist.h"

class FakeTreeNode final : public IgdTreeNode {
 public:
  using Siblings = std::vector<std::unique_ptr<FakeTreeNode>>;

  FakeTreeNode(std::string text, int image, int selected, const Siblings* siblings, size_t index)
      : text_(std::move(text)),
        image_(image),
        selected_(selected),
        siblings_(siblings),
        index_(index) {}

  std::string Text() const override { return text_; }
  int ImageIndex() const override { return image_; }
  int SelectedIndex() const { return selected_; }
  lv::StringList* Data() const override { return data_.get(); }
  void SetData(std::unique_ptr<lv::StringList> data) override { data_ = std::move(data); }
  std::unique_ptr<lv::StringList> TakeData() override { return std::move(data_); }
  IgdTreeNode* GetFirstChild() const override {
    return children_.empty() ? nullptr : children_.front().get();
  }
  IgdTreeNode* GetNextSibling() const override {
    return index_ + 1 < siblings_->size() ? (*siblings_)[index_ + 1].get() : nullptr;
  }

  Siblings& Children() { return children_; }
  const Siblings& Children() const { return children_; }

 private:
  std::string text_;                      // the node's text, code page 950
  int image_;                             // image index
  int selected_;                          // selected-image index
  std::unique_ptr<lv::StringList> data_;  // the attached list, or null
  const Siblings* siblings_;              // the list this node stands in
  size_t index_;                          // its position there
  Siblings children_;                     // child nodes, in order
};

class FakeTreeView final : public IgdTreeView {
 public:
  void BeginUpdate() override {
    ++beginCalls;
    ++updateDepth;
  }
  void EndUpdate() override {
    ++endCalls;
    --updateDepth;
  }
  void Clear() override {
    for (auto& node : roots) Delete(*node);
    roots.clear();
  }
  IgdTreeNode* AddChild(IgdTreeNode* parent, const std::string& text, int imageIndex,
                        int selectedIndex) override {
    FakeTreeNode::Siblings& list = parent ? static_cast<FakeTreeNode*>(parent)->Children() : roots;
    list.push_back(
        std::make_unique<FakeTreeNode>(text, imageIndex, selectedIndex, &list, list.size()));
    return list.back().get();
  }
  IgdTreeNode* GetFirstNode() const override {
    return roots.empty() ? nullptr : roots.front().get();
  }
  void SetOnDeletion(DeletionHandler handler) override { onDeletion = std::move(handler); }

  // Lists alive: those attached to nodes plus those orphaned by deletions.
  int LiveLists() const {
    int n = static_cast<int>(orphaned.size());
    for (const auto& root : roots) n += CountLists(*root);
    return n;
  }
  // Every node below the top level.
  int EntryCount() const {
    int n = 0;
    for (const auto& root : roots) n += static_cast<int>(root->Children().size());
    return n;
  }

  FakeTreeNode::Siblings roots;                           // top-level nodes, in order
  DeletionHandler onDeletion;                             // the handler installed, if any
  std::vector<std::unique_ptr<lv::StringList>> orphaned;  // data left on deleted nodes
  int deletedNodes = 0;                                   // nodes deleted by Clear
  int updateDepth = 0;                                    // BeginUpdate calls not yet ended
  int beginCalls = 0;                                     // BeginUpdate calls in all
  int endCalls = 0;                                       // EndUpdate calls in all

 private:
  void Delete(FakeTreeNode& node) {
    for (auto& child : node.Children()) Delete(*child);
    if (onDeletion) onDeletion(*this, node);
    if (auto left = node.TakeData()) orphaned.push_back(std::move(left));
    ++deletedNodes;
  }
  static int CountLists(const FakeTreeNode& node) {
    int n = node.Data() ? 1 : 0;
    for (const auto& child : node.Children()) n += CountLists(*child);
    return n;
  }
};

// ---- reading the tree back (UTF-8) ----

inline std::string U8(const std::string& cp950) {
  return lv::cp950::ToUtf8(cp950);
}

// The captions of the top-level nodes, in order.
inline std::vector<std::string> Captions(const FakeTreeView& tree) {
  std::vector<std::string> out;
  for (const auto& root : tree.roots) out.push_back(U8(root->Text()));
  return out;
}

// The top-level node with this caption; null when there is none.
inline const FakeTreeNode* Category(const FakeTreeView& tree, const std::string& utf8) {
  for (const auto& root : tree.roots)
    if (U8(root->Text()) == utf8) return root.get();
  return nullptr;
}

// The texts of a node's children, in order.
inline std::vector<std::string> ChildTexts(const FakeTreeNode& node) {
  std::vector<std::string> out;
  for (const auto& child : node.Children()) out.push_back(U8(child->Text()));
  return out;
}

// The entry node with this text under any category; null when none.
inline const FakeTreeNode* Entry(const FakeTreeView& tree, const std::string& utf8) {
  for (const auto& root : tree.roots)
    for (const auto& child : root->Children())
      if (U8(child->Text()) == utf8) return child.get();
  return nullptr;
}

// The strings of a node's data list; empty when it has none.
inline std::vector<std::string> DataStrings(const FakeTreeNode& node) {
  std::vector<std::string> out;
  if (const lv::StringList* data = node.Data())
    for (int i = 0; i < data->Count(); ++i) out.push_back(U8(data->Strings(i)));
  return out;
}
