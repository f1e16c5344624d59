// Routine calls of TgdInterpreter: built-in routines through their bound
// entries, script routines by running their body on the same scanner.
//
// In this file, in order: the lease of an argument list, DoFuncFactor
// (descriptor, argument list, call), the calls themselves (CallBuiltin,
// CallScriptRoutine, with the caller's state restored afterwards),
// DoProcFactor, DoExprList with one argument (DoExprItem), and
// DoObjectStmt.
//
// A call of a script routine is one level of native recursion
// (DoFuncFactor -> CallRoutine -> DoCompoundStmt -> ...): each call is
// recorded as a frame of the run, and refused when the stack runs short.
#include <optional>
#include <string>
#include <utility>

#include "engine/gdCompiledBody.h"
#include "engine/gdCompiledExpr.h"
#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "engine/gdLookupCache.h"
#include "engine/gdMessages.h"
#include "engine/gdRunContext.h"
#include "platform/native_stack.h"
#include "platform/variant_ops.h"

namespace {

// Every error of argument `i` leaves the argument list wrapped.
[[noreturn, gnu::cold, gnu::noinline]] void RethrowArgError(int32_t i, const lv::Exception& e) {
  lv::ForgetStackPoisonBelow();
  throw SyntaxError(FormatMessage(TMsgId::kArgError, i, e.Message()));
}

// The name of an argument of a routine that takes any number of them.
std::string ArgName(int32_t i) {
  std::string name = "p";
  name += std::to_string(i);  // appended: GCC 12 warns falsely on "p" + text
  return name;
}

}  // namespace

// The helpers of a call that only this file uses.
struct TRoutineCall {
  class TArgListLease;
  // Where the routine's identifier stands in the text: the position just
  // after it and its length, so that the hot path copies no name.
  struct TWrittenName {
    int32_t end;
    int32_t length;
  };
  // Raises `id` (SyntaxError when `syntax`) with the name as written.
  [[noreturn, gnu::cold, gnu::noinline]] static void RaiseNamed(const TgdInterpreter& in, TMsgId id,
                                                                TWrittenName written, bool syntax);
  // The call itself, with `args` as the routine's locals: a built-in
  // (kinds 4, 5) through its entry, a script routine (kinds 6, 7) by
  // running its body.
  static lv::Variant CallBuiltin(TgdInterpreter& in, TProcObj& proc, int kind, TCommandList& args,
                                 TWrittenName written);
  // Inlined into both callers (a call from the parser, one from a
  // compiled expression): a call level less on every script call.
  // `refilled`: `args` holds the routine's items as its last call left
  // them (TCommandList::Refill), the result item among them.
  [[gnu::always_inline]] static inline lv::Variant CallScriptRoutine(TgdInterpreter& in,
                                                                     TProcObj& proc, int kind,
                                                                     TCommandList& args,
                                                                     bool refilled = false);
  // Appends a function's "result" item; returns its position.
  static int AddResultItem(TCommandList& args);
  // Parts of one argument: its item, its value, a var parameter's binding.
  static TCommandItem* ArgumentSlot(TCommandList& args, int32_t paramCount, int32_t i);
  static void StoreArgument(TCommandItem& item, const lv::Variant& value);
  static void BindVarArgument(TgdInterpreter& in, TCommandItem& item);
};

// The argument list of one call: the next list of FArgLists (made when
// there is none yet), recycled when the call ends.
class TRoutineCall::TArgListLease {
 public:
  explicit TArgListLease(TgdInterpreter& owner) : owner_(owner), list(Take(owner)) {}
  ~TArgListLease() {
    list.Recycle();
    --owner_.FArgLevel;
  }
  TArgListLease(const TArgListLease&) = delete;
  TArgListLease& operator=(const TArgListLease&) = delete;

 private:
  static TCommandList& Take(TgdInterpreter& owner) {
    const size_t level = static_cast<size_t>(owner.FArgLevel++);
    if (level == owner.FArgLists.size())
      owner.FArgLists.push_back(std::make_unique<TCommandList>());
    return *owner.FArgLists[level];
  }
  TgdInterpreter& owner_;  // whose lists these are

