// The per-thread free list of platform/block_pool.h.
//
// Under AddressSanitizer every block goes straight to the heap and back, so
// that a use after release is still caught.
#include "platform/block_pool.h"

#include <new>

namespace lv {

#if defined(__SANITIZE_ADDRESS__)

void* PoolTake() {
  return ::operator new(kPoolBlockBytes);
}

void PoolGive(void* block) noexcept {
  ::operator delete(block, kPoolBlockBytes);
}

#else

namespace {

// The most blocks one thread keeps: a script's loop frees and takes a few at
// a time, so a short list serves it; the bound keeps the release of a large
// array of texts from holding its memory for the rest of the thread's life.
// 1024 blocks are 48 KiB.
constexpr size_t kMostKept = 1024;

// A free block holds the link to the next one.
struct FreeBlock {
  FreeBlock* next;  // the block freed before this one, or nullptr
};
static_assert(sizeof(FreeBlock) <= kPoolBlockBytes);

class FreeList {
 public:
  FreeList() = default;
  FreeList(const FreeList&) = delete;
  FreeList& operator=(const FreeList&) = delete;
  // Returns the kept blocks to the heap. A variant released later in the
  // thread's end (by another thread-local's destructor) finds the list full
  // and empty, so its block goes to the heap directly.
  ~FreeList() {
    while (head_) {
      FreeBlock* next = head_->next;
      ::operator delete(static_cast<void*>(head_), kPoolBlockBytes);
      head_ = next;
    }
    kept_ = kMostKept;
  }

  void* Take() {
    FreeBlock* b = head_;
    if (!b) return ::operator new(kPoolBlockBytes);
    head_ = b->next;
    --kept_;
    return b;
  }

  void Give(void* block) noexcept {
    if (kept_ == kMostKept) {
      ::operator delete(block, kPoolBlockBytes);
      return;
    }
    head_ = new (block) FreeBlock{head_};
    ++kept_;
  }

 private:
  FreeBlock* head_ = nullptr;  // the most recently given block
  size_t kept_ = 0;            // blocks on the list
};

thread_local FreeList tlBlocks;

}  // namespace

void* PoolTake() {
  return tlBlocks.Take();
}

void PoolGive(void* block) noexcept {
  tlBlocks.Give(block);
}

#endif

}  // namespace lv
