// The editor's text on its way to and from the engine and script files.
//
// The editor holds Unicode; the engine reads code page 950. Converting never
// drops a character: the first one that code page 950 cannot hold is
// reported with its place, so the window can refuse the check or run and
// put the caret there. Script files are written as UTF-8 and read as UTF-8
// (with or without a byte order mark) or, failing that, code page 950.
//
// In this file: TUnconvertible, DocumentToCp950, UnconvertibleReport, then
// the script file helpers ScriptLines, EncodeScriptFile, DecodeScriptFile.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QFileDevice;
class QTextBlock;
class QTextDocument;

namespace wb {

// A character of the editor that code page 950 cannot hold.
struct TUnconvertible {
  int line = 0;       // 0-based line (block) of the editor
  int column = 0;     // 0-based UTF-16 index of the character in its line
  int position = 0;   // editor position of the character
  QString character;  // the character (two UTF-16 units for one beyond the BMP)
  QString lineText;   // the whole line, for the report
};

// A line's text as the engine should see it (a no-break space is a blank,
// as in the editor's plain text).
QString BlockText(const QTextBlock& block);

// UTF-16 index of the first character of `line` that code page 950 cannot
// hold; none when the whole line converts.
std::optional<int> FirstUnconvertible(const QString& line);

// The editor's text in code page 950, lines joined with CR LF (none after
// the last), or the first character that cannot be converted.
struct TEditorBytes {
  std::string text;                       // valid when `problem` is empty
  std::optional<TUnconvertible> problem;  // the first unconvertible character
};
TEditorBytes DocumentToCp950(const QTextDocument& document);

// The report shown in the message pane for an unconvertible character, in
// the shape of the interpreter's own reports (0-based line, its text, the
// reason).
QString UnconvertibleReport(const TUnconvertible& problem);

// The lines of a text: split at CR LF, a lone CR and a lone LF; a final
// line break adds no empty line.
QStringList ScriptLines(const QString& text);

// Why `file` could not be opened, read or written, in the user's words
// (the system's own text is English).
QString FileErrorText(const QFileDevice& file);

// How a script file is written.
enum class TScriptEncoding {
  Utf8,     // UTF-8 without a byte order mark (new files)
  Utf8Bom,  // UTF-8 after a byte order mark
  Big5,     // code page 950
};

// The encoding's name as the status bar shows it.
QString EncodingName(TScriptEncoding encoding);

// How a script file was written, so saving it keeps its form.
struct TFileFormat {
  TScriptEncoding encoding = TScriptEncoding::Utf8;
  bool crlf = false;       // lines end with CR LF (else with LF)
  bool finalBreak = true;  // the last line ends with a line break too
};

// A script file: the lines with the line breaks and encoding of `format`.
// Throws lv::EEncodingError when a character cannot be written in code
// page 950 (FirstUnconvertible finds it first).
QByteArray EncodeScriptFile(const QStringList& lines, const TFileFormat& format = {});

// The text of a script file: UTF-8 after a byte order mark, else UTF-8 when
// the bytes are valid UTF-8, else code page 950; `format`, when given,
// receives the encoding and line breaks found. Throws lv::EEncodingError
// when the bytes are none of these.
QString DecodeScriptFile(const QByteArray& bytes, TFileFormat* format = nullptr);

}  // namespace wb
