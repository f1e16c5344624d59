// The position-keyed slot table: one slot per position modulo its size,
// made a chunk at a time and staying where it is once made.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/gdPositionSlots.h"

namespace {

struct TTestSlot {
  int32_t pos = 0;
};
using TSlots = TPositionSlots<TTestSlot>;

TEST(PositionSlots, EachPositionHasItsSlotAndEverySlotStaysPut) {
  TSlots slots;
  TTestSlot& first = slots.SlotFor(1);
  first.pos = 1;
  // Every position of the table's range, across every chunk: a slot of its
  // own, the first one's untouched by making the rest.
  std::set<const TTestSlot*> seen;
  for (int32_t pos = 0; pos < static_cast<int32_t>(TSlots::kSlots); ++pos) {
    TTestSlot& slot = slots.SlotFor(pos);
    EXPECT_TRUE(seen.insert(&slot).second) << pos;
    EXPECT_EQ(slot.pos, pos == 1 ? 1 : 0) << pos;
  }
  EXPECT_EQ(&slots.SlotFor(1), &first);
  // Positions a table's size apart share a slot.
  for (int32_t pos : {0, 1, 63, 64, 65, 4095})
    EXPECT_EQ(&slots.SlotFor(pos), &slots.SlotFor(pos + static_cast<int32_t>(TSlots::kSlots)));
  int made = 0;
  slots.ForEachMade([&](TTestSlot&) { ++made; });
  EXPECT_EQ(made, static_cast<int>(TSlots::kSlots));
}

TEST(PositionSlots, OnlyTheChunksLookedUpAreMade) {
  TSlots slots;
  slots.SlotFor(5);
  slots.SlotFor(3000);
  int made = 0;
  slots.ForEachMade([&](TTestSlot&) { ++made; });
  EXPECT_EQ(made, static_cast<int>(2 * TSlots::kChunkSlots));
}

}  // namespace
