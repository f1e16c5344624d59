// The application object of the workbench suites, the scripted stand-ins,
// the input helpers and the window fixture.
#include "workbench/WorkbenchTesting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QThread>

#include "workbench/TextConv.h"

namespace wbtest {

namespace {

// One QApplication for the whole test program, on the offscreen platform
// unless another one was asked for. Its settings and data folder (recent
// files, zoom, the recovery copy) are in a temporary folder of its own,
// never the user's.
class TQtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // The environment has to be complete before the QApplication is built, since its constructor
    // picks the platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    home_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", home_->filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home_->filePath("data").toLocal8Bit());
    // QApplication keeps references to argc and argv, so they are static and outlive it.
    static int argc = 1;
    static char name[] = "workbench_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setOrganizationName("Lorvane");
    QApplication::setApplicationName("Lorvane");
  }
  // The application goes first, so that its folder still exists while it shuts down.
  void TearDown() override {
    app_.reset();
    home_.reset();
  }

 private:
  std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<QApplication> app_;
};

// The initialiser registers the environment before main() runs, in time for RUN_ALL_TESTS().
// Googletest owns the object and deletes it, so this pointer must not.
[[maybe_unused]] testing::Environment* const kQtEnvironment =
    testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace

// The request is recorded even when no answer is queued. Each call uses up one answer, so a test
// queues them in the order of the calls.
std::optional<wb::TSaveAs> TScriptedPrompter::SaveAsFileName(const QString& folder,
                                                             wb::TScriptEncoding encoding) {
  foldersAsked << folder;
  encodingsOffered.push_back(encoding);
  if (saveAs.empty()) return std::nullopt;
  std::optional<wb::TSaveAs> answer = saveAs.front();
  saveAs.pop_front();
  return answer;
}

// Folders go into the same list as those of SaveAsFileName(), so a test using both finds them
// mixed in call order.
std::optional<QString> TScriptedPrompter::FileName(wb::TFileDialog dialog, const QString& folder) {
  dialogsAsked.push_back(dialog);
  foldersAsked << folder;
  if (fileNames.empty()) return std::nullopt;
  std::optional<QString> name = fileNames.front();
  fileNames.pop_front();
  return name;
}

void TScriptedDialogs::ShowMessage(const std::string& text) {
  // The flag is sticky: one call from another thread leaves it false, whatever thread later calls
  // come from.
  onWindowThread = onWindowThread && QThread::currentThread() == qApp->thread();
  shown << wb::FromCp950(text);
}

// With no answer queued the result is 1, so a test needs to queue only the answers that should
// differ.
int32_t TScriptedDialogs::MessageBox(const std::string& text, const std::string& caption,
                                     int32_t flags) {
  onWindowThread = onWindowThread && QThread::currentThread() == qApp->thread();
  boxes.push_back({wb::FromCp950(text), wb::FromCp950(caption), flags});
  if (answers.empty()) return 1;
  const int32_t answer = answers.front();
  answers.pop_front();
  return answer;
}

std::string TScriptedDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                       const std::string& defaultText) {
  onWindowThread = onWindowThread && QThread::currentThread() == qApp->thread();
  inputs.push_back({wb::FromCp950(caption), wb::FromCp950(prompt), wb::FromCp950(defaultText)});
  std::optional<QString> answer;
  if (!entered.empty()) {
    answer = entered.front();
    entered.pop_front();
  }
  // Without a queued entry the default goes back byte for byte, with no conversion from code page
  // 950 and back.
  return answer ? wb::ToCp950(*answer) : defaultText;
}

// The point is in the widget's own coordinates. sendEvent() delivers before it returns, so the
// event can live on the stack.
void MousePress(QWidget* widget, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

void MouseClick(QWidget* widget, QPoint at) {
  MousePress(widget, at);
  // The held buttons are NoButton here, though the press had LeftButton: Qt leaves the button just
  // released out of that state.
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

// The event goes straight to the widget, whichever one has the focus. Text widgets insert the
// event's text, not its key code, so typing a character needs both.
void KeyClick(QWidget* widget, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &release);
}

void WorkbenchTest::SetUp() {
  window_ = std::make_unique<wb::TfInterpreterDemo>();
  window_->SetPrompter(&prompter);
  window_->SetDialogs(&dialogs);
  window_->show();
  QApplication::processEvents();
}

void WorkbenchTest::TearDown() {
  window_.reset();
}

void WorkbenchTest::Click(const char* name) {
  if (QPushButton* b = Find<QPushButton>(name)) b->click();
  EXPECT_TRUE(WaitForRun()) << name;
}

// The condition is tested before the clock, so one that already holds succeeds even with a limit
// of 0 seconds. Events are processed between tests because work queued to the window's thread
// would otherwise never run; the short sleep keeps the loop from taking a whole processor.
bool WorkbenchTest::WaitUntil(const std::function<bool()>& done, int seconds) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > seconds * 1000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

// Replacing the selection through a cursor is an ordinary edit that can be undone, whereas
// setPlainText() would clear the undo history. The cursor is a copy, so the editor's own moves to
// the start only when it is set back.
void WorkbenchTest::SetScript(const QString& text) {
  QTextCursor c(Editor()->document());
  c.select(QTextCursor::Document);
  c.insertText(text);
  c.setPosition(0);
  Editor()->setTextCursor(c);
}

// Gives the page's object name, not the label on its tab; empty when there is no such tab widget
// or it has no page.
QString WorkbenchTest::CurrentTab(const char* name) {
  QTabWidget* tabs = Find<QTabWidget>(name);
  return tabs && tabs->currentWidget() ? tabs->currentWidget()->objectName() : QString();
}

}  // namespace wbtest
