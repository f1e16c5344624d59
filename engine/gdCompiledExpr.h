// Expressions compiled for running again. Part of the engine's inside;
// nothing outside the engine includes it.
//
// An expression that stands at one place of the text and has been
// evaluated there before is read once more with the execute flag off,
// and what that reading meets is kept as a short postfix program: its
// literals' values, the cells of its constants, globals and fixed locals,
// its operators, its calls (of script functions and of built-in ones that
// only compute), and where the scanner stood at each call and at the end
// (spans of steps, retaken at once).
// Running the program computes with the same operations the parser uses
// and leaves the scanner, the token history and the call frames as the
// parser would have left them.
//
// What the program does not cover sends the expression back to the
// parser from its start: an error (the parser raises it again, wrapped
// and placed as ever), a short-circuit, an empty operand, a span that can
// no longer be retaken, a vocabulary changed by a call. The calls the
// program already made are not made again: the parser takes their values
// (or the error one of them raised) and the scanner state they left from
// the record, in order, and carries on from there. The calls are the only
// thing a program does that anyone could see, so that is the same
// evaluation. A reading that creates a name, classifies one that another
// call might not find the same way, calls a built-in routine that does
// more than compute from its arguments, or passes a var parameter makes
// no program.
//
// In this file, in order: the program (TExprInstr, TExprCall,
// TCompiledExpr), the cache of programs by position with the runner's
// stacks (TgdExprCache), TExprCompiler, whose hooks the parsers call
// while a program is being made, and the entry of an executed expression
// (TgdInterpreter::ExecuteExpression), inline where statements use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "engine/gdLookupCache.h"
#include "engine/gdPositionSlots.h"
#include "engine/gdRunContext.h"
#include "engine/gdStringParser.h"
#include "platform/variant.h"

class TgdInterpreter;
class TProcObj;
struct TExprRecorder;  // a program being made (gdCompiledExpr.cpp)

// The operators a program carries out itself when both operands are
// 32-bit integers, as the value library would; any other operands go to
// the parser's operation.
enum class TIntOp : uint8_t { None, Add, Sub, Eq, Ne, Lt, Le, Gt, Ge };

// One step of a program.
struct TExprInstr {
  enum TCode : uint8_t {
    kLiteral,   // push literals[index]
    kCell,      // push *cell (a constant or a global)
    kLocal,     // push the cell of local item `index`
    kVarRef,    // push a reference to *cell (a global passed to a var parameter)
    kNegate,    // unary minus of the top
    kNot,       // not of the top
    kArith,     // top two by the additive or multiplicative operator `op`
    kCompare,   // top two by the relational operator `op`
    kCheckOr,   // an or follows: the parser would cut the chain short here
    kCheckAnd,  // an and follows: likewise
    kCall,      // calls[index] with its arguments on top
    // kArith / kCompare with their right operand a literal, constant,
    // global or local read where it is (`operand` says which; `index` or
    // `cell` says where), not pushed first.
    kArithWith,
    kCompareWith,  // the last (RunProgram's dispatch table follows this order)
  };
  TCode code;
  uint8_t op = 0;                 // kArith, kCompare and their ...With: the operator
  int32_t index = 0;              // kLiteral, kLocal, kCall (and the ...With forms): see above
  lv::Variant* cell = nullptr;    // kCell, kVarRef (and the ...With forms): the cell
  TCode operand = kLiteral;       // kArithWith, kCompareWith: the right operand's kind of push
  TIntOp integer = TIntOp::None;  // the operator's form for two 32-bit integers, if it has one
};

// One call inside a program: of a script function, or of a built-in one
// that computes from its arguments alone.
struct TExprCall {
  TProcObj* proc = nullptr;  // the function
  int32_t kind = 0;          // its identifier kind
  int32_t argc = 0;          // its arguments, on the stack in order
  int32_t depth = 0;         // expression levels around the call, from the expression's caller
  TgdStringParser::TStepsTaken before;  // the steps from the last call (or the start) to it
};

