// Editor text to code page 950 with the place of the first unconvertible
// character, its report, and the encoding of script files.
#include "workbench/EditorText.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/cp950.h"
#include "platform/exception.h"
#include "workbench/TextConv.h"

namespace wb {

namespace {

// Length in UTF-16 units of the character starting at `i`.
int CharUnits(const QString& s, int i) {
  // The bound is tested before the second unit is read. A lone surrogate counts as one unit, so a
  // loop stepping by this result moves on even through malformed text.
  return (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
}

// The converter reports failure by throwing, so the exception is turned into a yes or no here;
// other exception types pass through.
bool Converts(QStringView ch) {
  try {
    lv::cp950::FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(ch.utf16()),
                                             static_cast<size_t>(ch.size())));
    return true;
  } catch (const lv::EEncodingError&) {
    return false;
  }
}

}  // namespace

// Swaps one UTF-16 unit for one, so an index into the result is still an index into the block,
// which DocumentToCp950 relies on for the caret position.
QString BlockText(const QTextBlock& block) {
  QString text = block.text();
  text.replace(QChar::Nbsp, QLatin1Char(' '));
  return text;
}

// Steps by whole characters, as half a surrogate pair would be tested as a character of its own.
// For "ab" followed by U+1F600 the result is 2.
std::optional<int> FirstUnconvertible(const QString& line) {
  for (int i = 0; i < line.size();) {
    int n = CharUnits(line, i);
    if (!Converts(QStringView(line).mid(i, n))) return i;
    i += n;
  }
  return std::nullopt;
}

// Converts line by line and looks at single characters only after a line has failed, which keeps
// the usual case cheap. Blocks "a" and "b" give "a\r\nb"; an empty last block gives "a\r\n".
TEditorBytes DocumentToCp950(const QTextDocument& document) {
  TEditorBytes out;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
    if (b != document.begin()) out.text += "\r\n";
    QString line = BlockText(b);
    try {
      out.text += ToCp950(line);
    } catch (const lv::EEncodingError&) {
      // Falls back to column 0 should the line fail although each character converts by itself.
      int column = FirstUnconvertible(line).value_or(0);
      out.problem = TUnconvertible{b.blockNumber(), column, b.position() + column,
                                   line.mid(column, CharUnits(line, column)), line};
      // Drops the lines converted so far, so that no partial script is left beside a reported
      // problem.
      out.text.clear();
      return out;
    }
  }
  return out;
}

// Needs a non-empty `character`, since its first unit is read unconditionally. A pair is joined
// into one code point (D83D DE00 gives 1F600), and short codes are padded to four digits (E9 gives
// 00E9). The line's text is appended rather than formatted, so percent signs in it stay as they
// are.
QString UnconvertibleReport(const TUnconvertible& problem) {
  char32_t code = problem.character.size() == 2
                      ? QChar::surrogateToUcs4(problem.character.at(0), problem.character.at(1))
                      : problem.character.at(0).unicode();
  return QString::asprintf("於%2d列: ", problem.line) + problem.lineText + "\r\n" +
         QString::fromUtf8(
             "錯  誤: 字元「%1」(U+%2) 無法以 code page 950 (Big5) 表示，"
             "請改用其他字元\r\n")
             .arg(problem.character)
             .arg(QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, '0'));
}

