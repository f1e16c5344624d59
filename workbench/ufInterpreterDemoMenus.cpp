// The menu bar (its commands as a table: menu, name, caption, shortcuts,
// what they do), the recent files menu, the toolbar buttons' tooltips, the
// status bar, and the window's title.
#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "workbench/SourceEditor.h"
#include "workbench/ufInterpreterDemo.h"

namespace wb {

namespace {

// Captions are written here as UTF-8 literals, so each one goes through this decoder both when it
// is shown and when BuildMenus compares it with a menu's title.
QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// The window's caption before any file, and after a file's name.
constexpr const char* kAppCaption = "Lorvanev0.5";

using THandler = void (TfInterpreterDemo::*)();
using TEditorCommand = void (QPlainTextEdit::*)();

// One command of the menu bar. A row without a name is a separator; the
// row named "mnRecent" is the recent files menu.
struct TMenuCommand {
  // Rows of one menu must stand together: BuildMenus opens a new menu whenever this caption
  // differs from the row before, so a stray row would create a second menu with the same caption.
  const char* menu;       // the menu's caption
  // Also the key by which kButtonCommands and the run control table find the action, so a renamed
  // command has to be renamed there too.
  const char* name;       // object name of the action
  const char* caption;    // UTF-8
  // The first sequence is the one shown in the toolbar tooltip; an empty string means no shortcut.
  // Null is allowed only in separator rows, which are left before this is read.
  const char* shortcuts;  // key sequences in portable text, separated by "; "
  // A row that becomes an action sets either this or `edit`. This one is tested first, so `edit`
  // is used only when it is null.
  THandler handler;       // a handler of the window, or
  TEditorCommand edit;    // a command of the script editor
};

// Row order is the order on screen. F9 stands twice, for mnRun and mnContinue: the run control
// table enables the first only while idle and the second only while paused, so the key has one
// enabled action at a time. Two enabled actions sharing a key would make it ambiguous, and Qt
// would trigger neither.
const TMenuCommand kMenuCommands[] = {
    {"檔案", "mnNew", "開新檔案", "Ctrl+N", &TfInterpreterDemo::mnNewClick, nullptr},
    {"檔案", "mnOpen", "開啟…", "Ctrl+O", &TfInterpreterDemo::BitBtn10Click, nullptr},
    {"檔案", "mnRecent", "最近開啟的檔案", "", nullptr, nullptr},
    {"檔案", "mnSave", "儲存", "Ctrl+S", &TfInterpreterDemo::BitBtn1Click, nullptr},
    {"檔案", "mnSaveAs", "另存新檔…", "Ctrl+Shift+S", &TfInterpreterDemo::mnSaveAsClick, nullptr},
    {"檔案", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"檔案", "mnExit", "結束", "Ctrl+Q", &TfInterpreterDemo::mnExitClick, nullptr},
    {"編輯", "mnUndo", "復原", "Ctrl+Z", nullptr, &QPlainTextEdit::undo},
    {"編輯", "mnRedo", "取消復原", "Ctrl+Y; Ctrl+Shift+Z", nullptr, &QPlainTextEdit::redo},
    {"編輯", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"編輯", "mnCut", "剪下", "Ctrl+X", nullptr, &QPlainTextEdit::cut},
    {"編輯", "mnCopy", "複製", "Ctrl+C", nullptr, &QPlainTextEdit::copy},
    {"編輯", "mnPaste", "貼上", "Ctrl+V", nullptr, &QPlainTextEdit::paste},
    {"編輯", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"編輯", "mnFind", "尋找…", "Ctrl+F", &TfInterpreterDemo::mnFindClick, nullptr},
    {"編輯", "mnReplace", "取代…", "Ctrl+H", &TfInterpreterDemo::mnReplaceClick, nullptr},
    {"編輯", "mnFindNext", "尋找下一個", "F3", &TfInterpreterDemo::mnFindNextClick, nullptr},
    {"編輯", "mnFindPrevious", "尋找上一個", "Shift+F3", &TfInterpreterDemo::mnFindPreviousClick,
     nullptr},
    {"編輯", "mnGoToLine", "跳至行…", "Ctrl+G", &TfInterpreterDemo::mnGoToLineClick, nullptr},
    {"編輯", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"編輯", "mnSelectAll", "全選", "Ctrl+A", nullptr, &QPlainTextEdit::selectAll},
    {"編輯", "mnComplete", "自動完成", "Ctrl+Space", &TfInterpreterDemo::mnCompleteClick, nullptr},
    {"編輯", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"編輯", "mnToEnglish", "轉換為英文關鍵字", "", &TfInterpreterDemo::mnToEnglishClick, nullptr},
    {"編輯", "mnToChinese", "轉換為中文關鍵字", "", &TfInterpreterDemo::mnToChineseClick, nullptr},
    {"執行", "mnCheck", "檢查語法", "Ctrl+F9", &TfInterpreterDemo::BitBtn3Click, nullptr},
    {"執行", "mnRun", "執行程式", "F9", &TfInterpreterDemo::Button5Click, nullptr},
    {"執行", "mnStop", "停止", "Esc; Ctrl+F2", &TfInterpreterDemo::mnStopClick, nullptr},
    {"執行", "mnPause", "暫停", "Pause", &TfInterpreterDemo::mnPauseClick, nullptr},
    {"執行", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"執行", "mnContinue", "繼續", "F9", &TfInterpreterDemo::mnContinueClick, nullptr},
    {"執行", "mnStepInto", "逐步執行", "F7", &TfInterpreterDemo::mnStepIntoClick, nullptr},
    {"執行", "mnStepOver", "跳過", "F8", &TfInterpreterDemo::mnStepOverClick, nullptr},
    {"執行", "mnStepOut", "跳出", "Shift+F8", &TfInterpreterDemo::mnStepOutClick, nullptr},
    {"執行", "mnRunToCursor", "執行到游標處", "F4", &TfInterpreterDemo::mnRunToCursorClick,
     nullptr},
    {"執行", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"執行", "mnToggleBreakpoint", "設定/取消中斷點", "F5",
     &TfInterpreterDemo::mnToggleBreakpointClick, nullptr},
    {"檢視", "mnZoomIn", "放大", "Ctrl++; Ctrl+=", &TfInterpreterDemo::mnZoomInClick, nullptr},
    {"檢視", "mnZoomOut", "縮小", "Ctrl+-", &TfInterpreterDemo::mnZoomOutClick, nullptr},
    {"檢視", "mnZoomReset", "原始大小", "Ctrl+0", &TfInterpreterDemo::mnZoomResetClick, nullptr},
    {"說明", "mnDictionary", "語法字典", "F1", &TfInterpreterDemo::mnDictionaryClick, nullptr},
    {"說明", "mnAbout", "關於 Lorvane…", "", &TfInterpreterDemo::mnAboutClick, nullptr},
};

// Tooltips of the buttons that have no menu command of their own.
struct TButtonTip {
  const char* button;  // object name
  const char* tip;     // UTF-8
};
// Each name must belong to a QPushButton that exists before BuildMenus runs, because the result of
// the lookup is used directly.
const TButtonTip kButtonTips[] = {
    {"bRefreshVariables", "重新列出全域變數"},     {"BitBtn4", "把修改過的變數內容寫回"},
    {"BitBtn5", "清除全域變數 (保留 result)"},     {"bSaveToken", "把符號、語法元素表存成檔案"},
    {"bLoadToken", "從檔案載入符號、語法元素表"},  {"bSaveIdent", "把識別字總表存成檔案"},
    {"bLoadIdent", "從檔案載入識別字總表"},        {"Button1", "列出使用的符號字元"},
    {"Button2", "以左方的字元取代使用的符號字元"},
};

// The toolbar buttons that do what a menu command does.
struct TButtonCommand {
  const char* button;  // object name of the button
  const char* action;  // object name of its menu command
};
// Used for tooltips only: the button borrows the text and shortcut of its command. Clicks and the
// enabled state are not wired through this table.
const TButtonCommand kButtonCommands[] = {
    {"BitBtn3", "mnCheck"},      {"Button5", "mnRun"},        {"bStop", "mnStop"},
    {"bPause", "mnPause"},       {"bContinue", "mnContinue"}, {"bStepInto", "mnStepInto"},
    {"bStepOver", "mnStepOver"}, {"bStepOut", "mnStepOut"},   {"bRunToCursor", "mnRunToCursor"},
    {"BitBtn1", "mnSave"},       {"BitBtn10", "mnOpen"},
};

// Blank pixels on each side of a status bar field.
constexpr int kStatusPadding = 6;

// The recent files menu lists this many.
constexpr int kShownRecentFiles = 10;

}  // namespace

// Turns the command table into menus, then derives the tooltips from the finished actions. The
// script editor and the toolbar buttons must already exist, since the undo and redo links and the
// tooltips reach for them.
void TfInterpreterDemo::BuildMenus(QVBoxLayout* outer) {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName("MainMenu1");
  outer->setMenuBar(MainMenu1);
  QMenu* menu = nullptr;
  for (const TMenuCommand& c : kMenuCommands) {
    if (!menu || menu->title() != U(c.menu)) menu = MainMenu1->addMenu(U(c.menu));
    // Tested after the menu is chosen, so the separator lands in its own menu, and before the
    // name, caption and shortcuts are read, which are null in such a row.
    if (!c.name) {
      menu->addSeparator();
      continue;
    }
    // This row becomes a submenu instead of an action, so it has neither handler nor shortcut;
    // RebuildRecentMenu fills it.
    if (QString(c.name) == "mnRecent") {
      mnRecent = menu->addMenu(U(c.caption));
      mnRecent->setObjectName(c.name);
      continue;
    }
    QAction* action = menu->addAction(U(c.caption));
    action->setObjectName(c.name);
    QList<QKeySequence> keys;
    // "Ctrl+Y; Ctrl+Shift+Z" gives two sequences. Skipping empty parts makes "" give an empty list
    // instead of one blank sequence.
    for (const QString& k : QString(c.shortcuts).split("; ", Qt::SkipEmptyParts))
      keys << QKeySequence(k, QKeySequence::PortableText);
    action->setShortcuts(keys);
    addAction(action);  // the shortcut works wherever the focus is in the window
    if (c.handler) {
      // Copied so that the lambda holds the member pointer itself and not a reference to the loop
      // variable.
      const THandler handler = c.handler;
      connect(action, &QAction::triggered, this,
              [this, handler] { Guarded([&] { (this->*handler)(); }); });
    } else {
      const TEditorCommand edit = c.edit;
      connect(action, &QAction::triggered, this, [this, edit] { (reSource->*edit)(); });
    }
  }
  // Has to follow the loop, which sets mnRecent.
  RebuildRecentMenu();

  // The search is recursive, so it finds the actions although they are children of the menus and
  // not of the window.
  auto named = [this](const char* name) { return findChild<QAction*>(name); };
  QTextDocument* doc = reSource->document();
  // The document signals only changes of availability, so the starting state is set by hand. The
  // links belong to this document object; giving the editor another document would need them made
  // again.
  named("mnUndo")->setEnabled(false);
  named("mnRedo")->setEnabled(false);
  connect(doc, &QTextDocument::undoAvailable, named("mnUndo"), &QAction::setEnabled);
  connect(doc, &QTextDocument::redoAvailable, named("mnRedo"), &QAction::setEnabled);

  for (const TButtonCommand& b : kButtonCommands) {
    const QAction* action = named(b.action);
    // "開啟…" with Ctrl+O becomes the tooltip "開啟 (Ctrl+O)". Of several shortcuts only the first is
    // shown, so mnStop gives "停止 (Esc)".
    QString tip = QString(action->text()).remove(U("…"));
    if (!action->shortcut().isEmpty())
      tip += " (" + action->shortcut().toString(QKeySequence::NativeText) + ")";
    findChild<QAbstractButton*>(b.button)->setToolTip(tip);
  }
  for (const TButtonTip& t : kButtonTips) findChild<QPushButton*>(t.button)->setToolTip(U(t.tip));
}

// Rebuilds the whole submenu from RecentFiles(), so it has to be called again for a changed list
// to show.
void TfInterpreterDemo::RebuildRecentMenu() {
  mnRecent->clear();
  const QStringList files = RecentFiles();
  for (int i = 0; i < files.size() && i < kShownRecentFiles; ++i) {
    const QString file = files[i];
    // The digit is the entry's access key: entries 1 to 9 get their own number and the tenth gets
    // 0, as 10 % 10. The path is filled in last, so a "%1" inside it is not taken for a
    // placeholder.
    QAction* a = mnRecent->addAction(QString("&%1 %2").arg((i + 1) % 10).arg(file));
    // The path is captured by copy, as the list is gone by the time the entry is chosen.
    connect(a, &QAction::triggered, this,
            [this, file] { Guarded([&] { mnOpenRecentClick(file); }); });
  }
  mnRecent->setEnabled(!files.isEmpty());
}

// Permanent fields appear from left to right in the order they are added, so the order of the
// label calls sets the layout. Temporary status messages can cover lbRunState but not the
// permanent fields.
void TfInterpreterDemo::BuildStatusBar(QVBoxLayout* outer) {
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setContentsMargins(kStatusPadding, 0, kStatusPadding, 0);
    StatusBar1->addPermanentWidget(l);
    return l;
  };
  lbRunState = new QLabel(this);  // left of the permanent fields
  lbRunState->setObjectName("lbRunState");
  lbRunState->setContentsMargins(kStatusPadding, 0, kStatusPadding, 0);
  StatusBar1->addWidget(lbRunState);
  lbModified = label("lbModified");
  lbEncoding = label("lbEncoding");
  lbPosition = label("lbPosition");
  outer->addWidget(StatusBar1);
}

// Refreshes the caret, encoding and modified fields from the current state; lbRunState is left to
// UpdateRunStatus.
void TfInterpreterDemo::UpdateStatus() {
  const QTextCursor c = reSource->textCursor();
  lbPosition->setText(
      U("第 %1 行，第 %2 欄").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
  lbEncoding->setText(EncodingName(format_.encoding));
  lbModified->setText(IsModified() ? U("已修改") : QString());
}

void TfInterpreterDemo::UpdateTitle() {
  const QString mark = IsModified() ? "*" : "";
  if (fileName_.isEmpty()) {
    // Without a file, an unmodified text shows the bare caption, and a modified one "未命名* - "
    // before it.
    setWindowTitle(mark.isEmpty() ? U(kAppCaption) : U("未命名* - ") + kAppCaption);
  } else {
    // Only the last part of the path is shown: a modified /tmp/a.txt gives "a.txt* - " and then
    // the caption.
    setWindowTitle(QFileInfo(fileName_).fileName() + mark + " - " + kAppCaption);
  }
}

}  // namespace wb
