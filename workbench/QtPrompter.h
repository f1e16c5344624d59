// The window's prompter in Qt: file dialogs built from a table of their
// settings, message boxes with the application's title.
//
// In this file: TQtPrompter.
#pragma once

#include "workbench/WorkbenchPrompter.h"

class QWidget;

namespace wb {

class TQtPrompter : public IWorkbenchPrompter {
 public:
  // `owner`: the window the dialogs belong to.
  explicit TQtPrompter(QWidget* owner) : owner_(owner) {}

  std::optional<QString> FileName(TFileDialog dialog) override;
  void ShowMessage(const QString& text) override;
  void ShowError(const QString& text) override;
  bool Confirm(const QString& text) override;

 private:
  QWidget* owner_;  // parent of the dialogs; not owned
};

}  // namespace wb
