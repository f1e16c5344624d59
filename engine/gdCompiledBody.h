// Routine bodies compiled for running again. Part of the engine's inside;
// nothing outside the engine includes it.
//
// A script routine called before (the second call) has its body read once
// more with the execute flag off, and that reading is kept as a tree with
// one node per statement the body holds: a block, an if, an assignment
// (with its target: a global's cell or a fixed local's place), or any
// other statement, which the parser runs whole. Between a node's
// expressions and the statements nested in it the tree keeps the steps the
// scanner took (spans, retaken at once), and for a statement that a
// branch may leave unrun, the steps of reading it without running it.
//
// Running the tree evaluates the same expressions at the same places
// (through their own programs, ExecuteExpression; a condition or value of a
// plain value and a few operators it computes itself from the program read
// with the body, as that program would), runs the same nested
// statements in the same order, passes every statement through the
// statement gate as the parser does (the host's pauses, stop requests and
// the nesting check), and leaves the scanner, the token history and the
// call frames as reading the text would have. An error raised anywhere
// inside leaves everything where the parser would have left it, because
// every step up to it was taken as the parser takes it.
//
// Where nothing can look at the scanner in between, spans composed
// beforehand (Link) are taken as one: a statement's first span with the
// steps up to it, its last with the steps of the statements it ends (its
// follow), an if's entry with its condition's end and the first steps of
// the branch chosen, the condition (and a simple value) computed first.
// That needs the gate open (no host attached, nothing requested): its one
// check then stands for the statements so entered. A value is written
// after the steps, as the parser writes it; one whose store may raise (a
// text with bytes code page 950 does not have) is taken with its end
// alone, so that it raises where the parser raises it.
//
// A span that can no longer be retaken (the vocabulary changed, a
// remembered scan was overwritten) hands the rest of its statement, and of
// every statement around it, back to the parser at that point: the parser
// has a tail for each place a span starts (BlockFrom, IfFrom, ElseFrom,
// DispatchFrom).
//
// In this file, in order: the tree (TBodyNode, TCompiledBody), the cache of
// trees by the body's position (TgdBodyCache), and TBodyCompiler.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gdPositionSlots.h"
#include "engine/gdStringParser.h"
#include "platform/variant.h"

class TgdInterpreter;
class TProcObj;
struct TBodyRecorder;  // a tree being made (gdCompiledBody.cpp)
struct TCompiledExpr;  // an expression's program (gdCompiledExpr.h)

