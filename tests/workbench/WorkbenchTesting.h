// Shared pieces of the workbench suites: the application object, scripted
// stand-ins for the prompter and the library's dialogs, and a fixture that
// opens the real window (offscreen) with both stand-ins installed.
//
// In this file: TScriptedPrompter, TScriptedDialogs, the input helpers
// (mouse, keys), WorkbenchTest.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QPlainTextEdit>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/gdDialogs.h"
#include "workbench/WorkbenchPrompter.h"
#include "workbench/ufInterpreterDemo.h"

namespace wbtest {

inline QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Answers the window's questions from queues and records what it showed.
class TScriptedPrompter : public wb::IWorkbenchPrompter {
 public:
  std::optional<QString> FileName(wb::TFileDialog dialog, const QString& folder) override;
  std::optional<wb::TSaveAs> SaveAsFileName(const QString& folder,
                                            wb::TScriptEncoding encoding) override;
  void ShowMessage(const QString& text, const QString& detail) override {
    messages << text;
    details << detail;
  }
  void ShowError(const QString& text) override { errors << text; }
  bool Confirm(const QString& text) override {
    questions << text;
    return confirmAnswer;
  }
  wb::TSaveAnswer AskSave(const QString& text) override {
    saveQuestions << text;
    return saveAnswer;
  }
  std::optional<int> AskLine(int current, int lineCount) override {
    lineAsked = {current, lineCount};
    return lineAnswer;
  }

  std::deque<std::optional<QString>> fileNames;   // answers to FileName, in order (none: cancel)
  std::vector<wb::TFileDialog> dialogsAsked;      // the dialogs FileName was asked for
  QStringList foldersAsked;                       // the folders they started in
  std::deque<std::optional<wb::TSaveAs>> saveAs;  // answers to SaveAsFileName (none: cancel)
  std::vector<wb::TScriptEncoding> encodingsOffered;      // the encodings it started with
  QStringList messages;                                   // ShowMessage texts
  QStringList details;                                    // and their details
  QStringList errors;                                     // ShowError texts
  QStringList questions;                                  // Confirm texts
  bool confirmAnswer = true;                              // what Confirm answers
  QStringList saveQuestions;                              // AskSave texts
  wb::TSaveAnswer saveAnswer = wb::TSaveAnswer::Discard;  // what AskSave answers
  std::pair<int, int> lineAsked{0, 0};                    // AskLine's current line and line count
  std::optional<int> lineAnswer;                          // what AskLine answers
};

// The library's dialogs, scripted: records every call, answers from queues.
class TScriptedDialogs : public IgdDialogs {
 public:
  struct TBox {
    QString text, caption;
    int32_t flags;
  };
  struct TInput {
    QString caption, prompt, defaultText;
  };

  void ShowMessage(const std::string& text) override;
  int32_t MessageBox(const std::string& text, const std::string& caption, int32_t flags) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& defaultText) override;

  QStringList shown;                           // ShowMessage texts
  std::vector<TBox> boxes;                     // MessageBox calls
  std::deque<int32_t> answers;                 // MessageBox answers (idOk when empty)
  std::vector<TInput> inputs;                  // InputBox calls
  std::deque<std::optional<QString>> entered;  // InputBox answers (none: Cancel)
  bool onWindowThread = true;                  // every call came on the window's thread
};

// A left-button press and release at `at` (in `widget`'s coordinates).
void MouseClick(QWidget* widget, QPoint at);
void MousePress(QWidget* widget, QPoint at);
// A key press and release sent to `widget`.
void KeyClick(QWidget* widget, int key, const QString& text = {});

class WorkbenchTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  wb::TfInterpreterDemo& Window() { return *window_; }
  TgdInterpreter& Engine() { return window_->Interpreter(); }
  template <class T>
  T* Find(const char* name) {
    T* w = window_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Clicks the push button `name`; a run or check it starts is waited for
  // (WaitForRun).
  void Click(const char* name);
  // Processes the window's events until `done` holds; false when it still
  // does not after `seconds`.
  bool WaitUntil(const std::function<bool()>& done, int seconds = kWaitSeconds);
  // Until the run thread is idle or the run paused.
  bool WaitForRun() {
    return WaitUntil([this] { return !window_->IsRunning() || window_->IsPaused(); });
  }
  // A bound on waits, loose enough for any machine.
  static constexpr int kWaitSeconds = 60;
  QPlainTextEdit* Editor() { return Find<QPlainTextEdit>("reSource"); }
  // Replaces the editor's text the way typing over it would.
  void SetScript(const QString& text);
  // The text of memo `name`.
  QString MemoText(const char* name) { return Find<QPlainTextEdit>(name)->toPlainText(); }
  // Name of the page shown in tab control `name`.
  QString CurrentTab(const char* name);
  // Editor position of the caret.
  int Caret() { return Editor()->textCursor().position(); }

  TScriptedPrompter prompter;
  TScriptedDialogs dialogs;
  std::unique_ptr<wb::TfInterpreterDemo> window_;
};

// A WorkbenchTest with a temporary folder for the script files it writes
// and reads back.
class FileWorkbenchTest : public WorkbenchTest {
 protected:
  QString Path(const char* name) { return dir.filePath(name); }
  void Write(const char* name, const QByteArray& bytes) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray Read(const char* name) {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;  // removed with the test
};

}  // namespace wbtest
