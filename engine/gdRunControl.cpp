// The host's part of a run of TgdInterpreter: attaching a host, the
// requests any thread may make (stop, pause, breakpoints, run to a row),
// what the engine does when one of them needs its attention, and the
// snapshot of a paused run.
//
// In this file, in order: the host and the requests; the statement, loop
// and call checks (AttendStatement, AttendLoop, ShouldPause); the stop
// report; the snapshot.
//
// None of this costs anything while nothing asks for it: a statement's
// stack check fails on purpose while a request is pending (the statement
// gate), loop turns and calls test one word (TgdRunContext::Attention),
// and only then do the parsers come here.
#include <algorithm>

#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "engine/gdMessages.h"
#include "engine/gdRunContext.h"
#include "platform/native_stack.h"
#include "platform/variant_ops.h"

// ---- the host and the requests ----

IgdRunHost* TgdInterpreter::RunHost() const {
  return FRun->Host;
}

void TgdInterpreter::SetRunHost(IgdRunHost* host) {
  FRun->Host = host;
}

void TgdInterpreter::SetStepMode(TgdStepMode mode) {
  FRun->InitialStep = mode;
}

void TgdInterpreter::RequestStop() {
  FRun->Raise(kAttendStop);
}

void TgdInterpreter::ClearStopRequest() {
  FRun->Lower(kAttendStop);
}

void TgdInterpreter::RequestPause() {
  FRun->Raise(kAttendPause);
}

void TgdInterpreter::ClearPauseRequest() {
  FRun->Lower(kAttendPause);
}

void TgdInterpreter::SetBreakpoints(std::vector<int32_t> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  TgdRunContext& run = *FRun;
  const std::lock_guard<std::mutex> lock(run.Mutex);
  run.SharedBreakpoints = std::move(rows);
  run.Version.fetch_add(1, std::memory_order_release);
}

void TgdInterpreter::SetRunToRow(int32_t row) {
  TgdRunContext& run = *FRun;
  const std::lock_guard<std::mutex> lock(run.Mutex);
  run.SharedRunToRow = row;
  run.Version.fetch_add(1, std::memory_order_release);
}

// ---- the checks ----

int32_t TgdInterpreter::StatementRow(int32_t& pos) const {
  // The first token was just previewed: the scan ended just before NextPos.
  const int32_t end = StringParser.NextPos();
  pos = end - static_cast<int32_t>(StringParser.TokenStr().size());
  return StringParser.PosAtLine(end - 1);
}

bool TgdInterpreter::ShouldPause(int32_t row, int depth, TgdPauseReason& reason) {
  TgdRunContext& run = *FRun;
  const bool newRow = row != run.LastRow || depth != run.LastDepth;
  run.LastRow = row;
  run.LastDepth = depth;
  if (run.Attention.load() & kAttendPause) {
    run.Lower(kAttendPause);
    reason = TgdPauseReason::PauseRequest;
    return true;
  }
  if (!newRow) return false;
  if (run.Version.load(std::memory_order_acquire) != run.SeenVersion) {
    const std::lock_guard<std::mutex> lock(run.Mutex);
    run.Breakpoints = run.SharedBreakpoints;
    run.RunToRow = run.SharedRunToRow;
    run.SeenVersion = run.Version.load(std::memory_order_relaxed);
  }
  if (std::binary_search(run.Breakpoints.begin(), run.Breakpoints.end(), row)) {
    reason = TgdPauseReason::Breakpoint;
    return true;
  }
  if (row == run.RunToRow) {
    reason = TgdPauseReason::RunToRow;
    return true;
  }
  reason = TgdPauseReason::Step;
  switch (run.Step) {
    case TgdStepMode::StepInto:
      return true;
    case TgdStepMode::StepOver:
      return depth <= run.StepDepth;
    case TgdStepMode::StepOut:
      return depth < run.StepDepth;
    case TgdStepMode::Continue:
      break;
  }
  return false;
}

