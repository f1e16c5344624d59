// A small routine library for the engine suites: a TgdStdFuns whose
// routines and constants are given by each test, registered the way the
// standard library registers its own (descriptor under the key, a key row
// and an alias row in the identifier table, constants with one row).
//
// In this file: TestRoutine, TestConst, TestLibrary.
#pragma once

#include <string>
#include <vector>

#include "runtime/gdProcObj.h"
#include "runtime/gdSupportFuns.h"

namespace lvtest {

struct TestRoutine {
  std::string key;                  // UTF-8
  std::string alias;                // UTF-8; "" for none
  bool isFunction = true;           // a function (kind 4) or a procedure (kind 5)
  int32_t paramCount = 0;           // -1: any number
  std::vector<std::string> params;  // parameter names, UTF-8
  TRoutineFunc func;                // for a function
  TRoutineProc proc;                // for a procedure
};

struct TestConst {
  std::string name;  // UTF-8
  lv::Variant value;
};

class TestLibrary : public TgdStdFuns {
 public:
  explicit TestLibrary(std::vector<TestRoutine> routines, std::vector<TestConst> consts = {})
      : routines_(std::move(routines)), consts_(std::move(consts)) {}
  // The removal notice goes out while the overrides are still in place, so
  // an attached interpreter unregisters through them.
  ~TestLibrary() override { NotifyDestroying(); }

  void RegisterFuncs(TProcList& FuncList, lv::Table& IdentTable) override;
  void RegisterProcs(TProcList& FuncList, lv::Table& IdentTable) override;
  void RegisterConsts(TVarStringList& FConsts, lv::Table& IdentTable) override;
  void UnRegisterFuncs(TProcList& FuncList, lv::Table& IdentTable) override;
  void UnRegisterProcs(TProcList& FuncList, lv::Table& IdentTable) override;
  void UnRegisterConsts(TVarStringList& FConsts, lv::Table& IdentTable) override;

  int registerCalls = 0;    // Register* calls received
  int unregisterCalls = 0;  // UnRegister* calls received

 private:
  void Register(bool functions, TProcList& list, lv::Table& table);
  void Unregister(bool functions, TProcList& list, lv::Table& table);

  std::vector<TestRoutine> routines_;
  std::vector<TestConst> consts_;
};

}  // namespace lvtest
