// What a host sees of a running script and how it steers it: the step
// modes, the event of a pause, the snapshot of a paused run, and the host
// interface the interpreter calls.
//
// Threads. A run (TgdInterpreter::Run or SyntaxCheck) may execute on a
// thread other than the one that made the interpreter, provided nothing else
// touches the interpreter, its tables, its scanner or its library while the
// run lasts. The exceptions, safe from any thread at any time: RequestStop,
// RequestPause, ClearStopRequest, ClearPauseRequest, SetBreakpoints and
// SetRunToRow. IgdRunHost::OnPause is called on the run thread; a host that
// keeps the run paused simply blocks inside it, and while it does, the run
// thread may read the interpreter (Snapshot, GetVariables) and write a
// global (SetVariables) on the host's behalf. Values reach the host only as
// text (the snapshot) or as deep copies: a value's reference count is not
// atomic, so a Variant must never be shared between threads.
//
// In this file, in order: TgdStepMode, TgdPauseReason, TgdPauseEvent, the
// snapshot (TgdNamedValue, TgdCallFrame, TgdRunSnapshot), IgdRunHost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TgdInterpreter;

// How a run goes on after a pause. Stepping is worked out by the engine
// from the call depth at the pause.
enum class TgdStepMode : uint8_t {
  Continue,  // until a breakpoint, the run-to row, a pause request or the end
  StepInto,  // pause at the next statement, at any depth
  StepOver,  // pause at the next statement at the same depth or shallower
  StepOut,   // pause at the next statement shallower than the pause
};

// Why the run paused.
enum class TgdPauseReason : uint8_t {
  Breakpoint,    // a statement starts on a breakpoint row
  Step,          // the step mode asked for this statement
  PauseRequest,  // RequestPause
  RunToRow,      // the one-shot row of SetRunToRow
};

// The statement a run pauses before.
struct TgdPauseEvent {
  int32_t Row = 0;        // 0-based row of the statement's first token
  int32_t Pos = 0;        // 1-based position of that token in the joined text
  int32_t CallDepth = 0;  // script routine calls active; 0 in the main block
  std::string Routine;    // key of the routine running; "" in the main block
  TgdPauseReason Reason = TgdPauseReason::Step;
};

// A name with the text form of its value (as the variables list shows it).
struct TgdNamedValue {
  std::string Name;
  std::string Value;
};

// One active script routine call.
struct TgdCallFrame {
  std::string Routine;  // key of the routine called
  int32_t Row = 0;      // 0-based row of the call
};

// The state of a paused run, as text.
struct TgdRunSnapshot {
  std::vector<TgdNamedValue> Globals;   // global variables by key
  std::vector<TgdNamedValue> Params;    // the current routine's parameters
  std::vector<TgdNamedValue> Locals;    // its locals (and "result" of a function)
  std::vector<TgdCallFrame> CallStack;  // active calls, outermost first
};

// The host of a run (attached with TgdInterpreter::SetRunHost).
class IgdRunHost {
 public:
  virtual ~IgdRunHost() = default;
  // The run is about to execute the statement of `event` and pauses there
  // until this returns; called on the run thread. The result says how the
  // run goes on. A stop requested meanwhile ends the run right after.
  virtual TgdStepMode OnPause(TgdInterpreter& sender, const TgdPauseEvent& event) = 0;
};
