// The run and check commands: the script through the interpreter with the
// options of the command line.
//
// run prints the text form of the variable `result` on one line (an empty
// line for Null or unassigned); check prints "語法檢查成功". A failure prints
// the interpreter's report on standard error.
#include <ostream>

#include "cli/commands.h"
#include "cli/encoding.h"
#include "cli/exit_codes.h"
#include "cli/script_source.h"
#include "engine/gdInterpreter.h"
#include "platform/cp950.h"
#include "platform/exception.h"
#include "platform/variant_ops.h"

namespace lv::cli {

namespace {

void Configure(TgdInterpreter& interpreter, const Options& o, const std::string& script) {
  interpreter.SetAutoCreateVariabe(o.autoCreate);
  interpreter.SetCompleteBooleanEval(o.completeBooleanEval);
  interpreter.SetAutoNullConvert(o.autoNullConvert);
  interpreter.SetSource(script);
}

// Runs `step` and turns an error that escapes the interpreter (it should
// not: Run and SyntaxCheck report their own) into a report on stderr.
template <class Step>
int Guarded(CommandContext& context, Step step) {
  try {
    return step();
  } catch (const lv::Exception& e) {
    context.err << PrintableText(e.Message()) << "\n";
  } catch (const std::exception& e) {
    context.err << "lorvane: " << e.what() << "\n";
  }
  return kExitScriptFailed;
}

}  // namespace

int RunCommand(CommandContext& context) {
  std::optional<std::string> script = LoadScript(context);
  if (!script) return kExitUsage;
  return Guarded(context, [&] {
    TgdInterpreter interpreter;
    Configure(interpreter, context.options, *script);
    if (!interpreter.Run()) {
      context.err << PrintableText(interpreter.ErrorMessage);
      return kExitScriptFailed;
    }
    static const std::string kResult = "result";
    context.out << PrintableText(lv::VarToText(interpreter.GetVariables(kResult))) << "\n";
    return kExitOk;
  });
}

int CheckCommand(CommandContext& context) {
  std::optional<std::string> script = LoadScript(context);
  if (!script) return kExitUsage;
  return Guarded(context, [&] {
    TgdInterpreter interpreter;
    Configure(interpreter, context.options, *script);
    if (!interpreter.SyntaxCheck()) {
      context.err << PrintableText(interpreter.ErrorMessage);
      return kExitScriptFailed;
    }
    context.out << "語法檢查成功\n";
    return kExitOk;
  });
}

}  // namespace lv::cli
