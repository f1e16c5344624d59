// The grammar tree as the engine's tree view: nodes added under parents,
// walked by first child and next sibling, data lists owned by the nodes,
// the deletion handler called for every node Clear deletes.
#include <QTreeWidget>

#include "platform/cp950.h"
#include "workbench/ImageList.h"
#include "workbench/TreeViewAdapter.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

std::unique_ptr<lv::StringList> ListOf(std::initializer_list<const char*> lines) {
  auto list = std::make_unique<lv::StringList>();
  for (const char* l : lines) list->Add(lv::cp950::Lit(l));
  return list;
}

TEST(TreeAdapterTest, NodesAreWalkedByFirstChildAndNextSibling) {
  QTreeWidget tree;
  wb::TTreeViewAdapter adapter(tree, wb::GrammarImages());
  IgdTreeNode* a = adapter.AddChild(nullptr, lv::cp950::Lit("常數"), 0, 0);
  IgdTreeNode* b = adapter.AddChild(nullptr, lv::cp950::Lit("函數"), 0, 0);
  IgdTreeNode* a1 = adapter.AddChild(a, lv::cp950::Lit("真"), 1, 1);
  IgdTreeNode* a2 = adapter.AddChild(a, "Null", 1, 1);
  EXPECT_EQ(adapter.GetFirstNode(), a);
  EXPECT_EQ(a->GetNextSibling(), b);
  EXPECT_EQ(b->GetNextSibling(), nullptr);
  EXPECT_EQ(a->GetFirstChild(), a1);
  EXPECT_EQ(a1->GetNextSibling(), a2);
  EXPECT_EQ(a2->GetNextSibling(), nullptr);
  EXPECT_EQ(b->GetFirstChild(), nullptr);
  EXPECT_EQ(a1->Text(), lv::cp950::Lit("真"));
  EXPECT_EQ(a1->ImageIndex(), 1);
  EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0), U("真"));
  EXPECT_FALSE(tree.topLevelItem(0)->child(0)->icon(0).isNull());
}

TEST(TreeAdapterTest, DataListsBelongToTheirNodesAndClearReportsEveryNode) {
  QTreeWidget tree;
  wb::TTreeViewAdapter adapter(tree, wb::GrammarImages());
  IgdTreeNode* category = adapter.AddChild(nullptr, "c", 0, 0);
  IgdTreeNode* entry = adapter.AddChild(category, "e", 1, 1);
  entry->SetData(ListOf({"description", "line"}));
  ASSERT_NE(entry->Data(), nullptr);
  EXPECT_EQ(entry->Data()->Count(), 2);
  EXPECT_EQ(category->Data(), nullptr);

  std::vector<std::string> deleted;
  int freed = 0;
  adapter.SetOnDeletion([&](IgdTreeView& sender, IgdTreeNode& node) {
    EXPECT_EQ(&sender, &adapter);
    deleted.push_back(node.Text());
    if (node.TakeData()) ++freed;
  });
  adapter.BeginUpdate();
  adapter.Clear();
  adapter.EndUpdate();
  EXPECT_EQ(deleted, (std::vector<std::string>{"e", "c"}));
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(tree.topLevelItemCount(), 0);
  EXPECT_TRUE(tree.updatesEnabled());

  // A tree destroyed with data still in it frees the data with the nodes.
  IgdTreeNode* again = adapter.AddChild(nullptr, "x", 0, 0);
  again->SetData(ListOf({"kept until the tree goes"}));
}

}  // namespace
}  // namespace wbtest
