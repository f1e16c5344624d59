// The place of a failure and the first line of its report. In order: the
// place, the script's name, the message of the report, the printing.
#include "cli/error_place.h"

#include <ostream>

#include "cli/encoding.h"
#include "engine/gdInterpreter.h"
#include "platform/cp950.h"

namespace lv::cli {

namespace {

// What the first line puts between the place and the message.
constexpr std::string_view kErrorWord = " 錯誤: ";
// The label the interpreter's report puts before the message (its second
// line, printed as UTF-8).
constexpr std::string_view kReportLabel = "錯  誤: ";

// The message of a printed report ("於..列: LINE\n錯  誤: MESSAGE\n"): the
// text after the label, its line breaks as blanks. The first line of the
// report holds a source line, which has no line break of its own. A report
// of another shape gives its whole text.
std::string MessageOf(std::string report) {
  const size_t firstBreak = report.find('\n');
  if (firstBreak != std::string::npos &&
      report.compare(firstBreak + 1, kReportLabel.size(), kReportLabel) == 0)
    report.erase(0, firstBreak + 1 + kReportLabel.size());
  while (!report.empty() && report.back() == '\n') report.pop_back();
  for (char& c : report)
    if (c == '\n') c = ' ';
  return report;
}

}  // namespace

ErrorPlace PlaceOfStop(const TgdStringParser& scanner) {
  ErrorPlace place;
  const int32_t stop = scanner.CurrPos() - 1;  // 1-based position of the last byte read
  const int32_t line = scanner.PosAtLine(stop);
  if (line < 0 || line >= scanner.Count()) return place;
  place.line = line + 1;
  // LineEndPosList holds the last byte of each line's break, so a line
  // starts just after the one before it.
  const int32_t start = line == 0 ? 1 : scanner.LineEndPosList[line - 1] + 1;
  const std::string& text = scanner.Strings(line);
  const size_t last = stop < start ? 0 : static_cast<size_t>(stop - start);  // 0-based in text
  int column = 0;
  for (size_t i = 0; i < text.size() && i <= last; ++column) {
    const bool pair = cp950::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
    i += pair ? 2 : 1;
  }
  place.column = last < text.size() ? column : column + 1;
  return place;
}

std::string ScriptName(const Options& options) {
  if (options.hasInlineText || options.operands.empty()) return "-";
  return options.operands.front();
}

void PrintFailure(CommandContext& context, const TgdInterpreter& interpreter) {
  const ErrorPlace place = PlaceOfStop(interpreter.StringParser);
  const std::string report = PrintableText(interpreter.ErrorMessage);
  context.err << ScriptName(context.options) << ':' << place.line << ':' << place.column << ':'
              << kErrorWord << MessageOf(report) << '\n'
              << report;
}

}  // namespace lv::cli