// `start` marks the beginning of the line being read. "a\r\n\rb\n" gives "a", "" and "b"; an empty
// text gives no lines.
QStringList ScriptLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0, i = 0;
  while (i < text.size()) {
    QChar c = text.at(i);
    if (c == '\r' || c == '\n') {
      lines << text.mid(start, i - start);
      // Steps over the LF of a CR LF pair, which would otherwise count as a second, empty line.
      if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines << text.mid(start);
  return lines;
}

QString FileErrorText(const QFileDevice& file) {
  struct TReason {
    QFileDevice::FileError error;
    const char* text;  // UTF-8
  };
  static const TReason kReasons[] = {
      {QFileDevice::ReadError, "讀取時發生錯誤"},
      {QFileDevice::WriteError, "寫入時發生錯誤 (磁碟可能已滿)"},
      {QFileDevice::FatalError, "發生無法處理的錯誤"},
      {QFileDevice::ResourceError, "磁碟空間或系統資源不足"},
      {QFileDevice::OpenError, "無法開啟"},
      {QFileDevice::AbortError, "動作已中止"},
      {QFileDevice::TimeOutError, "逾時"},
      {QFileDevice::RemoveError, "無法刪除"},
      {QFileDevice::RenameError, "無法更名"},
      {QFileDevice::PositionError, "無法移到檔案中的位置"},
      {QFileDevice::ResizeError, "無法改變檔案大小"},
      {QFileDevice::PermissionsError, "沒有權限"},
      {QFileDevice::CopyError, "無法複製"},
  };
  // Looks at the disk as it is now, not as it was when the operation failed. The folder is checked
  // first, whatever error the file holds, because that names the cause more exactly than the table
  // can.
  const QFileInfo info(file.fileName());
  if (!info.absoluteDir().exists()) return QString::fromUtf8("資料夾不存在");
  if (file.error() == QFileDevice::OpenError) {
    if (!file.isWritable() && !info.exists()) return QString::fromUtf8("檔案不存在");
    if (info.isDir()) return QString::fromUtf8("這是資料夾，不是檔案");
    if (info.exists() && !info.isReadable()) return QString::fromUtf8("沒有讀取的權限");
  }
  // Errors not in the table, NoError among them, get the general text below.
  for (const TReason& r : kReasons)
    if (r.error == file.error()) return QString::fromUtf8(r.text);
  return QString::fromUtf8("發生錯誤");
}

QString EncodingName(TScriptEncoding encoding) {
  switch (encoding) {
    case TScriptEncoding::Utf8Bom:
      return "UTF-8 (BOM)";
    case TScriptEncoding::Big5:
      return "Big5";
    case TScriptEncoding::Utf8:
      break;
  }
  return "UTF-8";
}

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

}  // namespace

// With CR LF and no final break, "a" and "b" become "a\r\nb". An empty list gives no line break
// even when finalBreak is set. A failing ToCp950 leaves by exception, so no partial bytes are
// returned.
QByteArray EncodeScriptFile(const QStringList& lines, const TFileFormat& format) {
  QByteArray out = format.encoding == TScriptEncoding::Utf8Bom ? kBom : QByteArray();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    out += format.encoding == TScriptEncoding::Big5 ? QByteArray::fromStdString(ToCp950(lines[i]))
                                                    : lines[i].toUtf8();
    if (i + 1 < lines.size() || format.finalBreak) out += format.crlf ? "\r\n" : "\n";
  }
  return out;
}

QString DecodeScriptFile(const QByteArray& bytes, TFileFormat* format) {
  if (format) {
    // The first LF decides for the whole file, so mixed line breaks are saved in one style. A file
    // with lone CRs only counts as LF.
    const qsizetype lf = bytes.indexOf('\n');
    format->crlf = lf > 0 && bytes[lf - 1] == '\r';
    format->finalBreak = bytes.isEmpty() || bytes.endsWith('\n') || bytes.endsWith('\r');
  }
  TScriptEncoding* encoding = format ? &format->encoding : nullptr;
  const bool bom = bytes.startsWith(kBom);
  QByteArrayView body = bom ? QByteArrayView(bytes).sliced(kBom.size()) : QByteArrayView(bytes);
  // Stateless makes a sequence cut off at the end of the bytes an error instead of keeping it for
  // a later call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(body);
  // Asked only after the assignment to `text`, which runs the conversion. UTF-8 is tried first, so
  // a plain ASCII file is reported as UTF-8.
  if (!utf8.hasError()) {
    if (encoding) *encoding = bom ? TScriptEncoding::Utf8Bom : TScriptEncoding::Utf8;
    return text;
  }
  // A byte order mark settles the encoding, so broken UTF-8 after it is refused rather than read
  // as code page 950.
  if (bom)
    throw lv::EEncodingError(lv::cp950::Lit("檔案開頭標示為 UTF-8，內容卻不是有效的 UTF-8 文字"));
  text = QString::fromStdU16String(
      lv::cp950::ToUtf16(std::string_view(bytes.constData(), bytes.size())));
  if (encoding) *encoding = TScriptEncoding::Big5;
  return text;
}

}  // namespace wb
