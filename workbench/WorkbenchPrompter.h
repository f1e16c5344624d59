// What the window asks of its user outside the library's dialogs: file
// names for the script and table files, information and error boxes, and a
// yes/no question. The window goes through this interface only, so tests
// give it a scripted stand-in and never meet a modal dialog.
//
// In this file: TFileDialog, IWorkbenchPrompter.
#pragma once

#include <QString>
#include <optional>

namespace wb {

// The window's file dialogs.
enum class TFileDialog {
  OpenDialog1,  // open a script file (default extension "txt")
  SaveDialog1,  // save a script file
  OpenDialog2,  // open a table file (filter "*.cds"), both tables
  SaveDialog2,  // save a table file
};

class IWorkbenchPrompter {
 public:
  virtual ~IWorkbenchPrompter() = default;
  // The file the user picked in `dialog`; none when cancelled.
  virtual std::optional<QString> FileName(TFileDialog dialog) = 0;
  // A message with one OK button and the application's title.
  virtual void ShowMessage(const QString& text) = 0;
  // The application's standard error box.
  virtual void ShowError(const QString& text) = 0;
  // A yes/no question; true for yes.
  virtual bool Confirm(const QString& text) = 0;
};

}  // namespace wb
