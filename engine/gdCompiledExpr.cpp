// Compiled expressions (see gdCompiledExpr.h): the recorder and the
// parsers' hooks that fill it, the making of a program, its run, and the
// reading again that a run which gives up hands over to.
//
// In this file, in order: TExprRecorder and the hooks; Compile; the run
// (TRunning, ScansHoldSlow, TPendingOutcome, RunProgram); the reading again
// (TReplayScope, Replayed); Claim and the entries (OwnedRunnable, RunOwned,
// Evaluate, CallStatement, Run, GaveUpAfterCalls).
#include "engine/gdCompiledExpr.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "engine/gdLookupCache.h"
#include "engine/gdRunContext.h"
#include "platform/variant_ops.h"

// A program being made: the parser reads the expression with the execute
// flag off and the hooks append to it.
struct TExprRecorder {
  static bool IsPlainPush(TExprInstr::TCode code) {
    return code == TExprInstr::kLiteral || code == TExprInstr::kCell || code == TExprInstr::kLocal;
  }

  std::unique_ptr<TCompiledExpr> program = std::make_unique<TCompiledExpr>();
  TgdStringParser::TStepsMark mark{};  // where the span in progress started
  int depth = 0;                       // ExprDepth before the expression
  int32_t height = 0;                  // values on the stack at this point of the program
  bool refused = false;                // something was met that a program does not cover

  void Emit(const TExprInstr& instr, int32_t effect) {
    if (program->code.size() >= TgdExprCache::kMaxInstrs) refused = true;
    if (refused) return;
    // An operator right after its right operand's plain push reads that
    // operand where it is: in postfix order the step before an operator is
    // the last of its right operand, so a push there is all of it.
    std::vector<TExprInstr>& code = program->code;
    const bool binary = instr.code == TExprInstr::kArith || instr.code == TExprInstr::kCompare;
    if (binary && !code.empty() && IsPlainPush(code.back().code)) {
      TExprInstr& fused = code.back();
      fused.operand = fused.code;
      fused.code =
          instr.code == TExprInstr::kArith ? TExprInstr::kArithWith : TExprInstr::kCompareWith;
      fused.op = instr.op;
      fused.integer = instr.integer;
      height += effect;
      return;
    }
    code.push_back(instr);
    height += effect;
    program->slots = std::max(program->slots, height);
  }
};

// ---- the hooks ----

void TExprCompiler::Literal(TgdInterpreter& in, TTokenKind kind) {
  TExprRecorder& rec = *in.FCompiling;
  // A wide literal is rare where speed matters, and its value is made
  // afresh by every reading.
  if (rec.refused || kind == tkWStr) {
    rec.refused = true;
    return;
  }
  TCompiledExpr& program = *rec.program;
  program.literals.push_back(in.LiteralValue(kind));
  const auto index = static_cast<int32_t>(program.literals.size() - 1);
  rec.Emit({TExprInstr::kLiteral, 0, index, nullptr}, 1);
}

void TExprCompiler::Value(TgdInterpreter& in, int kind) {
  TExprRecorder& rec = *in.FCompiling;
  if (rec.refused) return;
  const std::string& name = in.IdentKey();
  lv::Variant* cell = in.IdentCell(kind, name);
  if (!cell) return Refuse(in);
  if (kind != idLocalVariable) return rec.Emit({TExprInstr::kCell, 0, 0, cell}, 1);
  // A local by its place among the fixed items (parameters, declared
  // locals, result), which every call of the routine has in the same
  // order; one created by this call alone is not.
  const TgdLookupCache& lookup = *in.FLookup;
  const TCommandList* locals = in.LocalVariables;
  if (!locals || !lookup.LocalsOwner) return Refuse(in);
  const int at = locals->indexOf(name);
  if (at < 0 || at >= lookup.LocalsBase || &LocalItemCell(*locals->GetItem(at)) != cell)
    return Refuse(in);
  rec.Emit({TExprInstr::kLocal, 0, at, nullptr}, 1);
}

void TExprCompiler::Unary(TgdInterpreter& in, bool negate) {
  in.FCompiling->Emit({negate ? TExprInstr::kNegate : TExprInstr::kNot, 0, 0, nullptr}, 0);
}