// A compiled expression.
struct TCompiledExpr {
  std::vector<TExprInstr> code;
  std::vector<lv::Variant> literals;  // the literals' values, made once
  std::vector<TExprCall> calls;
  TgdStringParser::TStepsTaken end;  // the steps from the last call (or the start) to the end
  // A program a compiled body keeps, whose end takes the steps after the
  // expression too: the expression's own end, taken in its place when the
  // value's store may raise (it is raised before those steps).
  TgdStringParser::TStepsTaken plainEnd;
  bool hasPlainEnd = false;
  TTokenKind afterTerm = tkEOF;  // what the reading left in FAfterTerm
  int32_t slots = 0;             // stack slots the program needs
  // The scanner's MemoOverwrites() when every scan the spans refer to was
  // last known to be remembered still.
  uint64_t overwrites = 0;
  int32_t running = 0;    // runs in progress (a call may run it again)
  int32_t runs = 0;       // runs so far
  int32_t fallbacks = 0;  // runs that went back to the parser
};

class TgdExprCache {
 public:
  // The expression starting at one position.
  struct TSlot {
    int32_t pos = 0;                  // where it starts; 0: nothing
    uint64_t version = 0;             // the vocabulary version it was met under
    const TProcObj* owner = nullptr;  // the routine whose call it was met in (LocalsOwner)
    int32_t section = 0;              // the section it was met in (TScriptSection)
    bool hasLocals = false;           // whether a list of locals was installed
    bool refused = false;             // it makes no program (see the top of this file)
    // A call statement's routine as its identifier was classified when the
    // program was made: a reading again calls it without classifying anew,
    // as the parser, which classifies before reading the arguments, would.
    int32_t callKind = -1;
    std::string callKey;
    int32_t seen = 0;  // evaluations before its program was made
    std::unique_ptr<TCompiledExpr> program;
  };

  // Evaluations an expression has by the parser before it is compiled: a
  // place evaluated once is not worth the reading.
  static constexpr int32_t kWarmRuns = 2;
  // A program that goes back to the parser this often (one run in
  // kFallbackShare, after kFallbackTrial runs) costs more than it saves: a
  // short-circuit taken, say. It is dropped and the place refused.
  static constexpr int32_t kFallbackTrial = 16;
  static constexpr int32_t kFallbackShare = 4;
  // Longest program kept: an expression longer than this is rare in a
  // loop, and the parser serves it well enough.
  static constexpr size_t kMaxInstrs = 256;

  TSlot& SlotFor(int32_t pos) { return slots_.SlotFor(pos); }

  // What a call inside a program left: its value or error, and where the
  // scanner stood after it.
  struct TOutcome {
    lv::Variant value;
    TgdStringParser::TStepState after;
    std::exception_ptr error;
  };
  std::vector<TOutcome> Outcomes;  // of the programs running, innermost last
  // A program that finished drops the records its calls left (one or two,
  // inline: vector::resize is a call for what is mostly nothing to do).
  void DropOutcomesFrom(size_t first) {
    while (Outcomes.size() > first) Outcomes.pop_back();
  }
  // The expression being read again after its program gave up: its calls
  // at call depth Depth take Outcomes[Next .. End) in order.
  struct TReplay {
    int Depth = -1;  // the call depth of the expression; -1: none
    size_t Next = 0, End = 0;
  };
  TReplay Replay;
  std::vector<lv::Variant> Stack;  // the programs' value slots, innermost last
  size_t StackTop = 0;             // slots in use

  // Makes room for slots up to `top` (rarely needed; out of line).
  void Reserve(size_t top) {
    if (Stack.size() < top) Grow(top);
  }
  [[gnu::noinline]] void Grow(size_t top) { Stack.resize(top); }

  // A pass ended: the values its programs left in the stack are let go (a
  // long text among them would otherwise stay alive), and what a deep
  // recursion grew is given back.
  void EndPass() {
    Stack.clear();
    Stack.shrink_to_fit();
    Outcomes.clear();
    Outcomes.shrink_to_fit();
    StackTop = 0;
  }

 private:
  TPositionSlots<TSlot> slots_;  // by start
};

