// The lint command: the check of the token and identifier tables (the
// shipped ones, or those --token-table and --ident-table load). Each
// finding is one line on standard output: the alias, its rows, what is
// wrong; the status is 1 when there is any. Sound tables print nothing.
#include <ostream>

#include "cli/commands.h"
#include "cli/encoding.h"
#include "cli/exit_codes.h"
#include "cli/session.h"
#include "engine/gdAliasLint.h"

namespace lv::cli {

int LintCommand(CommandContext& context) {
  const Options& o = context.options;
  if (o.hasInlineText || !o.operands.empty()) {
    context.err << "lorvane lint: takes no FILE or -e TEXT (see lorvane --help)\n";
    return kExitUsage;
  }
  Session session(context, false);
  if (!session.LoadVocabulary()) return kExitUsage;
  const std::vector<TLintFinding> findings = LintAliasTables(session.Interpreter());
  for (const TLintFinding& f : findings) context.out << PrintableText(f.text) << "\n";
  context.out.flush();
  return findings.empty() ? kExitOk : kExitScriptFailed;
}

}  // namespace lv::cli