TTokenKind TgdInterpreter::GatedStatement(bool Execute, TTokenKind first) {
  const TgdRunContext& run = *FRun;
  if (run.StackBelow(run.NestStackLimit.load(std::memory_order_relaxed)))
    RaiseTooDeep(TMsgId::kNestTooDeep, run.NestDepth);
  const TTokenKind token = first != kNotPreviewed ? first : StringParser.PreviewNextToken();
  if (Execute) AttendStatement();
  return token;
}

void TgdInterpreter::AttendStatement() {
  TgdRunContext& run = *FRun;
  const uint32_t bits = run.Attention.load(std::memory_order_relaxed);
  if (bits & kAttendStop) {
    StringParser.QuickSkip();  // the report names the statement's row
    RaiseStopped();
  }
  if (!(bits & kAttendHost) || !run.Host) {
    // A pause asked for with no host to pause in is dropped.
    run.Lower(kAttendPause);
    return;
  }
  TgdPauseEvent event;
  event.Row = StatementRow(event.Pos);
  event.CallDepth = run.CallDepth();
  if (!ShouldPause(event.Row, event.CallDepth, event.Reason)) return;
  if (event.CallDepth > 0) event.Routine = RoutineKey(run.Frames.back().Proc);
  // The run-to row is a one-shot: any pause forgets it.
  if (run.RunToRow >= 0) {
    const std::lock_guard<std::mutex> lock(run.Mutex);
    run.SharedRunToRow = run.RunToRow = -1;
    run.SeenVersion = run.Version.fetch_add(1, std::memory_order_release) + 1;
  }
  TgdStepMode next;
  {
    const THostGate gate(StringParser);
    next = run.Host->OnPause(*this, event);
  }
  run.Step = next;
  run.StepDepth = event.CallDepth;
  if (run.Attention.load(std::memory_order_relaxed) & kAttendStop) {
    StringParser.QuickSkip();
    RaiseStopped();
  }
}

void TgdInterpreter::AttendLoop() {
  TgdRunContext& run = *FRun;
  if (run.Attention.load(std::memory_order_relaxed) & kAttendStop) RaiseStopped();
  // The loop comes round to a row again: it starts anew for the pauses.
  run.LastRow = -1;
}

void TgdInterpreter::RaiseStopped() const {
  RaiseGeneral(TMsgId::kRunStopped);
}

void RaiseTooDeep(TMsgId id, int depth) {
  lv::ForgetStackPoison();
  RaiseGeneral(id, depth);
}

// ---- the snapshot ----

std::string TgdInterpreter::RoutineKey(const TProcObj* proc) const {
  for (const auto& entry : DefineFuncList)
    if (entry.obj.get() == proc) return entry.str;
  return {};
}

TgdRunSnapshot TgdInterpreter::Snapshot() const {
  TgdRunSnapshot snapshot;
  for (int i = 0; i < FVariables.Count(); ++i) {
    const lv::Variant* value = FVariables.VarObjs(i);
    snapshot.Globals.push_back({FVariables.Strings(i), value ? lv::VarToText(*value) : ""});
  }
  const TgdRunContext& run = *FRun;
  if (!run.Frames.empty()) {
    const TgdRunContext::TFrame& top = run.Frames.back();
    const int params = std::max(top.Proc->ParamCount, 0);
    for (int i = 0; i < top.Locals->GetCount(); ++i) {
      TCommandItem& item = *top.Locals->GetItem(i);
      auto& into = i < params ? snapshot.Params : snapshot.Locals;
      into.push_back({item.Msg, lv::VarToText(LocalItemCell(item))});
    }
  }
  for (const TgdRunContext::TFrame& frame : run.Frames)
    snapshot.CallStack.push_back(
        {RoutineKey(frame.Proc), StringParser.PosAtLine(frame.CallPos - 1)});
  return snapshot;
}
