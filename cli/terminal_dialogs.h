// The routine library's dialogs on a terminal: ShowMessage, MessageBox and
// InputBox print on standard output and read their answers, one line each,
// from standard input.
//
// Texts arrive in code page 950 and print as UTF-8; a line read is UTF-8
// (a byte order mark at the start of the input is dropped) and goes back as
// code page 950. Every print is flushed at once, so that a
// prompt is seen before its answer is awaited and what the dialogs print
// comes out before anything printed after them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "runtime/gdDialogs.h"

namespace lv::cli {

class TerminalDialogs : public IgdDialogs {
 public:
  // `in` is where the answers come from; null when there is none (the
  // script itself was read from standard input): every dialog then sees
  // end of input.
  TerminalDialogs(std::istream* in, std::ostream& out);

  // Prints the text and a line feed.
  void ShowMessage(const std::string& text) override;
  // Prints the text and a line feed and reads one line: a number or a
  // button word of the set `flags` chooses (see message_answers.h). At
  // end of input, or for any other answer, the set's first button.
  int32_t MessageBox(const std::string& text, const std::string& caption, int32_t flags) override;
  // Prints the prompt and a line feed and reads one line, returned without
  // its line break (CR LF or LF); at end of input `defaultText`. A line
  // that is not UTF-8, or holds a character code page 950 cannot hold, is
  // an error naming the line of standard input and the character.
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& defaultText) override;

  // True once InputBox has refused a line.
  bool InputRejected() const { return inputRejected_; }

 private:
  // Prints a code page 950 text and a line feed, flushed.
  void PrintLine(const std::string& text);
  // The next line without its line break (and, for the first line, without
  // a UTF-8 byte order mark); none at end of input.
  std::optional<std::string> ReadLine();

  std::istream* in_;            // where answers are read; null: none
  std::ostream& out_;           // where the dialogs print (UTF-8)
  int linesRead_ = 0;           // lines read from `in_` so far (for messages)
  bool inputRejected_ = false;  // InputBox has refused a line
};

}  // namespace lv::cli
