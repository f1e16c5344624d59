// The statements of TgdInterpreter: the dispatcher with assignment, the
// block, and the control statements if, while, for and repeat.
//
// In this file, in order: the dispatcher (RunStatement, inlined into the
// loops and the statement lists, with DispatchStatement after its gate,
// and DoStatement, its called form; RecordStatement and DispatchFrom for
// compiled bodies) with the statement that starts with an identifier
// (DoIdentStatement) and assignment; DoCompoundStmt with its statement
// list (BlockItems, BlockFrom); DoCondition; DoIfStmt with its branches
// (IfBranches, ElseBranch and their called forms IfFrom, ElseFrom);
// DoWhileStmt; DoForStmt with its loop variable, bounds and direction;
// DoRepeatStmt.
//
// Loops run again by moving the scanner back to a remembered position and
// reading the same text again. Statements nest into each other for every
// block, branch and loop body, so the frames on that path stay small: names
// are copied only in helpers that return before a nested statement runs.
#include "engine/gdCompiledBody.h"
#include "engine/gdCompiledExpr.h"
#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "engine/gdMessages.h"
#include "engine/gdRunContext.h"
#include "engine/gdSkipCache.h"
#include "engine/gdStatementPlans.h"
#include "platform/variant_ops.h"

namespace {

// The keys of the words inside the control statements.
constexpr std::string_view kToKey = "to";
constexpr std::string_view kDowntoKey = "downto";
constexpr std::string_view kUntilKey = "until";

bool IsSemicolon(TTokenKind kind, const TgdStringParser& parser) {
  return kind == tkSymbol && IsOneByte(parser.TokenStr(), ';');
}

}  // namespace

namespace {

// What a statement that starts with an identifier turned out to be, once the
// identifier has been classified.
enum class TStmtAction : uint8_t { Done, If, For, While, Repeat, Assign };

// The statements a keyword starts: its key with what DoStatement runs.
struct TStatementKey {
  std::string_view key;
  TStmtAction action;
};
constexpr TStatementKey kStatementKeys[] = {
    {"if", TStmtAction::If},
    {"for", TStmtAction::For},
    {"while", TStmtAction::While},
    {"repeat", TStmtAction::Repeat},
};

}  // namespace

// The part of the dispatcher that reads an identifier's statement.
struct TStatementStart {
  // A statement that starts with an identifier: runs a call at once, reads
  // an assignment up to its ":=" (locating the target into FTarget), or
  // names the control statement to run.
  // Inline where the dispatcher runs: a start it remembers costs no call.
  static inline TStmtAction DoIdentStatement(TgdInterpreter& in, bool Execute);
  // DoIdentStatement when executing a start with no plan that holds: a
  // call statement's program, or the reading (PlanIdentStatement).
  [[gnu::noinline]] static TStmtAction StartWithoutPlan(TgdInterpreter& in);
  // Reads a start and remembers what it came to (gdStatementPlans.h).
  [[gnu::noinline]] static TStmtAction PlanIdentStatement(TgdInterpreter& in);
  // The reading itself.
  static TStmtAction ReadIdentStatement(TgdInterpreter& in, bool Execute);
  // A call statement as its program reads it (TExprCompiler::TReading).
  static lv::Variant ReadCall(TgdInterpreter& in, TgdExprCache::TSlot& slot, bool Execute);
  // A statement read without being run (DoStatement with the execute flag
  // off): taken again at once when it was read before (gdSkipCache.h).
  [[gnu::noinline]] static void Skip(TgdInterpreter& in);
};

// ---- the dispatcher ----

inline void TgdInterpreter::RunStatement(bool Execute, TTokenKind first) {
  // Counted by hand, not by a guard: a guard's unwinding step would cost
  // every statement, and an error ends the pass, whose start resets the
  // count.
  TgdRunContext& run = *FRun;
  ++run.NestDepth;
  const TTokenKind token = run.StackBelow(run.StatementGate.load(std::memory_order_relaxed))
                               ? GatedStatement(Execute, first)
                           : first != kNotPreviewed ? first
                                                    : StringParser.PreviewNextToken();
  DispatchStatement(Execute, token);
  --run.NestDepth;
}