void TExprCompiler::Operator(TgdInterpreter& in, uint8_t op, bool relational) {
  TExprInstr instr{relational ? TExprInstr::kCompare : TExprInstr::kArith, op, 0, nullptr};
  instr.integer = IntOpOf(op);
  in.FCompiling->Emit(instr, -1);
}

void TExprCompiler::ShortCircuitable(TgdInterpreter& in, bool isOr) {
  in.FCompiling->Emit({isOr ? TExprInstr::kCheckOr : TExprInstr::kCheckAnd, 0, 0, nullptr}, 0);
}

void TExprCompiler::Call(TgdInterpreter& in, TProcObj& proc, int kind) {
  TExprRecorder& rec = *in.FCompiling;
  if (rec.refused) return;
  // Of the built-in routines only those that compute from their arguments
  // alone: the others are the host's (they may read the history, open
  // dialogs, change the vocabulary). A routine that takes any number of
  // arguments names them as it goes.
  const bool computes = (kind == idFunction && proc.FuncAddr && proc.ComputesOnly) ||
                        (kind == idProcedure && proc.ProcAddr && proc.ComputesOnly);
  const bool script = kind == idDefineFunc || kind == idDefineProc;
  if ((!script && !computes) || proc.ParamCount < 0 || !proc.ParamStruct) return Refuse(in);
  TCompiledExpr& program = *rec.program;
  TExprCall call;
  call.proc = &proc;
  call.kind = kind;
  call.argc = proc.ParamCount;
  call.depth = in.FRun->ExprDepth - rec.depth;
  TgdStringParser& parser = in.StringParser;
  if (!parser.RecordSpan(rec.mark, call.before)) return Refuse(in);
  rec.mark = parser.MarkSpan();
  program.calls.push_back(call);
  const auto index = static_cast<int32_t>(program.calls.size() - 1);
  rec.Emit({TExprInstr::kCall, 0, index, nullptr}, 1 - call.argc);
}

void TExprCompiler::VarArgument(TgdInterpreter& in, lv::Variant* cell) {
  in.FCompiling->Emit({TExprInstr::kVarRef, 0, 0, cell}, 1);
}

void TExprCompiler::Refuse(TgdInterpreter& in) {
  in.FCompiling->refused = true;
}

// ---- making a program ----

TExprCompiler::TReadingAside::TReadingAside(TgdInterpreter& in)
    : in_(in),
      start_(in.StringParser.SaveSteps()),
      writes_(in.StringParser.HistoryWrites()),
      history_{in.StringParser.PPCurrTokenStr, in.StringParser.PCurrTokenStr,
               in.StringParser.CurrTokenStr},
      nestDepth_(in.FRun->NestDepth),
      exprDepth_(in.FRun->ExprDepth),
      version_(in.StringParser.Vocabulary().Version()),
      volatileNames_(in.FLookup->VolatileNames),
      overwrites_(in.StringParser.MemoOverwrites()),
      autoCreate_(in.FAutoCreateVariabe) {
  in.FAutoCreateVariabe = false;
}

TExprCompiler::TReadingAside::~TReadingAside() {
  TgdStringParser& parser = in_.StringParser;
  in_.FAutoCreateVariabe = autoCreate_;
  in_.FRun->NestDepth = nestDepth_;
  in_.FRun->ExprDepth = exprDepth_;
  parser.RestoreSteps(start_);
  if (parser.HistoryWrites() != writes_) {
    // A scan overwrote an entry the history owed: the texts it wrote out
    // are put back.
    parser.PPCurrTokenStr = history_[0];
    parser.PCurrTokenStr = history_[1];
    parser.CurrTokenStr = history_[2];
  }
}

bool TExprCompiler::TReadingAside::Unchanged() const {
  const TgdStringParser& parser = in_.StringParser;
  return in_.FLookup->VolatileNames == volatileNames_ &&
         parser.Vocabulary().Version() == version_ && parser.MemoOverwrites() == overwrites_ &&
         parser.HistoryWrites() == writes_;
}

