// The script's file: opening (the command line's file, "載入", the recent
// files), saving (儲存, 另存新檔, keeping the file's encoding), asking
// before unsaved changes are lost (close, 結束, 載入, 開新檔案, 清除原始碼),
// the recent files and last folder in the settings, and the recovery copy.
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "platform/exception.h"
#include "workbench/EditorText.h"
#include "workbench/MarkMargin.h"
#include "workbench/SourceEditor.h"
#include "workbench/TextConv.h"
#include "workbench/ufInterpreterDemo.h"

namespace wb {

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Settings keys.
constexpr const char* kRecentKey = "recentFiles";
constexpr const char* kFolderKey = "lastFolder";
// The recent files list keeps this many.
constexpr int kMaxRecentFiles = 10;

}  // namespace

bool TfInterpreterDemo::IsModified() const {
  return reSource->document()->isModified();
}

QStringList TfInterpreterDemo::RecentFiles() {
  // The default QSettings constructor finds its store by the organization and application names,
  // which main sets before it creates the window.
  return QSettings().value(kRecentKey).toStringList();
}

QString TfInterpreterDemo::LastFolder() {
  return QSettings().value(kFolderKey).toString();
}

void TfInterpreterDemo::RememberFolder(const QString& fileName) {
  QSettings().setValue(kFolderKey, QFileInfo(fileName).absolutePath());
}

// Stores the absolute path, so one file opened by a relative and by a full name makes one entry.
void TfInterpreterDemo::RememberFile(const QString& fileName) {
  const QString path = QFileInfo(fileName).absoluteFilePath();
  RememberFolder(path);
  QSettings settings;
  QStringList recent = settings.value(kRecentKey).toStringList();
  // Removed before it is put in front, so a known file moves up instead of appearing twice. With
  // ten entries, reopening the third keeps ten; a new file makes eleven and the loop below drops
  // the oldest.
  recent.removeAll(path);
  recent.prepend(path);
  while (recent.size() > kMaxRecentFiles) recent.removeLast();
  settings.setValue(kRecentKey, recent);
}

// True means the caller may replace or close the text. Callers ask this before they touch
// anything, so a false answer leaves text and file name as they were.
bool TfInterpreterDemo::MayDiscardChanges() {
  if (!IsModified()) return true;
  const QString name = fileName_.isEmpty() ? U("未命名") : QFileInfo(fileName_).fileName();
  switch (Prompter().AskSave(U("「%1」的內容已經修改，要先儲存嗎？").arg(name))) {
    case TSaveAnswer::Save:
      // A cancelled file dialog or a failed write counts as a cancel here, so the unsaved text is
      // not lost.
      return SaveDocument();
    case TSaveAnswer::Discard:
      return true;
    case TSaveAnswer::Cancel:
      break;
  }
  return false;
}

// Leaves file name, format and the modified flag to the caller, which sets them afterwards:
// DocumentIs for a file or an empty script, OfferRecovery for restored text.
void TfInterpreterDemo::ReplaceText(const QString& text) {
  FBeginMark = true;  // the whole text is marked right after
  QTextCursor c(reSource->document());
  // Selecting and inserting inside one edit block makes a single undo step; clearing the document
  // instead would drop the editing history.
  c.beginEditBlock();
  c.select(QTextCursor::Document);
  c.insertText(text);
  c.endEditBlock();
  c.setPosition(0);
  reSource->setTextCursor(c);
  FBeginMark = false;
  // Breakpoints and the error line belong to lines of the old text.
  reBlackPoint->ClearBreakpoints();
  errorLine_ = -1;
  cbMarkTokensClick();
}

void TfInterpreterDemo::DocumentIs(const QString& fileName, const TFileFormat& format) {
  fileName_ = fileName;
  format_ = format;
  // Comes after the text is in place, since inserting it sets the modified flag. From here undoing
  // or redoing away from this state marks the text modified again.
  reSource->document()->setModified(false);
  if (!fileName.isEmpty()) {
    RememberFile(fileName);
    RebuildRecentMenu();
  }
  QFile::remove(RecoveryFileName());
  UpdateTitle();
  UpdateStatus();
}

// Every failure returns before ReplaceText, so the editor keeps its text, file name and format
// until the new content has been read and decoded.
bool TfInterpreterDemo::LoadFrom(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    Prompter().ShowError(U("無法開啟檔案 %1：%2").arg(name, FileErrorText(file)));
    return false;
  }
  const QByteArray bytes = file.readAll();
  // readAll reports no failure itself: a read that breaks off just gives fewer bytes, so the error
  // state is checked before the text is used.
  if (file.error() != QFileDevice::NoError) {
    Prompter().ShowError(U("無法讀取檔案 %1：%2").arg(name, FileErrorText(file)));
    return false;
  }
  QString text;
  TFileFormat format;
  try {
    text = DecodeScriptFile(bytes, &format);
  } catch (const lv::Exception&) {
    Prompter().ShowError(
        U("無法載入檔案 %1：內容既不是 UTF-8 也不是 Big5 (code page 950) 文字").arg(name));
    return false;
  }
  // The editor gets plain '\n' breaks; the file's own kind stays in `format` for the next save.
  ReplaceText(ScriptLines(text).join('\n'));
  DocumentIs(name, format);
  return true;
}

bool TfInterpreterDemo::OpenFile(const QString& fileName) {
  return LoadFrom(fileName);
}

