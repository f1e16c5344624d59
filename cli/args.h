// The command line of the lorvane tool, taken apart.
//
//   lorvane COMMAND [options] FILE | -e TEXT
//   lorvane dict [options]
//   lorvane --help | --version
//
// In this file: the options with their defaults (the workbench's), and the
// parser. Which commands exist and what arguments each wants is decided by
// the command table (commands.h); the parser only sorts words into options
// and operands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/encoding.h"

namespace lv::cli {

struct Options {
  std::string command;                    // the first word that is no option; "" when none
  bool help = false;                      // --help / -h
  bool version = false;                   // --version
  bool autoCreate = true;                 // AutoCreateVariabe; --no-auto-create turns it off
  bool completeBooleanEval = false;       // CompleteBooleanEval; --complete-boolean-eval
  bool autoNullConvert = true;            // AutoNullConvert; --no-auto-null-convert turns it off
  Encoding encoding = Encoding::Auto;     // --encoding auto|utf8|cp950
  bool hasInlineText = false;             // -e TEXT was given
  std::string inlineText;                 // the TEXT of -e
  std::optional<std::string> tokenTable;  // --token-table FILE: the token table to load
  std::optional<std::string> identTable;  // --ident-table FILE: the identifier table to load
  std::string to;                         // --to en|zh: the keyword language convert writes
  std::vector<std::string> operands;      // words after the command that are no options
};

struct ParsedArgs {
  bool ok = false;
  Options options;
  std::string error;  // what is wrong with the command line (when not ok)
};

// `args` are the words after the program name. "--" ends the options; a
// lone "-" is an operand (standard input). An option with a value takes the
// next word whatever it looks like; the long ones also take "--name=VALUE".
ParsedArgs ParseArgs(const std::vector<std::string>& args);

}  // namespace lv::cli
