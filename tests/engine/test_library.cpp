// A small routine library for the engine suites.
#include "test_library.h"

#include "platform/cp950.h"

namespace lvtest {

// Handles one kind per call, so functions and procedures sharing routines_ need two passes; order
// within a kind follows the constructor's vector.
void TestLibrary::Register(bool functions, TProcList& list, lv::Table& table) {
  const int32_t kind = functions ? 4 : 5;
  for (const TestRoutine& r : routines_) {
    if (r.isFunction != functions) continue;
    auto proc = functions ? std::make_unique<TProcObj>(r.func, r.paramCount)
                          : std::make_unique<TProcObj>(r.proc, r.paramCount);
    // The names must go in before the descriptor is moved into the list below. Their number isn't
    // compared with paramCount, which may be -1.
    for (const std::string& p : r.params)
      proc->ParamStruct->add(0, lv::cp950::Lit(p), lv::Variant());
    const std::string key = lv::cp950::Lit(r.key);
    list.Add(key, std::move(proc));
    table.Append({key, kind, key});
    // Both rows lead to the same key: key Twice with alias Dbl gives {Twice, 4, Twice} and {Dbl,
    // 4, Twice, test}.
    if (!r.alias.empty()) table.Append({lv::cp950::Lit(r.alias), kind, key, std::string("test")});
  }
}

// Passes RemoveFunc the same converted key that Register stored; the alias is not passed.
void TestLibrary::Unregister(bool functions, TProcList& list, lv::Table& table) {
  for (const TestRoutine& r : routines_)
    if (r.isFunction == functions) RemoveFunc(list, table, lv::cp950::Lit(r.key));
}

void TestLibrary::RegisterFuncs(TProcList& FuncList, lv::Table& IdentTable) {
  // Counted per call, even when no routine matches, so registering functions, procedures and
  // constants once each adds 3.
  ++registerCalls;
  Register(true, FuncList, IdentTable);
}

void TestLibrary::RegisterProcs(TProcList& FuncList, lv::Table& IdentTable) {
  ++registerCalls;
  Register(false, FuncList, IdentTable);
}

void TestLibrary::RegisterConsts(TVarStringList& FConsts, lv::Table& IdentTable) {
  ++registerCalls;
  for (const TestConst& c : consts_) {
    const std::string name = lv::cp950::Lit(c.name);
    FConsts.AddVariant(name, c.value);
    // Name and key are equal here, since a TestConst has no alias.
    IdentTable.Append({name, int32_t{1}, name});
  }
}

void TestLibrary::UnRegisterFuncs(TProcList& FuncList, lv::Table& IdentTable) {
  ++unregisterCalls;
  Unregister(true, FuncList, IdentTable);
}

void TestLibrary::UnRegisterProcs(TProcList& FuncList, lv::Table& IdentTable) {
  ++unregisterCalls;
  Unregister(false, FuncList, IdentTable);
}

void TestLibrary::UnRegisterConsts(TVarStringList& FConsts, lv::Table& IdentTable) {
  ++unregisterCalls;
  for (const TestConst& c : consts_) RemoveConst(FConsts, IdentTable, lv::cp950::Lit(c.name));
}

}  // namespace lvtest