inline void TgdInterpreter::DispatchStatement(bool Execute, TTokenKind token) {
  if (token == tkBegin) {
    DoCompoundStmt(Execute);
  } else if (token == tkIdent) {
    switch (TStatementStart::DoIdentStatement(*this, Execute)) {
      case TStmtAction::If:
        DoIfStmt(Execute);
        break;
      case TStmtAction::For:
        DoForStmt(Execute);
        break;
      case TStmtAction::While:
        DoWhileStmt(Execute);
        break;
      case TStmtAction::Repeat:
        DoRepeatStmt(Execute);
        break;
      case TStmtAction::Assign:
        DoAssignment(Execute, FTarget);
        break;
      case TStmtAction::Done:
        break;
    }
  } else {
    RaiseGeneral(TMsgId::kStmtSyntax);
  }
}

void TgdInterpreter::DoStatement(bool Execute, TTokenKind first) {
  if (!Execute) {
    if (FBodyRecording) [[unlikely]]
      return RecordStatement(first);
    if (first == kNotPreviewed) return TStatementStart::Skip(*this);
  }
  RunStatement(Execute, first);
}

void TgdInterpreter::RecordStatement(TTokenKind first) {
  TBodyCompiler::Begin(*this, first);
  RunStatement(false, first);
  TBodyCompiler::End(*this);
}

void TgdInterpreter::DispatchFrom(TTokenKind token) {
  DispatchStatement(true, token != kNotPreviewed ? token : StringParser.PreviewNextToken());
}

void TStatementStart::Skip(TgdInterpreter& in) {
  TgdStringParser& parser = in.StringParser;
  if (parser.ReferencePath()) {
    in.RunStatement(false);
    return;
  }
  const TgdLookupCache& lookup = *in.FLookup;
  const TgdRunContext& run = *in.FRun;
  const uint64_t version = parser.Vocabulary().Current();
  const uintptr_t sp = TgdRunContext::StackPointer();
  const uintptr_t headroom = sp > run.ExprStackLimit ? sp - run.ExprStackLimit : 0;
  const int32_t pos = parser.CurrPos();
  TgdSkipCache::TSlot& slot = in.FSkips->SlotFor(pos);
  // A host's pauses and stop requests are attended to only by statements
  // that run, so none is missed by taking a read-only one again at once.
  if (slot.pos == pos && slot.version == version && slot.owner == lookup.LocalsOwner &&
      slot.section == in.FCurrSection && slot.hasLocals == (in.LocalVariables != nullptr) &&
      headroom >= slot.headroom &&
      (slot.overwrites == parser.MemoOverwrites() ? parser.CanRetakeKept(slot.steps)
                                                  : parser.CanRetake(slot.steps))) {
    slot.overwrites = parser.MemoOverwrites();
    parser.RetakeSteps(slot.steps);
    return;
  }
  const TgdStringParser::TStepsMark mark = parser.MarkSteps();
  const uint64_t volatileNames = lookup.VolatileNames;
  const uint64_t overwrites = parser.MemoOverwrites();
  in.RunStatement(false);
  // The slot may meanwhile hold a statement nested in this one.
  TgdStringParser::TStepsTaken steps;
  if (lookup.VolatileNames != volatileNames || parser.Vocabulary().Current() != version ||
      !parser.RecordSteps(mark, steps)) {
    if (slot.pos == pos) slot.pos = 0;
    return;
  }
  slot.steps = steps;
  slot.pos = pos;
  slot.version = version;
  slot.owner = lookup.LocalsOwner;
  slot.section = in.FCurrSection;
  slot.hasLocals = in.LocalVariables != nullptr;
  slot.headroom = headroom;
  // Overwritten meanwhile, a scan the steps refer to may be gone: then
  // they are looked at one by one when next taken.
  slot.overwrites = parser.MemoOverwrites() == overwrites ? overwrites : ~uint64_t{0};
}

inline TStmtAction TStatementStart::DoIdentStatement(TgdInterpreter& in, bool Execute) {
  if (!Execute || in.StringParser.ReferencePath()) return ReadIdentStatement(in, Execute);
  TgdStringParser& parser = in.StringParser;
  const int32_t pos = parser.CurrPos();
  const TgdStatementPlans::TSlot& plan = in.FPlans->SlotFor(pos);
  if (plan.pos == pos && plan.version == parser.Vocabulary().Current() &&
      plan.owner == in.FLookup->LocalsOwner && plan.section == in.FCurrSection) {
    const auto action = static_cast<TStmtAction>(plan.action);
    if (action != TStmtAction::Assign) return action;
    if (plan.overwrites == parser.MemoOverwrites() && parser.CanRetakeKept(plan.steps)) {
      parser.RetakeSteps(plan.steps);
      in.FTarget = plan.cell ? plan.cell : &LocalItemCell(*in.LocalVariables->GetItem(plan.local));
      return action;
    }
  }
  return StartWithoutPlan(in);
}

