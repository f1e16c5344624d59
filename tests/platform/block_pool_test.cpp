// The per-thread free list of small blocks behind the variant's buffers:
// blocks held at once are distinct and whole, a block given back is handed
// out again, a burst larger than the list keeps goes back to the heap, and
// a block may be given back by another thread than the one that took it.
#include "platform/block_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace lv {
namespace {

// More blocks than one thread's list keeps.
constexpr int kBurst = 5000;

std::vector<void*> TakeMany(int n) {
  std::vector<void*> blocks;
  for (int i = 0; i < n; ++i) {
    blocks.push_back(PoolTake());
    std::memset(blocks.back(), i & 0xFF, kPoolBlockBytes);  // each block is whole
  }
  return blocks;
}

TEST(BlockPool, BlocksHeldAtOnceAreDistinctThroughABurst) {
  for (int round = 0; round < 2; ++round) {  // the second round takes from the list
    const std::vector<void*> blocks = TakeMany(kBurst);
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (void* b : blocks) PoolGive(b);
  }
}

TEST(BlockPool, AGivenBlockIsTakenAgain) {
  void* b = PoolTake();
  PoolGive(b);
  void* again = PoolTake();
#if !defined(__SANITIZE_ADDRESS__)  // there every block comes from the heap
  EXPECT_EQ(again, b);
#endif
  PoolGive(again);
}

TEST(BlockPool, AnotherThreadMayGiveBlocksBack) {
  std::vector<void*> blocks = TakeMany(kBurst);
  std::thread giver([&] {
    for (void* b : blocks) PoolGive(b);
    // Its own list is returned to the heap when the thread ends.
    for (void* b : TakeMany(10)) PoolGive(b);
  });
  giver.join();
  for (void* b : TakeMany(10)) PoolGive(b);
}

}  // namespace
}  // namespace lv
