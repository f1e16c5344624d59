// Compiled routine bodies (see gdCompiledBody.h): the recorder and the
// statement parsers' hooks that fill it, the making of a tree, and its
// run, node by node, with the parser's tails where a span no longer holds.
//
// In this file, in order: TBodyRecorder and the hooks; Compile and Link;
// the run (TargetOf, Retake, GateOpen, RunChild, Enter, AssignWhole,
// EnterIf, Entered, RunNode, RunEntered, Computed, RunBlock, RunIf,
// RunBranches, AfterThen, SkipBranch); Run, the entry.
#include "engine/gdCompiledBody.h"

#include <string>
#include <utility>

#include "engine/gdCompiledExpr.h"
#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "engine/gdLookupCache.h"
#include "engine/gdRunContext.h"
#include "platform/variant_ops.h"

// A tree being made: the parser reads the body with the execute flag off
// and the hooks build the nodes as its statements begin and end.
struct TBodyRecorder {
  std::vector<TBodyNode*> open;  // the statements being read, innermost last
  // Where each open statement's reading started (its skip), parallel to
  // `open` (the body's block has none).
  std::vector<TgdStringParser::TStepsMark> starts;
  TgdStringParser::TStepsMark mark{};  // where the span in progress started
  // Statements being read inside one the tree runs by the parser (a loop's
  // body, say): they make no nodes.
  int suppressed = 0;
  bool refused = false;  // something was met that a tree does not cover

  // Whether the hooks of the statement being read make anything.
  bool Recording() const { return suppressed == 0 && open.back()->kind != TBodyNode::kOther; }
  // Ends the span in progress as the next span of `node`.
  void CloseSpan(TgdStringParser& parser, TBodyNode& node) {
    TgdStringParser::TStepsTaken span;
    if (!parser.RecordSpan(mark, span)) refused = true;
    node.spans.push_back(span);
  }
};

namespace {

// A span that takes no step.
bool IsEmpty(const TgdStringParser::TStepsTaken& span) {
  return span.curr == span.from && span.rows == 0 && span.col == 0 && span.pushes == 0;
}

// Operators a simple program may have: a chain longer than this is rare
// in a body, and the program's own run serves it as well.
constexpr size_t kSimpleOperators = 3;

// Whether a program is one the tree computes itself: a plain value, then
// up to kSimpleOperators operators, each with a plain right operand.
bool IsSimple(const TCompiledExpr& p) {
  const auto plain = [](TExprInstr::TCode code) {
    return code == TExprInstr::kLiteral || code == TExprInstr::kCell || code == TExprInstr::kLocal;
  };
  if (!p.calls.empty() || p.code.empty() || p.code.size() > 1 + kSimpleOperators ||
      !plain(p.code[0].code))
    return false;
  for (size_t i = 1; i < p.code.size(); ++i)
    if (p.code[i].code != TExprInstr::kArithWith && p.code[i].code != TExprInstr::kCompareWith)
      return false;
  return true;
}

// Whether a kept program still saves more than it costs: one that gives
// up too often (as a slot's program is dropped) is left to the
// expression's usual path.
bool Worth(const TCompiledExpr& program) {
  return program.runs < TgdExprCache::kFallbackTrial ||
         program.fallbacks * TgdExprCache::kFallbackShare <= program.runs;
}

// Whether a node's parts are those its kind is run with.
bool WellFormed(const TBodyNode& n) {
  const size_t spans = n.spans.size(), children = n.children.size();
  switch (n.kind) {
    case TBodyNode::kOther:
      return children == 0;
    case TBodyNode::kBlock:
      return spans == children + 1;
    case TBodyNode::kIf:
      return (children == 1 && spans == 3) || (children == 2 && spans == 4 && IsEmpty(n.spans[3]));
    case TBodyNode::kAssign:
      return children == 0 && spans == 2 && IsEmpty(n.spans[1]) && (n.cell || n.local >= 0);
  }
  return false;
}

}  // namespace

// ---- the hooks ----