TStmtAction TStatementStart::StartWithoutPlan(TgdInterpreter& in) {
  // A call made for its effect runs by its program once it has one
  // (gdCompiledExpr.h).
  const TgdStringParser& parser = in.StringParser;
  const int32_t pos = parser.CurrPos();
  TgdExprCache::TSlot& call = in.FCalls->SlotFor(pos);
  if (call.pos == pos && call.version == parser.Vocabulary().Current() &&
      call.owner == in.FLookup->LocalsOwner && call.section == in.FCurrSection && !call.refused &&
      (call.program || ++call.seen >= TgdExprCache::kWarmRuns)) {
    static constexpr TExprCompiler::TReading kCall = {ReadCall};
    TExprCompiler::CallStatement(in, call, kCall);
    return TStmtAction::Done;
  }
  return PlanIdentStatement(in);
}

TStmtAction TStatementStart::PlanIdentStatement(TgdInterpreter& in) {
  TgdStringParser& parser = in.StringParser;
  const TgdLookupCache& lookup = *in.FLookup;
  const int32_t pos = parser.CurrPos();
  const uint64_t version = parser.Vocabulary().Current();
  const uint64_t volatileNames = lookup.VolatileNames;
  const uint64_t overwrites = parser.MemoOverwrites();
  const TgdStringParser::TStepsMark mark = parser.MarkSteps();
  const TStmtAction action = ReadIdentStatement(in, true);
  if (lookup.VolatileNames != volatileNames || parser.Vocabulary().Current() != version ||
      parser.MemoOverwrites() != overwrites)
    return action;
  if (action == TStmtAction::Done) {
    // A call: the next run of it may make its program.
    TgdExprCache::TSlot& call = in.FCalls->SlotFor(pos);
    if (call.pos != pos || call.version != version) TExprCompiler::Claim(in, call, pos);
    return action;
  }
  TgdStatementPlans::TSlot plan;
  plan.pos = pos;
  plan.version = version;
  plan.owner = lookup.LocalsOwner;
  plan.section = in.FCurrSection;
  plan.action = static_cast<uint8_t>(action);
  if (action == TStmtAction::Assign) {
    // The target by its cell, or a fixed local by its place.
    if (in.LocalVariables && in.FCurrSection == inProc) {
      const TCommandList& locals = *in.LocalVariables;
      const int at = locals.indexOf(in.IdentKey());
      if (at >= 0 && &LocalItemCell(*locals.GetItem(at)) == in.FTarget) {
        if (!lookup.LocalsOwner || at >= lookup.LocalsBase) return action;
        plan.local = at;
      }
    }
    if (plan.local < 0) plan.cell = in.FTarget;
    plan.overwrites = overwrites;
    if (!parser.RecordSpan(mark, plan.steps)) return action;
  }
  TgdStatementPlans::TSlot& slot = in.FPlans->SlotFor(pos);
  slot = plan;
  return action;
}

lv::Variant TStatementStart::ReadCall(TgdInterpreter& in, TgdExprCache::TSlot& slot, bool Execute) {
  if (!Execute) {
    // Made into a program: classified as the statement classifies it.
    const int kind = in.ClassifyToken(false);
    if (kind != idFunction && kind != idProcedure && kind != idDefineFunc && kind != idDefineProc) {
      TExprCompiler::Refuse(in);
      return lv::Variant();
    }
    slot.callKind = kind;
    slot.callKey = in.IdentKey();
  } else if (slot.callKind < 0) {
    ReadIdentStatement(in, true);
    return lv::Variant();
  }
  // Copied: a call the statement makes may give the slot to another place.
  const int kind = slot.callKind;
  const std::string key = slot.callKey;
  in.DoFuncFactor(Execute, kind, key);
  return lv::Variant();
}

