// The command table of the lorvane tool: one row per command word with its
// synopsis, a one-line summary and the function that carries it out. A new
// command is one more row and one more function.
//
// In this file: the context a command runs in, the table's row type, the
// lookup, and the functions of the commands.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

#include "cli/args.h"

namespace lv::cli {

struct CommandContext {
  const Options& options;  // the parsed command line
  std::istream& in;        // standard input ("-" as FILE)
  std::ostream& out;       // standard output, UTF-8
  std::ostream& err;       // standard error, UTF-8
};

struct Command {
  std::string_view name;                // the command word
  std::string_view synopsis;            // what follows the word in the usage text
  std::string_view summary;             // one line for the usage text
  int (*run)(CommandContext& context);  // returns the exit status
};

std::span<const Command> Commands();
const Command* FindCommand(std::string_view name);

// run: the script, then the text form of `result` on one line.
int RunCommand(CommandContext& context);
// check: the syntax check, "語法檢查成功" on success.
int CheckCommand(CommandContext& context);
// tokens: one line per token, "KIND -> text".
int TokensCommand(CommandContext& context);
// dict: the grammar dictionary as text.
int DictCommand(CommandContext& context);
// convert: the script with its keywords in the other language (--to).
int ConvertCommand(CommandContext& context);
// lint: the findings of the alias tables, one line each.
int LintCommand(CommandContext& context);

}  // namespace lv::cli
