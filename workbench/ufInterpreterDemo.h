// Unit ufInterpreterDemo: TfInterpreterDemo, the workbench's main window.
//
// The window owns one interpreter (gdInterpreter1) and one routine library
// (gdStdFuns1) and only calls their public operations. Its handlers keep
// the names of the window's events; they live in files by subject:
//   ufInterpreterDemo.cpp            construction, FormShow, shared helpers
//   ufInterpreterDemoLayout.cpp      the controls and their layout
//   ufInterpreterDemoMenus.cpp       the menu bar, its shortcuts, the status bar
//   ufInterpreterDemoDocument.cpp    the script's file: open, save, ask, recent, recovery
//   ufInterpreterDemoEditing.cpp     find and replace, go to line, zoom, line highlights
//   ufInterpreterDemoScript.cpp      check, run, token listing, clear
//   ufInterpreterDemoRun.cpp         the run thread: stop, pause, the debugger
//   ufInterpreterDemoMarking.cpp     token marking of the editor, the gutter's breakpoints
//   ufInterpreterDemoDictionary.cpp  the grammar dictionary pane
//   ufInterpreterDemoVariables.cpp   the variables panel
//   ufInterpreterDemoTables.cpp      the token and identifier tables, the symbol set
//   ufInterpreterDemoKeywords.cpp    converting the keywords, checking the alias tables
//   ufInterpreterDemoWordHelp.cpp    completion, the hover tooltip, the dictionary at a word
//
// In this file: TfInterpreterDemo.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/gdInterpreter.h"
#include "engine/gdScriptWords.h"
#include "runtime/gdSupportFuns.h"
#include "workbench/SourceEditor.h"
#include "workbench/WorkbenchPrompter.h"

class QAction;
class QCheckBox;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QElapsedTimer;
class QTimer;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class IgdDialogs;

namespace wb {

class TDBGrid;
class TDBNavigator;
class TFindBar;
class TLineNumbers;
class TMarkMargin;
class TPausedValueHover;
class TRunDialogs;
class TRunPauser;
class TRunThread;
class TWindowCall;
class TQtDialogs;
class TQtPrompter;
class TRichEditAdapter;
class TTableModel;
class TTreeViewAdapter;
class TWordAssist;
struct TUnconvertible;

// The number of token kinds (tkEOF .. tkUnKnown) and identifier kinds
// (idKeyWord .. idLocalVariable): the values the kind columns take.
inline constexpr int kTokenKinds = tkUnKnown + 1;
inline constexpr int kIdentKinds = idLocalVariable + 1;

class TfInterpreterDemo : public QWidget {
  Q_OBJECT

 public:
  explicit TfInterpreterDemo(QWidget* parent = nullptr);
  ~TfInterpreterDemo() override;

  // Replaces the prompter (file names, message and error boxes); null puts
  // the window's Qt prompter back. Not owned.
  void SetPrompter(IWorkbenchPrompter* prompter);
  // Replaces the library's dialogs; null puts the window's Qt dialogs back.
  // Not owned.
  void SetDialogs(IgdDialogs* dialogs);

  TgdInterpreter& Interpreter() { return *gdInterpreter1; }
  TgdStdFuns& StdFuns() { return *gdStdFuns1; }
  // The script editor as the engine sees it.
  TRichEditAdapter& SourceEdit() { return *sourceEdit_; }
  // The gutter's breakpoints (0-based lines, a change signal) and its
  // paused-line highlight.
  TMarkMargin& Breakpoints() { return *reBlackPoint; }