TStmtAction TStatementStart::ReadIdentStatement(TgdInterpreter& in, bool Execute) {
  const int kind = in.ClassifyToken(in.FAutoCreateVariabe);
  const std::string& name = in.IdentKey();
  switch (kind) {
    case -1:
      RaiseGeneral(TMsgId::kStmtUnknownIdent, name);
    case idKeyWord:
      for (const TStatementKey& start : kStatementKeys) {
        if (name != start.key) continue;
        if (!Execute && in.FBodyRecording && start.action == TStmtAction::If) [[unlikely]]
          TBodyCompiler::If(in);
        return start.action;
      }
      RaiseGeneral(TMsgId::kStmtBadKeyword, name);
    case idVariable:
    case idLocalVariable:
      in.StringParser.QuickSkip();
      if (in.StringParser.NextToken() != tkAssign) RaiseGeneral(TMsgId::kStmtNeedAssign, name);
      // The target is located before the value is computed. A row of these
      // kinds whose entry is gone (an edited table) names nothing.
      in.FTarget = nullptr;
      if (Execute) {
        in.FTarget = in.IdentCell(kind, name);
        if (!in.FTarget) RaiseGeneral(TMsgId::kStmtUnknownIdent, name);
      } else if (in.FBodyRecording) [[unlikely]] {
        TBodyCompiler::Target(in, in.IdentCell(kind, name));
      }
      return TStmtAction::Assign;
    case idFunction:
    case idDefineFunc:
      in.DoFuncFactor(Execute, kind, name);
      return TStmtAction::Done;
    case idProcedure:
    case idDefineProc:
      in.DoProcFactor(Execute, kind, name);
      return TStmtAction::Done;
    case idObjectVariable:
      in.DoObjectStmt(Execute);
      return TStmtAction::Done;
    default:
      // Constants, type names, classes, and kinds an edited table made up.
      RaiseGeneral(TMsgId::kStmtBadConst, name);
  }
}

namespace {

[[gnu::noinline]] void StoreInto(lv::Variant* target, lv::Variant&& value) {
  lv::VarStoreInto(*target, std::move(value));
}

}  // namespace

void TgdInterpreter::DoAssignment(bool Execute, lv::Variant* target) {
  if (!Execute) {
    if (FBodyRecording) [[unlikely]]
      return TBodyCompiler::Expression(*this);
    DoExpression(false);
    return;
  }
  StoreInto(target, ExecuteExpression());
}

// ---- the block ----

// One token of a statement list (a block or a repeat body): ";" enters the
// separated state, a token after a separator is handed back and starts a
// statement, any other token is the list's missing-separator error.
inline void TgdInterpreter::DoListItem(bool Execute, TTokenKind token, bool& separated,
                                       TMsgId missingSeparator) {
  if (IsSemicolon(token, StringParser)) {
    separated = true;
  } else if (separated) {
    StringParser.Back();
    if (!Execute && FBodyRecording) [[unlikely]] {
      RecordStatement(token);
    } else {
      RunStatement(Execute, token);
    }
    separated = false;
  } else {
    RaiseSyntax(missingSeparator);
  }
}

void TgdInterpreter::DoCompoundStmt(bool Execute) {
  if (!Execute && FBodyRecording) [[unlikely]]
    TBodyCompiler::Block(*this);
  StringParser.NextToken();  // the begin, seen by the caller
  BlockItems(Execute, true);
}

inline void TgdInterpreter::BlockItems(bool Execute, bool separated) {
  TTokenKind token = StringParser.NextToken();
  while (token != tkEnd) {
    DoListItem(Execute, token, separated, TMsgId::kBlockNeedSemicolon);
    token = StringParser.NextToken();
  }
}

void TgdInterpreter::BlockFrom(bool Execute, bool separated) {
  BlockItems(Execute, separated);
}

// ---- conditions ----

bool TgdInterpreter::DoCondition(bool Execute) {
  if (!Execute) {
    if (FBodyRecording) [[unlikely]]
      TBodyCompiler::Expression(*this);
    else
      DoExpression(false);
    return false;
  }
  return lv::VarToBool(ExecuteExpression());
}

// ---- if ----

void TgdInterpreter::DoIfStmt(bool Execute) {
  StringParser.QuickSkip();
  const bool condition = DoCondition(Execute);
  IfBranches(Execute, condition);
}

inline void TgdInterpreter::IfBranches(bool Execute, bool condition) {
  if (!IsKeyword(kwThen)) RaiseGeneral(TMsgId::kIfNeedThen);
  DoStatement(Execute && condition);
  ElseBranch(Execute, condition);
}

inline void TgdInterpreter::ElseBranch(bool Execute, bool condition) {
  if (IsKeyword(kwElse)) {
    DoStatement(Execute && !condition);
  } else {
    StringParser.Back();
  }
}

void TgdInterpreter::IfFrom(bool Execute, bool condition) {
  IfBranches(Execute, condition);
}

void TgdInterpreter::ElseFrom(bool Execute, bool condition) {
  ElseBranch(Execute, condition);
}

// ---- while ----

