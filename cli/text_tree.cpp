// The in-memory tree-view control and the text form of the grammar
// dictionary. In order: the node, the tree, the text.
#include "cli/text_tree.h"

#include <string_view>

#include "cli/encoding.h"

namespace lv::cli {

namespace {

// The indentation of entries and of their lines, and the line labels.
constexpr std::string_view kEntryIndent = "  ";
constexpr std::string_view kDescriptionLabel = "    說明: ";
constexpr std::string_view kGrammarLabel = "    語法: ";

}  // namespace

// ---- the node ----

TextTreeNode::TextTreeNode(std::string text, int imageIndex, const Siblings* siblings, size_t index)
    : text_(std::move(text)), imageIndex_(imageIndex), siblings_(siblings), index_(index) {}

IgdTreeNode* TextTreeNode::GetFirstChild() const {
  return children_.empty() ? nullptr : children_.front().get();
}

IgdTreeNode* TextTreeNode::GetNextSibling() const {
  // The position stays true because nodes are only appended to a list and leave it all at once in
  // Clear; removing a single node would put every later index_ off by one.
  return index_ + 1 < siblings_->size() ? (*siblings_)[index_ + 1].get() : nullptr;
}

// ---- the tree ----

void TextTreeView::NotifyDeletion(TextTreeNode& node) {
  for (auto& child : node.Children()) NotifyDeletion(*child);
  // The node still holds its data here, so the handler can read it or take it over.
  if (onDeletion_) onDeletion_(*this, node);
}

void TextTreeView::Clear() {
  // Every node is announced before the first is freed, so the links the handler may follow still
  // lead to live nodes.
  for (auto& root : roots_) NotifyDeletion(*root);
  roots_.clear();
}

IgdTreeNode* TextTreeView::AddChild(IgdTreeNode* parent, const std::string& text, int imageIndex,
                                    int) {
  TextTreeNode::Siblings& list = parent ? static_cast<TextTreeNode*>(parent)->Children() : roots_;
  // The new node keeps the address of this list, which holds because each parent is allocated on
  // its own and does not move when its siblings' vector grows. The size before the append is the
  // node's index: 0 for the first.
  list.push_back(std::make_unique<TextTreeNode>(text, imageIndex, &list, list.size()));
  return list.back().get();
}

IgdTreeNode* TextTreeView::GetFirstNode() const {
  return roots_.empty() ? nullptr : roots_.front().get();
}

// ---- the text ----

std::string DictionaryText(const TextTreeView& tree) {
  std::string out;
  for (const auto& category : tree.Roots()) {
    out += PrintableText(category->Text());
    out += '\n';
    for (const auto& entry : category->Children()) {
      out += kEntryIndent;
      out += PrintableText(entry->Text());
      out += '\n';
      const lv::StringList* data = entry->Data();
      if (data == nullptr || data->Count() == 0) continue;
      out += kDescriptionLabel;
      out += PrintableText(data->Strings(0));
      out += '\n';
      // String 0 was the description, so a list of three strings gives one description line and
      // two grammar lines.
      for (int i = 1; i < data->Count(); ++i) {
        out += kGrammarLabel;
        out += PrintableText(data->Strings(i));
        out += '\n';
      }
    }
  }
  return out;
}

}  // namespace lv::cli