  // ---- the script's file (ufInterpreterDemoDocument.cpp) ----
  // Opens `fileName` without asking first (the command line's file); false
  // when it cannot be read (the error was shown, the text is kept).
  bool OpenFile(const QString& fileName);
  // The file the text came from or was last saved to; empty before any.
  const QString& FileName() const { return fileName_; }
  const TFileFormat& FileFormat() const { return format_; }
  // The text differs from the file (follows the editor's undo history).
  bool IsModified() const;
  // Offers the recovery copy an earlier session left behind when it ended
  // without closing; call once the window is shown.
  void OfferRecovery();
  // Writes the recovery copy of unsaved text (a timer does it every 30
  // seconds); removes it when nothing is unsaved.
  void WriteRecovery();
  // Where the recovery copy is kept: the application's data folder.
  static QString RecoveryFileName();
  // The files opened or saved last, newest first.
  static QStringList RecentFiles();

  // ---- event handlers ----
  void FormShow();
  void BitBtn3Click();   // "檢查語法"
  void Button5Click();   // "執行程式"
  void BitBtn1Click();   // script "儲存"
  void BitBtn10Click();  // script "載入"
  void cbMarkTokensClick();
  void reSourceChange();
  // Key `key` (a Qt key code) is about to reach the editor.
  void reSourceKeyDown(int key);
  void reBlackPointMouseDown();
  void TreeView1Click();
  void lbGrammarClick();
  void bRefreshVariablesClick();
  void BitBtn2Click();  // "設定"
  void bClearVariablesClick();
  void bSaveTokenClick();
  void bLoadTokenClick();
  void bSaveIdentClick();
  void bLoadIdentClick();
  void Button1Click();  // "檢視"
  void Button2Click();  // "變更"
  void N1Click();       // "辨識語法元素"
  void N2Click();       // "清除原始碼"
  // ---- commands of the menu bar ----
  void mnNewClick();     // 開新檔案
  void mnSaveAsClick();  // 另存新檔
  void mnExitClick();    // 結束
  void mnOpenRecentClick(const QString& fileName);
  void mnFindClick();     // 尋找: the find bar
  void mnReplaceClick();  // 取代: the find bar with its replace row
  void mnFindNextClick();
  void mnFindPreviousClick();
  void mnGoToLineClick();
  void mnZoomInClick();
  void mnZoomOutClick();
  void mnZoomResetClick();
  void mnToggleBreakpointClick();  // the caret's line
  void mnDictionaryClick();        // the grammar dictionary, at the word under the caret
  void mnCompleteClick();          // 自動完成: the completion list at the caret
  void mnToEnglishClick();         // 轉換為英文關鍵字
  void mnToChineseClick();         // 轉換為中文關鍵字
  void mnAboutClick();
  // ---- the run thread and the debugger (ufInterpreterDemoRun.cpp) ----
  void mnStopClick();         // 停止: a run or check
  void mnPauseClick();        // 暫停 at the next statement
  void mnContinueClick();     // 繼續
  void mnStepIntoClick();     // 逐步執行
  void mnStepOverClick();     // 跳過
  void mnStepOutClick();      // 跳出
  void mnRunToCursorClick();  // 執行到游標處
  void lbCallStackClick();    // shows the line of the call clicked
  // A run or check is going on the run thread.
  bool IsRunning() const { return running_.has_value(); }
  // The run stands paused (its line, variables and calls are shown).
  bool IsPaused() const { return paused_.has_value(); }
  // The text of a TokenKind / IdentType value wanted by a grid.
  static std::string DispTokenKind(int32_t kind);
  static std::string DispIdentKind(int32_t kind);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ---- layout (ufInterpreterDemoLayout.cpp) ----
  void BuildControls();
  QWidget* BuildLeftPane();
  QWidget* BuildDictionaryPane();
  QWidget* BuildVariablesPane();
  QWidget* BuildScriptPage();
  QWidget* BuildTablesPage();
  QWidget* BuildTokenTablePage();
  QWidget* BuildIdentTablePage();
  QPushButton* AddButton(QWidget* parent, const char* name, const char* caption,
                         void (TfInterpreterDemo::*handler)());
  // A button as narrow as its caption (the run and debugger commands).
  QToolButton* AddToolButton(QWidget* parent, const char* name, const char* caption,
                             void (TfInterpreterDemo::*handler)());
  void ConnectHandlers();
  // The initial pane heights, once the window is laid out.
  void ApplyInitialSizes();
  // Centres the window, frame included, on the screen.
  void CenterOnScreen();

