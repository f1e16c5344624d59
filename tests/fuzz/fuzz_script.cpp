// Fuzz target: a script checked and run (bounded), on a fresh
// interpreter and on one kept across inputs as the workbench keeps its own
// (what one run leaves, the next run's clean-up must cope with). The first
// byte sets the three options; the rest is the script.
#include "fuzz_support.h"

namespace lvfuzz {

void FuzzScript(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t options = in.Byte();
  const std::string script = in.Rest();
  {
    FuzzHost fresh;
    fresh.SetOptions(options);
    CheckAndRunBounded(fresh.interpreter, script);
  }
  static FuzzHost* kept = new FuzzHost;  // lives as long as the process
  kept->SetOptions(options);
  CheckAndRunBounded(kept->interpreter, script);
}

}  // namespace lvfuzz

#ifdef LORVANE_FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lvfuzz::FuzzScript(data, size);
  return 0;
}
#endif
