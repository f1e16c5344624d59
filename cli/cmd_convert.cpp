// The convert command: the script with its keywords, operator words,
// types, routines and constants written in English (--to en) or Chinese
// (--to zh) and everything else byte for byte, in the encoding it came in
// (a UTF-8 script stays UTF-8, with its byte order mark if it had one; a
// code page 950 script stays code page 950). Its line breaks are kept as
// they are. A refused conversion prints why on standard error, with the
// word and its line, and writes nothing.
#include <ostream>

#include "cli/commands.h"
#include "cli/encoding.h"
#include "cli/exit_codes.h"
#include "cli/script_source.h"
#include "cli/session.h"
#include "engine/gdConvert.h"
#include "platform/cp950.h"
#include "platform/exception.h"

namespace lv::cli {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

int ConvertCommand(CommandContext& context) {
  const Options& o = context.options;
  if (o.to.empty()) {
    context.err << "lorvane convert: missing --to en|zh (see lorvane --help)\n";
    return kExitUsage;
  }
  std::string name;
  std::optional<std::string> bytes = ReadScriptBytes(context, name);
  if (!bytes) return kExitUsage;
  // The encoding the script came in, decided as run decides it.
  const bool bom = bytes->starts_with(kUtf8Bom);
  Encoding encoding = o.encoding;
  if (encoding == Encoding::Auto)
    encoding = IsValidUtf8(std::string_view(*bytes).substr(bom ? kUtf8Bom.size() : 0))
                   ? Encoding::Utf8
                   : Encoding::Cp950;
  DecodedScript decoded = DecodeScript(*bytes, encoding);
  if (!decoded.ok) {
    context.err << "lorvane: " << name << ": " << decoded.error << "\n";
    return kExitUsage;
  }

  Session session(context, false);
  if (!session.LoadVocabulary()) return kExitUsage;
  const TConvertResult result =
      ConvertScript(session.Interpreter(), decoded.text,
                    o.to == "en" ? TKeywordLanguage::English : TKeywordLanguage::Chinese);
  if (!result.ok) {
    context.err << "lorvane convert: " << name << ": " << PrintableText(result.message) << "\n";
    return kExitScriptFailed;
  }
  try {
    if (encoding == Encoding::Utf8)
      context.out << (bom ? kUtf8Bom : std::string_view()) << lv::cp950::ToUtf8(result.text);
    else
      context.out << result.text;
  } catch (const lv::EEncodingError& e) {
    context.err << "lorvane convert: " << name << ": " << PrintableText(e.Message()) << "\n";
    return kExitUsage;
  }
  context.out.flush();
  return kExitOk;
}

}  // namespace lv::cli
