// The engine a command works with: an interpreter with the standard
// routine library attached, the terminal dialogs given to the library, the
// options of the command line applied and the vocabulary tables the
// options name loaded.
#pragma once

#include "cli/commands.h"
#include "cli/terminal_dialogs.h"
#include "engine/gdInterpreter.h"
#include "runtime/gdSupportFuns.h"

namespace lv::cli {

class Session {
 public:
  // `dialogsReadInput`: the dialogs read their answers from the context's
  // standard input; when false (the script came from there) they see end
  // of input.
  Session(CommandContext& context, bool dialogsReadInput);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Loads --token-table and --ident-table into the scanner's token table
  // and the identifier table, after the library has registered (so rows of
  // a file replace the library's). A file that cannot be read or is not
  // such a table is reported on standard error; then false, and the caller
  // exits with kExitUsage.
  bool LoadVocabulary();

  TgdInterpreter& Interpreter() { return interpreter_; }
  TerminalDialogs& Dialogs() { return dialogs_; }

 private:
  CommandContext& context_;  // the command's options and streams
  TerminalDialogs dialogs_;  // the library's dialogs; outlives the library's use of them
  TgdStdFuns library_;       // the standard routines, attached to interpreter_
  // The interpreter; declared last, so it goes first and the library is
  // never asked to unregister from a half-destroyed interpreter.
  TgdInterpreter interpreter_;
};

}  // namespace lv::cli
