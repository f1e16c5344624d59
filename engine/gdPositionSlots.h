// A table of slots direct-mapped by text position, for the caches that
// remember something per place of the script (statements read without
// being run, statement starts, compiled expressions and calls, compiled
// bodies): a later place that maps to the same slot takes it over. Part of
// the engine's inside.
//
// In this file: TPositionSlots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The slots are made a chunk at a time, when a position of the chunk is
// first looked up: a script of a few hundred bytes touches one or two
// chunks, and a run does not start by making (and the system by zeroing
// the pages of) every table in full. A slot, once made, stays where it is
// until the table goes: callers keep pointers into it.
template <class TSlot>
class TPositionSlots {
 public:
  // Slots: a routine of a few thousand bytes has no two places in one.
  static constexpr size_t kSlots = 4096;
  // Slots of one chunk: a few kilobytes each.
  static constexpr size_t kChunkSlots = 64;

  TSlot& SlotFor(int32_t pos) {
    const uint32_t at = static_cast<uint32_t>(pos) & (kSlots - 1);
    std::unique_ptr<TSlot[]>& chunk = chunks_[at / kChunkSlots];
    if (!chunk) [[unlikely]]
      Make(chunk);
    return chunk[at % kChunkSlots];
  }

  // Calls `f` on every slot made so far.
  template <class F>
  void ForEachMade(F f) {
    for (std::unique_ptr<TSlot[]>& chunk : chunks_)
      if (chunk)
        for (size_t i = 0; i < kChunkSlots; ++i) f(chunk[i]);
  }

 private:
  [[gnu::noinline]] static void Make(std::unique_ptr<TSlot[]>& chunk) {
    chunk = std::make_unique<TSlot[]>(kChunkSlots);
  }
  std::unique_ptr<TSlot[]> chunks_[kSlots / kChunkSlots];  // null until first looked up
};
