// Converting a script between the two keyword languages.
//
// Every vocabulary word (keyword, begin/end, operator word, type, built-in
// routine, constant, result) is written in the target language's form
// (gdScriptWords.h); everything else stays byte for byte: comments,
// strings, blanks, line breaks, the script's own names and the letter case
// of every word that is not converted. A word already written in the
// target language is left as typed. Where a converted word would run into
// its neighbour and be read as one token with it, one blank keeps them
// apart.
//
// A conversion that would change what the script means is refused, with
// the word and its line: the target table has no alias for the word; the
// target alias is also one of the script's own names; a name the script
// declares is also a vocabulary word (so which one a use means depends on
// where it stands); the converted text would not read back as the same
// tokens. A text the scanner cannot read (a broken string) is refused as
// well. Nothing is converted then.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/gdScriptWords.h"

class TgdInterpreter;

struct TConvertResult {
  bool ok = false;
  std::string text;     // the converted script (when ok), code page 950
  std::string message;  // why it was refused (when not ok), code page 950
  std::string word;     // the word refused, as written
  int32_t line = -1;    // its 0-based line
};

// Converts `script` (code page 950, any line breaks) to `target` with the
// interpreter's tables. Uses the interpreter's scanner (its lines are left
// holding the script).
TConvertResult ConvertScript(TgdInterpreter& interpreter, std::string_view script,
                             TKeywordLanguage target);
