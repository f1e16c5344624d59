// The command table of the lorvane tool.
#include "cli/commands.h"

namespace lv::cli {

namespace {

// Binds each command word to its usage strings and handler; callers walk the rows through a span
// or pick one by name.
constexpr Command kCommands[] = {
    {"run", "[options] FILE | -e TEXT", "run a script (\"-\" reads standard input)", RunCommand},
    {"check", "[options] FILE | -e TEXT", "syntax check only", CheckCommand},
    {"tokens", "[options] FILE | -e TEXT", "the token listing", TokensCommand},
    {"dict", "[options]", "the grammar dictionary", DictCommand},
    {"convert", "--to en|zh [options] FILE | -e TEXT",
     "the script with English or Chinese keywords", ConvertCommand},
    {"lint", "[options]", "check the alias tables (exit 1: findings)", LintCommand},
};

}  // namespace

std::span<const Command> Commands() {
  return kCommands;
}

// Matching is exact, letter case included. The result points into the static table, so nobody
// frees it; null means no such command.
const Command* FindCommand(std::string_view name) {
  for (const Command& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace lv::cli
