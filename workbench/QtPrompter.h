// The window's prompter in Qt: file dialogs built from a table of their
// settings, message boxes with the application's title, the save question
// and the go-to-line box. The builders let tests look at a dialog without
// running it.
//
// In this file: TQtPrompter.
#pragma once

#include <QMessageBox>
#include <memory>

#include "workbench/WorkbenchPrompter.h"

class QFileDialog;
class QInputDialog;
class QWidget;

namespace wb {

class TQtPrompter : public IWorkbenchPrompter {
 public:
  // `owner`: the window the dialogs belong to.
  explicit TQtPrompter(QWidget* owner) : owner_(owner) {}

  std::optional<QString> FileName(TFileDialog dialog, const QString& folder) override;
  std::optional<TSaveAs> SaveAsFileName(const QString& folder, TScriptEncoding encoding) override;
  void ShowMessage(const QString& text, const QString& detail = {}) override;
  void ShowError(const QString& text) override;
  bool Confirm(const QString& text) override;
  TSaveAnswer AskSave(const QString& text) override;
  std::optional<int> AskLine(int current, int lineCount) override;

  // ---- the dialogs, not yet run ----
  static std::unique_ptr<QFileDialog> BuildFileDialog(QWidget* owner, TFileDialog dialog,
                                                      const QString& folder);
  // The "另存新檔" dialog: one name filter per encoding, `encoding`'s chosen.
  static std::unique_ptr<QFileDialog> BuildSaveAsDialog(QWidget* owner, const QString& folder,
                                                        TScriptEncoding encoding);
  static std::unique_ptr<QMessageBox> BuildMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                                      const QString& text,
                                                      QMessageBox::StandardButtons buttons);
  // The save question; its buttons carry the answers as the property "answer".
  static std::unique_ptr<QMessageBox> BuildSaveQuestion(QWidget* owner, const QString& text);
  static std::unique_ptr<QInputDialog> BuildLineBox(QWidget* owner, int current, int lineCount);

 private:
  QWidget* owner_;  // parent of the dialogs; not owned
};

}  // namespace wb
