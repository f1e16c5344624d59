// The routine library's dialogs on a terminal. In order: printing, reading
// a line, then the three dialogs.
#include "cli/terminal_dialogs.h"

#include <istream>
#include <ostream>

#include "cli/encoding.h"
#include "cli/message_answers.h"
#include "platform/exception.h"

namespace lv::cli {

namespace {

// A byte order mark that may start standard input (UTF-8).
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

// Both streams are borrowed and must outlive this object; a null `in` acts as end of input.
TerminalDialogs::TerminalDialogs(std::istream* in, std::ostream& out) : in_(in), out_(out) {}

void TerminalDialogs::PrintLine(const std::string& text) {
  out_ << PrintableText(text) << '\n';
  // Flushed so that the text is visible before ReadLine waits for an answer.
  out_.flush();
}

std::optional<std::string> TerminalDialogs::ReadLine() {
  if (in_ == nullptr) return std::nullopt;
  std::string line;
  // A last line without a line break still counts; this fails only when nothing is left to read.
  if (!std::getline(*in_, line)) return std::nullopt;
  ++linesRead_;
  // A byte order mark can only stand at the very start of the input, hence the test on the count.
  if (linesRead_ == 1 && line.starts_with(kUtf8Bom)) line.erase(0, kUtf8Bom.size());
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void TerminalDialogs::ShowMessage(const std::string& text) {
  PrintLine(text);
}

int32_t TerminalDialogs::MessageBox(const std::string& text, const std::string&, int32_t flags) {
  PrintLine(text);
  const std::optional<std::string> line = ReadLine();
  // The view refers to `line`, which lives until the return. With flags 4 (yes, no), "no" gives 7
  // and end of input gives 6.
  return AnswerFor(flags, line ? std::optional<std::string_view>(*line) : std::nullopt);
}

std::string TerminalDialogs::InputBox(const std::string&, const std::string& prompt,
                                      const std::string& defaultText) {
  PrintLine(prompt);
  const std::optional<std::string> line = ReadLine();
  // Only end of input yields the default; an empty line is decoded like any other answer.
  if (!line) return defaultText;
  DecodedScript decoded = DecodeInputLine(*line);
  if (!decoded.ok) {
    // Set before the throw, so the mark remains once the exception has been handled.
    inputRejected_ = true;
    throw lv::Exception("standard input line " + std::to_string(linesRead_) + ": " + decoded.error);
  }
  return decoded.text;
}

}  // namespace lv::cli
