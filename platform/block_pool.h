// A per-thread free list of small equal-size blocks, for the buffers of the
// variant type (platform/variant.cpp), which scripts create and drop at a
// high rate: taking a block from the list and giving it back costs a few
// instructions against the general heap's hundred or more.
#pragma once

#include <cstddef>

namespace lv {

// The size of one block: room for the largest of the variant's buffer
// headers (a reference count and a std::string, std::u16string or
// std::vector with a bound).
inline constexpr size_t kPoolBlockBytes = 48;

// A block of kPoolBlockBytes (aligned as operator new aligns), from the
// calling thread's free list when it has one; std::bad_alloc when the heap
// is exhausted.
void* PoolTake();
// Gives back a block of PoolTake, which any thread may have taken: it joins
// the calling thread's list, or the heap when that list is full.
void PoolGive(void* block) noexcept;

}  // namespace lv
