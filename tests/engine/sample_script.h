// The script the workbench's editor starts with, read from
// tests/data/sample.txt (UTF-8, trailing blanks as shipped): as lines, as
// one text, and its four function declarations without the main block.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace sample {

inline std::vector<std::string> Lines() {
  std::ifstream in(LORVANE_TEST_DATA "/sample.txt", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The lines joined with LF after each; `count` lines from the first (all
// when negative).
inline std::string Text(int count = -1) {
  std::string out;
  const std::vector<std::string> lines = Lines();
  for (int i = 0; i < static_cast<int>(lines.size()) && (count < 0 || i < count); ++i)
    out += lines[i] + "\n";
  return out;
}

// The four function declarations (every line before the main block).
inline std::string Functions() {
  return Text(26);
}

}  // namespace sample