void TgdInterpreter::DoWhileStmt(bool Execute) {
  StringParser.QuickSkip();
  const int32_t conditionPos = StringParser.CurrPos();
  const bool condition = DoCondition(Execute);
  if (!IsKeyword(kwDo)) RaiseSyntax(TMsgId::kWhileNeedDo, StringParser.TokenStr());
  if (!(Execute && condition)) {
    DoStatement(false);
    return;
  }
  const int32_t bodyPos = StringParser.CurrPos();
  RunStatement(true);
  const int32_t endPos = StringParser.CurrPos();
  StringParser.SetCurrPos(conditionPos);
  if (NeedsAttention()) [[unlikely]]
    AttendLoop();
  while (DoCondition(true)) {
    StringParser.SetCurrPos(bodyPos);
    RunStatement(true);
    StringParser.SetCurrPos(conditionPos);
    if (NeedsAttention()) [[unlikely]]
      AttendLoop();
  }
  StringParser.SetCurrPos(endPos);
}

// ---- for ----

lv::Variant* TgdInterpreter::ForLoopVariable() {
  if (StringParser.NextToken() != tkIdent)
    RaiseSyntax(TMsgId::kForNeedVar, StringParser.TokenStr());
  const int kind = ClassifyToken(FAutoCreateVariabe);
  const std::string& name = IdentKey();
  lv::Variant* cell =
      (kind == idVariable || kind == idLocalVariable) ? IdentCell(kind, name) : nullptr;
  if (!cell) RaiseGeneral(TMsgId::kForNeedVar, name);
  return cell;
}

int32_t TgdInterpreter::ForBound(bool Execute) {
  if (!Execute) {
    DoExpression(false);
    return 0;
  }
  return lv::VarToInt32(ExecuteExpression());
}

int TgdInterpreter::ForDirection() {
  const TTokenKind token = StringParser.NextToken();
  if (token != tkIdent || ClassifyToken(false) != idKeyWord)
    RaiseSyntax(TMsgId::kForNeedToDownto, StringParser.TokenStr());
  const std::string& key = IdentKey();
  if (key == kToKey) return 1;
  if (key == kDowntoKey) return -1;
  RaiseSyntax(TMsgId::kForBadKeyword, StringParser.TokenStr());
}

void TgdInterpreter::DoForStmt(bool Execute) {
  StringParser.QuickSkip();
  lv::Variant* const variable = ForLoopVariable();
  if (StringParser.NextToken() != tkAssign)
    RaiseGeneral(TMsgId::kForNeedAssign, StringParser.TokenStr());
  const int32_t start = ForBound(Execute);
  const int step = ForDirection();
  const int32_t final = ForBound(Execute);
  if (!IsKeyword(kwDo)) RaiseSyntax(TMsgId::kForNeedDo, StringParser.TokenStr());
  const bool runs = step > 0 ? start <= final : start >= final;
  if (!(Execute && runs)) {
    DoStatement(false);
    return;
  }
  // The number of iterations is fixed before the first one: changing the
  // variable in the body changes neither the count nor the next value.
  const int32_t bodyPos = StringParser.CurrPos();
  const int64_t count = (step > 0 ? int64_t{final} - start : int64_t{start} - final) + 1;
  int64_t counter = start;
  for (int64_t i = 0; i < count; ++i, counter += step) {
    StringParser.SetCurrPos(bodyPos);
    if (i > 0 && NeedsAttention()) [[unlikely]]
      AttendLoop();
    *variable = lv::Variant(static_cast<int32_t>(counter));
    RunStatement(true);
  }
}

// ---- repeat ----

bool TgdInterpreter::IsUntilKeyword() {
  return ClassifyToken(false) == idKeyWord && IdentKey() == kUntilKey;
}

void TgdInterpreter::DoRepeatStmt(bool Execute) {
  StringParser.QuickSkip();
  const int32_t bodyPos = StringParser.CurrPos();
  bool separated = true;
  TTokenKind token = StringParser.NextToken();
  for (;;) {
    if (token == tkEOF) RaiseSyntax(TMsgId::kRepeatNoUntil);
    if (token == tkIdent && IsUntilKeyword()) {
      if (!Execute) {
        DoExpression(false);
        return;
      }
      if (DoCondition(true)) return;
      StringParser.SetCurrPos(bodyPos);
      if (NeedsAttention()) [[unlikely]]
        AttendLoop();
      separated = true;
    } else {
      DoListItem(Execute, token, separated, TMsgId::kRepeatNeedSemicolon);
    }
    token = StringParser.NextToken();
  }
}