// `format` is a copy: a switch to UTF-8 made here reaches format_ only through DocumentIs, after
// the file is written.
bool TfInterpreterDemo::SaveTo(const QString& name, TFileFormat format) {
  const QStringList lines = ScriptLines(reSource->toPlainText());
  if (format.encoding == TScriptEncoding::Big5) {
    for (int i = 0; i < lines.size(); ++i) {
      const std::optional<int> at = FirstUnconvertible(lines[i]);
      if (!at) continue;
      // A character outside the basic plane takes two UTF-16 units, so both are cut out for the
      // message; one alone would show as garbage.
      const QString ch = lines[i].mid(*at, lines[i].at(*at).isHighSurrogate() ? 2 : 1);
      if (!Prompter().Confirm(U("第 %1 行的「%2」無法以 Big5 (code page 950) 儲存。\n"
                                "要改用 UTF-8 儲存這個檔案嗎？")
                                  .arg(i + 1)
                                  .arg(ch)))
        return false;
      format.encoding = TScriptEncoding::Utf8;
      // One question is enough, as UTF-8 holds whatever later lines contain.
      break;
    }
  }
  // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed open
  // or short write leaves the previous file as it was.
  QSaveFile file(name);
  const QByteArray bytes = EncodeScriptFile(lines, format);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Prompter().ShowError(U("無法寫入檔案 %1：%2").arg(name, FileErrorText(file)));
    return false;
  }
  DocumentIs(name, format);
  return true;
}

bool TfInterpreterDemo::SaveDocument() {
  if (!fileName_.isEmpty()) return SaveTo(fileName_, format_);
  std::optional<QString> name = Prompter().FileName(TFileDialog::SaveDialog1, LastFolder());
  return name && SaveTo(*name, format_);
}

void TfInterpreterDemo::BitBtn1Click() {
  SaveDocument();
}

void TfInterpreterDemo::BitBtn10Click() {
  if (!MayDiscardChanges()) return;
  std::optional<QString> name = Prompter().FileName(TFileDialog::OpenDialog1, LastFolder());
  if (name) LoadFrom(*name);
}

void TfInterpreterDemo::mnOpenRecentClick(const QString& fileName) {
  if (!MayDiscardChanges()) return;
  if (LoadFrom(fileName)) return;
  // A file that is gone leaves the list.
  QSettings settings;
  QStringList recent = settings.value(kRecentKey).toStringList();
  recent.removeAll(fileName);
  settings.setValue(kRecentKey, recent);
  RebuildRecentMenu();
}

void TfInterpreterDemo::mnSaveAsClick() {
  const QString folder = fileName_.isEmpty() ? LastFolder() : QFileInfo(fileName_).absolutePath();
  std::optional<TSaveAs> as = Prompter().SaveAsFileName(folder, format_.encoding);
  if (!as) return;
  TFileFormat format = format_;
  // Only the encoding changes; line breaks and the final break carry over from the current file.
  format.encoding = as->encoding;
  SaveTo(as->fileName, format);
}

void TfInterpreterDemo::mnNewClick() {
  if (!MayDiscardChanges()) return;
  ReplaceText(QString());
  DocumentIs(QString(), TFileFormat());
}

void TfInterpreterDemo::mnExitClick() {
  // Goes through closeEvent, which asks about unsaved changes.
  close();
}

void TfInterpreterDemo::closeEvent(QCloseEvent* event) {
  if (!MayDiscardChanges()) {
    event->ignore();
    return;
  }
  // Reached after a save or a discard, so the next start has nothing to offer.
  QFile::remove(RecoveryFileName());
  event->accept();
}

// ---- the recovery copy ----

QString TfInterpreterDemo::RecoveryFileName() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/recovery.ini";
}

// The keys and value types written here must match what OfferRecovery reads.
void TfInterpreterDemo::WriteRecovery() {
  if (!IsModified()) {
    QFile::remove(RecoveryFileName());
    return;
  }
  QDir().mkpath(QFileInfo(RecoveryFileName()).absolutePath());
  QSettings copy(RecoveryFileName(), QSettings::IniFormat);
  copy.setValue("fileName", fileName_);
  copy.setValue("encoding", static_cast<int>(format_.encoding));
  copy.setValue("crlf", format_.crlf);
  copy.setValue("finalBreak", format_.finalBreak);
  copy.setValue("text", reSource->toPlainText());
  copy.sync();
}

void TfInterpreterDemo::OfferRecovery() {
  if (!QFile::exists(RecoveryFileName())) return;
  QString text, fileName;
  TFileFormat format;
  {
    QSettings copy(RecoveryFileName(), QSettings::IniFormat);
    text = copy.value("text").toString();
    fileName = copy.value("fileName").toString();
    // Keeps a damaged number within the enumeration: -3 becomes 0, and a number above Big5's
    // becomes Big5. This relies on Big5 being the last enumerator.
    format.encoding = static_cast<TScriptEncoding>(
        std::clamp(copy.value("encoding").toInt(), 0, static_cast<int>(TScriptEncoding::Big5)));
    format.crlf = copy.value("crlf").toBool();
    format.finalBreak = copy.value("finalBreak", true).toBool();
  }
  const QString name = fileName.isEmpty() ? U("未命名") : QFileInfo(fileName).fileName();
  const bool restore = Prompter().Confirm(
      U("上次結束時「%1」還有尚未儲存的內容，已保留了一份復原稿。\n要還原這些內容嗎？").arg(name));
  // Removed only once the user has answered, and for either answer, so the same copy is not
  // offered twice.
  QFile::remove(RecoveryFileName());
  if (!restore) return;
  ReplaceText(text);
  fileName_ = fileName;
  format_ = format;
  // Makes closing ask about the restored text and lets WriteRecovery write a new copy in place of
  // the one just removed.
  reSource->document()->setModified(true);  // not saved yet
  UpdateTitle();
  UpdateStatus();
}

}  // namespace wb
