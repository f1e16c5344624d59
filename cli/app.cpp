// The lorvane tool: the usage text (--help), --version, and dispatch
// through the command table.
#include "cli/app.h"

#include <ostream>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/exit_codes.h"

#ifndef LORVANE_VERSION
// Fallback for builds that define no LORVANE_VERSION. Any replacement must be a string literal
// too, because RunApp joins it to its neighbours at compile time.
#define LORVANE_VERSION "0.5"
#endif

namespace lv::cli {

namespace {

// The width of the command column of the usage text, in characters.
constexpr size_t kSynopsisWidth = 44;

// The options with their descriptions, for the usage text.
constexpr std::string_view kOptionHelp =
    "Options (the defaults are the workbench's):\n"
    "  --no-auto-create         do not create variables that are used but not declared\n"
    "  --complete-boolean-eval  evaluate both operands of and/or\n"
    "  --no-auto-null-convert   do not convert Null operands before an operation\n"
    "  --encoding auto|utf8|cp950\n"
    "                           the script's encoding; auto: valid UTF-8 (with or\n"
    "                           without a BOM) is UTF-8, anything else code page 950\n"
    "  --token-table FILE       load the token table from FILE (a table file as the\n"
    "                           workbench saves it), after the library has registered\n"
    "  --ident-table FILE       load the identifier table from FILE, likewise\n"
    "  --to en|zh               convert: the keyword language to write\n"
    "\n"
    "Dialogs of run and check (standard input, one line per answer; UTF-8):\n"
    "  ShowMessage / 顯示訊息   prints its text\n"
    "  MessageBox / 訊息視窗    prints its text, reads a number 1 to 7 or a button word\n"
    "                           (ok, cancel, abort, retry, ignore, yes, no) of its\n"
    "                           button set; end of input or another answer: the\n"
    "                           set's first button\n"
    "  InputBox / 輸入視窗      prints its prompt, reads the text; end of input: the\n"
    "                           default\n"
    "  When the script itself is read from standard input, the dialogs see end of\n"
    "  input.\n"
    "\n"
    "Errors of run and check: the first line on standard error is\n"
    "  FILE:LINE:COL: 錯誤: MESSAGE\n"
    "  with LINE and COL counted from 1 (COL in characters; FILE is - for -e and\n"
    "  standard input); the interpreter's report follows, counting rows from 0.\n"
    "\n"
    "Exit status: 0 success, 1 the script failed, 2 usage or input error,\n"
    "130 stopped by Ctrl-C.\n";

}  // namespace

// The command lines come from the table behind Commands(), so they follow it by themselves;
// kOptionHelp is fixed text and has to be edited by hand when ParseArgs learns or drops an option.
std::string UsageText() {
  std::string text = "Usage:\n";
  for (const Command& c : Commands()) {
    std::string left = "  lorvane " + std::string(c.name) + " " + std::string(c.synopsis);
    // The guard keeps the unsigned subtraction from wrapping. A left part of 30 bytes gets 14
    // spaces; one of 50 stays whole, and the single space added below still separates it from its
    // summary. size() counts bytes, so a non-ASCII synopsis would misalign.
    if (left.size() < kSynopsisWidth) left.append(kSynopsisWidth - left.size(), ' ');
    text += left + " " + std::string(c.summary) + "\n";
  }
  text += "  lorvane --help | --version\n\n";
  text += kOptionHelp;
  return text;
}

// Text the user asked for goes to `out` with status 0, complaints go to `err` with kExitUsage.
// Help and version are tested before the command, so "run --help" prints the usage text and runs
// nothing.
int RunApp(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
  ParsedArgs parsed = ParseArgs(args);
  // Tested before any option, since ParseArgs stops at the first bad word and leaves the options
  // half filled: "--help --bogus" is an error, not help.
  if (!parsed.ok) {
    err << "lorvane: " << parsed.error << " (see lorvane --help)\n";
    return kExitUsage;
  }
  const Options& o = parsed.options;
  if (o.help) {
    out << UsageText();
    return kExitOk;
  }
  if (o.version) {
    out << "lorvane " LORVANE_VERSION "\n";
    return kExitOk;
  }
  // Also reached when the only word is an empty string, which the parser stores as the command.
  if (o.command.empty()) {
    err << UsageText();
    return kExitUsage;
  }
  // The parser takes any first operand as the command, so its name is first checked here.
  const Command* command = FindCommand(o.command);
  if (!command) {
    err << "lorvane: unknown command \"" << o.command << "\" (see lorvane --help)\n";
    return kExitUsage;
  }
  CommandContext context{o, in, out, err};
  // Options a command requires are its own to check, as convert does with --to; its status is
  // passed on unchanged.
  return command->run(context);
}

}  // namespace lv::cli
