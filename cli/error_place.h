// Where a failed run or check stopped, as the first line of its report on
// standard error:
//
//   FILE:LINE:COL: 錯誤: MESSAGE
//
// the form compilers write, so that terminal editors and quickfix lists
// jump to the place. LINE and COL count from 1 (COL in characters, a
// two-byte character being one); FILE is "-" for -e TEXT and standard
// input. The interpreter's own report, which counts rows from 0, follows
// unchanged.
//
// In this file: the place, how it is found, and the report as printed.
#pragma once

#include <string>
#include <string_view>

#include "cli/commands.h"

class TgdInterpreter;
class TgdStringParser;

namespace lv::cli {

struct ErrorPlace {
  int line = 1;    // 1-based line
  int column = 1;  // 1-based column, in characters
};

// The place of the last character the scanner read before it stopped (the
// byte before its current position), on the line the interpreter's report
// names. Past the end of that line's text it is the column just after it.
ErrorPlace PlaceOfStop(const TgdStringParser& scanner);

// The name FILE stands for in the first line: the FILE operand, or "-".
std::string ScriptName(const Options& options);

// Prints the failure of a run or check on the context's standard error: the
// FILE:LINE:COL line (the message on one line), then the interpreter's
// report as it is.
void PrintFailure(CommandContext& context, const TgdInterpreter& interpreter);

}  // namespace lv::cli
