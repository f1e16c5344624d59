// Thread stack bounds through the pthread attributes of the running thread,
// and the large-stack thread of RunOnLargeStack.
#include "platform/native_stack.h"

#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__)
#define LV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LV_ASAN 1
#endif
#endif
#ifdef LV_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace lv {

namespace {

// What is assumed of a thread whose stack bounds the system does not tell.
constexpr uintptr_t kAssumedStackSize = uintptr_t{8} << 20;

#ifdef LV_ASAN
// AddressSanitizer cleans up after an exception only while the frames it
// unwinds span less than 64 MB; deeper, it reports false faults on every
// frame it unwinds. Its builds use no more of a stack than this.
constexpr uintptr_t kSanitizerStackSpan = uintptr_t{60} << 20;
#endif

// The bounds of the calling thread's stack.
struct TStackBounds {
  uintptr_t low;   // lowest usable address
  uintptr_t high;  // just above the highest one
};

TStackBounds QueryStackBounds() {
  pthread_attr_t attr;
  uintptr_t low = 0;
  uintptr_t high = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* addr = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &addr, &size) == 0 && size != 0) {
      size_t guard = 0;
      pthread_attr_getguardsize(&attr, &guard);
      // The guard area lies at the low end for a thread made by pthread;
      // skipping it leaves the main thread's bound only more careful.
      low = reinterpret_cast<uintptr_t>(addr) + guard;
      high = reinterpret_cast<uintptr_t>(addr) + size;
    }
    pthread_attr_destroy(&attr);
  }
  if (low == 0) {
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    low = here > kAssumedStackSize ? here - kAssumedStackSize : 0;
    high = here;
  }
#ifdef LV_ASAN
  if (high - low > kSanitizerStackSpan) low = high - kSanitizerStackSpan;
#endif
  return {low, high};
}

const TStackBounds& ThreadStackBounds() {
  thread_local const TStackBounds bounds = QueryStackBounds();
  return bounds;
}

extern "C" void* RunTask(void* task) {
  (*static_cast<const std::function<void()>*>(task))();
  return nullptr;
}

}  // namespace

uintptr_t ThreadStackLow() {
  return ThreadStackBounds().low;
}

void ForgetStackPoison() {
#ifdef LV_ASAN
  const TStackBounds& bounds = ThreadStackBounds();
  __asan_unpoison_memory_region(reinterpret_cast<void*>(bounds.low), bounds.high - bounds.low);
#endif
}

void ForgetStackPoisonBelow() {
#ifdef LV_ASAN
  const uintptr_t low = ThreadStackBounds().low;
  const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  const uintptr_t from = here - low > kStackPoisonWindow ? here - kStackPoisonWindow : low;
  __asan_unpoison_memory_region(reinterpret_cast<void*>(from), here - from);
#endif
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