// One statement of a tree.
struct TBodyNode {
  enum TKind : uint8_t {
    kOther,   // run by the parser whole (a call, a loop, anything else)
    kBlock,   // spans: one before each statement and one for the end
    kIf,      // spans: up to the condition, up to then's statement, up to else's (or the end), end
    kAssign,  // spans: up to the value, end
  };
  TKind kind = kOther;
  // The kind of the statement's first token as its caller handed it over
  // (a block's statement), or TgdInterpreter::kNotPreviewed.
  TTokenKind first = tkEOF;
  int32_t local = -1;           // kAssign: the target's place among the fixed locals, or
  lv::Variant* cell = nullptr;  // the target's cell (a constant or global)
  std::vector<TgdStringParser::TStepsTaken> spans;
  // The steps of reading the whole statement without running it (a
  // branch not taken); `skippable` false when they cannot be taken again.
  TgdStringParser::TStepsTaken skip;
  bool skippable = false;
  // Steps taken as one where nothing can look at the scanner between them
  // (made after the reading; see Link):
  // kIf and kAssign nodes in a block or an if: the steps that lead from
  // the statement before (or the block's begin, or the if's condition)
  // to this one, with its first span.
  TgdStringParser::TStepsTaken entry;
  bool hasEntry = false;
  // kIf: the condition false, its then branch read without running up to
  // its else (or its end); the condition true, from the end of the then
  // branch over the else branch read without running.
  TgdStringParser::TStepsTaken skipThen, afterThen;
  bool hasSkipThen = false, hasAfterThen = false;
  // The steps the enclosing statements take once this one has run, up to
  // where the last of them that it ends ends (a block's end, an if's end;
  // nothing can look at the scanner between them): for a block's last
  // statement and an if's branches.
  TgdStringParser::TStepsTaken follow;
  bool hasFollow = false;
  // This statement's last steps with its follow, taken as one: a block's
  // end; an assignment's simple value's end (another value's is its owned
  // program's end); an if's steps after its then branch (afterThen).
  TgdStringParser::TStepsTaken out;
  bool hasOut = false;
  // kIf with a simple condition: the condition's end with the steps the
  // outcome goes on with, as one (the gate open): true, the then branch's
  // entry; false, the else branch's entry, or with no else the then
  // branch read without running and the follow.
  TgdStringParser::TStepsTaken condThen, condElse, condPast;
  bool hasCondThen = false, hasCondElse = false, hasCondPast = false;
  // The same with the if's entry before them (entered from its block or
  // branch with the gate open), and for a then branch that is an
  // assignment of a simple value, with that branch whole and its follow
  // (enterThenOut).
  TgdStringParser::TStepsTaken enterThen, enterElse, enterPast, enterThenOut;
  bool hasEnterThen = false, hasEnterElse = false, hasEnterPast = false;
  bool hasEnterThenOut = false;
  // kAssign of a simple value: its entry, its value's end and its follow
  // as one.
  TgdStringParser::TStepsTaken enterOut;
  bool hasEnterOut = false;
  // kIf's condition, kAssign's value when it is a plain value and up to a
  // few operators on plain operands (what bodies compute most): its
  // program, read with the body, which the tree computes itself (Computed).
  std::unique_ptr<TCompiledExpr> simple;
  // kAssign's value when it is not simple and the statement has a follow:
  // its program, read with the body, which the tree runs itself
  // (TExprCompiler::RunOwned), its end taken with the follow (Link).
  std::unique_ptr<TCompiledExpr> owned;
  std::vector<std::unique_ptr<TBodyNode>> children;  // the nested statements, in order
};

// A compiled body.
struct TCompiledBody {
  TBodyNode root;           // the body's block
  uint64_t version = 0;     // the vocabulary version its nodes hold under
  uint64_t overwrites = 0;  // MemoOverwrites() when all spans were last known to hold
  int32_t running = 0;      // runs in progress (a call inside it may run it again)
};

class TgdBodyCache {
 public:
  // The body of one routine, by the position it starts at.
  struct TSlot {
    int32_t pos = 0;                  // ProcPos of the routine; 0: nothing
    uint64_t version = 0;             // the vocabulary version it was met under
    const TProcObj* owner = nullptr;  // the routine
    bool refused = false;             // it makes no tree
    int32_t seen = 0;                 // calls before its tree was made
    std::unique_ptr<TCompiledBody> program;
  };

  // Calls a routine has by the parser before its body is compiled: a
  // routine called once is not worth the reading.
  static constexpr int32_t kWarmRuns = 2;

  TSlot& SlotFor(int32_t pos) { return slots_.SlotFor(pos); }

 private:
  TPositionSlots<TSlot> slots_;  // by the body's start
};

// The run's parts are inlined into the few functions a nested statement
// passes through when the build optimizes. Unoptimized, each inlined body
// keeps stack slots of its own, and every level of a recursion would cost
// the sum of them all: there they are plain calls.
#if defined(__OPTIMIZE__)
#define LV_BODY_RUN_PART [[gnu::always_inline]] static inline
#else
#define LV_BODY_RUN_PART static inline
#endif

// The making and running of trees, and the statement parsers' hooks.
struct TBodyCompiler {
  // Runs the body of script routine `proc`, the scanner standing at its
  // start, by its tree; false (nothing done) when it has none, and the
  // parser is to read it.
  static bool Run(TgdInterpreter& in, const TProcObj& proc);

  // ---- hooks, called while a tree is being made ----
  // A statement is read without being run: Begin, the reading, End.
  static void Begin(TgdInterpreter& in, TTokenKind first);
  static void End(TgdInterpreter& in);
  static void Block(TgdInterpreter& in);  // the statement is a block
  static void If(TgdInterpreter& in);     // the statement is an if
  // The statement assigns to `cell` (null: a row without its entry).
  static void Target(TgdInterpreter& in, lv::Variant* cell);
  // An expression of the statement, read (a condition or a value).
  static void Expression(TgdInterpreter& in);

