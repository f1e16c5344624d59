// The check of the two alias tables: what in the token alias table and the
// identifier table makes a script read differently from what its writer
// sees.
//
// The findings, in the order they are reported:
//   - an alias in two rows with different keys or kinds (in one table, or a
//     word in both tables: the scanner's reading wins, so the identifier
//     row is never reached);
//   - an alias the scanner can never read as one token (blanks, a leading
//     digit, symbol characters mixed with letters, symbol characters
//     outside the symbol set);
//   - a symbol alias that begins with another one so that text once read as
//     two tokens (an operator and a sign or a parenthesis) is read as one;
//   - an alias with a double-byte character whose second byte is in the
//     symbol set;
//   - a key the engine's parsers need that has no alias at all.
// Rows a run added for the script are not checked. The second-byte check
// leaves out the default symbol characters (see gdAliasLint.cpp).
#pragma once

#include <string>
#include <vector>

#include "engine/gdScriptWords.h"

class TgdInterpreter;

enum class TLintProblem : uint8_t {
  kAmbiguous,
  kUnreadable,
  kPrefixSplits,
  kTrailByteSymbol,
  kMissingKey,
};

struct TLintRow {
  TWordTable table;  // Token or Ident
  int row;           // 0-based position in the table's index order
};

struct TLintFinding {
  TLintProblem problem;
  std::string alias;           // the alias; for kMissingKey the key (code page 950)
  std::vector<TLintRow> rows;  // the rows concerned (none for kMissingKey)
  std::string text;            // one line: the alias, its rows, what is wrong (code page 950)
};

// Every finding of the interpreter's two tables and symbol set; empty when
// they are sound.
std::vector<TLintFinding> LintAliasTables(const TgdInterpreter& interpreter);