 public:
  TCommandList& list;  // the list lent for the call
};

lv::Variant TgdInterpreter::DoFuncFactor(bool Execute, int kind, const std::string& name) {
  // An argument list filled from the routine's template; it is emptied for
  // the next call when this one ends, normally or with an error.
  const TRoutineCall::TArgListLease lease(*this);
  TCommandList& args = lease.list;
  TProcObj* proc;
  TRoutineCall::TWrittenName written;
  {
    // A call site nests its arguments' expressions: it counts as one more
    // expression level while they are read.
    TgdRunContext& run = *FRun;
    const TDepthGuard nesting(run.ExprDepth);
    if (run.StackBelow(run.ExprStackLimit)) RaiseTooDeep(TMsgId::kExprTooDeep, run.ExprDepth);
    StringParser.NextToken();
    // The identifier as written ends where the scanner stands; it is
    // copied out of the text only for a message.
    written = {StringParser.CurrPos(), static_cast<int32_t>(StringParser.TokenStr().size())};
    proc = FindRoutine(kind, name);
    if (!proc) TRoutineCall::RaiseNamed(*this, TMsgId::kNoRoutine, written, false);
    CopyParamList(*proc->ParamStruct, args);
    if (proc->ParamCount != 0) {
      if (!IsSymbol("(")) TRoutineCall::RaiseNamed(*this, TMsgId::kCallNoLeftParen, written, true);
      DoExprList(args, Execute, proc->ParamCount);
      if (!IsSymbol(")")) TRoutineCall::RaiseNamed(*this, TMsgId::kCallNoRightParen, written, true);
    }
  }
  if (!Execute) {
    if (FCompiling) [[unlikely]]
      TExprCompiler::Call(*this, *proc, kind);
    return lv::Variant::Null();
  }
  // An expression read again after its program gave up: the calls the
  // program made are not made twice.
  if (FExprs->Replay.Depth >= 0 && FExprs->Replay.Depth == FRun->CallDepth()) [[unlikely]] {
    lv::Variant value;
    if (TExprCompiler::Replayed(*this, value)) return value;
  }
  if (kind == idFunction || kind == idProcedure)
    return TRoutineCall::CallBuiltin(*this, *proc, kind, args, written);
  return TRoutineCall::CallScriptRoutine(*this, *proc, kind, args);
}

void TRoutineCall::RaiseNamed(const TgdInterpreter& in, TMsgId id, TWrittenName written,
                              bool syntax) {
  const std::string& text = in.StringParser.JoinedText();
  const int32_t start = written.end - written.length - 1;  // 0-based
  std::string name;
  if (start >= 0 && written.end - 1 <= static_cast<int32_t>(text.size()))
    name = text.substr(start, written.length);
  if (syntax) RaiseSyntax(id, name);
  RaiseGeneral(id, name);
}

namespace {

// The caller's locals (with their owner and fixed items) and section, put
// back whether the routine ends normally or with an error.
class TCallerState {
 public:
  TCallerState(TCommandList*& locals, const TProcObj*& owner, int& base, TScriptSection& section)
      : locals_(locals),
        owner_(owner),
        base_(base),
        section_(section),
        savedLocals_(locals),
        savedOwner_(owner),
        savedBase_(base),
        savedSection_(section) {}
  ~TCallerState() {
    locals_ = savedLocals_;
    owner_ = savedOwner_;
    base_ = savedBase_;
    section_ = savedSection_;
  }

 private:
  TCommandList*& locals_;
  const TProcObj*& owner_;
  int& base_;
  TScriptSection& section_;
  TCommandList* savedLocals_;
  const TProcObj* savedOwner_;
  int savedBase_;
  TScriptSection savedSection_;
};

}  // namespace