 private:
  // Reads the body at the scanner's position with the execute flag off
  // and returns its tree, or null when it makes none. Whatever the reading
  // does to the scanner is undone.
  static std::unique_ptr<TCompiledBody> Compile(TgdInterpreter& in);
  // Fills in the steps taken as one, for `node` and the nodes inside it
  // (its own follow set by its parent before).
  static void Link(TBodyNode& node);
  // Running a node, the functions below return whether it took its follow
  // with its own steps (then its parents take nothing more of theirs).
  // The statement gate, then the node: the one call a nested statement
  // costs (the parts below are inlined into it).
  static bool RunChild(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node);
  // The node by its entry when it has one, the gate is open and the entry
  // holds; false when not (nothing done).
  static bool Enter(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node,
                    bool& followed);
  // An assignment of a simple value taken whole by `steps` (its entry,
  // its value's end and what follows, as one): the target and the value
  // first, then the steps, then the write; false when the value is not
  // computed, its store may raise or the steps do not hold (nothing done).
  LV_BODY_RUN_PART bool AssignWhole(TgdInterpreter& in, TCompiledBody& program,
                                    const TBodyNode& assign,
                                    const TgdStringParser::TStepsTaken& steps);
  // Enter for an if whose condition is simple: the condition computed
  // first, its entry taken with the steps the outcome goes on with; false
  // when that cannot be done (nothing done).
  LV_BODY_RUN_PART bool EnterIf(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node,
                                bool& followed);
  // Enter's part after the entry's steps (an if's branch entered with the
  // condition's end).
  static bool Entered(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node);
  // A node past the gate; `token` the statement's first token's kind when
  // previewed or handed over, else TgdInterpreter::kNotPreviewed.
  LV_BODY_RUN_PART bool RunNode(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node,
                                TTokenKind token);
  // An if or an assignment, its first span taken.
  LV_BODY_RUN_PART bool RunEntered(TgdInterpreter& in, TCompiledBody& program,
                                   const TBodyNode& node);
  // A block from its begin; false when its first span no longer holds
  // (nothing done).
  LV_BODY_RUN_PART bool RunBlock(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node,
                                 bool& followed);
  LV_BODY_RUN_PART bool RunIf(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node);
  // An if's branches once its condition's end is taken.
  LV_BODY_RUN_PART bool RunBranches(TgdInterpreter& in, TCompiledBody& program,
                                    const TBodyNode& node, bool condition);
  // An if's then branch having run (`followed` as it returned).
  LV_BODY_RUN_PART bool AfterThen(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node,
                                  bool followed);
  // A branch not taken: read without running.
  LV_BODY_RUN_PART void SkipBranch(TgdInterpreter& in, TCompiledBody& program,
                                   const TBodyNode& node);
  // Computes a node's condition or value by its simple program, taking no
  // step; false when it has none or the program does not finish it
  // (nothing done), and the expression is to be executed.
  LV_BODY_RUN_PART bool Computed(TgdInterpreter& in, const TBodyNode& node, lv::Variant& value);
  // Computed's steps from `from` on, with operands its integer form does
  // not cover, `value` what the steps before left.
  [[gnu::noinline]] static bool SimpleRest(TgdInterpreter& in, const TCompiledExpr& simple,
                                           size_t from, lv::Variant& value);
  // An assignment's target: a fixed local's place or the cell.
  LV_BODY_RUN_PART lv::Variant* TargetOf(TgdInterpreter& in, const TBodyNode& node);
  // Takes `span` again when it still can; false otherwise.
  LV_BODY_RUN_PART bool Retake(TgdInterpreter& in, TCompiledBody& program,
                               const TgdStringParser::TStepsTaken& span);
  // Whether the gate lets a statement's steps be taken with the ones
  // before it.
  LV_BODY_RUN_PART bool GateOpen(TgdInterpreter& in);
};
