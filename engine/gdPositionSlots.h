// A table of slots direct-mapped by text position, for the caches that
// remember something per place of the script (statements read without
// being run, statement starts, compiled expressions and calls): a later
// place that maps to the same slot takes it over. Part of the engine's
// inside.
//
// In this file: TPositionSlots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// `Eager`: the slots are made with the table (the hottest caches, where a
// test at every lookup costs more than the start-up saves); otherwise at
// the first lookup.
template <class TSlot, bool Eager = false>
class TPositionSlots {
 public:
  // Slots: a routine of a few thousand bytes has no two places in one.
  static constexpr size_t kSlots = 4096;

  TPositionSlots() {
    if constexpr (Eager) slots_ = std::make_unique<TSlot[]>(kSlots);
  }

  TSlot& SlotFor(int32_t pos) {
    if constexpr (!Eager) {
      if (!slots_) slots_ = std::make_unique<TSlot[]>(kSlots);
    }
    return slots_[static_cast<uint32_t>(pos) & (kSlots - 1)];
  }

 private:
  std::unique_ptr<TSlot[]> slots_;
};
