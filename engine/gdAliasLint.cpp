// The check of the alias tables (gdAliasLint.h).
//
// Whether an alias can be read as one token is asked of a scanner of its
// own (the real scanning step, with the interpreter's symbol set and only
// the alias in its token table), so the check and the scanner cannot
// disagree.
//
// In this file, in order: the keys the engine needs, the texts of the
// findings, the rows of both tables, then one step per finding and
// LintAliasTables.
#include "engine/gdAliasLint.h"

#include <array>
#include <map>

#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "platform/cp950.h"
#include "platform/exception.h"
#include "platform/format.h"

namespace {

// The keys the statement, declaration and expression parsers compare: a
// script cannot be written without an alias for each.
struct TNeededKey {
  TWordTable table;
  int32_t kind;
  const char* key;
};
constexpr TNeededKey kNeededKeys[] = {
    {TWordTable::Ident, idKeyWord, "if"},       {TWordTable::Ident, idKeyWord, "then"},
    {TWordTable::Ident, idKeyWord, "else"},     {TWordTable::Ident, idKeyWord, "for"},
    {TWordTable::Ident, idKeyWord, "to"},       {TWordTable::Ident, idKeyWord, "downto"},
    {TWordTable::Ident, idKeyWord, "do"},       {TWordTable::Ident, idKeyWord, "repeat"},
    {TWordTable::Ident, idKeyWord, "until"},    {TWordTable::Ident, idKeyWord, "while"},
    {TWordTable::Ident, idKeyWord, "var"},      {TWordTable::Ident, idKeyWord, "procedure"},
    {TWordTable::Ident, idKeyWord, "function"}, {TWordTable::Ident, idVariable, "result"},
    {TWordTable::Token, tkBegin, "BEGIN"},      {TWordTable::Token, tkEnd, "END"},
    {TWordTable::Token, tkAssign, ":="},        {TWordTable::Token, tkRelOp, "="},
    {TWordTable::Token, tkRelOp, "<"},          {TWordTable::Token, tkRelOp, ">"},
    {TWordTable::Token, tkRelOp, "<="},         {TWordTable::Token, tkRelOp, ">="},
    {TWordTable::Token, tkRelOp, "<>"},         {TWordTable::Token, tkAddOp, "+"},
    {TWordTable::Token, tkAddOp, "-"},          {TWordTable::Token, tkAddOp, "OR"},
    {TWordTable::Token, tkAddOp, "XOR"},        {TWordTable::Token, tkMulOp, "*"},
    {TWordTable::Token, tkMulOp, "/"},          {TWordTable::Token, tkMulOp, "DIV"},
    {TWordTable::Token, tkMulOp, "MOD"},        {TWordTable::Token, tkMulOp, "AND"},
    {TWordTable::Token, tkMulOp, "SHL"},        {TWordTable::Token, tkMulOp, "SHR"},
    {TWordTable::Token, tkNot, "NOT"},
};

// The texts of the findings (UTF-8 source); "%s" are filled in order.
constexpr const char* kTokenTableName = "符號、語法元素表";
constexpr const char* kIdentTableName = "識別字總表";
constexpr const char* kRowText = "第%s列";
constexpr const char* kRowSeparator = "、";
constexpr const char* kAmbiguous = "同一個別名有不同的鍵或種類 (%s)";
constexpr const char* kInBothTables =
    "同一個別名在兩個表中，掃描時取符號、語法元素表的一列，識別字總表的一列永遠讀不到 (%s)";
constexpr const char* kUnreadable = "無法讀成一個語彙單元: %s";
constexpr const char* kHasBlank = "含有空白或控制字元";
constexpr const char* kLeadingDigit = "以數字開頭";
constexpr const char* kMixed = "符號字元與文字混用";
constexpr const char* kOutsideSet = "含有不在符號字元集中的字元「%s」";
constexpr const char* kOtherUnreadable = "會被讀成其他種類的語彙單元";
constexpr const char* kPrefix = "以別名「%s」開頭，原本讀作「%s」「%s」的文字會被讀成「%s」";
constexpr const char* kTrailByte = "字「%s」的第二個位元組「%s」是符號字元，無法讀回";
constexpr const char* kMissing = "引擎需要的鍵 (%s %s) 沒有任何別名";

// A finding's text (UTF-8 source) with its "%s" filled in order.
std::string Fill(const char* utf8, const std::vector<std::string>& args) {
  std::vector<lv::FormatArg> texts;
  for (const std::string& a : args) texts.push_back(lv::FormatArg::Text(a));
  return lv::Format(lv::cp950::Lit(utf8), texts);
}

bool IsWordByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c == '@' || lv::cp950::IsLeadByte(c);
}

