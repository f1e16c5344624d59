// The run and check commands: the script through the interpreter, with the
// standard routine library, the terminal dialogs and the options of the
// command line.
//
// run prints the text form of the variable `result` on one line (an empty
// line for Null or unassigned); check prints "語法檢查成功". A failure prints
// where it stopped and the interpreter's report on standard error
// (error_place.h). The dialogs work in both:
// check may call routines too, for the initial values of declarations.
//
// Both run the script on a thread with a large stack, so that deep
// recursion has room, and stop on Ctrl-C with the report of a stopped run
// and status 130.
#include <ostream>

#include "cli/commands.h"
#include "cli/encoding.h"
#include "cli/error_place.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/script_source.h"
#include "cli/session.h"
#include "engine/gdInterpreter.h"
#include "platform/exception.h"
#include "platform/native_stack.h"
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

// Run (execute) or SyntaxCheck on a large stack, Ctrl-C stopping it; the
// place and report of a failure on standard error (error_place.h). The
// status of a failure, or kExitOk.
int Pass(CommandContext& context, Session& session, bool execute) {
  TgdInterpreter& interpreter = session.Interpreter();
  const InterruptStopsRun interrupt(interpreter);
  const bool ok =
      lv::RunOnLargeStack([&] { return execute ? interpreter.Run() : interpreter.SyntaxCheck(); });
  if (ok) return kExitOk;
  context.out.flush();
  PrintFailure(context, interpreter);
  return interrupt.Interrupted() ? kExitInterrupted : FailureStatus(session);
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
    if (const int status = Pass(context, session, true); status != kExitOk) return status;
    context.out << PrintableText(lv::VarToText(interpreter.GetVariables(kResultName))) << "\n";
    context.out.flush();
    return kExitOk;
  });
}

int CheckCommand(CommandContext& context) {
  return WithSession(context, [&](Session& session) {
    if (const int status = Pass(context, session, false); status != kExitOk) return status;
    context.out << "語法檢查成功\n";
    context.out.flush();
    return kExitOk;
  });
}

}  // namespace lv::cli