lv::Variant TRoutineCall::CallBuiltin(TgdInterpreter& in, TProcObj& proc, int kind,
                                      TCommandList& args, TWrittenName written) {
  // A descriptor without the entry its row's kind calls for cannot be
  // called (a library that registered it under the other kind).
  if ((kind == idFunction && !proc.FuncAddr) || (kind == idProcedure && !proc.ProcAddr))
    RaiseNamed(in, TMsgId::kNoRoutine, written, false);
  const TCallerState caller(in.LocalVariables, in.FLookup->LocalsOwner, in.FLookup->LocalsBase,
                            in.FCurrSection);
  in.LocalVariables = &args;
  in.FLookup->LocalsOwner = nullptr;
  in.FCurrSection = inProc;
  // Control leaves the engine: what the routine may see is brought up to
  // date first, unless it only computes from its arguments.
  std::optional<THostGate> outside;
  if (!proc.ComputesOnly) outside.emplace(in.StringParser);
  if (kind == idFunction) return proc.FuncAddr(args);
  proc.ProcAddr(args);
  return lv::Variant();
}

lv::Variant TRoutineCall::CallScriptRoutine(TgdInterpreter& in, TProcObj& proc, int kind,
                                            TCommandList& args, bool refilled) {
  if (in.NeedsAttention()) [[unlikely]]
    in.AttendLoop();
  TgdRunContext& run = *in.FRun;
  const TCallFrameGuard frame(run, {&proc, in.StringParser.CurrPos(), &args});
  if (run.StackBelow(run.CallStackLimit)) RaiseTooDeep(TMsgId::kCallTooDeep, run.CallDepth());
  const TCallerState caller(in.LocalVariables, in.FLookup->LocalsOwner, in.FLookup->LocalsBase,
                            in.FCurrSection);
  in.LocalVariables = &args;
  in.FCurrSection = inProc;
  // A function's value is the item "result" appended after the parameters
  // and locals; auto-created locals may follow it. The items as they are
  // now are what the next call of the routine with this list refills.
  int resultAt = -1;
  if (refilled) {
    if (kind == idDefineFunc) resultAt = args.GetCount() - 1;
  } else {
    if (kind == idDefineFunc) resultAt = AddResultItem(args);
    args.Stamp(&proc, in.StringParser.Vocabulary().Current());
  }
  in.FLookup->LocalsOwner = &proc;
  in.FLookup->LocalsBase = args.GetCount();
  // Run the body, then come back to the call site. After an error the
  // scanner stays where the error arose inside the body.
  const int32_t returnPos = in.StringParser.CurrPos();
  in.StringParser.SetCurrPos(proc.ProcPos);
  if (!TBodyCompiler::Run(in, proc)) in.DoCompoundStmt(true);
  in.StringParser.SetCurrPos(returnPos);
  if (resultAt < 0) return lv::Variant();
  // Taken, not copied: the list is emptied when the call ends.
  return std::move(args.GetItem(resultAt)->Value);
}

int TRoutineCall::AddResultItem(TCommandList& args) {
  static const std::string result(kResultName);
  args.add(0, result, lv::Variant());
  return args.GetCount() - 1;
}

// The argument values are taken over: the caller's slots are left empty.
lv::Variant CallWithValues(TgdInterpreter& in, TProcObj& proc, int kind, lv::Variant* args,
                           int32_t argc) {
  const TRoutineCall::TArgListLease lease(in);
  TCommandList& list = lease.list;
  // The template's items with the arguments in place of the first values:
  // what copying the template and then storing each argument leaves. A var
  // parameter's argument is the reference to its global, as bound.
  const TCommandList& params = *proc.ParamStruct;
  const int count = params.GetCount();
  // Stores item i's value into `value`: its argument, or past them the
  // template's own.
  const auto storeValue = [&](int i, const TCommandItem& param, lv::Variant& value) {
    if (i >= argc)
      value = lv::VarStore(param.Value);
    else if (param.Code == 1)
      value = std::move(args[i]);
    else
      lv::VarStoreInto(value, std::move(args[i]));
  };
  const bool script = kind == idDefineFunc || kind == idDefineProc;
  if (script && count >= argc &&
      list.Refill(&proc, in.StringParser.Vocabulary().Current(),
                  static_cast<size_t>(count) + (kind == idDefineFunc ? 1 : 0))) {
    // The items of the routine's last call with this list, each value
    // stored over (a function's result emptied).
    if (kind == idDefineFunc) list.ItemAt(count).Value.Clear();
    for (int i = 0; i < count; ++i) storeValue(i, params.ItemAt(i), list.ItemAt(i).Value);
    return TRoutineCall::CallScriptRoutine(in, proc, kind, list, true);
  }
  if (count < argc) {
    CopyParamList(params, list);
    for (int32_t i = 1; i <= argc; ++i)
      TRoutineCall::StoreArgument(*TRoutineCall::ArgumentSlot(list, proc.ParamCount, i),
                                  args[i - 1]);
  } else {
    for (int i = 0; i < count; ++i) {
      const TCommandItem& param = params.ItemAt(i);
      lv::Variant value;
      storeValue(i, param, value);
      list.add(param.Code, param.Msg, std::move(value));
    }
  }
  // A built-in here has its entry (the program was made so).
  if (kind == idFunction || kind == idProcedure)
    return TRoutineCall::CallBuiltin(in, proc, kind, list, {0, 0});
  return TRoutineCall::CallScriptRoutine(in, proc, kind, list);
}