void TBodyCompiler::Begin(TgdInterpreter& in, TTokenKind first) {
  TBodyRecorder& rec = *in.FBodyRecording;
  if (!rec.Recording()) {
    ++rec.suppressed;
    return;
  }
  TgdStringParser& parser = in.StringParser;
  TBodyNode& parent = *rec.open.back();
  rec.CloseSpan(parser, parent);
  parent.children.push_back(std::make_unique<TBodyNode>());
  TBodyNode* node = parent.children.back().get();
  node->first = first;
  rec.open.push_back(node);
  if (first == TgdInterpreter::kNotPreviewed) {
    // A branch: it previews its first token before it reads a position,
    // and a run may read it without running it (its skip).
    rec.starts.push_back(parser.MarkSpan());
    rec.mark = parser.MarkSpan();
  } else {
    // A block's statement, its first token handed back: the positions
    // the caller's Back left are where the statement stands, at every
    // run the same, and the statement reads them.
    rec.starts.push_back(parser.MarkSteps());
    rec.mark = parser.MarkSteps();
  }
}

void TBodyCompiler::End(TgdInterpreter& in) {
  TBodyRecorder& rec = *in.FBodyRecording;
  if (rec.suppressed > 0) {
    --rec.suppressed;
    return;
  }
  TgdStringParser& parser = in.StringParser;
  TBodyNode& node = *rec.open.back();
  if (node.kind == TBodyNode::kOther) {
    node.spans.clear();  // the parser reads it all
  } else {
    rec.CloseSpan(parser, node);
  }
  if (!WellFormed(node)) rec.refused = true;
  node.skippable = node.first == TgdInterpreter::kNotPreviewed &&
                   parser.RecordSpan(rec.starts.back(), node.skip);
  rec.starts.pop_back();
  rec.open.pop_back();
  rec.mark = parser.MarkSpan();
}

void TBodyCompiler::Block(TgdInterpreter& in) {
  TBodyRecorder& rec = *in.FBodyRecording;
  if (rec.suppressed == 0) rec.open.back()->kind = TBodyNode::kBlock;
}

void TBodyCompiler::If(TgdInterpreter& in) {
  TBodyRecorder& rec = *in.FBodyRecording;
  if (rec.suppressed == 0) rec.open.back()->kind = TBodyNode::kIf;
}

void TBodyCompiler::Target(TgdInterpreter& in, lv::Variant* cell) {
  TBodyRecorder& rec = *in.FBodyRecording;
  if (rec.suppressed > 0) return;
  TBodyNode& node = *rec.open.back();
  node.kind = TBodyNode::kAssign;
  if (!cell) {
    rec.refused = true;
    return;
  }
  // A local by its place among the fixed items, a global by its cell.
  const TgdLookupCache& lookup = *in.FLookup;
  if (in.LocalVariables && in.FCurrSection == inProc) {
    const TCommandList& locals = *in.LocalVariables;
    const int at = locals.indexOf(in.IdentKey());
    if (at >= 0 && &LocalItemCell(*locals.GetItem(at)) == cell) {
      if (!lookup.LocalsOwner || at >= lookup.LocalsBase) rec.refused = true;
      node.local = at;
      return;
    }
  }
  node.cell = cell;
}

void TBodyCompiler::Expression(TgdInterpreter& in) {
  TBodyRecorder* rec = in.FBodyRecording;
  if (!rec->Recording()) {
    in.ParseExpression(false);
    return;
  }
  TgdStringParser& parser = in.StringParser;
  TBodyNode& node = *rec->open.back();
  rec->CloseSpan(parser, node);
  std::unique_ptr<TCompiledExpr> simple = TExprCompiler::CompileHere(in);
  if (simple && IsSimple(*simple)) {
    node.simple = std::move(simple);
  } else if (simple && node.kind == TBodyNode::kAssign) {
    node.owned = std::move(simple);  // kept when the statement has a follow (Link)
  }
  in.ParseExpression(false);
  rec->mark = parser.MarkSpan();
}

// ---- making a tree ----

std::unique_ptr<TCompiledBody> TBodyCompiler::Compile(TgdInterpreter& in) {
  TgdStringParser& parser = in.StringParser;
  if (!in.FLookup->LocalsOwner) return nullptr;
  auto program = std::make_unique<TCompiledBody>();
  TBodyRecorder rec;
  rec.open.push_back(&program->root);
  bool made = false;
  {
    const TExprCompiler::TReadingAside aside(in);
    in.FBodyRecording = &rec;
    try {
      rec.mark = parser.MarkSpan();
      in.DoCompoundStmt(false);  // read through while recording
      rec.CloseSpan(parser, program->root);
      made = !rec.refused && rec.open.size() == 1 && rec.suppressed == 0 &&
             program->root.kind == TBodyNode::kBlock && WellFormed(program->root);
    } catch (...) {
    }
    in.FBodyRecording = nullptr;
    made = made && aside.Unchanged();
    program->overwrites = aside.Overwrites();
  }
  if (!made) return nullptr;
  program->version = parser.Vocabulary().Current();
  Link(program->root);
  return program;
}