  // ---- menus and status bar (ufInterpreterDemoMenus.cpp) ----
  void BuildMenus(QVBoxLayout* outer);
  void BuildStatusBar(QVBoxLayout* outer);
  void RebuildRecentMenu();
  // The caret's line and column, the encoding, the modified state.
  void UpdateStatus();
  // "NAME - Lorvanev0.5", with "*" while modified.
  void UpdateTitle();

  // ---- the script's file (ufInterpreterDemoDocument.cpp) ----
  // When the text has unsaved changes, asks whether to save them first;
  // false when the user cancelled (or the save failed).
  bool MayDiscardChanges();
  // 儲存: to the file the text came from, else through the "儲存" dialog.
  bool SaveDocument();
  // Writes the text to `fileName` in `format` (asking to switch to UTF-8
  // when code page 950 cannot hold a character); then that is the file.
  bool SaveTo(const QString& fileName, TFileFormat format);
  // Reads `fileName` into the editor as one undoable step.
  bool LoadFrom(const QString& fileName);
  // Replaces the whole text as one step of the editing history, marked.
  void ReplaceText(const QString& text);
  // The text is now the file `fileName`'s, in `format`: unmodified, on the
  // recent list, no recovery copy.
  void DocumentIs(const QString& fileName, const TFileFormat& format);
  static QString LastFolder();
  // The folder of `fileName` is where the next file dialog starts.
  static void RememberFolder(const QString& fileName);
  // Also puts the file first on the recent list.
  static void RememberFile(const QString& fileName);

  // ---- editing (ufInterpreterDemoEditing.cpp) ----
  // Zoom from the settings, the status bar, the highlights, the recovery
  // timer: what follows the editor's caret and text.
  void ConnectEditing();
  // The highlighted lines: the caret's, the last error's, a paused run's.
  void UpdateLineHighlights();

  // ---- keywords and alias tables (ufInterpreterDemoKeywords.cpp) ----
  // Rewrites the script's vocabulary in `target`'s words as one step of
  // the editing history; a refusal goes to "錯誤訊息", the text unchanged.
  void ConvertKeywords(TKeywordLanguage target);
  // Checks the alias tables; what is wrong goes to "錯誤訊息".
  void CheckAliasTables();
  // A grid's posted edit checks the tables again.
  void ConnectTableCheck();

  // ---- word help (ufInterpreterDemoWordHelp.cpp) ----
  // The completion list and the tooltips of the editor.
  void ConnectWordHelp();
  // What the editor's tooltip shows for the character at editor position
  // `position`: the dictionary entry of its word; "" for none.
  QString HoverText(int position);

  // ---- runs and checks (ufInterpreterDemoScript.cpp, ufInterpreterDemoRun.cpp) ----
  enum class TRunKind { Check, Run };
  // Runs the editor's script on the run thread, starting in `mode`, paused
  // on reaching row `runToRow` (-1: none).
  void RunScript(TgdStepMode mode, int runToRow);
  // What a finished run or check shows.
  void RunFinished(bool ok);
  void CheckFinished(bool ok);
  void ConnectRunControl();
  // Starts `task` (the engine's Run or SyntaxCheck) on the run thread.
  void StartOnRunThread(TRunKind kind, std::function<bool()> task);
  void RunThreadDone(bool ok);
  // Stops a run and waits for its thread (the window is closing).
  void AbandonRun();
  // The paused run's state arrived (pause number `id`).
  void ShowPause(int id, const TgdPauseEvent& event, const TgdRunSnapshot& snapshot);
  // Leaves the pause: the run goes on in `mode`.
  void Resume(TgdStepMode mode);
  // Writes the globals changed in "全域變數" into the paused run.
  void WritePausedGlobals();
  // What can be used now: idle, running or paused.
  void UpdateRunControls();
  void UpdateRunStatus();
  // The caret's row, 0-based.
  int CaretRow() const;