// One alias row of either table.
struct TAliasRow {
  TLintRow at;
  std::string alias;
  int32_t kind;
  std::string key;
};

std::vector<TAliasRow> Rows(const TgdInterpreter& interpreter, const TVocabulary& vocabulary) {
  std::vector<TAliasRow> out;
  const lv::Table& tokens = interpreter.StringParser.TokenTable;
  for (int row = 0; row < tokens.RowCount(); ++row)
    out.push_back({{TWordTable::Token, row},
                   tokens.StringAt(row, kTokenAliasField),
                   tokens.IntAt(row, kTokenKindField),
                   tokens.StringAt(row, kTokenKeyField)});
  const lv::Table& idents = interpreter.IdentTable;
  for (int row : vocabulary.IdentRows())
    out.push_back({{TWordTable::Ident, row},
                   idents.StringAt(row, kIdentAliasField),
                   idents.IntAt(row, kIdentTypeField),
                   idents.StringAt(row, kIdentKeyField)});
  return out;
}

std::string KindName(TWordTable table, int32_t kind) {
  return table == TWordTable::Token ? TokenKindName(kind) : IdentKindName(kind);
}

// "識別字總表第13列、第49列", a table named once for its rows in a row.
std::string RowsText(const std::vector<TLintRow>& rows) {
  std::string out;
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool sameTable = i > 0 && rows[i - 1].table == rows[i].table;
    if (i > 0) out += lv::cp950::Lit(kRowSeparator);
    if (!sameTable)
      out += lv::cp950::Lit(rows[i].table == TWordTable::Token ? kTokenTableName : kIdentTableName);
    out += Fill(kRowText, {std::to_string(rows[i].row + 1)});
  }
  return out;
}

TLintFinding Finding(TLintProblem problem, std::string alias, std::vector<TLintRow> rows,
                     const std::string& what) {
  TLintFinding f{problem, std::move(alias), std::move(rows), {}};
  f.text = f.alias + ": " + (f.rows.empty() ? std::string() : RowsText(f.rows) + ": ") + what;
  return f;
}

// A scanner of the lint's own: the interpreter's symbol set, comments as
// tokens, and in its token table only the rows a test puts there.
class TScratchScanner {
 public:
  explicit TScratchScanner(const TSymbolCharSet& symbols) : defaults_(parser_.SymbolCharSet) {
    parser_.SymbolCharSet = symbols;
    parser_.SetIgnoreComment(false);
    parser_.TokenTable.ClearRows();
  }
  void SetRows(const std::vector<const TAliasRow*>& rows) {
    parser_.TokenTable.ClearRows();
    for (const TAliasRow* r : rows) parser_.TokenTable.Append({r->alias, r->kind, r->key});
  }
  // The first token of `text`; `length` receives the bytes it covers (0
  // when the scanner fails on it).
  TTokenKind First(const std::string& text, size_t& length, std::string& tokenText) {
    length = 0;
    try {
      parser_.InitParser(text);
      const TTokenKind kind = parser_.NextToken();
      int32_t from = parser_.PrevPos();
      while (from < parser_.CurrPos() &&
             static_cast<unsigned char>(text[static_cast<size_t>(from - 1)]) <= ' ')
        ++from;
      length = from == 1 ? static_cast<size_t>(parser_.CurrPos() - 1) : 0;
      tokenText = parser_.TokenStr();
      return kind;
    } catch (const lv::Exception&) {
      return tkUnKnown;
    }
  }
  // The symbol set a scanner starts with.
  const TSymbolCharSet& Defaults() const { return defaults_; }