void TBodyCompiler::Link(TBodyNode& node) {
  using TSteps = TgdStringParser::TStepsTaken;
  // A child's entry: the steps up to it, then its own first span.
  const auto link = [](const TSteps& before, TBodyNode& child) {
    if (child.kind != TBodyNode::kIf && child.kind != TBodyNode::kAssign) return;
    child.hasEntry = TgdStringParser::ComposeSteps(before, child.spans[0], child.entry);
  };
  // Steps with this node's follow after them, when it has one.
  const auto withFollow = [&node](const TSteps& steps, TSteps& out) {
    if (!node.hasFollow) {
      out = steps;
      return true;
    }
    return TgdStringParser::ComposeSteps(steps, node.follow, out);
  };
  // A child whose steps after it are `after` and then this node's end.
  const auto follows = [&withFollow](const TSteps& after, TBodyNode& child) {
    child.hasFollow = withFollow(after, child.follow);
  };
  if (node.kind == TBodyNode::kBlock) {
    const size_t count = node.children.size();
    for (size_t k = 0; k < count; ++k) link(node.spans[k], *node.children[k]);
    if (count > 0) follows(node.spans[count], *node.children[count - 1]);
    node.hasOut = node.hasFollow && withFollow(node.spans[count], node.out);
  } else if (node.kind == TBodyNode::kIf) {
    TBodyNode& thenBranch = *node.children[0];
    TBodyNode* elseBranch = node.children.size() > 1 ? node.children[1].get() : nullptr;
    link(node.spans[1], thenBranch);
    TSteps steps;
    node.hasSkipThen = thenBranch.skippable &&
                       TgdStringParser::ComposeSteps(node.spans[1], thenBranch.skip, steps) &&
                       TgdStringParser::ComposeSteps(steps, node.spans[2], node.skipThen);
    if (elseBranch) {
      if (node.hasSkipThen) link(node.skipThen, *elseBranch);
      node.hasAfterThen =
          elseBranch->skippable &&
          TgdStringParser::ComposeSteps(node.spans[2], elseBranch->skip, node.afterThen);
      // Its last span takes no step: what follows the if follows it.
      elseBranch->follow = node.follow;
      elseBranch->hasFollow = node.hasFollow;
    } else {
      node.afterThen = node.spans[2];
      node.hasAfterThen = true;
    }
    if (node.hasAfterThen) {
      follows(node.afterThen, thenBranch);
      node.hasOut = node.hasFollow && withFollow(node.afterThen, node.out);
    }
    if (const TCompiledExpr* condition = node.simple.get()) {
      node.hasCondThen =
          thenBranch.hasEntry &&
          TgdStringParser::ComposeSteps(condition->end, thenBranch.entry, node.condThen);
      if (elseBranch) {
        node.hasCondElse =
            elseBranch->hasEntry &&
            TgdStringParser::ComposeSteps(condition->end, elseBranch->entry, node.condElse);
      } else if (node.hasSkipThen && withFollow(node.skipThen, steps)) {
        node.hasCondPast = TgdStringParser::ComposeSteps(condition->end, steps, node.condPast);
      }
    }
  } else if (node.kind == TBodyNode::kAssign && node.owned) {
    // The program's end becomes its end with the follow; its own end stays
    // for a value whose store may raise.
    TCompiledExpr& owned = *node.owned;
    TSteps end;
    if (node.hasFollow && withFollow(owned.end, end)) {
      owned.plainEnd = owned.end;
      owned.hasPlainEnd = true;
      owned.end = end;
    } else {
      node.owned.reset();
    }
  } else if (node.kind == TBodyNode::kAssign && node.simple) {
    node.hasOut = node.hasFollow && withFollow(node.simple->end, node.out);
    node.hasEnterOut = node.hasEntry && node.hasOut &&
                       TgdStringParser::ComposeSteps(node.entry, node.out, node.enterOut);
  }
  for (auto& child : node.children) Link(*child);
  if (node.kind == TBodyNode::kIf && node.hasEntry && node.simple) {
    // With what the branches made of their own steps.
    const TBodyNode& thenBranch = *node.children[0];
    const auto enter = [&node](bool has, const TSteps& steps, TSteps& out) {
      return has && TgdStringParser::ComposeSteps(node.entry, steps, out);
    };
    node.hasEnterThen = enter(node.hasCondThen, node.condThen, node.enterThen);
    node.hasEnterElse = enter(node.hasCondElse, node.condElse, node.enterElse);
    node.hasEnterPast = enter(node.hasCondPast, node.condPast, node.enterPast);
    node.hasEnterThenOut =
        node.hasEnterThen && thenBranch.kind == TBodyNode::kAssign && thenBranch.simple &&
        thenBranch.hasOut &&
        TgdStringParser::ComposeSteps(node.enterThen, thenBranch.out, node.enterThenOut);
  }
}

