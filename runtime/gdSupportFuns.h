// Unit gdSupportFuns: TgdStdFuns, the standard routine library component
// that an interpreter attaches through its SupportFuncs property.
//
// The library registers its 32 functions, its procedure and its 13
// constants into the interpreter's routine list, constant list and
// identifier table, and takes them out again, through six virtual
// operations. Its routines are private methods bound to the instance in
// the descriptors it registers; the three dialog routines reach the user
// through the IgdDialogs the host gives it.
//
// In this file: the catalogue row types, then the class TgdStdFuns (the
// registry, the dialogs, the routines by family). The catalogue itself is
// in gdStdCatalogue.cpp, the registry in gdSupportFuns.cpp, the routines
// in gdStdRoutines*.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/table.h"
#include "platform/variant.h"
#include "runtime/gdDialogs.h"
#include "runtime/gdIdentKind.h"
#include "runtime/gdProcObj.h"
#include "runtime/gdVarStructs.h"

class TgdStdFuns;

// A routine of the library as a member: bound to an instance when it is
// registered.
using TStdFuncMethod = lv::Variant (TgdStdFuns::*)(TCommandList&);
using TStdProcMethod = void (TgdStdFuns::*)(TCommandList&);

// The most parameters a catalogued routine declares (Copy, Delete,
// InputBox and MessageBox take three).
constexpr int kStdMaxParams = 3;

// One parameter of a catalogued routine.
struct TStdParam {
  const char* Name;  // the parameter name, ASCII; null ends the list
  bool HoldsZero;    // starts as the 32-bit integer 0 instead of empty
};

// One catalogued function or procedure. Texts are code page 950.
struct TStdRoutine {
  std::string Key;                              // the canonical name: the routine-list key
  std::string Alias;                            // the Traditional Chinese alias
  std::array<TStdParam, kStdMaxParams> Params;  // in ParamStruct order
  int32_t ParamCount;                           // the descriptor's ParamCount (-1: any number)
  std::string Description;                      // the Comment of the alias row
  TStdFuncMethod Func;                          // the function's method; null for the procedure
  TStdProcMethod Proc;                          // the procedure's method; null for a function
  bool ComputesOnly;                            // TProcObj::ComputesOnly: no dialog
};

// One catalogued constant. Texts are code page 950.
struct TStdConst {
  std::string Name;         // key and alias of its identifier row
  int32_t Value;            // the message-box button set or answer number
  std::string Description;  // the Comment of its row
};

class TgdStdFuns : public lv::TComponent {
 public:
  explicit TgdStdFuns(lv::TComponent* owner = nullptr);
  // Starts with the removal notices, so that an attached interpreter
  // unregisters the library while it is still whole.
  ~TgdStdFuns() override;

  // ---- the registry ----
  // Adds the library's functions / procedure to `FuncList` (a descriptor
  // under each key) and two rows each to `IdentTable` (key, alias).
  virtual void RegisterFuncs(TProcList& FuncList, lv::Table& IdentTable);
  virtual void RegisterProcs(TProcList& FuncList, lv::Table& IdentTable);
  // Adds the library's constants to `FConsts` and a row each to `IdentTable`.
  virtual void RegisterConsts(TVarStringList& FConsts, lv::Table& IdentTable);
  // Take out what the matching Register operation put in, by key.
  virtual void UnRegisterFuncs(TProcList& FuncList, lv::Table& IdentTable);
  virtual void UnRegisterProcs(TProcList& FuncList, lv::Table& IdentTable);
  virtual void UnRegisterConsts(TVarStringList& FConsts, lv::Table& IdentTable);

  // Removes the routine `Key` from `FuncList` (releasing its descriptor) and
  // every identifier row whose IdentKey equals `Key` exactly.
  void RemoveFunc(TProcList& FuncList, lv::Table& IdentTable, const std::string& Key);
  // Removes the constant `Key` from `FConsts` (releasing its value) and
  // every identifier row whose IdentKey equals `Key` exactly.
  void RemoveConst(TVarStringList& FConsts, lv::Table& IdentTable, const std::string& Key);

