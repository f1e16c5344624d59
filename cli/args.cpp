// Taking the command line apart: options, the command word, operands.
//
// In this file, in order: the switches (options without a value), the
// options with a value and what each does with it, then the parser.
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

// Stores the value of an option with a value; returns "" or what is wrong.
using ApplyValue = std::string (*)(Options& o, std::string_view name, const std::string& value);

std::string ApplyInlineText(Options& o, std::string_view name, const std::string& value) {
  if (o.hasInlineText) return "option " + std::string(name) + " given twice";
  o.hasInlineText = true;
  o.inlineText = value;
  return {};
}

std::string ApplyEncoding(Options& o, std::string_view, const std::string& value) {
  if (!ParseEncodingName(value, o.encoding))
    return "unknown encoding \"" + value + "\" (auto, utf8 or cp950)";
  return {};
}

std::string ApplyTo(Options& o, std::string_view name, const std::string& value) {
  if (!o.to.empty()) return "option " + std::string(name) + " given twice";
  if (value != "en" && value != "zh")
    return "unknown keyword language \"" + value + "\" (en or zh)";
  o.to = value;
  return {};
}

// A table file option: given once, naming a file.
template <std::optional<std::string> Options::*field>
std::string ApplyTableFile(Options& o, std::string_view name, const std::string& value) {
  if (o.*field) return "option " + std::string(name) + " given twice";
  if (value.empty()) return "option " + std::string(name) + " needs a file name";
  o.*field = value;
  return {};
}

// The options that take a value. Those starting with "--" also take the
// form "--name=VALUE".
struct ValueOption {
  std::string_view name;
  ApplyValue apply;
};

constexpr ValueOption kValueOptions[] = {
    {"-e", ApplyInlineText},
    {"--encoding", ApplyEncoding},
    {"--token-table", ApplyTableFile<&Options::tokenTable>},
    {"--ident-table", ApplyTableFile<&Options::identTable>},
    {"--to", ApplyTo},
};

// The value option that `word` names, alone or as "--name=VALUE" (then
// `inlineValue` receives VALUE); null when it names none.
const ValueOption* FindValueOption(const std::string& word,
                                   std::optional<std::string>& inlineValue) {
  for (const ValueOption& v : kValueOptions) {
    if (word == v.name) return &v;
    if (v.name.starts_with("--") && word.size() > v.name.size() && word.starts_with(v.name) &&
        word[v.name.size()] == '=') {
      inlineValue = word.substr(v.name.size() + 1);
      return &v;
    }
  }
  return nullptr;
}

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
    std::optional<std::string> value;
    if (const ValueOption* v = FindValueOption(a, value)) {
      if (!value) {
        if (i + 1 >= args.size()) {
          out.error = "option " + a + " needs a value";
          return out;
        }
        value = args[++i];
      }
      out.error = v->apply(o, v->name, *value);
      if (!out.error.empty()) return out;
      continue;
    }
    out.error = "unknown option " + a;
    return out;
  }
  out.ok = true;
  return out;
}

}  // namespace lv::cli