// ---- running a tree ----

lv::Variant* TBodyCompiler::TargetOf(TgdInterpreter& in, const TBodyNode& node) {
  return node.cell ? node.cell : &LocalItemCell(in.LocalVariables->ItemAt(node.local));
}

bool TBodyCompiler::Retake(TgdInterpreter& in, TCompiledBody& program,
                           const TgdStringParser::TStepsTaken& span) {
  TgdStringParser& parser = in.StringParser;
  if (parser.Vocabulary().Current() != program.version) return false;
  if (parser.MemoOverwrites() == program.overwrites ? !parser.CanRetakeKept(span)
                                                    : !parser.CanRetake(span))
    return false;
  parser.RetakeSteps(span);
  return true;
}

bool TBodyCompiler::GateOpen(TgdInterpreter& in) {
  const TgdRunContext& run = *in.FRun;
  return !run.StackBelow(run.StatementGate.load(std::memory_order_relaxed));
}

bool TBodyCompiler::RunChild(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node) {
  // The statement gate, as the dispatcher passes it: the count by hand
  // (an error ends the pass), the stack and the host's attention.
  TgdRunContext& run = *in.FRun;
  ++run.NestDepth;
  TTokenKind token = node.first;
  if (!GateOpen(in)) [[unlikely]]
    token = in.GatedStatement(true, node.first);
  const bool followed = RunNode(in, program, node, token);
  --run.NestDepth;
  return followed;
}

bool TBodyCompiler::Enter(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node,
                          bool& followed) {
  // An open gate asks for nothing: the statement's steps may be taken
  // with the ones before it.
  if (!node.hasEntry || !GateOpen(in)) return false;
  if (node.kind == TBodyNode::kIf && node.simple && EnterIf(in, program, node, followed))
    return true;
  if (node.hasEnterOut && AssignWhole(in, program, node, node.enterOut)) {
    followed = true;
    return true;
  }
  if (!Retake(in, program, node.entry)) return false;
  TgdRunContext& run = *in.FRun;
  ++run.NestDepth;
  followed = RunEntered(in, program, node);
  --run.NestDepth;
  return true;
}

bool TBodyCompiler::AssignWhole(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& assign,
                                const TgdStringParser::TStepsTaken& steps) {
  lv::Variant* target = TargetOf(in, assign);
  lv::Variant value;
  if (!Computed(in, assign, value) || !lv::VarStoreCannotRaise(value) ||
      !Retake(in, program, steps))
    return false;
  in.FAfterTerm = assign.simple->afterTerm;
  lv::VarStoreInto(*target, std::move(value));
  return true;
}

bool TBodyCompiler::EnterIf(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node,
                            bool& followed) {
  lv::Variant condition;
  if (!Computed(in, node, condition) || condition.Kind() != lv::VarKind::Boolean) return false;
  const TBodyNode& thenBranch = *node.children[0];
  if (condition.RawBool()) {
    // The whole if as one, with its then branch.
    if (node.hasEnterThenOut && AssignWhole(in, program, thenBranch, node.enterThenOut)) {
      followed = node.hasFollow;
      return true;
    }
    if (!node.hasEnterThen || !Retake(in, program, node.enterThen)) return false;
    in.FAfterTerm = node.simple->afterTerm;
    TgdRunContext& run = *in.FRun;
    ++run.NestDepth;
    followed = AfterThen(in, program, node, Entered(in, program, thenBranch));
    --run.NestDepth;
    return true;
  }
  if (node.hasEnterElse && Retake(in, program, node.enterElse)) {
    in.FAfterTerm = node.simple->afterTerm;
    TgdRunContext& run = *in.FRun;
    ++run.NestDepth;
    followed = Entered(in, program, *node.children[1]);
    --run.NestDepth;
    return true;
  }
  if (node.hasEnterPast && Retake(in, program, node.enterPast)) {
    in.FAfterTerm = node.simple->afterTerm;
    followed = node.hasFollow;
    return true;
  }
  return false;
}

