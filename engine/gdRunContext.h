// The state of one run of TgdInterpreter that hosts never see: the nesting
// depths, the native stack bounds, the active script calls, and what a
// host asked for (stop, pause, breakpoints, stepping).
// The host gate, through which control leaves the engine mid-run, is here
// too.
//
// In this file, in order: the attention bits, TgdRunContext, RaiseTooDeep,
// TDepthGuard,
// TCallFrameGuard, THostGate, TgdInterpreter::NeedsAttention.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/gdInterpreter.h"
#include "runtime/gdProcObj.h"
#include "engine/gdRunHost.h"
#include "engine/gdStringParser.h"
#include "runtime/gdVarStructs.h"

// Native stack the engine keeps free below its deepest level: what raising
// and unwinding a nesting error, and a built-in routine called at that
// level, may still take. The largest frames (the unoptimised sanitizer
// builds) use a few KB per level, so this is a wide margin over any one
// step between two checks.
inline constexpr uintptr_t kStackSafetyMargin = uintptr_t{256} << 10;
// The three kinds of level give up at bounds this far apart: script calls
// first, then statements, then expressions. Every level of a recursion
// passes all three kinds of check, so the stack running short in a deep
// recursion is reported as deep calls, in deep blocks as deep statements,
// wherever the last check happens to fall. Wider than any one level.
inline constexpr uintptr_t kStackTier = uintptr_t{64} << 10;

// Why the engine must look up from its work: bits of
// TgdRunContext::Attention. While none is set, a loop's back-edge and a
// script call cost one test of the word, and a statement nothing more than
// its stack check (see StatementGate).
enum : uint32_t {
  kAttendStop = 1,   // a stop was requested
  kAttendPause = 2,  // a pause at the next statement was requested
  kAttendHost = 4,   // a host is attached to this run: every statement is shown to it
};

class TgdRunContext {
 public:
  // ---- nesting ----
  int NestDepth = 0;  // statements / begin-end pairs nested
  int ExprDepth = 0;  // expressions nested
  // Below these addresses the stack is too short for another expression,
  // statement or call level (the thread's stack end plus
  // kStackSafetyMargin, plus the tiers), set when a pass starts.
  uintptr_t ExprStackLimit = 0;
  std::atomic<uintptr_t> NestStackLimit{0};  // read by any thread that rearms the gate
  uintptr_t CallStackLimit = 0;
  // What a statement compares the stack with: NestStackLimit while no
  // Attention bit is set, all ones (so that the test fails at once)
  // otherwise. One comparison then serves both the stack check and every
  // request of the host.
  std::atomic<uintptr_t> StatementGate{0};
  // Whether the stack where the caller stands is below `limit`, and where
  // it stands. The stack pointer is read directly where that is one
  // instruction; asking for the frame address instead would make every
  // caller set up a frame pointer.
  [[gnu::always_inline]] static bool StackBelow(uintptr_t limit) {
    return StackPointer() < limit;
  }
  [[gnu::always_inline]] static uintptr_t StackPointer() {
#if defined(__x86_64__)
    uintptr_t sp;
    asm("mov %%rsp, %0" : "=r"(sp));
    return sp;
#elif defined(__aarch64__)
    uintptr_t sp;
    asm("mov %0, sp" : "=r"(sp));
    return sp;
#else
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#endif
  }

  // ---- script calls ----
  // One active script routine call.
  struct TFrame {
    const TProcObj* Proc;  // the routine called
    int32_t CallPos;       // scanner position at the call site (after its arguments)
    TCommandList* Locals;  // its parameters and locals
  };
  std::vector<TFrame> Frames;  // active calls, outermost first
  int CallDepth() const {
    return static_cast<int>(Frames.size());
  }

  // ---- requests of the host; any thread ----
  std::atomic<uint32_t> Attention{0};  // the kAttend... bits
  // Breakpoint rows and the run-to row as the host last set them, under
  // Mutex; Version counts the changes so that the run copies them only
  // when they change.
  std::mutex Mutex;
  std::vector<int32_t> SharedBreakpoints;  // sorted, unique
  int32_t SharedRunToRow = -1;             // -1: none
  std::atomic<uint32_t> Version{0};

