// The sample script the editor holds when the window opens (UTF-8, one
// string per line).
#pragma once

#include <string>
#include <vector>

namespace wb {

// The lines of the sample script, in order, exactly as shipped.
const std::vector<std::string>& SampleScriptLines();

}  // namespace wb
