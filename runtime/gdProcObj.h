// The routine descriptor: TProcObj, the two bound method types it carries
// and TProcList, the sorted routine list that owns descriptors (the
// interpreter's FuncList and DefineFuncList).
//
// It lives below the engine because both sides build on it: the routine
// library fills descriptors in, the interpreter calls through them. Header
// only.
//
// In this file: TRoutineProc and TRoutineFunc, TProcObj, TProcList.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/stringlist.h"
#include "platform/variant.h"
#include "runtime/gdVarStructs.h"

// A built-in procedure bound to its library: takes the argument list.
using TRoutineProc = std::function<void(TCommandList&)>;
// A built-in function bound to its library: takes the argument list and
// returns the call's value.
using TRoutineFunc = std::function<lv::Variant(TCommandList&)>;

// One callable routine, built-in or defined by the script. Whether it is a
// function or a procedure is told by the kind of its identifier-table row,
// not here.
class TProcObj {
 public:
  // A script-defined routine: no entries, no parameters yet, body not yet
  // placed, an empty parameter template.
  TProcObj() : ParamStruct(std::make_unique<TCommandList>()) {}

  // A built-in routine: a callable that returns nothing becomes the
  // procedure entry (ProcAddr), one that returns a value the function entry
  // (FuncAddr). Deciding by the callable's return type keeps a lambda that
  // returns a Variant from fitting both entries.
  template <class F>
  requires std::invocable<F&, TCommandList&> TProcObj(F routine, int32_t paramCount)
      : ParamCount(paramCount), ParamStruct(std::make_unique<TCommandList>()) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&, TCommandList&>>) {
      ProcAddr = std::move(routine);
    } else {
      FuncAddr = std::move(routine);
    }
  }

  virtual ~TProcObj() = default;  // ParamStruct goes with it
  TProcObj(const TProcObj&) = delete;
  TProcObj& operator=(const TProcObj&) = delete;

  TRoutineProc ProcAddr;  // entry of a built-in procedure; empty otherwise
  TRoutineFunc FuncAddr;  // entry of a built-in function; empty otherwise
  // Declared parameters: 0 = called without parentheses; -1 = any number of
  // arguments, at least one (built-ins only).
  int32_t ParamCount = 0;
  // Built-ins: the routine only computes its value from its arguments. It
  // shows the host nothing and never looks at the interpreter, so a call
  // needs no gate out of the engine (the token history is not written out
  // for it). False for every routine that has not said so.
  bool ComputesOnly = false;
  // Script routines: scanner position from which the next token read is the
  // begin of the body. 0 for built-ins.
  int32_t ProcPos = 0;
  // The parameter template, owned: one item per parameter in declaration
  // order, then (script routines) one item per local variable.
  std::unique_ptr<TCommandList> ParamStruct;
};

// Routine names with their descriptors: sorted, names compared without
// regard to ASCII letter case, a name already present is not added again;
// the list owns the descriptors. Every change of the entries (adding,
// deleting, clearing, replacing or detaching a descriptor) calls the change
// notice, so that the owner can void a descriptor it remembered from an
// earlier lookup.
class TProcList : public lv::StringListOf<TProcObj> {
  using Base = lv::StringListOf<TProcObj>;

 public:
  TProcList() : Base(/*sorted=*/true, /*caseSensitive=*/false) {}

  // The descriptor under `name`; null when there is none.
  TProcObj* FindProc(std::string_view name) const {
    int index;
    return Find(name, index) ? Objects(index) : nullptr;
  }

  int Add(std::string s, std::unique_ptr<TProcObj> obj = nullptr) {
    Changed();
    return Base::Add(std::move(s), std::move(obj));
  }
  void Delete(int index) override {
    Changed();
    Base::Delete(index);
  }
  void Clear() override {
    Changed();
    Base::Clear();
  }
  std::unique_ptr<TProcObj> TakeObject(int index) {
    Changed();
    return Base::TakeObject(index);
  }
  void SetObject(int index, std::unique_ptr<TProcObj> obj) {
    Changed();
    Base::SetObject(index, std::move(obj));
  }
  // Sets the function called at every change of the entries, just before
  // the change is made; none by default.
  void SetChangeNotice(std::function<void()> notice) { FNotice = std::move(notice); }

 private:
  void Changed() {
    if (FNotice) FNotice();
  }
  std::function<void()> FNotice;  // the owner's change notice, or empty
};