 private:
  TgdStringParser parser_;
  TSymbolCharSet defaults_;  // parser_'s symbol set as constructed
};

// Why `alias` cannot be one token.
std::string WhyUnreadable(const std::string& alias, const TSymbolCharSet& symbols) {
  bool symbol = false, word = false;
  std::string outside;
  for (size_t i = 0; i < alias.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(alias[i]);
    if (c <= ' ') return lv::cp950::Lit(kHasBlank);
    if (IsWordByte(c)) {
      word = true;
      if (lv::cp950::IsLeadByte(c)) ++i;
    } else if (symbols.test(c)) {
      symbol = true;
    } else if (outside.empty()) {
      outside.assign(1, static_cast<char>(c));
    }
  }
  const unsigned char first = static_cast<unsigned char>(alias[0]);
  if (first >= '0' && first <= '9') return lv::cp950::Lit(kLeadingDigit);
  if (symbol && word) return lv::cp950::Lit(kMixed);
  if (!word && !outside.empty()) return Fill(kOutsideSet, {outside});
  return lv::cp950::Lit(kOtherUnreadable);
}

// ---- the findings ----

void FindAmbiguous(const std::vector<TAliasRow>& rows, std::vector<TLintFinding>& out) {
  // Rows by alias, letter case folded as both lookups fold it.
  std::map<std::string, std::vector<const TAliasRow*>> byAlias;
  for (const TAliasRow& r : rows) byAlias[lv::cp950::UpperCase(r.alias)].push_back(&r);
  for (const auto& [folded, group] : byAlias) {
    bool differ = false, bothTables = false;
    for (const TAliasRow* r : group) {
      differ |= r->kind != group[0]->kind || r->key != group[0]->key;
      bothTables |= r->at.table != group[0]->at.table;
    }
    if (!differ && !bothTables) continue;
    std::vector<TLintRow> at;
    std::string meanings;
    for (const TAliasRow* r : group) {
      at.push_back(r->at);
      if (!meanings.empty()) meanings += lv::cp950::Lit(kRowSeparator);
      meanings += KindName(r->at.table, r->kind) + " " + r->key;
    }
    out.push_back(Finding(TLintProblem::kAmbiguous, group[0]->alias, std::move(at),
                          Fill(bothTables ? kInBothTables : kAmbiguous, {meanings})));
  }
}

void FindUnreadable(const std::vector<TAliasRow>& rows, const TSymbolCharSet& symbols,
                    std::vector<TLintFinding>& out) {
  TScratchScanner scanner(symbols);
  for (const TAliasRow& r : rows) {
    const bool token = r.at.table == TWordTable::Token;
    scanner.SetRows(token ? std::vector<const TAliasRow*>{&r} : std::vector<const TAliasRow*>{});
    size_t length = 0;
    std::string text;
    const TTokenKind kind = scanner.First(r.alias, length, text);
    const bool whole = length == r.alias.size();
    const bool readable =
        whole && (token ? kind == r.kind && text.starts_with(r.key) : kind == tkIdent);
    if (readable) continue;
    out.push_back(Finding(TLintProblem::kUnreadable, r.alias, {r.at},
                          Fill(kUnreadable, {WhyUnreadable(r.alias, symbols)})));
  }
}