bool TBodyCompiler::Entered(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node) {
  TgdRunContext& run = *in.FRun;
  ++run.NestDepth;
  const bool followed = RunEntered(in, program, node);
  --run.NestDepth;
  return followed;
}

bool TBodyCompiler::RunNode(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node,
                            TTokenKind token) {
  switch (node.kind) {
    case TBodyNode::kOther:
      in.DispatchFrom(token);
      return false;
    case TBodyNode::kBlock: {
      bool followed = false;
      if (!RunBlock(in, program, node, followed)) in.DispatchFrom(token);
      return followed;
    }
    case TBodyNode::kIf:
    case TBodyNode::kAssign:
      if (!Retake(in, program, node.spans[0])) {
        in.DispatchFrom(token);
        return false;
      }
      return RunEntered(in, program, node);
  }
  return false;
}

bool TBodyCompiler::RunEntered(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node) {
  if (node.kind == TBodyNode::kIf) return RunIf(in, program, node);
  // An assignment: the target is located before the value is computed,
  // and written once the value's steps are taken.
  lv::Variant* target = TargetOf(in, node);
  lv::Variant value;
  bool followed = false;
  if (Computed(in, node, value)) {
    if (node.hasOut && lv::VarStoreCannotRaise(value) && Retake(in, program, node.out)) {
      followed = true;
    } else if (!Retake(in, program, node.simple->end)) {
      *target = lv::VarStore(in.ExecuteExpression());
      return false;
    }
    in.FAfterTerm = node.simple->afterTerm;
  } else if (TCompiledExpr* owned = node.owned.get();
             owned && TExprCompiler::OwnedRunnable(in) && Worth(*owned)) {
    // Its end was taken with the follow unless the value's store may
    // raise.
    followed = TExprCompiler::RunOwned(in, *owned, program.version, value) &&
               lv::VarStoreCannotRaise(value);
  } else {
    value = in.ExecuteExpression();
  }
  lv::VarStoreInto(*target, std::move(value));
  return followed;
}

bool TBodyCompiler::Computed(TgdInterpreter& in, const TBodyNode& node, lv::Variant& value) {
  // As the expression's own program would compute it (nothing else is
  // done before its last step, so giving up leaves nothing to undo).
  const TCompiledExpr* simple = node.simple.get();
  if (!simple) return false;
  // By pointer: the program's length is a division by the step's size.
  const TExprInstr* const first = simple->code.data();
  const TExprInstr* const stop = first + simple->code.size();
  const TExprInstr* step = first;
  value = TExprCompiler::PlainOperand(in, *simple, step->code, *step);
  while (++step != stop &&
         IntegerOperation(step->integer, value,
                          TExprCompiler::PlainOperand(in, *simple, step->operand, *step))) {
  }
  return step == stop || SimpleRest(in, *simple, static_cast<size_t>(step - first), value);
}

bool TBodyCompiler::SimpleRest(TgdInterpreter& in, const TCompiledExpr& simple, size_t from,
                               lv::Variant& value) {
  try {
    for (size_t i = from; i < simple.code.size(); ++i)
      if (!TExprCompiler::ApplyWith(in, simple, simple.code[i], value)) return false;
  } catch (...) {
    return false;  // the parser raises it again, placed and wrapped
  }
  return true;
}

bool TBodyCompiler::RunBlock(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node,
                             bool& followed) {
  const auto& children = node.children;
  const size_t count = children.size();
  for (size_t k = 0; k < count; ++k) {
    const TBodyNode& child = *children[k];
    // Only the last statement has a follow: its taking ends the block.
    bool childFollowed = false;
    if (!Enter(in, program, child, childFollowed)) {
      if (!Retake(in, program, node.spans[k])) {
        if (k == 0) return false;
        in.BlockFrom(true, false);
        return true;
      }
      childFollowed = RunChild(in, program, child);
    }
    if (childFollowed) {
      followed = node.hasFollow;
      return true;
    }
  }
  if (node.hasOut && Retake(in, program, node.out)) {
    followed = true;
    return true;
  }
  if (!Retake(in, program, node.spans[count])) {
    if (count == 0) return false;
    in.BlockFrom(true, false);
  }
  return true;
}

