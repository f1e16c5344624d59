// Taking the command line apart: options, the command word, operands.
#include "cli/args.h"

#include <string_view>

namespace lv::cli {

namespace {

// The switches without a value, with the field each one sets.
struct Switch {
  std::string_view name;
  bool Options::*field;
  bool value;
};

constexpr Switch kSwitches[] = {
    {"--help", &Options::help, true},
    {"-h", &Options::help, true},
    {"--version", &Options::version, true},
    {"--no-auto-create", &Options::autoCreate, false},
    {"--complete-boolean-eval", &Options::completeBooleanEval, true},
    {"--no-auto-null-convert", &Options::autoNullConvert, false},
};

}  // namespace

ParsedArgs ParseArgs(const std::vector<std::string>& args) {
  ParsedArgs out;
  Options& o = out.options;
  bool optionsEnded = false;
  auto operand = [&o](const std::string& word) {
    if (o.command.empty())
      o.command = word;
    else
      o.operands.push_back(word);
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
      operand(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    bool matched = false;
    for (const Switch& s : kSwitches) {
      if (a == s.name) {
        o.*(s.field) = s.value;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (a == "-e" || a == "--encoding" || a.rfind("--encoding=", 0) == 0) {
      std::string value;
      if (a.rfind("--encoding=", 0) == 0) {
        value = a.substr(11);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        out.error = "option " + a + " needs a value";
        return out;
      }
      if (a == "-e") {
        if (o.hasInlineText) {
          out.error = "option -e given twice";
          return out;
        }
        o.hasInlineText = true;
        o.inlineText = value;
      } else if (!ParseEncodingName(value, o.encoding)) {
        out.error = "unknown encoding \"" + value + "\" (auto, utf8 or cp950)";
        return out;
      }
      continue;
    }
    out.error = "unknown option " + a;
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace lv::cli
