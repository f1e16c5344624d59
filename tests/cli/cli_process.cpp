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
#include <regex>
#include <string_view>

// Declared at global scope so that it names the C library's variable; inside the namespace it
// would be a different one.
extern char** environ;

namespace lvclitest {

namespace fs = std::filesystem;

// Stream buffer iterators skip no white space, so blanks and "\r\n" come back unchanged. A file
// that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// An existing file is replaced, so a loop over cases can reuse one name.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

void Lorvane::SetUp() {
  // mkdtemp overwrites the six X in place, so the template must be a writable array, not a pointer
  // to a literal.
  char tmpl[] = "/tmp/lorvane_cli_XXXXXX";
  // After a fatal failure here gtest skips the test body, so no test runs with an empty dir_.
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

// Files instead of pipes let the child write any amount while nobody reads, so neither side can
// block on a full buffer. The names stdin, stdout and stderr in `dir` are taken: a further run
// overwrites them.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                   const fs::path& dir, const std::string& input,
                   const std::vector<std::string>& env,
                   const std::function<void(pid_t)>& whileRunning) {
  fs::path in = dir / "stdin", out = dir / "stdout", err = dir / "stderr";
  WriteFile(in, input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These opens take place in the child, on descriptors 0, 1 and 2. O_TRUNC clears what an earlier
  // run left in the same folder.
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers go into the strings of `words`, so it must be complete by now; a later insertion
  // could move the strings and leave argv dangling.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // A copy, because envp needs writable char pointers and `env` is const. It has to outlive the
  // spawn call.
  std::vector<std::string> extra = env;
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  for (std::string& e : extra) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid;
  Outcome o;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself. ADD_FAILURE is used since the ASSERT macros need
  // a function returning void; the caller gets status -1 and empty texts.
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return o;
  }
  // Called before waitpid, so the process id stays valid even if the child has already ended.
  if (whileRunning) whileRunning(pid);
  int ws = 0;
  waitpid(pid, &ws, 0);
  // A child ended by a signal has no exit code and keeps the initial -1.
  if (WIFEXITED(ws)) o.status = WEXITSTATUS(ws);
  // Read only after the wait, when the child has finished writing.
  o.out = ReadFile(out);
  o.err = ReadFile(err);
  return o;
}

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const fs::path dir(std::string(rest.substr(0, colon)));
    if (!dir.empty() && fs::exists(dir / name)) return true;
    // With "/a::/b" the rounds see "/a", an empty entry, which is skipped, and "/b". After the
    // last entry no colon is found and the empty rest ends the loop.
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return false;
}

Outcome Lorvane::Run(const std::vector<std::string>& args, const std::string& input,
                     const std::function<void(pid_t)>& whileRunning) {
  return RunProgram(LORVANE_CLI, args, dir_, input, {}, whileRunning);
}

std::string ReportAfterPlace(const std::string& err, const std::string& file) {
  static const std::regex kPlace("[0-9]+:[0-9]+: 錯誤: [^\n]*\n");
  const size_t lineEnd = err.find('\n');
  // The file name is compared as plain text, not put into the pattern, so dots in a path match
  // only themselves.
  if (lineEnd == std::string::npos || err.compare(0, file.size() + 1, file + ":") != 0) return err;
  // The count includes the line break that kPlace requires. For file "-" and "-:1:7: 錯誤: m\nR",
  // `rest` is "1:7: 錯誤: m\n" and the result is "R".
  const std::string rest = err.substr(file.size() + 1, lineEnd - file.size());
  return std::regex_match(rest, kPlace) ? err.substr(lineEnd + 1) : err;
}

}  // namespace lvclitest