std::unique_ptr<TCompiledExpr> TExprCompiler::Compile(TgdInterpreter& in, TgdExprCache::TSlot& slot,
                                                      const TReading& reading) {
  TgdStringParser& parser = in.StringParser;
  if (in.LocalVariables && !in.FLookup->LocalsOwner) return nullptr;
  TExprRecorder rec;
  bool made = false;
  {
    // A name not found ends the reading with an error, and the place
    // makes no program.
    const TReadingAside aside(in);
    rec.depth = in.FRun->ExprDepth;
    rec.mark = parser.MarkSpan();
    in.FCompiling = &rec;
    try {
      reading.read(in, slot, false);
      made = !rec.refused && rec.height == 1 && parser.RecordSpan(rec.mark, rec.program->end);
    } catch (...) {
    }
    in.FCompiling = nullptr;
    rec.program->afterTerm = in.FAfterTerm;
    made = made && aside.Unchanged();
    rec.program->overwrites = aside.Overwrites();
  }
  if (!made) return nullptr;
  return std::move(rec.program);
}

// ---- running a program ----

namespace {

// A program's run in progress: its stack slots taken, its count of runs.
class TRunning {
 public:
  TRunning(TgdExprCache& exprs, TCompiledExpr& program)
      : exprs_(exprs), program_(program), base(exprs.StackTop) {
    const size_t top = base + static_cast<size_t>(program.slots);
    exprs.Reserve(top);
    exprs.StackTop = top;
    ++program.running;
  }
  ~TRunning() {
    exprs_.StackTop = base;
    --program_.running;
  }
  TRunning(const TRunning&) = delete;
  TRunning& operator=(const TRunning&) = delete;

 private:
  TgdExprCache& exprs_;
  TCompiledExpr& program_;

 public:
  const size_t base;  // the first slot of the run
};

bool IsBooleanValue(const lv::Variant& v, bool value) {
  return v.Kind() == lv::VarKind::Boolean && v.RawBool() == value;
}

}  // namespace

bool TExprCompiler::ScansHoldSlow(const TgdStringParser& parser, TCompiledExpr& program) {
  const auto holds = [](const TgdStringParser::TStepsTaken& steps) {
    bool all = steps.last.scan->key == steps.last.key;
    for (int32_t i = 0; i < steps.pushes; ++i)
      all &= steps.pushed[i].scan->key == steps.pushed[i].key;
    return all;
  };
  if (!holds(program.end) || (program.hasPlainEnd && !holds(program.plainEnd))) return false;
  for (const TExprCall& call : program.calls)
    if (!holds(call.before)) return false;
  program.overwrites = parser.MemoOverwrites();
  return true;
}

namespace {

// The record of a program's last call, made only when the program gives
// up or takes steps after it: until then the scanner stands where the
// call left it, so the state the record needs is the scanner's own. A
// call's value is kept at once (the program's next steps consume it).
class TPendingOutcome {
 public:
  void Set(const lv::Variant& value) {
    value_ = value;
    pending_ = true;
  }
  // Writes the record, when there is one, before anything moves the
  // scanner or the program gives up.
  void Flush(TgdExprCache& exprs, const TgdStringParser& parser) {
    if (!pending_) return;
    pending_ = false;
    exprs.Outcomes.push_back({std::move(value_), parser.SaveSteps(), nullptr});
  }
  // The program gives up: Flush, and false.
  bool GiveUp(TgdExprCache& exprs, const TgdStringParser& parser) {
    Flush(exprs, parser);
    return false;
  }

 private:
  lv::Variant value_;
  bool pending_ = false;
};

// A program without calls has no record to make.
struct TNoOutcome {
  void Set(const lv::Variant&) {}
  void Flush(TgdExprCache&, const TgdStringParser&) {}
  bool GiveUp(TgdExprCache&, const TgdStringParser&) { return false; }
};

}  // namespace

