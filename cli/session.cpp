// The engine of a command: the interpreter with its library, dialogs,
// options and vocabulary tables. In order: construction, loading the
// tables.
#include "cli/session.h"

#include <ostream>
#include <string_view>

#include "cli/encoding.h"
#include "platform/exception.h"

namespace lv::cli {

namespace {

// Loads `table` from `path`; on failure reports it, naming the option.
bool LoadTable(lv::Table& table, std::string_view option, const std::string& path,
               std::ostream& err) {
  try {
    table.LoadFromFile(path);
    return true;
  } catch (const lv::Exception& e) {
    err << "lorvane: " << option << ": " << PrintableText(e.Message()) << "\n";
  } catch (const std::exception& e) {
    err << "lorvane: " << option << ": cannot load " << path << ": " << e.what() << "\n";
  }
  return false;
}

}  // namespace

Session::Session(CommandContext& context, bool dialogsReadInput)
    : context_(context), dialogs_(dialogsReadInput ? &context.in : nullptr, context.out) {
  const Options& o = context.options;
  interpreter_.SetAutoCreateVariabe(o.autoCreate);
  interpreter_.SetCompleteBooleanEval(o.completeBooleanEval);
  interpreter_.SetAutoNullConvert(o.autoNullConvert);
  library_.SetDialogs(&dialogs_);
  interpreter_.SetSupportFuncs(&library_);
}

Session::~Session() {
  library_.SetDialogs(nullptr);
}

bool Session::LoadVocabulary() {
  const Options& o = context_.options;
  if (o.tokenTable && !LoadTable(interpreter_.StringParser.TokenTable, "--token-table",
                                 *o.tokenTable, context_.err))
    return false;
  if (o.identTable &&
      !LoadTable(interpreter_.IdentTable, "--ident-table", *o.identTable, context_.err))
    return false;
  return true;
}

}  // namespace lv::cli
