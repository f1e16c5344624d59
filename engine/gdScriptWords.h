// The words of a script as the editor services see them: every token with
// where it stands in the text as given, the vocabulary word it is (a row
// of the token alias table or of the identifier table) and the names the
// script declares itself. Shared by the keyword converter, completion and
// the explanation of a word.
//
// The two keyword languages: an alias is English when all its bytes are
// ASCII, Chinese otherwise. A word's English form is the alias that spells
// its key (letter case ignored), else its first English alias; its Chinese
// form is the alias that carries its description (as the grammar
// dictionary shows it), else its first Chinese alias.
//
// In this file, in order: the languages, the vocabulary word and its
// forms, the scanned token, the scan of a script.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gdStringParser.h"

class TgdInterpreter;

enum class TKeywordLanguage : uint8_t { English, Chinese };

// True when every byte of `alias` is ASCII.
bool IsEnglishAlias(std::string_view alias);

// Which table a vocabulary word comes from.
enum class TWordTable : uint8_t { None, Token, Ident };

// A word of the language's vocabulary: the rows of one table that share a
// kind and a key.
struct TVocabWord {
  TWordTable table = TWordTable::None;  // None: not a vocabulary word
  int32_t kind = -1;                    // TTokenKind or TIdentKind ordinal
  std::string key;                      // the rows' key
  bool operator==(const TVocabWord&) const = default;
};

// The vocabulary of an interpreter's two tables. Rows a run added for the
// script (marked "ScriptDefine") and the script-routine kinds are no part
// of it.
class TVocabulary {
 public:
  explicit TVocabulary(const TgdInterpreter& interpreter);

  // The word an identifier text names (the identifier table's first row
  // for it, in index order); table None for a name of the script's own.
  TVocabWord IdentWord(std::string_view text) const;
  // The word of a token the scanner took from the token alias table.
  static TVocabWord TokenWord(TTokenKind kind, std::string key);
  // The word's form in `language`; "" when its table has none.
  std::string FormIn(const TVocabWord& word, TKeywordLanguage language) const;
  // Whether `alias` (an alias of `word`) is already written in `language`.
  bool WrittenIn(std::string_view alias, const TVocabWord& word, TKeywordLanguage language) const;
  // Every alias of the word, in index order.
  std::vector<std::string> Aliases(const TVocabWord& word) const;
  // The rows (positions) of the identifier table that belong to the
  // vocabulary, in index order.
  std::vector<int> IdentRows() const;

  const TgdInterpreter& Interpreter() const { return interpreter_; }

 private:
  // Whether identifier-table row `row` belongs to the vocabulary.
  bool IsVocabRow(int row) const;
  // The rows of `word`'s table with its kind and key, in index order.
  std::vector<int> RowsOf(const TVocabWord& word) const;

  const TgdInterpreter& interpreter_;  // the tables' owner
};

// One token of a script.
struct TScriptToken {
  TTokenKind kind = tkEOF;
  std::string text;     // TokenStr: the key of an aliased token, the text of others
  std::string written;  // the bytes as they stand in the text
  size_t start = 0;     // byte offset of its first byte in the text as given
  size_t end = 0;       // byte offset just after it
  int32_t line = 0;     // 0-based line index
  TVocabWord word;      // the vocabulary word it is (table None: none)
  bool isWord = false;  // written as a word (letters or double-byte), not symbols
};

// A name the script declares: a routine, or a variable, parameter or local
// (the names before a ":" in a declaration).
struct TDeclaredName {
  std::string name;                 // as written
  bool routine = false;             // a function or procedure name
  bool function = false;            // a function (routine only)
  std::vector<std::string> params;  // a routine's parameter names, in order
  int32_t line = 0;                 // 0-based line of the declaration
};

struct TScriptScan {
  std::vector<TScriptToken> tokens;
  std::vector<TDeclaredName> declared;
  std::string error;       // the scanner's message when a token could not be read
  int32_t errorLine = -1;  // its 0-based line; -1: the whole text was read
};

// Scans `text` (code page 950, any line breaks) with the interpreter's
// scanner, comments as tokens; the scanner's lines are left holding the
// text. Stops at a token the scanner cannot read (a broken string) and
// reports it in `error`.
TScriptScan ScanScript(TgdInterpreter& interpreter, const TVocabulary& vocabulary,
                       std::string_view text);

// The language most of the script's vocabulary words are written in
// (Chinese, the shipped aliases' language, when neither has more). Words
// written alike in both (MB_Ok, Null) do not count.
TKeywordLanguage MostUsedLanguage(const TScriptScan& scan, const TVocabulary& vocabulary);
