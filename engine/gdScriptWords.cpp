// The words of a script for the editor services: the vocabulary of the two
// tables with each word's English and Chinese form, the scan of a script
// into tokens with their places in the text as given, and the names the
// script declares.
//
// In this file, in order: the language test, TVocabulary, the scan (line
// starts, tokens, declared names), MostUsedLanguage.
#include "engine/gdScriptWords.h"

#include <algorithm>

#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "platform/cp950.h"
#include "platform/exception.h"

namespace {

// Compares the scanner's text, which for an alias is its key, and also needs kind tkSymbol, so a
// quoted ":" in a string literal does not match.
bool IsSymbolText(const TScriptToken& t, std::string_view sym) {
  return t.kind == tkSymbol && t.text == sym;
}

// Tests the key and not the spelling, so every alias of a keyword passes, whichever language it is
// written in.
bool IsKeyword(const TScriptToken& t, std::string_view key) {
  return t.word.table == TWordTable::Ident && t.word.kind == idKeyWord && t.word.key == key;
}

}  // namespace

// True when no byte is 0x80 or above; an empty alias therefore counts as English.
bool IsEnglishAlias(std::string_view alias) {
  for (char c : alias)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// ---- the vocabulary ----

TVocabulary::TVocabulary(const TgdInterpreter& interpreter) : interpreter_(interpreter) {}

// Leaves out what scripts add to the identifier table: routines, locals and rows whose comment is
// the script-define mark. The other lookups of this class filter identifier rows through here.
bool TVocabulary::IsVocabRow(int row) const {
  const lv::Table& t = interpreter_.IdentTable;
  const int32_t kind = t.IntAt(row, kIdentTypeField);
  if (kind == idDefineFunc || kind == idDefineProc || kind == idLocalVariable) return false;
  return t.StringAt(row, kIdentCommentField) != ScriptDefineMark();
}

// Only the first row with this alias is looked at. If a script's own row comes first, the result
// is the empty word, even when a vocabulary row with the same alias follows.
TVocabWord TVocabulary::IdentWord(std::string_view text) const {
  const lv::Table& t = interpreter_.IdentTable;
  const int row = t.FindFirst(text);
  if (row < 0 || !IsVocabRow(row)) return {};
  return {TWordTable::Ident, t.IntAt(row, kIdentTypeField), t.StringAt(row, kIdentKeyField)};
}

// The key is what TakeAlias leaves in TokenStr, not the spelling in the script; RowsOf compares it
// with the key column.
TVocabWord TVocabulary::TokenWord(TTokenKind kind, std::string key) {
  return {TWordTable::Token, static_cast<int32_t>(kind), std::move(key)};
}

// Gathers the rows sharing kind and key, in table order, which FormIn relies on when it takes the
// first fitting alias. A word of neither table gives no rows.
std::vector<int> TVocabulary::RowsOf(const TVocabWord& word) const {
  std::vector<int> rows;
  if (word.table == TWordTable::Ident) {
    const lv::Table& t = interpreter_.IdentTable;
    for (int row = 0; row < t.RowCount(); ++row)
      if (IsVocabRow(row) && t.IntAt(row, kIdentTypeField) == word.kind &&
          t.StringAt(row, kIdentKeyField) == word.key)
        rows.push_back(row);
  } else if (word.table == TWordTable::Token) {
    const lv::Table& t = interpreter_.StringParser.TokenTable;
    for (int row = 0; row < t.RowCount(); ++row)
      if (t.IntAt(row, kTokenKindField) == word.kind && t.StringAt(row, kTokenKeyField) == word.key)
        rows.push_back(row);
  }
  return rows;
}

// A word of neither table selects the token table here, but RowsOf then returns nothing, so no row
// is read.
std::vector<std::string> TVocabulary::Aliases(const TVocabWord& word) const {
  const lv::Table& t = word.table == TWordTable::Ident ? interpreter_.IdentTable
                                                       : interpreter_.StringParser.TokenTable;
  const int aliasField = word.table == TWordTable::Ident ? kIdentAliasField : kTokenAliasField;
  std::vector<std::string> out;
  for (int row : RowsOf(word)) out.push_back(t.StringAt(row, aliasField));
  return out;
}

std::vector<int> TVocabulary::IdentRows() const {
  std::vector<int> rows;
  for (int row = 0; row < interpreter_.IdentTable.RowCount(); ++row)
    if (IsVocabRow(row)) rows.push_back(row);
  return rows;
}

// Picks one alias to show for the word, or "" when it has none in that language.
std::string TVocabulary::FormIn(const TVocabWord& word, TKeywordLanguage language) const {
  const std::vector<int> rows = RowsOf(word);
  const bool ident = word.table == TWordTable::Ident;
  const lv::Table& t = ident ? interpreter_.IdentTable : interpreter_.StringParser.TokenTable;
  const int aliasField = ident ? kIdentAliasField : kTokenAliasField;
  auto alias = [&](int row) -> const std::string& { return t.StringAt(row, aliasField); };
  if (language == TKeywordLanguage::English) {
    const std::string* first = nullptr;
    for (int row : rows) {
      if (!IsEnglishAlias(alias(row))) continue;
      // An alias that matches the key wins over earlier ones: with key "print" and the aliases
      // "write", "print" in that order, the result is "print".
      if (lv::cp950::SameText(alias(row), word.key)) return alias(row);
      if (!first) first = &alias(row);
    }
    return first ? *first : std::string();
  }
  // Chinese: the documented alias (a Chinese one first), else the first
  // Chinese alias.
  const std::string* documented = nullptr;
  const std::string* chinese = nullptr;
  // For identifiers a Chinese alias with a comment ends the search. An English alias with a
  // comment is only remembered, yet it still beats a Chinese alias without one. Token words skip
  // this test, so their first Chinese alias is taken.
  for (int row : rows) {
    const bool isChinese = !IsEnglishAlias(alias(row));
    if (ident && !t.IsNull(row, kIdentCommentField)) {
      if (isChinese) return alias(row);
      if (!documented) documented = &alias(row);
    }
    if (isChinese && !chinese) chinese = &alias(row);
  }
  if (documented) return *documented;
  return chinese ? *chinese : std::string();
}

// The Chinese side also accepts an ASCII alias when FormIn gives that alias as the word's Chinese
// form, since some words have no better one.
bool TVocabulary::WrittenIn(std::string_view alias, const TVocabWord& word,
                            TKeywordLanguage language) const {
  if (language == TKeywordLanguage::English) return IsEnglishAlias(alias);
  return !IsEnglishAlias(alias) || lv::cp950::SameText(alias, FormIn(word, language));
}

// ---- the scan ----

namespace {

// Where each line starts: in the text as given and in the scanner's joined
// text (every line followed by CR LF).
struct LineStarts {
  std::vector<size_t> given;
  std::vector<int32_t> joined;  // 1-based positions
};

// The scanner must already hold `text`, as its line lengths are walked along it. For "a\nbc" the
// given starts are 0 and 2, the joined ones 1 and 4, because a one-byte line takes three bytes
// with its CR LF.
LineStarts StartsOfLines(const TgdStringParser& lines, std::string_view text) {
  LineStarts out;
  size_t at = 0;
  int32_t joined = 1;
  for (int i = 0; i < lines.Count(); ++i) {
    out.given.push_back(at);
    out.joined.push_back(joined);
    const size_t length = lines.Strings(i).size();
    at += length;
    // CR LF is tested before a single CR or LF; otherwise the LF would be counted into the next
    // line and shift all later offsets by one.
    if (at < text.size() && text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
      at += 2;
    else if (at < text.size() && (text[at] == '\r' || text[at] == '\n'))
      at += 1;
    joined += static_cast<int32_t>(length) + 2;
  }
  return out;
}

// The names before each ":" of a declaration, and the routine headers with
// their parameter names.
std::vector<TDeclaredName> DeclaredNames(const std::vector<TScriptToken>& tokens) {
  std::vector<TDeclaredName> out;
  std::vector<size_t> chain;  // identifiers since the last token that ends a name list
  // An index and not a pointer, because `out` grows while the parameters are being added to it.
  int routine = -1;           // the routine whose header is being read; -1: none
  bool expectName = false, isFunction = false, inParams = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const TScriptToken& t = tokens[i];
    if (IsKeyword(t, kFunctionKey) || IsKeyword(t, kProcedureKey)) {
      expectName = true;
      isFunction = IsKeyword(t, kFunctionKey);
      routine = -1;
      inParams = false;
      chain.clear();
      continue;
    }
    if (expectName) {
      expectName = false;
      if (t.kind == tkIdent) {
        out.push_back({t.written, true, isFunction, {}, t.line});
        routine = static_cast<int>(out.size()) - 1;
        chain.clear();
        continue;
      }
    }
    // Parameters open only at a "(" directly after the routine's name.
    if (IsSymbolText(t, "(") && routine >= 0 && i > 0 &&
        tokens[i - 1].written == out[routine].name) {
      inParams = true;
      chain.clear();
      continue;
    }
    if (IsSymbolText(t, ")") && inParams) {
      inParams = false;
      routine = -1;
      chain.clear();
      continue;
    }
    if (t.kind == tkIdent) {
      chain.push_back(i);
      continue;
    }
    if (IsSymbolText(t, ",")) continue;
    if (IsSymbolText(t, ":")) {
      // The var keyword is itself a tkIdent and so sits in the chain: "var a, b: Integer" collects
      // var, a, b, and the first is passed over.
      size_t from = !chain.empty() && IsKeyword(tokens[chain[0]], kVarKey) ? 1 : 0;
      for (size_t k = from; k < chain.size(); ++k) {
        const TScriptToken& name = tokens[chain[k]];
        out.push_back({name.written, false, false, {}, name.line});
        // A parameter is listed twice, as a declared name of its own and under its routine.
        if (inParams && routine >= 0) out[routine].params.push_back(name.written);
      }
    }
    // Any other token ends the list, so identifiers in ordinary statements are not carried to a
    // later ":".
    chain.clear();
  }
  return out;
}

}  // namespace

// Uses the interpreter's own scanner and replaces its text, so it must not be called while a run
// is using that scanner.
TScriptScan ScanScript(TgdInterpreter& interpreter, const TVocabulary& vocabulary,
                       std::string_view text) {
  TScriptScan scan;
  TgdStringParser& parser = interpreter.StringParser;
  CommentsAsTokens comments(parser);
  parser.SetText(text);
  parser.InitParser();
  const LineStarts starts = StartsOfLines(parser, text);
  const std::string& joined = parser.JoinedText();
  // The offset in the given text of a joined position (1-based).
  auto given = [&](int32_t pos, int32_t line) {
    return starts.given[line] + static_cast<size_t>(pos - starts.joined[line]);
  };
  for (;;) {
    TTokenKind kind;
    try {
      kind = parser.NextToken();
    } catch (const lv::Exception& e) {
      // A scan error is reported, not thrown on; the tokens before it are kept and still searched
      // for declarations.
      scan.error = e.Message();
      scan.errorLine = std::max(0, parser.PosAtLine(parser.CurrPos()));
      break;
    }
    if (kind == tkEOF) break;
    // The token starts at the first byte that is no blank after where the
    // scan started.
    int32_t from = parser.PrevPos();
    while (from < parser.CurrPos() && static_cast<unsigned char>(joined[from - 1]) <= ' ') ++from;
    const int32_t line = parser.PosAtLine(from);
    TScriptToken t;
    t.kind = kind;
    t.text =
        kind == tkWStr ? TgdStringParser::WideToCodePage(parser.WideTokenStr()) : parser.TokenStr();
    t.line = line;
    t.start = given(from, line);
    // The start's line serves for the end too: a string literal raises an error at a line break
    // and a comment stops before one.
    t.end = given(parser.CurrPos(), line);
    t.written = std::string(text.substr(t.start, t.end - t.start));
    const unsigned char first = static_cast<unsigned char>(t.written.empty() ? 0 : t.written[0]);
    // Judged by the first byte as written, so symbols, numbers and quoted text are no words even
    // if an alias gives them another kind.
    t.isWord = lv::cp950::IsLeadByte(first) || (first >= 'A' && first <= 'Z') ||
               (first >= 'a' && first <= 'z') || first == '_' || first == '@';
    if (kind == tkIdent)
      t.word = vocabulary.IdentWord(t.text);
    else if (t.isWord && kind != tkStr && kind != tkWStr && kind != tkInt && kind != tkFloat)
      t.word = TVocabulary::TokenWord(kind, t.text);
    scan.tokens.push_back(std::move(t));
  }
  scan.declared = DeclaredNames(scan.tokens);
  return scan;
}

// Counts the words by the language they are written in, leaving out those whose two forms are
// equal, as they tell nothing. A tie, including a script without words, gives Chinese.
TKeywordLanguage MostUsedLanguage(const TScriptScan& scan, const TVocabulary& vocabulary) {
  int english = 0, chinese = 0;
  for (const TScriptToken& t : scan.tokens) {
    if (t.word.table == TWordTable::None || !t.isWord) continue;
    if (vocabulary.FormIn(t.word, TKeywordLanguage::English) ==
        vocabulary.FormIn(t.word, TKeywordLanguage::Chinese))
      continue;
    (IsEnglishAlias(t.written) ? english : chinese) += 1;
  }
  return english > chinese ? TKeywordLanguage::English : TKeywordLanguage::Chinese;
}
