// Completion and explanation of words for an editor (gdWordHelp.h).
//
// In this file, in order: the token at an offset, the dictionary entry of
// a row, CompletionAt, ExplainWord and ExplainWordAt.
#include "engine/gdWordHelp.h"

#include <set>

#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "platform/cp950.h"
#include "platform/exception.h"
#include "runtime/gdSysUtils.h"

namespace {

// The tags of the grammar mark-up in a comment, and its form separator.
constexpr std::string_view kMarkupStart = "<#";
constexpr std::string_view kMarkupEnd = "#>";
constexpr char kFormSeparator = ';';

// The index of the word token that holds offset `at` (its end counts when
// `atEnd`, as a caret just after a word does); -1 when none.
int WordTokenAt(const TScriptScan& scan, size_t at, bool atEnd) {
  for (size_t i = 0; i < scan.tokens.size(); ++i) {
    const TScriptToken& t = scan.tokens[i];
    if (!t.isWord) continue;
    if (t.start <= at && (at < t.end || (atEnd && at == t.end))) return static_cast<int>(i);
  }
  return -1;
}

// The grammar dictionary's entry for the documented identifier-table row
// `row`: the description, and the lines of its mark-up or, without one,
// every alias of its key (a built-in routine's with its parameters).
TWordExplanation EntryOfRow(const TgdInterpreter& interpreter, int row) {
  const lv::Table& t = interpreter.IdentTable;
  TWordExplanation out;
  out.found = true;
  out.entry = t.StringAt(row, kIdentAliasField);
  out.kind = t.IntAt(row, kIdentTypeField);
  std::string description = t.StringAt(row, kIdentCommentField);
  std::string forms;
  try {
    forms = GetAndRemoveTagInfo(description, std::string(kMarkupStart), std::string(kMarkupEnd));
  } catch (const lv::Exception&) {
    // Mark-up without its end tag: the comment as it stands, no lines.
    out.description = description;
    return out;
  }
  lv::StringList lines;
  lines.Add(description);
  TCharSet separators;
  separators.set(static_cast<unsigned char>(kFormSeparator));
  if (!forms.empty())
    AddDistinctSplitString(forms, separators, lines);
  else
    lines.Add(t.StringAt(row, kIdentKeyField));
  // As the dictionary does: when the first line is a key this alias has a
  // row for, that line gives way to every alias of the key.
  const std::string key = lines.Count() > 1 ? lines.Strings(1) : std::string();
  bool aliasOfKey = false;
  for (int r = 0; r < t.RowCount() && lines.Count() > 1; ++r)
    aliasOfKey |=
        t.StringAt(r, kIdentAliasField) == out.entry && t.StringAt(r, kIdentKeyField) == key;
  if (aliasOfKey) {
    const bool routine = out.kind == idFunction || out.kind == idProcedure;
    const std::string params = routine ? interpreter.RoutineParamText(key) : std::string();
    lines.Delete(1);
    for (int r = 0; r < t.RowCount(); ++r)
      if (t.StringAt(r, kIdentKeyField) == key) lines.Add(t.StringAt(r, kIdentAliasField) + params);
  }
  out.description = lines.Strings(0);
  for (int i = 1; i < lines.Count(); ++i) out.lines.push_back(lines.Strings(i));
  return out;
}

// The kinds the grammar dictionary has a category for.
bool HasCategory(int32_t kind) {
  return kind != idDefineFunc && kind != idDefineProc && kind != idLocalVariable && kind >= 0 &&
         kind < kIdentKindCount;
}

}  // namespace

// ---- completion ----

