// The process runner of the end-to-end tests: temporary folder, files for
// the standard streams, posix_spawn and waitpid.
#include "cli_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace lvclitest {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

void Lorvane::SetUp() {
  char tmpl[] = "/tmp/lorvane_cli_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dir_ = tmpl;
}

void Lorvane::TearDown() {
  fs::remove_all(dir_);
}

std::string Lorvane::File(const std::string& name, const std::string& bytes) {
  fs::path p = dir_ / name;
  WriteFile(p, bytes);
  return p.string();
}

std::string Lorvane::PathOf(const std::string& name) const {
  return (dir_ / name).string();
}

Outcome Lorvane::Run(const std::vector<std::string>& args, const std::string& input,
                     const std::function<void(pid_t)>& whileRunning) {
  fs::path in = dir_ / "stdin", out = dir_ / "stdout", err = dir_ / "stderr";
  WriteFile(in, input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> words{LORVANE_CLI};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid;
  Outcome o;
  int rc = posix_spawn(&pid, LORVANE_CLI, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << LORVANE_CLI;
    return o;
  }
  if (whileRunning) whileRunning(pid);
  int ws = 0;
  waitpid(pid, &ws, 0);
  if (WIFEXITED(ws)) o.status = WEXITSTATUS(ws);
  o.out = ReadFile(out);
  o.err = ReadFile(err);
  return o;
}

}  // namespace lvclitest