// The run itself; false when the program gives up. The stack slots are
// the run's; a call may grow the stack, so they are found again after one.
template <bool kCalls>
bool TExprCompiler::RunProgram(TgdInterpreter& in, TCompiledExpr& program, uint64_t version,
                               size_t base, int depth, lv::Variant& value) {
  TgdStringParser& parser = in.StringParser;
  TgdExprCache& exprs = *in.FExprs;
  lv::Variant* s = exprs.Stack.data() + base;
  int32_t sp = 0;
  if (!ScansHold(parser, program)) return false;
  std::conditional_t<kCalls, TPendingOutcome, TNoOutcome> last;
  // Threaded dispatch: each step's code jumps to the next step's own
  // (one indirect jump per step, each with its own history to be
  // predicted by), in the order of TExprInstr::TCode.
  static const void* const kStep[] = {
      &&literal, &&cell,    &&local,    &&varRef, &&negate,    &&negate,    &&arith,
      &&compare, &&checkOr, &&checkAnd, &&call,   &&arithWith, &&arithWith,
  };
  static_assert(sizeof(kStep) / sizeof(kStep[0]) == TExprInstr::kCompareWith + 1,
                "one entry per code");
  const TExprInstr* step = program.code.data();
  const TExprInstr* const stop = step + program.code.size();
#define LV_NEXT_STEP()             \
  do {                             \
    if (++step == stop) goto done; \
    goto* kStep[step->code];       \
  } while (0)
  try {
    if (step == stop) goto done;
    goto* kStep[step->code];
  literal:
    s[sp++] = program.literals[static_cast<size_t>(step->index)];
    LV_NEXT_STEP();
  cell:
    s[sp++] = *step->cell;
    LV_NEXT_STEP();
  local:
    s[sp++] = LocalItemCell(in.LocalVariables->ItemAt(step->index));
    LV_NEXT_STEP();
  varRef:
    s[sp++] = lv::Variant::RefTo(step->cell);
    LV_NEXT_STEP();
  negate : {
    lv::Variant& operand = s[sp - 1];
    if (operand.IsNull()) return last.GiveUp(exprs, parser);
    operand = step->code == TExprInstr::kNegate ? lv::VarNegate(operand) : lv::VarNot(operand);
    LV_NEXT_STEP();
  }
  arith : {
    lv::Variant& right = s[--sp];
    lv::Variant& left = s[sp - 1];
    if (!IntegerOperation(step->integer, left, right)) {
      if (right.IsEmpty()) return last.GiveUp(exprs, parser);
      if (in.FAutoNullConvert) in.NULLConvert(left, right);
      ApplyArithOperator(step->op, left, right);
      right.Clear();
    }
    LV_NEXT_STEP();
  }
  compare : {
    lv::Variant& right = s[--sp];
    if (!IntegerOperation(step->integer, s[sp - 1], right)) {
      if (right.IsEmpty()) return last.GiveUp(exprs, parser);
      ApplyCompareOperator(step->op, s[sp - 1], right);
      right.Clear();
    }
    LV_NEXT_STEP();
  }
  arithWith:
    if (!ApplyWith(in, program, *step, s[sp - 1])) return last.GiveUp(exprs, parser);
    LV_NEXT_STEP();
  checkOr:
    if (!in.FCompleteBooleanEval && IsBooleanValue(s[sp - 1], true))
      return last.GiveUp(exprs, parser);
    LV_NEXT_STEP();
  checkAnd:
    if (!in.FCompleteBooleanEval && IsBooleanValue(s[sp - 1], false))
      return last.GiveUp(exprs, parser);
    LV_NEXT_STEP();
  call : {
    if constexpr (!kCalls) return false;  // (it has none)
    const TExprCall& call = program.calls[static_cast<size_t>(step->index)];
    if (!parser.CanRetakeKept(call.before)) return last.GiveUp(exprs, parser);
    last.Flush(exprs, parser);
    parser.RetakeSteps(call.before);
    in.FRun->ExprDepth = depth + call.depth;
    sp -= call.argc;
    {
      // In a scope of its own: a jump to the next step's code leaves it
      // without running destructors.
      lv::Variant result;
      try {
        result = CallWithValues(in, *call.proc, call.kind, s + sp, call.argc);
      } catch (...) {
        exprs.Outcomes.push_back({lv::Variant(), parser.SaveSteps(), std::current_exception()});
        return false;
      }
      last.Set(result);
      s = exprs.Stack.data() + base;
      for (int32_t i = 1; i < call.argc; ++i) s[sp + i].Clear();
      s[sp++] = std::move(result);
    }
    // What the rest of the program found may mean something else now, or
    // be scanned no more.
    if (parser.Vocabulary().Current() != version || !ScansHold(parser, program))
      return last.GiveUp(exprs, parser);
    LV_NEXT_STEP();
  }
  done:;
  } catch (...) {
    return last.GiveUp(exprs, parser);  // the parser raises it again, placed and wrapped
  }
#undef LV_NEXT_STEP
  // (Only kept programs have a plain end, and they are run with calls.)
  const TgdStringParser::TStepsTaken& end =
      kCalls && program.hasPlainEnd && !lv::VarStoreCannotRaise(s[0]) ? program.plainEnd
                                                                      : program.end;
  if (!parser.CanRetakeKept(end)) return last.GiveUp(exprs, parser);
  parser.RetakeSteps(end);
  value = std::move(s[0]);
  return true;
}