  // ---- the run's own view of them; run thread only ----
  IgdRunHost* Host = nullptr;                       // the attached host, or null
  TgdStepMode InitialStep = TgdStepMode::Continue;  // the step mode a run starts in
  TgdStepMode Step = TgdStepMode::Continue;         // the step mode now
  int StepDepth = 0;                                // call depth at the pause the step started from
  uint32_t SeenVersion = 0;                         // the Version Breakpoints were copied at
  std::vector<int32_t> Breakpoints;                 // copy of SharedBreakpoints
  int32_t RunToRow = -1;                            // copy of SharedRunToRow
  // The row and call depth of the statement shown last: a pause for a
  // breakpoint or a step happens only where a new row starts (another row
  // or depth, or the same row again after a loop went back), so that a row
  // holding several statements pauses once.
  int32_t LastRow = -1;
  int LastDepth = -1;

  // Clears what a pass leaves behind and arms the host's part.
  void StartPass(uintptr_t stackLow) {
    NestDepth = ExprDepth = 0;
    Frames.clear();
    ExprStackLimit = stackLow + kStackSafetyMargin;
    NestStackLimit.store(ExprStackLimit + kStackTier, std::memory_order_relaxed);
    CallStackLimit = ExprStackLimit + 2 * kStackTier;
    Step = InitialStep;
    StepDepth = 0;
    LastRow = -1;
    LastDepth = -1;
    SeenVersion = Version.load(std::memory_order_acquire) - 1;  // copy at the first statement
    if (Host) Attention.fetch_or(kAttendHost);
    Rearm();
  }
  // A pass ended: the requests made for it are done with.
  void EndPass() {
    Lower(kAttendStop | kAttendPause | kAttendHost);
  }

  // Sets / clears Attention bits and the statement gate with them; any
  // thread. The gate is written after the bits and checked against them
  // again (all sequentially consistent), so a request raced by a rearm is
  // never lost.
  void Raise(uint32_t bits) {
    Attention.fetch_or(bits);
    StatementGate.store(UINTPTR_MAX);
  }
  void Lower(uint32_t bits) {
    Attention.fetch_and(~bits);
    Rearm();
  }
  void Rearm() {
    StatementGate.store(NestStackLimit.load(std::memory_order_relaxed));
    if (Attention.load() != 0) StatementGate.store(UINTPTR_MAX);
  }
};

// Raises a nesting error (kNestTooDeep, kExprTooDeep, kCallTooDeep) with
// the depth reached: the stack is short (gdRunControl.cpp). It never
// returns, but is not declared so: an AddressSanitizer build would then
// clean the stack up before the call, before ForgetStackPoison has made
// that safe at this depth.
[[gnu::cold, gnu::noinline]] void RaiseTooDeep(TMsgId id, int depth);

// One nesting level for the life of the object, however the level ends.
class TDepthGuard {
 public:
  explicit TDepthGuard(int& depth) : depth_(depth) { ++depth_; }
  ~TDepthGuard() { --depth_; }
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;

 private:
  int& depth_;  // the counter
};

// One active script call for the life of the object.
class TCallFrameGuard {
 public:
  TCallFrameGuard(TgdRunContext& run, const TgdRunContext::TFrame& frame) : frames_(run.Frames) {
    frames_.push_back(frame);
  }
  ~TCallFrameGuard() { frames_.pop_back(); }
  TCallFrameGuard(const TCallFrameGuard&) = delete;
  TCallFrameGuard& operator=(const TCallFrameGuard&) = delete;

 private:
  std::vector<TgdRunContext::TFrame>& frames_;  // the run's frames
};

// The one way out of the engine in the middle of a run: built-in routines
// (and the dialogs they open) and the host's callbacks run inside one. It
// writes out the token history so that what the outside reads of the
// scanner is up to date, and resumes the deferral when control comes back.
class THostGate {
 public:
  explicit THostGate(TgdStringParser& parser) : history_(parser) {}

 private:
  const TDeferredHistory::Pause history_;  // the history written out, deferral off
};

inline bool TgdInterpreter::NeedsAttention() const {
  return FRun->Attention.load(std::memory_order_relaxed) != 0;
}
