// Thread stack bounds through the pthread attributes of the running thread,
// and the large-stack thread of RunOnLargeStack.
#include "platform/native_stack.h"

#include <pthread.h>

namespace lv {

namespace {

// What is assumed of a thread whose stack bounds the system does not tell.
constexpr uintptr_t kAssumedStackSize = uintptr_t{8} << 20;

uintptr_t QueryStackLow() {
  pthread_attr_t attr;
  uintptr_t low = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* addr = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &addr, &size) == 0 && size != 0) {
      size_t guard = 0;
      pthread_attr_getguardsize(&attr, &guard);
      // The guard area lies at the low end for a thread made by pthread;
      // skipping it leaves the main thread's bound only more careful.
      low = reinterpret_cast<uintptr_t>(addr) + guard;
    }
    pthread_attr_destroy(&attr);
  }
  if (low == 0) {
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    low = here > kAssumedStackSize ? here - kAssumedStackSize : 0;
  }
  return low;
}

extern "C" void* RunTask(void* task) {
  (*static_cast<const std::function<void()>*>(task))();
  return nullptr;
}

}  // namespace

uintptr_t ThreadStackLow() {
  thread_local const uintptr_t low = QueryStackLow();
  return low;
}

namespace detail {

bool RunOnThreadWithStack(const std::function<void()>& task, size_t stackSize) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  pthread_t thread;
  const bool made =
      pthread_attr_setstacksize(&attr, stackSize) == 0 &&
      pthread_create(&thread, &attr, RunTask, const_cast<std::function<void()>*>(&task)) == 0;
  pthread_attr_destroy(&attr);
  if (made) pthread_join(thread, nullptr);
  return made;
}

}  // namespace detail

}  // namespace lv