  // ---- shared helpers ----
  IWorkbenchPrompter& Prompter();
  // Runs a handler; an error it raises goes to the standard error box and
  // the window stays usable.
  void Guarded(const std::function<void()>& handler);
  // The editor's text in code page 950. A character code page 950 cannot
  // hold refuses it: the report goes to "錯誤訊息" and the caret to the
  // character.
  std::optional<std::string> EditorTextForEngine();
  void RefuseUnconvertible(const TUnconvertible& problem);
  // Appends a report (CR LF line breaks) to a memo, one line per line.
  static void AppendLines(QPlainTextEdit& memo, const QString& text);
  // Caret at the byte offset `offset` of the editor's text, nothing
  // selected, editor focused.
  void PlaceCaret(int32_t offset);
  // After a failed check or run: "錯誤訊息" shown with the report, the caret
  // just before where the scanner stopped.
  void ShowEngineError();
  // After a failed check: the report's message and line, for the box.
  QString FailureReason();
  void ApplyOptions();
  // Token marking (whole text or the caret's line) with the batch of
  // formats applied however the marking ends.
  void MarkTokens(bool wholeText);
  // Marks the whole text with FBeginMark set.
  void MarkWholeText();
  // Marks every line of [position, position + length) of the editor.
  void MarkLines(int position, int length);
  void SaveTable(lv::Table& table, TDBGrid& grid);
  void LoadTable(lv::Table& table, TDBGrid& grid);

  // ---- components ----
  std::unique_ptr<TQtPrompter> qtPrompter_;  // the window's own prompter
  IWorkbenchPrompter* prompter_ = nullptr;   // the prompter in use (qtPrompter_ or a stand-in)
  std::unique_ptr<TQtDialogs> qtDialogs_;    // the library's dialogs, owned by the window
  std::unique_ptr<TgdStdFuns> gdStdFuns1;    // the routine library
  std::unique_ptr<TgdInterpreter> gdInterpreter1;  // the interpreter, SupportFuncs = gdStdFuns1
  TTableModel* dsTokenTable = nullptr;             // data source of DBGrid1 / DBNavigator1
  TTableModel* dsIDentTable = nullptr;             // data source of DBGrid2 / DBNavigator2
  std::unique_ptr<TRichEditAdapter> sourceEdit_;   // reSource as the engine's editor
  std::unique_ptr<TTreeViewAdapter> treeView_;     // TreeView1 as the engine's tree
  std::unique_ptr<TWordAssist> wordAssist_;        // completion and tooltips of reSource

  // ---- state ----
  bool FBeginMark = false;  // the whole text is being marked: its notices start no line marking
  bool shown_ = false;      // FormShow has run (it runs on the first show only)
  int changeFrom_ = 0;      // start of the editor's last change (editor position)
  int changeLength_ = 0;    // its length after the change
  QString fileName_;        // the file the text came from or was saved to; empty: none yet
  TFileFormat format_;      // that file's encoding and line breaks (new files: UTF-8)
  int errorLine_ = -1;      // line of the last error, highlighted until the next edit; -1: none
  QTimer* recoveryTimer_ = nullptr;  // writes the recovery copy now and then

  // ---- the run thread ----
  TWindowCall* windowCall_ = nullptr;        // the run thread's hand-over to the window's thread
  TRunPauser* pauser_ = nullptr;             // the host a paused run waits in
  TRunThread* runThread_ = nullptr;          // runs and checks execute there
  std::unique_ptr<TRunDialogs> runDialogs_;  // the library's dialogs, shown by the window's thread
  std::optional<TRunKind> running_;          // what the run thread does; none while idle
  bool markPending_ = false;                 // the text changed during a run: marked when it ends
  std::unique_ptr<QElapsedTimer> runClock_;  // time since the run started
  QTimer* runTimer_ = nullptr;               // refreshes the elapsed time shown
  std::optional<TgdPauseEvent> paused_;      // the statement a paused run stands before
  TgdRunSnapshot pausedSnapshot_;            // its state; empty while not paused