bool TBodyCompiler::RunIf(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node) {
  lv::Variant value;
  if (!Computed(in, node, value))
    return RunBranches(in, program, node, lv::VarToBool(in.ExecuteExpression()));
  const TCompiledExpr& simple = *node.simple;
  if (value.Kind() == lv::VarKind::Boolean && GateOpen(in)) {
    // The condition's end with the steps its outcome goes on with.
    if (value.RawBool()) {
      if (node.hasCondThen && Retake(in, program, node.condThen)) {
        in.FAfterTerm = simple.afterTerm;
        return AfterThen(in, program, node, Entered(in, program, *node.children[0]));
      }
    } else if (node.hasCondElse && Retake(in, program, node.condElse)) {
      in.FAfterTerm = simple.afterTerm;
      return Entered(in, program, *node.children[1]);
    } else if (node.hasCondPast && Retake(in, program, node.condPast)) {
      in.FAfterTerm = simple.afterTerm;
      return node.hasFollow;
    }
  }
  if (!Retake(in, program, simple.end))
    return RunBranches(in, program, node, lv::VarToBool(in.ExecuteExpression()));
  in.FAfterTerm = simple.afterTerm;
  return RunBranches(in, program, node, lv::VarToBool(value));
}

bool TBodyCompiler::RunBranches(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node,
                                bool condition) {
  const TBodyNode& thenBranch = *node.children[0];
  const TBodyNode* elseBranch = node.children.size() > 1 ? node.children[1].get() : nullptr;
  bool followed = false;
  if (condition) {
    if (!Enter(in, program, thenBranch, followed)) {
      if (!Retake(in, program, node.spans[1])) {
        in.IfFrom(true, condition);
        return false;
      }
      followed = RunChild(in, program, thenBranch);
    }
    return AfterThen(in, program, node, followed);
  }
  if (elseBranch && Enter(in, program, *elseBranch, followed)) return followed;
  if (node.hasSkipThen && Retake(in, program, node.skipThen)) {
    if (elseBranch) return RunChild(in, program, *elseBranch);
    return false;
  }
  if (!Retake(in, program, node.spans[1])) {
    in.IfFrom(true, condition);
    return false;
  }
  SkipBranch(in, program, thenBranch);
  if (!Retake(in, program, node.spans[2])) {
    in.ElseFrom(true, condition);
    return false;
  }
  if (elseBranch) return RunChild(in, program, *elseBranch);
  return false;
}

bool TBodyCompiler::AfterThen(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node,
                              bool followed) {
  // The then branch's follow is the if's steps after it with the if's own
  // follow.
  if (followed) return node.hasFollow;
  if (node.hasOut && Retake(in, program, node.out)) return true;
  if (node.hasAfterThen && Retake(in, program, node.afterThen)) return false;
  if (!Retake(in, program, node.spans[2])) {
    in.ElseFrom(true, true);
    return false;
  }
  if (node.children.size() > 1) SkipBranch(in, program, *node.children[1]);
  return false;
}

void TBodyCompiler::SkipBranch(TgdInterpreter& in, TCompiledBody& program, const TBodyNode& node) {
  if (!node.skippable || !Retake(in, program, node.skip)) in.DoStatement(false);
}

// ---- the entry ----

bool TBodyCompiler::Run(TgdInterpreter& in, const TProcObj& proc) {
  TgdStringParser& parser = in.StringParser;
  if (!parser.DefersHistory() || parser.ReferencePath()) return false;
  const int32_t pos = parser.CurrPos();
  const uint64_t version = parser.Vocabulary().Current();
  TgdBodyCache::TSlot& slot = in.FBodies->SlotFor(pos);
  if (slot.pos != pos || slot.version != version || slot.owner != &proc) {
    // Taken over, unless the tree it holds is running (a call inside it
    // may meet a body that maps to the same slot).
    if (slot.program && slot.program->running > 0) return false;
    slot.pos = pos;
    slot.version = version;
    slot.owner = &proc;
    slot.refused = false;
    slot.seen = 1;
    slot.program.reset();
    return false;
  }
  if (slot.refused) return false;
  if (!slot.program) {
    if (++slot.seen < TgdBodyCache::kWarmRuns) return false;
    slot.program = Compile(in);
    if (!slot.program) {
      slot.refused = true;
      return false;
    }
  }
  TCompiledBody& program = *slot.program;
  // Counted so that no slot drops the tree while a run of it is in
  // progress.
  const TDepthGuard running(program.running);
  bool followed = false;  // the body's block has no follow
  return RunBlock(in, program, program.root, followed);
}
