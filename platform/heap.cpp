// The allocator's settings (glibc's mallopt); elsewhere nothing is changed.
#include "platform/heap.h"

#include <cstdlib>  // defines __GLIBC__ with the C library's headers
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lv {

namespace {

// Free memory the heap may keep at its top before returning it: enough for
// a few texts of the size scripts build in loops, small next to what a
// process of the workbench takes anyway.
constexpr int kTrimThreshold = 64 << 20;
// Blocks from this size up are mapped on their own and returned whole when
// freed; smaller ones come from the heap and their pages are reused. A text
// grows geometrically, so a long one is mapped only a few times.
constexpr int kMmapThreshold = 16 << 20;

}  // namespace

void TuneHeapForScripts() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
  mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
#endif
}

}  // namespace lv