// The making and running of programs, and the parsers' hooks.
struct TExprCompiler {
  // A reading with the execute flag off made to learn something (a
  // program, a compiled body) that must leave no trace: while it lives,
  // nothing is created for a name not found (the reading ends with an
  // error instead); when it ends, the scanner's steps and history texts,
  // the nesting counts and the setting are put back. Unchanged tells
  // whether the words kept their meaning, no name was met that another
  // call might classify otherwise, every remembered scan stayed and the
  // history was not written out, so that what the reading learnt holds.
  class TReadingAside {
   public:
    explicit TReadingAside(TgdInterpreter& in);
    ~TReadingAside();
    TReadingAside(const TReadingAside&) = delete;
    TReadingAside& operator=(const TReadingAside&) = delete;
    bool Unchanged() const;
    uint64_t Overwrites() const { return overwrites_; }  // MemoOverwrites() at the start

   private:
    TgdInterpreter& in_;
    const TgdStringParser::TStepState start_;  // the scanner's steps
    const uint64_t writes_;                    // its history's write-outs
    const std::string history_[3];             // PPCurrTokenStr, PCurrTokenStr, CurrTokenStr
    const int nestDepth_, exprDepth_;          // the run's counts
    const uint64_t version_;                   // the vocabulary version
    const uint64_t volatileNames_;             // the lookup cache's volatile count
    const uint64_t overwrites_;                // the memo's overwrites
    const bool autoCreate_;                    // AutoCreateVariabe
  };

  // What a program stands for, as the parser reads it: with the execute
  // flag off to make the program, on when the program is not used or
  // gives up.
  struct TReading {
    lv::Variant (*read)(TgdInterpreter& in, TgdExprCache::TSlot& slot, bool Execute);
  };
  // DoExpression's entry when executing: the program of the expression at
  // the scanner's position when there is one (made now when the place is
  // warm), else the parser.
  static lv::Variant Evaluate(TgdInterpreter& in, TgdExprCache::TSlot& slot);
  // A statement that calls a routine for its effect, its identifier just
  // previewed: the same as Evaluate, `reading` being the statement's.
  static void CallStatement(TgdInterpreter& in, TgdExprCache::TSlot& slot, const TReading& reading);
  // The slot takes the expression at `pos` as met now (not on the
  // reference path, nor while the program it holds is running).
  static void Claim(TgdInterpreter& in, TgdExprCache::TSlot& slot, int32_t pos);

  // ---- hooks, called while a program is being made ----
  static void Literal(TgdInterpreter& in, TTokenKind kind);
  static void Value(TgdInterpreter& in, int kind);  // a constant, global or local just read
  static void Unary(TgdInterpreter& in, bool negate);
  static void Operator(TgdInterpreter& in, uint8_t op, bool relational);
  static void ShortCircuitable(TgdInterpreter& in, bool isOr);
  static void Call(TgdInterpreter& in, TProcObj& proc, int kind);
  // A global bound to a var parameter: `reference` is the argument's value.
  static void VarArgument(TgdInterpreter& in, lv::Variant* cell);
  static void Refuse(TgdInterpreter& in);  // something a program does not cover

  // The program of the expression at the scanner's position, read now for
  // a caller that keeps it itself (a compiled body), or null when it makes
  // none. Whatever the reading does to the scanner is undone.
  static std::unique_ptr<TCompiledExpr> CompileHere(TgdInterpreter& in);
  // Runs such a program, kept by its caller, as Evaluate runs a slot's,
  // under the caller's vocabulary `version` (the caller checks
  // OwnedRunnable first): true with its value; false when it gave up and
  // the parser read the expression (`value` the parser's, the calls made
  // taken from the record).
  static bool RunOwned(TgdInterpreter& in, TCompiledExpr& program, uint64_t version,
                       lv::Variant& value);
  // Whether a kept program may run now: the history deferred, and no
  // reading again of an expression at this call depth in progress (its
  // calls come from the record in order).
  static bool OwnedRunnable(const TgdInterpreter& in);

  // The call the parser is about to make while an expression is read again:
  // true with its value (or raising its error) when the record has it.
  static bool Replayed(TgdInterpreter& in, lv::Variant& value);