template bool TExprCompiler::RunProgram<false>(TgdInterpreter&, TCompiledExpr&, uint64_t, size_t,
                                               int, lv::Variant&);
template bool TExprCompiler::RunProgram<true>(TgdInterpreter&, TCompiledExpr&, uint64_t, size_t,
                                              int, lv::Variant&);

// ---- reading again ----

namespace {

// The expression read again takes the calls recorded from `from` on; the
// reading before it (an outer one, at a lower call depth) is put back, and
// the record dropped, when it ends.
class TReplayScope {
 public:
  TReplayScope(TgdExprCache& exprs, int callDepth, size_t from)
      : exprs_(exprs), outer_(exprs.Replay), from_(from) {
    exprs.Replay = {callDepth, from, exprs.Outcomes.size()};
  }
  ~TReplayScope() {
    exprs_.Replay = outer_;
    exprs_.Outcomes.resize(from_);
  }
  TReplayScope(const TReplayScope&) = delete;
  TReplayScope& operator=(const TReplayScope&) = delete;

 private:
  TgdExprCache& exprs_;
  TgdExprCache::TReplay outer_;
  size_t from_;
};

}  // namespace

bool TExprCompiler::Replayed(TgdInterpreter& in, lv::Variant& value) {
  TgdExprCache& exprs = *in.FExprs;
  TgdExprCache::TReplay& replay = exprs.Replay;
  if (replay.Next >= replay.End) return false;
  const TgdExprCache::TOutcome& outcome = exprs.Outcomes[replay.Next++];
  in.StringParser.RestoreSteps(outcome.after);
  if (outcome.error) std::rethrow_exception(outcome.error);
  value = outcome.value;
  return true;
}

// ---- the entry ----

void TExprCompiler::Claim(TgdInterpreter& in, TgdExprCache::TSlot& slot, int32_t pos) {
  if (in.StringParser.ReferencePath()) return;
  if (slot.program && slot.program->running > 0) return;
  slot.pos = pos;
  slot.version = in.StringParser.Vocabulary().Current();
  slot.owner = in.FLookup->LocalsOwner;
  slot.section = in.FCurrSection;
  slot.refused = false;
  slot.seen = 1;
  slot.callKind = -1;
  slot.program.reset();
}

lv::Variant TExprCompiler::ReadExpression(TgdInterpreter& in, TgdExprCache::TSlot&, bool Execute) {
  return in.ParseExpression(Execute);
}

const TExprCompiler::TReading TExprCompiler::kExpression = {ReadExpression};

std::unique_ptr<TCompiledExpr> TExprCompiler::CompileHere(TgdInterpreter& in) {
  TgdExprCache::TSlot slot;
  return Compile(in, slot, kExpression);
}

bool TExprCompiler::OwnedRunnable(const TgdInterpreter& in) {
  const TgdExprCache& exprs = *in.FExprs;
  return in.StringParser.DefersHistory() &&
         !(exprs.Replay.Depth >= 0 && exprs.Replay.Depth == in.FRun->CallDepth());
}

bool TExprCompiler::RunOwned(TgdInterpreter& in, TCompiledExpr& program, uint64_t version,
                             lv::Variant& value) {
  TgdExprCache& exprs = *in.FExprs;
  TgdStringParser& parser = in.StringParser;
  TgdRunContext& run = *in.FRun;
  const TgdStringParser::TStepState start = parser.SaveSteps();
  const int depth = run.ExprDepth;
  const size_t outcomes = exprs.Outcomes.size();
  bool ran;
  {
    const TRunning running(exprs, program);
    ran = RunProgram<true>(in, program, version, running.base, depth, value);
  }
  ++program.runs;
  run.ExprDepth = depth;
  if (ran) {
    exprs.DropOutcomesFrom(outcomes);
    in.FAfterTerm = program.afterTerm;
    return true;
  }
  ++program.fallbacks;
  // Read again from the start; the calls made are taken from the record.
  parser.RestoreSteps(start);
  const TReplayScope replay(exprs, run.CallDepth(), outcomes);
  value = in.ParseExpression(true);
  return false;
}

