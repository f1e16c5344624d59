// File dialogs (their settings as a table) and message boxes of the window.
#include "workbench/QtPrompter.h"

#include <QFileDialog>
#include <QMessageBox>

#include "workbench/QtDialogs.h"

namespace wb {

namespace {

struct TFileDialogSpec {
  const char* name;           // object name of the dialog
  bool save;                  // a save dialog (else an open dialog)
  const char* defaultSuffix;  // extension added to a name given without one
  const char* filter;         // name filters, UTF-8
};

// By TFileDialog.
constexpr TFileDialogSpec kFileDialogs[] = {
    {"OpenDialog1", false, "txt", "文字檔 (*.txt);;所有檔案 (*)"},
    {"SaveDialog1", true, "txt", "文字檔 (*.txt);;所有檔案 (*)"},
    {"OpenDialog2", false, "cds", "*.cds"},
    {"SaveDialog2", true, "cds", "*.cds"},
};

}  // namespace

std::optional<QString> TQtPrompter::FileName(TFileDialog dialog) {
  const TFileDialogSpec& form = kFileDialogs[static_cast<int>(dialog)];
  QFileDialog box(owner_);
  box.setObjectName(form.name);
  box.setAcceptMode(form.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(form.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  box.setDefaultSuffix(form.defaultSuffix);
  box.setNameFilters(QString::fromUtf8(form.filter).split(";;"));
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
  return box.selectedFiles().front();
}

void TQtPrompter::ShowMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, TQtDialogs::ApplicationTitle(), text, QMessageBox::Ok,
                  owner_);
  box.exec();
}

void TQtPrompter::ShowError(const QString& text) {
  QMessageBox box(QMessageBox::Critical, TQtDialogs::ApplicationTitle(), text, QMessageBox::Ok,
                  owner_);
  box.exec();
}

bool TQtPrompter::Confirm(const QString& text) {
  QMessageBox box(QMessageBox::Question, TQtDialogs::ApplicationTitle(), text,
                  QMessageBox::Yes | QMessageBox::No, owner_);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace wb
