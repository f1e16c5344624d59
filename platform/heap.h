// The allocator's settings for a process that runs scripts.
#pragma once

namespace lv {

// Keeps the C library's heap from giving memory back to the system on every
// free and from mapping each medium-sized block afresh. A script loop that
// builds a text and lets the previous one go would otherwise have the top
// of the heap trimmed on each step and fault the same pages back in on the
// next, which costs far more than the work itself. Called once at the start
// of the command line tool, the workbench and the benchmarks.
void TuneHeapForScripts();

}  // namespace lv