  // ---- the catalogue (gdStdCatalogue.cpp), built once ----
  static const std::vector<TStdRoutine>& FuncCatalogue();  // the 32 functions
  static const std::vector<TStdRoutine>& ProcCatalogue();  // ShowMessage
  static const std::vector<TStdConst>& ConstCatalogue();   // the 13 constants

  // ---- the dialogs ----
  // The host's dialogs, not owned; null (the default) makes InputBox,
  // MessageBox and ShowMessage fail with an error instead of waiting for
  // an answer no one can give.
  void SetDialogs(IgdDialogs* dialogs) { FDialogs = dialogs; }
  IgdDialogs* Dialogs() const { return FDialogs; }

 private:
  // ---- registry steps (gdSupportFuns.cpp) ----
  // One identifier row (Alias, kind, Key, Comment), replacing the row of
  // the same alias and kind.
  void AddAlias(lv::Table& IdentTable, const std::string& Key, const std::string& Alias,
                const std::string& Comment, TIdentKind kind);
  // The routine-list entry of `Key` and the key's own identifier row.
  void AddToFunList(TProcList& FuncList, lv::Table& IdentTable, const std::string& Key,
                    std::unique_ptr<TProcObj> proc);
  void AddToProcList(TProcList& FuncList, lv::Table& IdentTable, const std::string& Key,
                     std::unique_ptr<TProcObj> proc);
  // A descriptor's parameter template from a catalogue row.
  static void FillParams(TProcObj& proc, const TStdRoutine& row);
  // The dialogs, or the error that says there are none; `routine` names
  // the routine that needed them.
  IgdDialogs& NeedDialogs(const char* routine) const;

  // ---- mathematics and rounding (gdStdRoutinesMath.cpp) ----
  lv::Variant FnRound(TCommandList& args);
  lv::Variant FnRoundTo(TCommandList& args);
  lv::Variant FnRound45(TCommandList& args);
  lv::Variant FnInt(TCommandList& args);
  lv::Variant FnFrac(TCommandList& args);
  lv::Variant FnSqr(TCommandList& args);
  lv::Variant FnSqrt(TCommandList& args);
  lv::Variant FnAbs(TCommandList& args);
  lv::Variant FnMax(TCommandList& args);
  lv::Variant FnMin(TCommandList& args);
  lv::Variant FnExp(TCommandList& args);
  lv::Variant FnLn(TCommandList& args);
  lv::Variant FnPower(TCommandList& args);
  lv::Variant FnLogN(TCommandList& args);
  // ---- text (gdStdRoutinesText.cpp) ----
  lv::Variant FnCopy(TCommandList& args);
  lv::Variant FnDelete(TCommandList& args);
  lv::Variant FnPos(TCommandList& args);
  lv::Variant FnUpperCase(TCommandList& args);
  lv::Variant FnLowerCase(TCommandList& args);
  lv::Variant FnFormat(TCommandList& args);
  // ---- dates (gdStdRoutinesDate.cpp) ----
  lv::Variant FnYearOf(TCommandList& args);
  lv::Variant FnMonthOf(TCommandList& args);
  lv::Variant FnDayOf(TCommandList& args);
  lv::Variant FnHourOf(TCommandList& args);
  lv::Variant FnMinuteOf(TCommandList& args);
  lv::Variant FnSecondOf(TCommandList& args);
  lv::Variant FnWeekOf(TCommandList& args);
  lv::Variant FnWeekOfMonth(TCommandList& args);
  lv::Variant FnDayOfWeek(TCommandList& args);
  lv::Variant FnGetDate(TCommandList& args);
  // ---- dialogs (gdStdRoutinesDialog.cpp) ----
  lv::Variant FnInputBox(TCommandList& args);
  lv::Variant FnMessageBox(TCommandList& args);
  void PcShowMessage(TCommandList& args);

  IgdDialogs* FDialogs = nullptr;  // the host's dialogs, not owned; null: none
};
