// The native stack of a thread: where the calling thread's stack ends, and
// running a task on a thread of its own with a large stack.
//
// Deeply recursive work (the script engine recurses once per call,
// statement and expression level) checks how much stack is left instead of
// counting levels, since a level costs a different amount with every
// compiler and build. Hosts run such work through RunOnLargeStack, so that
// deep but sound recursion has room and a runaway one still ends in an
// ordinary error well before the stack does.
//
// In this file: ThreadStackLow, ForgetStackPoison, kLargeStackSize,
// RunOnLargeStack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace lv {

// The lowest address of the calling thread's stack that may be used (the
// stack grows down towards it). Asked of the system once per thread and
// remembered; for a thread whose bounds cannot be found, 8 MB below the
// frame of the first call. AddressSanitizer builds use at most the top
// 60 MB of a stack (the sanitizer's own limit for unwinding).
uintptr_t ThreadStackLow();

// In an AddressSanitizer build: forgets the marks the sanitizer keeps on
// the calling thread's whole stack. The sanitizer clears the marks of the
// frames an exception unwinds only when they span less than 64 MB; an
// error raised deeper than that leaves stale marks, which it would then
// report as faults (on the throw itself and on later runs). Called before
// such an error is raised, and when a failed deep run has been caught.
// Does nothing in other builds.
void ForgetStackPoison();
// The same for the kStackPoisonWindow bytes below the caller's frame: for
// a handler that catches an error deep down and raises another, whose
// frames reuse the stack the unwound ones left marked.
void ForgetStackPoisonBelow();
inline constexpr size_t kStackPoisonWindow = size_t{64} << 10;  // wider than any handler's calls

// The stack RunOnLargeStack reserves: 1 GB of address space. Pages are only
// taken when the recursion touches them, so a shallow run costs no more
// than on any thread.
inline constexpr size_t kLargeStackSize = size_t{1} << 30;

namespace detail {
// Runs `task` on a new thread with a stack of `stackSize` bytes and waits
// for it; false when no such thread could be made (task not run).
bool RunOnThreadWithStack(const std::function<void()>& task, size_t stackSize);
}  // namespace detail

// Runs `task` on a thread of its own with a stack of `stackSize` bytes,
// waits for it and gives back its result; an exception it throws is thrown
// again here. When the system grants no such thread, the task runs on the
// calling thread instead (with that thread's stack).
template <class F>
std::invoke_result_t<F&> RunOnLargeStack(F&& task, size_t stackSize = kLargeStackSize) {
  using R = std::invoke_result_t<F&>;
  std::exception_ptr error;
  if constexpr (std::is_void_v<R>) {
    const bool ran = detail::RunOnThreadWithStack(
        [&] {
          try {
            task();
          } catch (...) {
            error = std::current_exception();
          }
        },
        stackSize);
    if (!ran) return task();
    if (error) std::rethrow_exception(error);
  } else {
    std::optional<R> result;
    const bool ran = detail::RunOnThreadWithStack(
        [&] {
          try {
            result.emplace(task());
          } catch (...) {
            error = std::current_exception();
          }
        },
        stackSize);
    if (!ran) return task();
    if (error) std::rethrow_exception(error);
    return std::move(*result);
  }
}

}  // namespace lv
