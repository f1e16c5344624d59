// The grammar dictionary of TgdInterpreter: the identifier table shown as a
// tree of categories, each holding one node per documented identifier (a
// row with a comment). A node's data list holds the description (string 0)
// and the grammar lines (strings 1 and following).
//
// In this file, in order: the category table, small table helpers,
// GrammarCategoryCaption, CreateGrammarDictionary, CreateContent,
// GenNodeGrammar, CreateParamStr and the node-deletion handler
// GrammarDictionaryDeletion.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/gdInterpreter.h"
#include "engine/gdTreeIntf.h"
#include "platform/cp950.h"
#include "runtime/gdSysUtils.h"

namespace {

// One category of the tree: its caption, the identifier kind of its rows
// and the filter that selects them from the identifier table, the image of
// its entries and whether grammar lines made from aliases carry the
// routine's parameter text.
struct GrammarCategory {
  const char* caption;  // UTF-8 source text
  int32_t kind;         // TIdentKind of its rows
  const char* filter;
  int imageIndex;
  bool withParams;
};

// The categories in tree order. Script routines and locals (kinds 6, 7 and
// 10) have none.
constexpr GrammarCategory kCategories[] = {
    {"常數", idConst, "IdentType = 1 and Comment is not null", 1, false},
    {"變數", idVariable, "IdentType = 2 and Comment is not null", 1, false},
    {"物件", idObjectVariable, "IdentType = 3 and Comment is not null", 1, false},
    {"函數", idFunction, "IdentType = 4 and Comment is not null", 2, true},
    {"程序", idProcedure, "IdentType = 5 and Comment is not null", 2, true},
    {"基本型態", idBasicType, "IdentType = 8 and Comment is not null", 3, false},
    {"類別型態", idClass, "IdentType = 9 and Comment is not null", 4, false},
    {"語法保留字", idKeyWord, "IdentType = 0 and Comment is not null", 4, false},
};
constexpr int kCategoryCount = static_cast<int>(std::size(kCategories));

// Image of a category node.
constexpr int kCategoryImage = 0;

// The tags of the grammar mark-up in a comment, and its form separator.
constexpr std::string_view kMarkupStart = "<#";
constexpr std::string_view kMarkupEnd = "#>";
constexpr char kFormSeparator = ';';

// The parameter text of a routine that takes any number of arguments, and
// the mark of a by-reference parameter.
constexpr std::string_view kAnyParams = "(P1,P2,...)";
constexpr std::string_view kVarParam = "var ";

// The captions in code page 950, converted once.
const std::array<std::string, kCategoryCount>& CategoryCaptions() {
  static const std::array<std::string, kCategoryCount> captions = [] {
    std::array<std::string, kCategoryCount> out;
    for (int i = 0; i < kCategoryCount; ++i) out[i] = lv::cp950::Lit(kCategories[i].caption);
    return out;
  }();
  return captions;
}

// The text of a string field of the table's current row ("" for null).
std::string CurrentText(const lv::Table& table, std::string_view field) {
  const std::string* s = std::get_if<std::string>(&table.FieldByName(field));
  return s ? *s : std::string();
}

// `s` as a quoted string literal of the filter language.
std::string QuotedLiteral(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

}  // namespace

std::string TgdInterpreter::GrammarCategoryCaption(int32_t kind) {
  for (int i = 0; i < kCategoryCount; ++i)
    if (kCategories[i].kind == kind) return CategoryCaptions()[i];
  return {};
}

void TgdInterpreter::CreateGrammarDictionary(IgdTreeView& tree) {
  // Whatever happens, the tree redraws again, its nodes free their lists
  // when deleted (also those of a build that failed half way) and the
  // identifier table is left unfiltered.
  auto finish = [&] {
    tree.SetOnDeletion(&TgdInterpreter::GrammarDictionaryDeletion);
    tree.EndUpdate();
    IdentTable.SetFilter("");
    IdentTable.SetFiltered(false);
  };
  tree.BeginUpdate();
  try {
    tree.Clear();
    const auto& captions = CategoryCaptions();
    std::array<IgdTreeNode*, kCategoryCount> heads{};
    for (int i = 0; i < kCategoryCount; ++i) {
      IdentTable.SetFilter(kCategories[i].filter);
      IdentTable.SetFiltered(true);
      heads[i] = CreateContent(tree, captions[i], kCategories[i].imageIndex);
    }
    for (int i = 0; i < kCategoryCount; ++i)
      GenNodeGrammar(heads[i]->GetFirstChild(), kCategories[i].withParams);
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

IgdTreeNode* TgdInterpreter::CreateContent(IgdTreeView& tree, const std::string& caption,
                                           int imageIndex) {
  static const std::string startTag(kMarkupStart), endTag(kMarkupEnd);
  TCharSet separators;
  separators.set(static_cast<unsigned char>(kFormSeparator));

  IgdTreeNode* category = tree.AddChild(nullptr, caption, kCategoryImage, kCategoryImage);
  for (IdentTable.First(); !IdentTable.Eof(); IdentTable.Next()) {
    IgdTreeNode* node =
        tree.AddChild(category, CurrentText(IdentTable, "IdentAlias"), imageIndex, imageIndex);
    auto lines = std::make_unique<lv::StringList>();
    std::string description = CurrentText(IdentTable, "Comment");
    const std::string forms = GetAndRemoveTagInfo(description, startTag, endTag);
    lines->Add(description);
    if (!forms.empty())
      AddDistinctSplitString(forms, separators, *lines);
    else
      lines->Add(CurrentText(IdentTable, "IdentKey"));
    node->SetData(std::move(lines));
  }
  return category;
}

void TgdInterpreter::GenNodeGrammar(IgdTreeNode* node, bool withParams) {
  for (; node != nullptr; node = node->GetNextSibling()) {
    lv::StringList* lines = node->Data();
    if (lines == nullptr || lines->Count() < 2) continue;
    const std::string key = lines->Strings(1);
    // A row with the node's alias and this key exists only when the line
    // is the key itself, that is when the comment had no mark-up.
    IdentTable.SetFiltered(false);
    if (!IdentTable.Locate("IdentAlias;IdentKey", {node->Text(), key})) continue;
    IdentTable.SetFilter("IdentKey= " + QuotedLiteral(key));
    IdentTable.SetFiltered(true);
    IdentTable.First();
    const std::string params = withParams ? CreateParamStr(FuncList, key) : std::string();
    if (IdentTable.Eof()) continue;
    lines->Delete(1);
    for (; !IdentTable.Eof(); IdentTable.Next())
      lines->Add(CurrentText(IdentTable, "IdentAlias") + params);
  }
}

std::string TgdInterpreter::CreateParamStr(const TProcList& list, const std::string& key) const {
  const TProcObj* proc = list.FindProc(key);
  if (proc == nullptr || proc->ParamCount == 0) return {};
  if (proc->ParamCount == -1) return std::string(kAnyParams);
  std::string text = "(";
  const TCommandList* params = proc->ParamStruct.get();
  const int count = params ? params->GetCount() : 0;
  for (int i = 0; i < count; ++i) {
    const TCommandItem* item = params->GetItem(i);
    if (i > 0) text += ',';
    if (item->Code == 1) text += kVarParam;
    text += item->Msg;
  }
  text += ')';
  return text;
}

void TgdInterpreter::GrammarDictionaryDeletion(IgdTreeView& /*sender*/, IgdTreeNode& node) {
  if (node.Data() != nullptr) node.TakeData().reset();
}
