// The keyword converter: a script rewritten in the other keyword language.
//
// In this file, in order: the refusal messages, the test whether two
// tokens written side by side would be read as one, ConvertScript (the
// refusals that the script's own names cause, the rewriting, the check that
// the result reads back as the same tokens).
#include "engine/gdConvert.h"

#include <iterator>
#include <map>
#include <vector>

#include "engine/gdInterpreter.h"
#include "platform/cp950.h"
#include "platform/format.h"

namespace {

enum class TRefusal : uint8_t {
  kNoAlias,
  kTargetIsOwnName,
  kOwnNameIsWord,
  kChangesMeaning,
  kScanError,
  kCount
};

// The refusal texts (UTF-8 source), in the order of TRefusal (order
// matters); each "%s" is filled in order.
constexpr const char* kRefusals[] = {
    "第%s列的「%s」沒有%s別名，無法轉換",
    "第%s列的「%s」轉換後為「%s」，與腳本自己的名稱相同，無法轉換",
    "第%s列的「%s」是腳本自己定義的名稱，也是語言的詞，無法轉換",
    "第%s列的「%s」轉換後會改變意義，無法轉換",
    "第%s列無法解析，無法轉換: %s",
};
static_assert(std::size(kRefusals) == static_cast<size_t>(TRefusal::kCount));

// The names of the two languages in the message of a missing alias, by
// TKeywordLanguage (order matters).
constexpr const char* kLanguageNames[] = {"英文", "中文"};
static_assert(std::size(kLanguageNames) == static_cast<size_t>(TKeywordLanguage::Chinese) + 1);

// The refusal text `id` with its "%s" filled in order.
std::string Fill(TRefusal id, const std::vector<std::string>& args) {
  std::vector<lv::FormatArg> texts;
  for (const std::string& a : args) texts.push_back(lv::FormatArg::Text(a));
  return lv::Format(lv::cp950::Lit(kRefusals[static_cast<size_t>(id)]), texts);
}

TConvertResult Refuse(TRefusal id, std::string word, int32_t line,
                      std::vector<std::string> more = {}) {
  TConvertResult r;
  std::vector<std::string> args{std::to_string(line + 1)};
  if (id != TRefusal::kScanError) args.push_back(word);
  for (std::string& m : more) args.push_back(std::move(m));
  r.message = Fill(id, args);
  r.word = std::move(word);
  r.line = line;
  return r;
}

bool IsIdentChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
         c == '@' || c == '_';
}

// Whether the scanner, reading a token written `left`, would go on into
// the text `right` standing directly after it.
bool RunsInto(std::string_view left, std::string_view right, const TSymbolCharSet& symbols) {
  if (left.empty() || right.empty()) return false;
  const unsigned char l = static_cast<unsigned char>(left[0]);
  const unsigned char r = static_cast<unsigned char>(right[0]);
  if (lv::cp950::IsLeadByte(l)) return IsIdentChar(r) || lv::cp950::IsLeadByte(r);
  if (IsIdentChar(l) || l == '$') return IsIdentChar(r);  // words and numbers
  if (symbols.test(l)) return symbols.test(r);
  if (l == '\'' || l == '#') return r == '\'' || r == '#';
  return false;
}

}  // namespace

TConvertResult ConvertScript(TgdInterpreter& interpreter, std::string_view script,
                             TKeywordLanguage target) {
  const TVocabulary vocabulary(interpreter);
  const TScriptScan scan = ScanScript(interpreter, vocabulary, script);
  if (scan.errorLine >= 0) return Refuse(TRefusal::kScanError, "", scan.errorLine, {scan.error});

  // The script's own names (letter case ignored, as the table compares),
  // with the line each is first met on.
  std::map<std::string, int32_t> ownNames;
  for (const TDeclaredName& d : scan.declared) {
    const TVocabWord word = vocabulary.IdentWord(d.name);
    if (word.table != TWordTable::None && !vocabulary.WrittenIn(d.name, word, target))
      return Refuse(TRefusal::kOwnNameIsWord, d.name, d.line);
    ownNames.emplace(lv::cp950::LowerCase(d.name), d.line);
  }
  for (const TScriptToken& t : scan.tokens)
    if (t.kind == tkIdent && t.word.table == TWordTable::None)
      ownNames.emplace(lv::cp950::LowerCase(t.written), t.line);

  // What each token becomes: its new text, or empty when it stays.
  std::vector<std::string> forms(scan.tokens.size());
  for (size_t i = 0; i < scan.tokens.size(); ++i) {
    const TScriptToken& t = scan.tokens[i];
    if (t.word.table == TWordTable::None || !t.isWord) continue;
    if (vocabulary.WrittenIn(t.written, t.word, target)) continue;
    std::string form = vocabulary.FormIn(t.word, target);
    if (form.empty())
      return Refuse(TRefusal::kNoAlias, t.written, t.line,
                    {lv::cp950::Lit(kLanguageNames[static_cast<int>(target)])});
    if (ownNames.count(lv::cp950::LowerCase(form)))
      return Refuse(TRefusal::kTargetIsOwnName, t.written, t.line, {form});
    forms[i] = std::move(form);
  }

  // The text: the bytes between tokens as they are, each token as written
  // or in its new form, a blank where a new form would run into a
  // neighbour.
  const TSymbolCharSet& symbols = interpreter.StringParser.SymbolCharSet;
  std::string out;
  out.reserve(script.size() + script.size() / 4);
  size_t at = 0;
  for (size_t i = 0; i < scan.tokens.size(); ++i) {
    const TScriptToken& t = scan.tokens[i];
    out.append(script.substr(at, t.start - at));
    at = t.end;
    if (forms[i].empty()) {
      out += t.written;
      continue;
    }
    // A converted neighbour before has already kept its distance.
    if (i > 0 && scan.tokens[i - 1].end == t.start && forms[i - 1].empty() &&
        RunsInto(scan.tokens[i - 1].written, forms[i], symbols))
      out += ' ';
    out += forms[i];
    if (i + 1 < scan.tokens.size() && scan.tokens[i + 1].start == t.end) {
      const std::string& next = forms[i + 1].empty() ? scan.tokens[i + 1].written : forms[i + 1];
      if (RunsInto(forms[i], next, symbols)) out += ' ';
    }
  }
  out.append(script.substr(at));

  // The new text must read as the same tokens: the converted ones as the
  // same words, the others as the same bytes.
  const TScriptScan check = ScanScript(interpreter, vocabulary, out);
  for (size_t i = 0; i < scan.tokens.size(); ++i) {
    const TScriptToken& t = scan.tokens[i];
    const bool same =
        i < check.tokens.size() && check.tokens[i].kind == t.kind &&
        (forms[i].empty() ? check.tokens[i].written == t.written : check.tokens[i].word == t.word);
    if (!same) return Refuse(TRefusal::kChangesMeaning, t.written, t.line);
  }
  if (check.errorLine >= 0 || check.tokens.size() != scan.tokens.size())
    return Refuse(TRefusal::kChangesMeaning, "", scan.tokens.empty() ? 0 : scan.tokens.back().line);

  TConvertResult r;
  r.ok = true;
  r.text = std::move(out);
  return r;
}