void TgdInterpreter::DoProcFactor(bool Execute, int kind, const std::string& name) {
  DoFuncFactor(Execute, kind, name);
}

void TgdInterpreter::DoExprList(TCommandList& args, bool Execute, int32_t paramCount) {
  for (int32_t i = 1;; ++i) {
    try {
      DoExprItem(args, Execute, paramCount, i);
    } catch (const lv::Exception& e) {
      RethrowArgError(i, e);
    }
    if (StringParser.PreviewNextToken() != tkSymbol || !IsOneByte(StringParser.TokenStr(), ',')) {
      if (paramCount != -1 && i < paramCount) RaiseSyntax(TMsgId::kTooFewArgs, paramCount);
      return;
    }
    StringParser.NextToken();
  }
}

void TgdInterpreter::DoExprItem(TCommandList& args, bool Execute, int32_t paramCount, int32_t i) {
  TCommandItem* item = TRoutineCall::ArgumentSlot(args, paramCount, i);
  if (item->Code == 1) {
    TRoutineCall::BindVarArgument(*this, *item);
    return;
  }
  const lv::Variant value = DoExpression(Execute);
  if (Execute) TRoutineCall::StoreArgument(*item, value);
}

TCommandItem* TRoutineCall::ArgumentSlot(TCommandList& args, int32_t paramCount, int32_t i) {
  if (paramCount == -1) {
    // Any number of arguments: each gets an item of its own, p1, p2, ...
    args.add(0, ArgName(i), lv::Variant());
    return args.GetItem(args.GetCount() - 1);
  }
  if (i > paramCount) RaiseGeneral(TMsgId::kTooManyArgs, paramCount);
  if (TCommandItem* item = args.GetItem(i - 1)) return item;
  // A template shorter than its count (a library's slip): the argument gets
  // a value slot of its own rather than nowhere to go.
  args.add(0, ArgName(i), lv::Variant());
  return args.GetItem(args.GetCount() - 1);
}

void TRoutineCall::StoreArgument(TCommandItem& item, const lv::Variant& value) {
  item.Value = lv::VarStore(value);
}

// A var parameter: the plain name of a global variable, bound by reference
// (also while only parsing).
void TRoutineCall::BindVarArgument(TgdInterpreter& in, TCommandItem& item) {
  if (in.StringParser.NextToken() != tkIdent)
    RaiseSyntax(TMsgId::kVarArgNotIdent, in.StringParser.TokenStr());
  const int kind = in.ClassifyToken(in.FAutoCreateVariabe);
  lv::Variant* cell = kind == idVariable ? in.FVariables.VarObjs(in.IdentKey()) : nullptr;
  if (!cell) RaiseSyntax(TMsgId::kVarArgNotVariable, in.StringParser.TokenStr());
  item.Value = lv::Variant::RefTo(cell);
  if (in.FCompiling) [[unlikely]]
    TExprCompiler::VarArgument(in, cell);
}

lv::Variant TgdInterpreter::DoObjectStmt(bool) {
  return lv::Variant();
}