  // A program without calls gave up: counted, dropped when it does so too
  // often, and the expression read by the parser.
  static lv::Variant PureGaveUp(TgdInterpreter& in, TgdExprCache::TSlot& slot);
  // A plain value of a program where it is: a literal (kLiteral), a
  // constant's or global's cell (kCell), a fixed local (kLocal); `code`
  // says which, `step` where.
  static const lv::Variant& PlainOperand(TgdInterpreter& in, const TCompiledExpr& program,
                                         TExprInstr::TCode code, const TExprInstr& step) {
    if (code == TExprInstr::kLiteral) return program.literals[static_cast<size_t>(step.index)];
    if (code == TExprInstr::kCell) return *step.cell;
    return LocalItemCell(in.LocalVariables->ItemAt(step.index));
  }
  // A kArithWith or kCompareWith step on `left`, as the parser's operator
  // does it; false when the program gives up there (an empty right
  // operand, which the parser reports). Raises what the operator raises.
  [[gnu::always_inline]] static inline bool ApplyWith(TgdInterpreter& in,
                                                      const TCompiledExpr& program,
                                                      const TExprInstr& step, lv::Variant& left);
  // Runs `program` on the stack slots from `base`, the expression's caller
  // at expression depth `depth`; false when it gives up. `kCalls` whether
  // the program has calls (a record of what each left is kept then).
  template <bool kCalls>
  static bool RunProgram(TgdInterpreter& in, TCompiledExpr& program, uint64_t version, size_t base,
                         int depth, lv::Variant& value);

 private:
  // Reads the expression at the scanner's position with the execute flag
  // off and returns its program, or null when it makes none. Whatever the
  // reading does to the scanner is undone. Out of line, as GaveUpAfterCalls.
  [[gnu::noinline]] static std::unique_ptr<TCompiledExpr> Compile(TgdInterpreter& in,
                                                                  TgdExprCache::TSlot& slot,
                                                                  const TReading& reading);
  // An expression's reading (the parser's ParseExpression).
  static lv::Variant ReadExpression(TgdInterpreter& in, TgdExprCache::TSlot& slot, bool Execute);
  static const TReading kExpression;
  // The reading after a program without calls gave up.
  [[gnu::noinline]] static lv::Variant GaveUpWithoutCalls(TgdInterpreter& in,
                                                          TgdExprCache::TSlot& slot,
                                                          const TReading& reading);
  // The reading after a program with calls gave up, from `start` at
  // expression depth `depth`, the calls made recorded from `outcomes` on.
  // Out of line: the run's frame, which every level of a recursion
  // through calls holds, stays small.
  [[gnu::noinline]] static lv::Variant GaveUpAfterCalls(TgdInterpreter& in,
                                                        TgdExprCache::TSlot& slot,
                                                        const TReading& reading,
                                                        const TgdStringParser::TStepState& start,
                                                        int depth, size_t outcomes);
  // Evaluate and CallStatement.
  [[gnu::always_inline]] static inline lv::Variant Run(TgdInterpreter& in,
                                                       TgdExprCache::TSlot& slot,
                                                       const TReading& reading);
  // Whether the scans the program's spans refer to are all still
  // remembered: at once while no memo entry was overwritten since that was
  // last found, else by looking at each (and then noted).
  static bool ScansHold(const TgdStringParser& parser, TCompiledExpr& program) {
    return parser.MemoOverwrites() == program.overwrites || ScansHoldSlow(parser, program);
  }
  [[gnu::noinline]] static bool ScansHoldSlow(const TgdStringParser& parser,
                                              TCompiledExpr& program);
};

// The operators, for programs (gdExpressions.cpp): `op` is the parser's own
// operator code, as the hooks passed it.
void ApplyArithOperator(uint8_t op, lv::Variant& result, const lv::Variant& right);
void ApplyCompareOperator(uint8_t op, lv::Variant& result, const lv::Variant& right);
TIntOp IntOpOf(uint8_t op);
// A script function, or a built-in one that only computes, called with
// argument values (gdCalls.cpp): the scanner stands where the parser would
// call it.
lv::Variant CallWithValues(TgdInterpreter& in, TProcObj& proc, int kind, lv::Variant* args,
                           int32_t argc);

inline bool IsInt32Or64(lv::VarKind kind) {
  return kind == lv::VarKind::Int32 || kind == lv::VarKind::Int64;
}