void FindPrefixSplits(const std::vector<TAliasRow>& rows, const TSymbolCharSet& symbols,
                      std::vector<TLintFinding>& out) {
  // The symbol aliases of the token table.
  std::vector<const TAliasRow*> symbolRows;
  for (const TAliasRow& r : rows) {
    if (r.at.table != TWordTable::Token || r.alias.empty()) continue;
    bool allSymbols = true;
    for (char c : r.alias) allSymbols &= symbols.test(static_cast<unsigned char>(c));
    if (allSymbols) symbolRows.push_back(&r);
  }
  TScratchScanner scanner(symbols);
  scanner.SetRows(symbolRows);
  for (const TAliasRow* longer : symbolRows) {
    for (const TAliasRow* shorter : symbolRows) {
      const std::string& q = longer->alias;
      const std::string& p = shorter->alias;
      if (p.size() >= q.size() || !q.starts_with(p)) continue;
      // The rest, read alone: does it start an operand (a sign, not, "(")?
      const std::string rest = q.substr(p.size());
      size_t length = 0;
      std::string text;
      const TTokenKind kind = scanner.First(rest, length, text);
      const bool operandStart =
          kind == tkAddOp || kind == tkNot || (kind == tkSymbol && text == "(");
      if (!operandStart || length == 0) continue;
      out.push_back(Finding(TLintProblem::kPrefixSplits, q, {shorter->at, longer->at},
                            Fill(kPrefix, {p, p, rest.substr(0, length), q})));
    }
  }
}

// The scanner takes a double-byte character whole, so in a script such a
// character reads back; what goes wrong is text handled byte by byte on
// the way (a tool, a file, a search) that takes the second byte for the
// symbol. The default symbol characters "{" and "}" are exempt: they are
// second bytes throughout the shipped vocabulary (開 B6 7D, 程 B5 7B) and
// have always been.
void FindTrailBytes(const std::vector<TAliasRow>& rows, const TSymbolCharSet& symbols,
                    std::vector<TLintFinding>& out) {
  const TSymbolCharSet added = symbols & ~TScratchScanner(symbols).Defaults();
  for (const TAliasRow& r : rows) {
    for (size_t i = 0; i + 1 < r.alias.size(); ++i) {
      if (!lv::cp950::IsLeadByte(static_cast<unsigned char>(r.alias[i]))) continue;
      const unsigned char trail = static_cast<unsigned char>(r.alias[i + 1]);
      if (added.test(trail)) {
        out.push_back(Finding(TLintProblem::kTrailByteSymbol, r.alias, {r.at},
                              Fill(kTrailByte, {r.alias.substr(i, 2), std::string(1, trail)})));
        break;
      }
      ++i;
    }
  }
}

void FindMissingKeys(const TVocabulary& vocabulary, std::vector<TLintFinding>& out) {
  for (const TNeededKey& k : kNeededKeys) {
    const TVocabWord word{k.table, k.kind, k.key};
    if (!vocabulary.Aliases(word).empty()) continue;
    const std::string table =
        lv::cp950::Lit(k.table == TWordTable::Token ? kTokenTableName : kIdentTableName);
    TLintFinding f{TLintProblem::kMissingKey, k.key, {}, {}};
    f.text = f.alias + ": " + table + ": " + Fill(kMissing, {KindName(k.table, k.kind), k.key});
    out.push_back(std::move(f));
  }
}

}  // namespace

std::vector<TLintFinding> LintAliasTables(const TgdInterpreter& interpreter) {
  const TVocabulary vocabulary(interpreter);
  const std::vector<TAliasRow> rows = Rows(interpreter, vocabulary);
  const TSymbolCharSet& symbols = interpreter.StringParser.SymbolCharSet;
  std::vector<TLintFinding> out;
  FindAmbiguous(rows, out);
  FindUnreadable(rows, symbols, out);
  FindPrefixSplits(rows, symbols, out);
  FindTrailBytes(rows, symbols, out);
  FindMissingKeys(vocabulary, out);
  return out;
}
