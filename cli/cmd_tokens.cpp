// The tokens command: the token listing of a script, as the workbench's
// "辨識語法元素" lists it. Per token one line: the kind name padded with
// blanks to at least kKindWidth characters, " -> ", the token text (the key
// for a token found in the token table; comments come out as tokens).
// A wide string literal shows its wide text, so its characters are listed
// rather than an empty text. The scanner is the session's, so a token
// table loaded with --token-table applies.
#include <ostream>

#include "cli/commands.h"
#include "cli/encoding.h"
#include "cli/exit_codes.h"
#include "cli/script_source.h"
#include "cli/session.h"
#include "engine/gdStringParser.h"
#include "platform/exception.h"

namespace lv::cli {

namespace {

// The kind column's least width, in characters.
constexpr size_t kKindWidth = 10;

}  // namespace

int TokensCommand(CommandContext& context) {
  std::optional<std::string> script = LoadScript(context);
  if (!script) return kExitUsage;
  Session session(context, !ScriptFromStandardInput(context.options));
  if (!session.LoadVocabulary()) return kExitUsage;
  TgdStringParser& scanner = session.Interpreter().StringParser;
  scanner.InitParser(*script);
  scanner.SetIgnoreComment(false);
  std::string line;
  try {
    for (TTokenKind kind; (kind = scanner.NextToken()) != tkEOF;) {
      line = TokenKindName(kind);
      if (line.size() < kKindWidth) line.append(kKindWidth - line.size(), ' ');
      line += " -> ";
      line += kind == tkWStr ? PrintableText(scanner.WideTokenStr())
                             : PrintableText(scanner.TokenStr());
      line += '\n';
      context.out << line;
    }
  } catch (const lv::Exception& e) {
    scanner.SetIgnoreComment(true);
    context.out.flush();
    context.err << PrintableText(e.Message()) << "\n";
    return kExitScriptFailed;
  }
  scanner.SetIgnoreComment(true);
  return kExitOk;
}

}  // namespace lv::cli