lv::Variant TExprCompiler::Evaluate(TgdInterpreter& in, TgdExprCache::TSlot& slot) {
  return Run(in, slot, kExpression);
}

lv::Variant TExprCompiler::PureGaveUp(TgdInterpreter& in, TgdExprCache::TSlot& slot) {
  return GaveUpWithoutCalls(in, slot, kExpression);
}

lv::Variant TExprCompiler::GaveUpWithoutCalls(TgdInterpreter& in, TgdExprCache::TSlot& slot,
                                              const TReading& reading) {
  TCompiledExpr& program = *slot.program;
  if (++program.fallbacks * TgdExprCache::kFallbackShare > program.runs &&
      program.runs >= TgdExprCache::kFallbackTrial) {
    slot.program.reset();
    slot.refused = true;
  }
  return reading.read(in, slot, true);
}

void TExprCompiler::CallStatement(TgdInterpreter& in, TgdExprCache::TSlot& slot,
                                  const TReading& reading) {
  Run(in, slot, reading);
}

// Inlined into both entries, so that the expressions' reading is called
// directly.
inline lv::Variant TExprCompiler::Run(TgdInterpreter& in, TgdExprCache::TSlot& slot,
                                      const TReading& reading) {
  TgdExprCache& exprs = *in.FExprs;
  TgdStringParser& parser = in.StringParser;
  TgdRunContext& run = *in.FRun;
  // Outside a run's deferred history (the history is then read at every
  // step), and while this expression's own reading again is in progress,
  // the parser does the work.
  if (!parser.DefersHistory() || (exprs.Replay.Depth >= 0 && exprs.Replay.Depth == run.CallDepth()))
    return reading.read(in, slot, true);
  if (!slot.program) {
    slot.program = Compile(in, slot, reading);
    if (!slot.program) {
      slot.refused = true;
      return reading.read(in, slot, true);
    }
  }
  TCompiledExpr& program = *slot.program;
  if (program.calls.empty()) {
    // Without calls nothing can run inside the program, and the scanner is
    // moved by its last step alone: it gives up, if at all, with nothing
    // done that the parser would have to find again.
    const size_t top = exprs.StackTop + static_cast<size_t>(program.slots);
    exprs.Reserve(top);
    lv::Variant value;
    ++program.runs;
    if (RunProgram<false>(in, program, slot.version, exprs.StackTop, run.ExprDepth, value)) {
      in.FAfterTerm = program.afterTerm;
      return value;
    }
    return GaveUpWithoutCalls(in, slot, reading);
  }
  const TgdStringParser::TStepState start = parser.SaveSteps();
  const int depth = run.ExprDepth;
  const size_t outcomes = exprs.Outcomes.size();
  lv::Variant value;
  bool ran;
  {
    const TRunning running(exprs, program);
    ran = RunProgram<true>(in, program, slot.version, running.base, depth, value);
  }
  ++program.runs;
  if (ran) {
    exprs.DropOutcomesFrom(outcomes);
    in.FAfterTerm = program.afterTerm;
    run.ExprDepth = depth;
    return value;
  }
  return GaveUpAfterCalls(in, slot, reading, start, depth, outcomes);
}

lv::Variant TExprCompiler::GaveUpAfterCalls(TgdInterpreter& in, TgdExprCache::TSlot& slot,
                                            const TReading& reading,
                                            const TgdStringParser::TStepState& start, int depth,
                                            size_t outcomes) {
  // A program that gives up too often is dropped (unless a call of it is
  // still running further out).
  TCompiledExpr& program = *slot.program;
  if (++program.fallbacks * TgdExprCache::kFallbackShare > program.runs &&
      program.runs >= TgdExprCache::kFallbackTrial && program.running == 0) {
    slot.program.reset();
    slot.refused = true;
  }
  // Read again from the start; the calls made are taken from the record.
  in.StringParser.RestoreSteps(start);
  in.FRun->ExprDepth = depth;
  const TReplayScope replay(*in.FExprs, in.FRun->CallDepth(), outcomes);
  return reading.read(in, slot, true);
}
