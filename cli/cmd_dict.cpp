// The dict command: the grammar dictionary of the vocabulary (the shipped
// one, or the tables --token-table and --ident-table load) as text, built
// by the interpreter into an in-memory tree.
#include <ostream>

#include "cli/commands.h"
#include "cli/encoding.h"
#include "cli/exit_codes.h"
#include "cli/session.h"
#include "cli/text_tree.h"
#include "platform/exception.h"

namespace lv::cli {

int DictCommand(CommandContext& context) {
  const Options& o = context.options;
  if (o.hasInlineText || !o.operands.empty()) {
    context.err << "lorvane dict: takes no FILE or -e TEXT (see lorvane --help)\n";
    return kExitUsage;
  }
  Session session(context, false);
  if (!session.LoadVocabulary()) return kExitUsage;
  TextTreeView tree;
  try {
    session.Interpreter().CreateGrammarDictionary(tree);
  } catch (const lv::Exception& e) {
    // Only an identifier table from a file can hold a comment the
    // dictionary cannot take apart.
    context.err << "lorvane dict: the grammar dictionary cannot be built: "
                << PrintableText(e.Message()) << "\n";
    return kExitUsage;
  }
  context.out << DictionaryText(tree);
  context.out.flush();
  return kExitOk;
}

}  // namespace lv::cli
