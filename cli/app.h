// The lorvane tool as a function of its command line and its three
// streams, so that main() stays a thin entry and the tool can be driven
// in-process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace lv::cli {

// `args` are the words after the program name; returns the exit status.
int RunApp(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

// The usage text printed by --help.
std::string UsageText();

}  // namespace lv::cli