// `left` op `right` for two integers of 32 or 64 bits (a variable's and a
// literal's), as the operators give it: two 32-bit ones sum to a 32-bit
// one while it fits, a 64-bit one makes the sum 64-bit; a sum that
// overflows and the other operators are left to the general operation.
// False when that is not this case.
[[gnu::always_inline]] inline bool IntegerOperation(TIntOp op, lv::Variant& left,
                                                    const lv::Variant& right) {
  const lv::VarKind lk = left.Kind(), rk = right.Kind();
  if (!IsInt32Or64(lk) || !IsInt32Or64(rk)) return false;
  const int64_t a = left.RawInt(), b = right.RawInt();
  switch (op) {
    case TIntOp::Add:
    case TIntOp::Sub: {
      int64_t r;
      if (op == TIntOp::Add ? __builtin_add_overflow(a, b, &r) : __builtin_sub_overflow(a, b, &r))
        return false;
      if (lk == lv::VarKind::Int64 || rk == lv::VarKind::Int64) {
        left = lv::Variant(r);
        return true;
      }
      if (r < INT32_MIN || r > INT32_MAX) return false;
      left = lv::Variant(static_cast<int32_t>(r));
      return true;
    }
    case TIntOp::Eq:
      left = lv::Variant(a == b);
      return true;
    case TIntOp::Ne:
      left = lv::Variant(a != b);
      return true;
    case TIntOp::Lt:
      left = lv::Variant(a < b);
      return true;
    case TIntOp::Le:
      left = lv::Variant(a <= b);
      return true;
    case TIntOp::Gt:
      left = lv::Variant(a > b);
      return true;
    case TIntOp::Ge:
      left = lv::Variant(a >= b);
      return true;
    case TIntOp::None:
      break;
  }
  return false;
}

inline bool TExprCompiler::ApplyWith(TgdInterpreter& in, const TCompiledExpr& program,
                                     const TExprInstr& step, lv::Variant& left) {
  const lv::Variant& right = PlainOperand(in, program, step.operand, step);
  if (IntegerOperation(step.integer, left, right)) return true;
  if (right.IsEmpty()) return false;
  if (step.code == TExprInstr::kCompareWith) {
    ApplyCompareOperator(step.op, left, right);
  } else if (in.FAutoNullConvert && left.IsNull() != right.IsNull()) {
    // The conversion may change the right operand: a copy of it.
    lv::Variant copy = right;
    in.NULLConvert(left, copy);
    ApplyArithOperator(step.op, left, copy);
  } else {
    ApplyArithOperator(step.op, left, right);
  }
  return true;
}

// ---- the entry, inline where expressions are executed ----

inline lv::Variant TgdInterpreter::ExecuteExpression() {
  // An expression met here before, under the same words, in the same
  // routine and section, runs by its program once it has one.
  const int32_t pos = StringParser.CurrPos();
  TgdExprCache::TSlot& slot = FExprs->SlotFor(pos);
  if (slot.pos == pos && slot.version == StringParser.Vocabulary().Current() &&
      slot.owner == FLookup->LocalsOwner && slot.section == FCurrSection) {
    if (!slot.refused && (slot.program || ++slot.seen >= TgdExprCache::kWarmRuns)) {
      // A program without calls, in the common case, is run from here:
      // one call less on the way.
      TCompiledExpr* program = slot.program.get();
      TgdExprCache& exprs = *FExprs;
      if (program && program->calls.empty() && exprs.Replay.Depth < 0 &&
          StringParser.DefersHistory() &&
          exprs.Stack.size() >= exprs.StackTop + static_cast<size_t>(program->slots)) {
        lv::Variant value;
        ++program->runs;
        if (TExprCompiler::RunProgram<false>(*this, *program, slot.version, exprs.StackTop,
                                             FRun->ExprDepth, value)) {
          FAfterTerm = program->afterTerm;
          return value;
        }
        return TExprCompiler::PureGaveUp(*this, slot);
      }
      return TExprCompiler::Evaluate(*this, slot);
    }
  } else {
    TExprCompiler::Claim(*this, slot, pos);
  }
  return ParseExpression(true);
}
