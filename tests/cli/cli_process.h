// A fixture for end-to-end tests of the lorvane binary: each Run starts the
// built program as its own process (posix_spawn) with files for its
// standard streams, waits for it and returns its exit status and output.
// Every test gets a temporary folder of its own for its files.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lvclitest {

struct Outcome {
  int status = -1;  // exit status; -1 when the program did not exit normally
  std::string out;  // standard output
  std::string err;  // standard error
};

std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& bytes);

class Lorvane : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file in the test's folder holding `bytes`; returns its path.
  std::string File(const std::string& name, const std::string& bytes);
  // The path of a file in the test's folder (not created).
  std::string PathOf(const std::string& name) const;

  // Runs lorvane with `args`, standard input holding `input`; `whileRunning`,
  // when given, is called with the process id once it has started.
  Outcome Run(const std::vector<std::string>& args, const std::string& input = "",
              const std::function<void(pid_t)>& whileRunning = nullptr);

  std::filesystem::path dir_;  // the test's own temporary folder
};

}  // namespace lvclitest
