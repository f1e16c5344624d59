// TgdStdFuns, the registry side: construction and destruction, the six
// register / unregister operations, their inner steps (AddAlias,
// AddToFunList, AddToProcList) and the two removals (RemoveFunc,
// RemoveConst). What the routines compute is in gdStdRoutines*.cpp.
#include "runtime/gdSupportFuns.h"

#include "platform/exception.h"

namespace {

// The identifier-table fields the registry looks rows up by.
constexpr std::string_view kAliasAndKindFields = "IdentAlias;IdentType";
constexpr std::string_view kKeyField = "IdentKey";

// Lifts a filtered view of the identifier table while the registry works on
// it and puts it back afterwards (also when a step fails): a row the view
// hides must neither be doubled by a registration nor outlive the routine
// it names.
class TUnfilteredView {
 public:
  explicit TUnfilteredView(lv::Table& table) : table_(table), filtered_(table.Filtered()) {
    if (filtered_) table_.SetFiltered(false);
  }
  ~TUnfilteredView() {
    if (filtered_) table_.SetFiltered(true);
  }
  TUnfilteredView(const TUnfilteredView&) = delete;
  TUnfilteredView& operator=(const TUnfilteredView&) = delete;

 private:
  lv::Table& table_;  // the table whose view is lifted
  bool filtered_;     // it was filtered on entry
};

// Deletes every row whose IdentKey equals `key` exactly (letter case
// counts), whatever its kind and whoever added it.
void DeleteRowsWithKey(lv::Table& table, const std::string& key) {
  TUnfilteredView whole(table);
  while (table.Locate(kKeyField, {key})) table.Delete();
}

}  // namespace

TgdStdFuns::TgdStdFuns(lv::TComponent* owner) : lv::TComponent(owner) {}

TgdStdFuns::~TgdStdFuns() {
  NotifyDestroying();
}

// ---- registration ----

void TgdStdFuns::FillParams(TProcObj& proc, const TStdRoutine& row) {
  for (const TStdParam& p : row.Params) {
    if (p.Name == nullptr) break;
    proc.ParamStruct->add(0, p.Name, p.HoldsZero ? lv::Variant(int32_t{0}) : lv::Variant());
  }
}

void TgdStdFuns::RegisterFuncs(TProcList& FuncList, lv::Table& IdentTable) {
  for (const TStdRoutine& row : FuncCatalogue()) {
    const TStdFuncMethod method = row.Func;
    auto proc = std::make_unique<TProcObj>(
        [this, method](TCommandList& args) -> lv::Variant { return (this->*method)(args); },
        row.ParamCount);
    proc->ComputesOnly = row.ComputesOnly;
    FillParams(*proc, row);
    AddToFunList(FuncList, IdentTable, row.Key, std::move(proc));
    AddAlias(IdentTable, row.Key, row.Alias, row.Description, idFunction);
  }
}

void TgdStdFuns::RegisterProcs(TProcList& FuncList, lv::Table& IdentTable) {
  for (const TStdRoutine& row : ProcCatalogue()) {
    const TStdProcMethod method = row.Proc;
    auto proc = std::make_unique<TProcObj>(
        [this, method](TCommandList& args) -> void { (this->*method)(args); }, row.ParamCount);
    proc->ComputesOnly = row.ComputesOnly;
    FillParams(*proc, row);
    AddToProcList(FuncList, IdentTable, row.Key, std::move(proc));
    AddAlias(IdentTable, row.Key, row.Alias, row.Description, idProcedure);
  }
}

void TgdStdFuns::RegisterConsts(TVarStringList& FConsts, lv::Table& IdentTable) {
  for (const TStdConst& c : ConstCatalogue()) {
    FConsts.AddVariant(c.Name, lv::Variant(c.Value));
    AddAlias(IdentTable, c.Name, c.Name, c.Description, idConst);
  }
}

void TgdStdFuns::UnRegisterFuncs(TProcList& FuncList, lv::Table& IdentTable) {
  for (const TStdRoutine& row : FuncCatalogue()) RemoveFunc(FuncList, IdentTable, row.Key);
}

void TgdStdFuns::UnRegisterProcs(TProcList& FuncList, lv::Table& IdentTable) {
  for (const TStdRoutine& row : ProcCatalogue()) RemoveFunc(FuncList, IdentTable, row.Key);
}

void TgdStdFuns::UnRegisterConsts(TVarStringList& FConsts, lv::Table& IdentTable) {
  for (const TStdConst& c : ConstCatalogue()) RemoveConst(FConsts, IdentTable, c.Name);
}

// ---- inner steps ----

void TgdStdFuns::AddAlias(lv::Table& IdentTable, const std::string& Key, const std::string& Alias,
                          const std::string& Comment, TIdentKind kind) {
  TUnfilteredView whole(IdentTable);
  // One row per (alias, kind): a row left by an earlier registration, or
  // loaded from a table file, gives way to the new one.
  lv::LocateOptions folded;
  folded.caseInsensitive = true;
  if (IdentTable.Locate(kAliasAndKindFields, {Alias, kind}, folded)) IdentTable.Delete();
  std::vector<lv::FieldValue> values{Alias, kind, Key};
  if (!Comment.empty()) values.emplace_back(Comment);
  IdentTable.Append(std::move(values));
}

void TgdStdFuns::AddToFunList(TProcList& FuncList, lv::Table& IdentTable, const std::string& Key,
                              std::unique_ptr<TProcObj> proc) {
  // A key already listed keeps its descriptor; the new one is discarded.
  FuncList.Add(Key, std::move(proc));
  AddAlias(IdentTable, Key, Key, std::string(), idFunction);
}

void TgdStdFuns::AddToProcList(TProcList& FuncList, lv::Table& IdentTable, const std::string& Key,
                               std::unique_ptr<TProcObj> proc) {
  FuncList.Add(Key, std::move(proc));
  AddAlias(IdentTable, Key, Key, std::string(), idProcedure);
}

// ---- removal ----

void TgdStdFuns::RemoveFunc(TProcList& FuncList, lv::Table& IdentTable, const std::string& Key) {
  int index;
  if (FuncList.Find(Key, index)) FuncList.Delete(index);
  DeleteRowsWithKey(IdentTable, Key);
}

void TgdStdFuns::RemoveConst(TVarStringList& FConsts, lv::Table& IdentTable,
                             const std::string& Key) {
  int index;
  if (FConsts.Find(Key, index)) FConsts.Delete(index);
  DeleteRowsWithKey(IdentTable, Key);
}