TCompletion CompletionAt(TgdInterpreter& interpreter, std::string_view text, size_t caret) {
  const TVocabulary vocabulary(interpreter);
  const TScriptScan scan = ScanScript(interpreter, vocabulary, text);
  TCompletion out;
  out.language = MostUsedLanguage(scan, vocabulary);
  out.prefixStart = caret;
  const int typed = WordTokenAt(scan, caret, true);
  if (typed >= 0) {
    out.prefixStart = scan.tokens[typed].start;
    out.prefix = std::string(text.substr(out.prefixStart, caret - out.prefixStart));
  }
  const TKeywordLanguage other = out.language == TKeywordLanguage::English
                                     ? TKeywordLanguage::Chinese
                                     : TKeywordLanguage::English;
  auto matches = [&out](std::string_view alias) {
    return lv::cp950::StartsText(out.prefix, alias);
  };

  // The vocabulary, word by word in the order of their first rows.
  const lv::Table& idents = interpreter.IdentTable;
  std::set<std::pair<int32_t, std::string>> seen;
  for (int row : vocabulary.IdentRows()) {
    const TVocabWord word{TWordTable::Ident, idents.IntAt(row, kIdentTypeField),
                          idents.StringAt(row, kIdentKeyField)};
    if (!seen.insert({word.kind, word.key}).second) continue;
    bool any = false;
    for (const std::string& alias : vocabulary.Aliases(word)) any |= matches(alias);
    if (!any) continue;
    TCompletionItem item;
    item.kind = word.kind;
    item.alias = vocabulary.FormIn(word, out.language);
    item.otherAlias = vocabulary.FormIn(word, other);
    if (item.alias.empty()) std::swap(item.alias, item.otherAlias);
    if (item.otherAlias == item.alias) item.otherAlias.clear();
    item.insert = item.alias;
    if (word.kind == idFunction || word.kind == idProcedure)
      item.insert += interpreter.RoutineParamText(word.key);
    out.items.push_back(std::move(item));
  }

  // The script's own names: what it declares, then the names it uses
  // without declaring (the word being typed is not one of them).
  std::set<std::string> own;
  auto addOwn = [&](const std::string& name, int32_t kind, const std::string& insert) {
    if (!matches(name) || !own.insert(lv::cp950::LowerCase(name)).second) return;
    out.items.push_back({name, "", kind, insert});
  };
  for (const TDeclaredName& d : scan.declared) {
    if (vocabulary.IdentWord(d.name).table != TWordTable::None) continue;
    if (!d.routine) {
      addOwn(d.name, idVariable, d.name);
      continue;
    }
    std::string insert = d.name;
    if (!d.params.empty()) {
      insert += '(';
      for (size_t i = 0; i < d.params.size(); ++i) insert += (i ? "," : "") + d.params[i];
      insert += ')';
    }
    addOwn(d.name, d.function ? idDefineFunc : idDefineProc, insert);
  }
  for (size_t i = 0; i < scan.tokens.size(); ++i) {
    const TScriptToken& t = scan.tokens[i];
    if (static_cast<int>(i) != typed && t.kind == tkIdent && t.word.table == TWordTable::None)
      addOwn(t.written, idVariable, t.written);
  }
  return out;
}

// ---- explanation ----

TWordExplanation ExplainWord(const TgdInterpreter& interpreter, std::string_view word) {
  const lv::Table& t = interpreter.IdentTable;
  const TVocabulary vocabulary(interpreter);
  const TVocabWord vocab = vocabulary.IdentWord(word);
  if (vocab.table == TWordTable::None || !HasCategory(vocab.kind)) return {};
  const int own = t.FindFirst(word);
  if (own >= 0 && !t.IsNull(own, kIdentCommentField)) return EntryOfRow(interpreter, own);
  // The word's documented alias: its Chinese form when that is documented.
  const std::string chinese = vocabulary.FormIn(vocab, TKeywordLanguage::Chinese);
  int documented = -1;
  for (int row : vocabulary.IdentRows()) {
    if (t.IntAt(row, kIdentTypeField) != vocab.kind ||
        t.StringAt(row, kIdentKeyField) != vocab.key || t.IsNull(row, kIdentCommentField))
      continue;
    if (documented < 0 || t.StringAt(row, kIdentAliasField) == chinese) documented = row;
  }
  return documented < 0 ? TWordExplanation{} : EntryOfRow(interpreter, documented);
}

TWordExplanation ExplainWordAt(TgdInterpreter& interpreter, std::string_view text, size_t offset) {
  const TVocabulary vocabulary(interpreter);
  const TScriptScan scan = ScanScript(interpreter, vocabulary, text);
  const int at = WordTokenAt(scan, offset, false);
  if (at < 0 || scan.tokens[at].kind != tkIdent) return {};
  return ExplainWord(interpreter, scan.tokens[at].written);
}
