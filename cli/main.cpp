// Entry of the lorvane command line tool: sets up the heap, hands the
// arguments and the standard streams to RunApp.
#include <iostream>
#include <string>
#include <vector>

#include "cli/app.h"
#include "platform/heap.h"

int main(int argc, char** argv) {
  lv::TuneHeapForScripts();
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = lv::cli::RunApp(args, std::cin, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
