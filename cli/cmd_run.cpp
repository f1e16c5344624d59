// The run and check commands: the script through the interpreter, with the
// standard routine library, the terminal dialogs and the options of the
// command line.
//
// run prints the text form of the variable `result` on one line (an empty
// line for Null or unassigned); check prints "語法檢查成功". A failure prints
// where it stopped and the interpreter's report on standard error
// (error_place.h). The dialogs work in both:
// check may call routines too, for the initial values of declarations.
#include <ostream>

#include "cli/commands.h"
#include "cli/encoding.h"
#include "cli/error_place.h"
#include "cli/exit_codes.h"
#include "cli/script_source.h"
#include "cli/session.h"
#include "engine/gdInterpreter.h"
#include "platform/exception.h"
#include "platform/variant_ops.h"

namespace lv::cli {

namespace {

// The name of the variable whose value run prints.
constexpr std::string_view kResultName = "result";

// The status of a failed run or check: a line of standard input the
// dialogs refused makes it an input error.
int FailureStatus(Session& session) {
  return session.Dialogs().InputRejected() ? kExitUsage : kExitScriptFailed;
}

// Loads the script, sets up the session and runs `step` on it. An error
// that escapes the interpreter (it should not: Run and SyntaxCheck report
// their own) becomes a report on standard error. What the dialogs printed
// is flushed before any report, so the two streams interleave in order.
template <class Step>
int WithSession(CommandContext& context, Step step) {
  std::optional<std::string> script = LoadScript(context);
  if (!script) return kExitUsage;
  try {
    Session session(context, !ScriptFromStandardInput(context.options));
    if (!session.LoadVocabulary()) return kExitUsage;
    session.Interpreter().SetSource(*script);
    return step(session);
  } catch (const lv::Exception& e) {
    context.out.flush();
    context.err << PrintableText(e.Message()) << "\n";
  } catch (const std::exception& e) {
    context.out.flush();
    context.err << "lorvane: " << e.what() << "\n";
  }
  return kExitScriptFailed;
}

}  // namespace

int RunCommand(CommandContext& context) {
  return WithSession(context, [&](Session& session) {
    TgdInterpreter& interpreter = session.Interpreter();
    if (!interpreter.Run()) {
      context.out.flush();
      PrintFailure(context, interpreter);
      return FailureStatus(session);
    }
    context.out << PrintableText(lv::VarToText(interpreter.GetVariables(kResultName))) << "\n";
    context.out.flush();
    return kExitOk;
  });
}

int CheckCommand(CommandContext& context) {
  return WithSession(context, [&](Session& session) {
    TgdInterpreter& interpreter = session.Interpreter();
    if (!interpreter.SyntaxCheck()) {
      context.out.flush();
      PrintFailure(context, interpreter);
      return FailureStatus(session);
    }
    context.out << "語法檢查成功\n";
    context.out.flush();
    return kExitOk;
  });
}

}  // namespace lv::cli