  // ---- controls (owned by their Qt parents), left pane ----
  QWidget* Panel1 = nullptr;
  QWidget* Panel7 = nullptr;
  QLabel* StaticText1 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QWidget* Panel9 = nullptr;
  QLabel* StaticText2 = nullptr;
  QListWidget* lbGrammar = nullptr;
  QWidget* Panel8 = nullptr;
  QLabel* StaticText3 = nullptr;
  QPlainTextEdit* mDesc = nullptr;
  QTabWidget* PageControl2 = nullptr;
  QWidget* TabSheet5 = nullptr;
  QWidget* Panel4 = nullptr;
  QPushButton* bRefreshVariables = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QPushButton* BitBtn5 = nullptr;
  QTableWidget* vleVariables = nullptr;
  QWidget* TabSheet6 = nullptr;
  QWidget* Panel3 = nullptr;
  QLabel* lbRoutine = nullptr;         // the paused routine's name, on Panel3
  QTableWidget* vleLocals = nullptr;   // its parameters and locals
  QListWidget* lbCallStack = nullptr;  // 呼叫堆疊: the active calls, innermost first
  QWidget* TabSheet7 = nullptr;
  // ---- right pane ----
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet3 = nullptr;
  QWidget* Panel2 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* Button5 = nullptr;
  QToolButton* bStop = nullptr;  // 停止, beside 執行程式
  QWidget* Panel10 = nullptr;    // the debugger's buttons: 暫停, 繼續 .. 執行到游標處
  QToolButton* bPause = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn10 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QCheckBox* cbMarkTokens = nullptr;
  TLineNumbers* reLineNumbers = nullptr;  // the gutter: line numbers,
  TMarkMargin* reBlackPoint = nullptr;    // and breakpoints
  TSourceEditor* reSource = nullptr;
  QTabWidget* pcResult = nullptr;
  QWidget* tsResult = nullptr;
  QPlainTextEdit* mResult = nullptr;
  QWidget* tsMessage = nullptr;
  QPlainTextEdit* mMessage = nullptr;
  QWidget* TabSheet4 = nullptr;
  QTabWidget* PageControl3 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* Panel6 = nullptr;
  TDBNavigator* DBNavigator1 = nullptr;
  QPushButton* bSaveToken = nullptr;
  QPushButton* bLoadToken = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QPlainTextEdit* mSymbolCharSet = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  TDBGrid* DBGrid1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QWidget* Panel5 = nullptr;
  TDBNavigator* DBNavigator2 = nullptr;
  QPushButton* bSaveIdent = nullptr;
  QPushButton* bLoadIdent = nullptr;
  TDBGrid* DBGrid2 = nullptr;
  // ---- splitters (the bars between panes) and the context menu ----
  QSplitter* Splitter1 = nullptr;  // left pane | right pane
  QSplitter* Splitter3 = nullptr;  // dictionary | variables
  QSplitter* Splitter4 = nullptr;  // tree | grammar lines | description (Splitter4, Splitter5)
  QSplitter* Splitter2 = nullptr;  // editor group | result tabs
  QMenu* PopupMenu1 = nullptr;
  // ---- menu bar, find bar, status bar ----
  QMenuBar* MainMenu1 = nullptr;
  QMenu* mnRecent = nullptr;  // 最近開啟的檔案
  TFindBar* FindBar1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* lbPosition = nullptr;  // "第 N 行，第 M 欄"
  QLabel* lbEncoding = nullptr;
  QLabel* lbModified = nullptr;
  QLabel* lbRunState = nullptr;  // "執行中… N 秒", the paused line
  QAction* N1 = nullptr;
  QAction* N2 = nullptr;
};

}  // namespace wb
