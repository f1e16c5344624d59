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

// The standard error of a failed run or check after its first line, the
// place "FILE:LINE:COL: 錯誤: MESSAGE", when that line names `file` and has
// that form: what remains is the interpreter's report. Otherwise the whole
// text, so that a comparison with a report fails.
std::string ReportAfterPlace(const std::string& err, const std::string& file = "-");

// True when a program `name` is found on PATH.
bool OnPath(const std::string& name);

// Runs `program` (a path, or a name looked up on PATH) with `args`,
// standard input holding `input` and `env` ("NAME=VALUE" each) added to the
// environment; the three streams are files in `dir`. `whileRunning`, when
// given, is called with the process id once it has started.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& dir, const std::string& input = "",
                   const std::vector<std::string>& env = {},
                   const std::function<void(pid_t)>& whileRunning = nullptr);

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
