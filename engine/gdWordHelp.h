// What an editor offers while a script is written: the words that complete
// a typed prefix, in either keyword language, and the explanation of a
// word as the grammar dictionary has it. No user interface: the editor
// hands in its text (code page 950) and a byte offset and shows what comes
// back.
//
// In this file: completion (its item and result, CompletionAt), then the
// explanation (its result, ExplainWord, ExplainWordAt).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gdScriptWords.h"

class TgdInterpreter;

// ---- completion ----

struct TCompletionItem {
  std::string alias;       // the word in the script's language (else its only form)
  std::string otherAlias;  // the word in the other language; "" when it has no other form
  int32_t kind = -1;       // TIdentKind: the table row's, or the script's own name's
  std::string insert;      // what choosing it puts in place of the prefix
};

struct TCompletion {
  size_t prefixStart = 0;     // byte offset where the typed prefix starts
  std::string prefix;         // the prefix: the word before the offset, up to it
  TKeywordLanguage language;  // the language the script mostly uses
  std::vector<TCompletionItem> items;
};

// The words for the prefix that ends at byte `caret` of `text`: the
// vocabulary of the identifier table, then the script's own routines,
// variables, parameters and locals, every one with an alias in either
// language that starts with the prefix (ASCII letter case ignored); all of
// them for an empty prefix. A word is inserted in the script's language; a
// built-in routine with its parameters as the grammar dictionary writes
// them ("顯示訊息(Message)"), a script routine with its declared
// parameters. Uses the interpreter's scanner.
TCompletion CompletionAt(TgdInterpreter& interpreter, std::string_view text, size_t caret);

// ---- explanation ----

struct TWordExplanation {
  bool found = false;              // the word has an entry in the grammar dictionary
  std::string entry;               // the entry's alias (its node's text in the tree)
  int32_t kind = -1;               // the entry's TIdentKind (its category)
  std::string description;         // the description
  std::vector<std::string> lines;  // the grammar lines, as the dictionary lists them
};

// The dictionary entry of `word` (any alias, either language): the entry of
// that alias when it is documented itself, else the word's documented
// alias, the Chinese one first.
TWordExplanation ExplainWord(const TgdInterpreter& interpreter, std::string_view word);
// The same for the word that holds byte `offset` of `text`. Uses the
// interpreter's scanner.
TWordExplanation ExplainWordAt(TgdInterpreter& interpreter, std::string_view text, size_t offset);
