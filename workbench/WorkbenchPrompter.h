// What the window asks of its user outside the library's dialogs: file
// names for the script and table files, information and error boxes,
// questions, and the line to go to. The window goes through this interface
// only, so tests give it a scripted stand-in and never meet a modal dialog.
//
// In this file: TFileDialog, TSaveAnswer, TSaveAs, IWorkbenchPrompter.
#pragma once

#include <QString>
#include <optional>

#include "workbench/EditorText.h"

namespace wb {

// The window's file dialogs.
enum class TFileDialog {
  OpenDialog1,  // open a script file (default extension "txt")
  SaveDialog1,  // save a script file
  OpenDialog2,  // open a table file (filter "*.cds"), both tables
  SaveDialog2,  // save a table file
};

// The answer to "save the changes first?".
enum class TSaveAnswer { Save, Discard, Cancel };

// The file and encoding picked in the "另存新檔" dialog.
struct TSaveAs {
  QString fileName;
  TScriptEncoding encoding;
};

class IWorkbenchPrompter {
 public:
  virtual ~IWorkbenchPrompter() = default;
  // The file the user picked in `dialog`, which starts in `folder` (empty:
  // the working folder); none when cancelled.
  virtual std::optional<QString> FileName(TFileDialog dialog, const QString& folder) = 0;
  // The file and encoding for "另存新檔", starting in `folder` with
  // `encoding` chosen; none when cancelled.
  virtual std::optional<TSaveAs> SaveAsFileName(const QString& folder,
                                                TScriptEncoding encoding) = 0;
  // A message with one OK button and the application's title; `detail`,
  // when given, is shown below the message.
  virtual void ShowMessage(const QString& text, const QString& detail = {}) = 0;
  // The application's standard error box.
  virtual void ShowError(const QString& text) = 0;
  // A yes/no question; true for yes.
  virtual bool Confirm(const QString& text) = 0;
  // Whether to save unsaved changes first (儲存 / 不儲存 / 取消; Esc cancels).
  virtual TSaveAnswer AskSave(const QString& text) = 0;
  // The 1-based line to go to, between 1 and `lineCount`, offered starting
  // at `current`; none when cancelled.
  virtual std::optional<int> AskLine(int current, int lineCount) = 0;
};

}  // namespace wb
