// Runs on the run thread and the debugger, on the real window: stopping an
// endless loop (button, Esc, Ctrl+F2) while the window goes on answering,
// pausing it and going on, a dialog answered while the run waits, a
// breakpoint in a recursive function with its locals and calls, the step
// commands' lines, writing a global into a paused run, and which controls
// can be used during a run, and the value shown for a hovered name.
#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "engine/nested_script.h"
#include "workbench/CompletionList.h"
#include "workbench/MarkMargin.h"
#include "workbench/PausedValueTip.h"
#include "workbench/RunPauser.h"
#include "workbench/WordAssist.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

constexpr const char* kEndless =
    "begin\n"                         // 0
    "  x := 0;\n"                     // 1
    "  while 1 = 1 do x := x + 1;\n"  // 2
    "end";                            // 3
constexpr int kLoopRow = 2;

// The shared script of nested calls (rows in nested_script.h).
constexpr const char* kNested = nested::kScript;

class DebuggerTest : public WorkbenchTest {
 protected:
  // Presses `name` without waiting for the run it starts.
  void Press(const char* name) { Find<QAbstractButton>(name)->click(); }
  // Presses `name` and waits for the run to pause or end.
  void PressAndWait(const char* name) {
    Press(name);
    EXPECT_TRUE(WaitForRun()) << name;
  }
  bool Enabled(const char* name) { return Find<QWidget>(name)->isEnabled(); }
  wb::TMarkMargin& Margin() { return Window().Breakpoints(); }
  QString Status() { return Find<QLabel>("lbRunState")->text(); }
  bool WaitForPause() {
    return WaitUntil([this] { return Window().IsPaused(); });
  }
  bool WaitForEnd() {
    return WaitUntil([this] { return !Window().IsRunning(); });
  }
  // The texts of column `column` of table `name`.
  QStringList Column(const char* name, int column) {
    QStringList texts;
    auto* table = Find<QTableWidget>(name);
    for (int r = 0; r < table->rowCount(); ++r) texts << table->item(r, column)->text();
    return texts;
  }
  QString ValueOf(const char* table, const QString& variable) {
    const int row = static_cast<int>(Column(table, 0).indexOf(variable));
    return row < 0 ? "?" : Column(table, 1)[row];
  }
  // Starts the endless loop and lets it run a while, the window answering.
  void StartEndlessLoop() {
    SetScript(kEndless);
    Press("Button5");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    WaitUntil([&] { return ticks >= 10; });
    EXPECT_GE(ticks, 10);  // the window's own timers went on
    ASSERT_TRUE(Window().IsRunning());
    EXPECT_TRUE(Status().startsWith(U("執行中…"))) << Status().toStdString();
  }
  // After a stop: the engine's report in "錯誤訊息", naming the loop's row.
  void ExpectStopped(const char* how) {
    ASSERT_TRUE(WaitForEnd()) << how;
    EXPECT_EQ(CurrentTab("pcResult"), "tsMessage") << how;
    const QString report = MemoText("mMessage");
    EXPECT_TRUE(report.startsWith(U("於 %1列:").arg(kLoopRow))) << report.toStdString();
    EXPECT_TRUE(report.contains(U("執行已被中斷"))) << report.toStdString();
    EXPECT_EQ(Editor()->textCursor().blockNumber(), kLoopRow) << how;
    EXPECT_EQ(Window().focusWidget(), Editor()) << how;
    EXPECT_EQ(Editor()->toPlainText(), kEndless) << how;
    EXPECT_TRUE(prompter.errors.isEmpty()) << how;  // no extra box
    EXPECT_TRUE(Status().isEmpty());
  }
};

TEST_F(DebuggerTest, AnEndlessLoopStopsByTheButtonEscAndCtrlF2) {
  struct TStop {
    const char* how;
    std::function<void()> stop;
  };
  const std::vector<TStop> stops = {
      {"button", [this] { Press("bStop"); }},
      {"Esc", [this] { QTest::keyClick(Editor(), Qt::Key_Escape); }},
      {"Ctrl+F2",
       [this] { QTest::keyClick(Find<QWidget>("vleVariables"), Qt::Key_F2, Qt::ControlModifier); }},
  };
  for (const TStop& s : stops) {
    StartEndlessLoop();
    EXPECT_TRUE(Enabled("bStop"));
    s.stop();
    ExpectStopped(s.how);
    EXPECT_FALSE(Enabled("bStop"));
  }
}

TEST_F(DebuggerTest, APausedLoopShowsItsLineAndVariablesThenGoesOnAndStops) {
  StartEndlessLoop();
  Press("bPause");
  ASSERT_TRUE(WaitForPause());
  EXPECT_EQ(Margin().PausedLine(), kLoopRow);
  EXPECT_EQ(Editor()->textCursor().blockNumber(), kLoopRow);
  EXPECT_EQ(Status(), U("已暫停於第 %1 行").arg(kLoopRow + 1));
  bool counting = false;
  const int before = ValueOf("vleVariables", "X").toInt(&counting);
  EXPECT_TRUE(counting);
  EXPECT_GT(before, 0);
  EXPECT_TRUE(Enabled("bContinue"));
  EXPECT_FALSE(Enabled("bPause"));

  Press("bContinue");
  EXPECT_FALSE(Window().IsPaused());
  EXPECT_EQ(Margin().PausedLine(), -1);
  QTest::keyClick(Editor(), Qt::Key_Pause);  // the Pause key pauses again
  ASSERT_TRUE(WaitForPause());
  EXPECT_GT(ValueOf("vleVariables", "X").toInt(), before);  // the loop went on
  Press("bStop");
  ExpectStopped("stop while paused");
  EXPECT_EQ(Margin().PausedLine(), -1);
}

TEST_F(DebuggerTest, OnlyWhatLeavesTheInterpreterAloneCanBeUsedDuringARun) {
  const char* const interpreterControls[] = {
      "Button5", "BitBtn3",    "bRefreshVariables", "BitBtn5",    "DBGrid1",
      "DBGrid2", "bLoadToken", "bLoadIdent",        "bSaveToken", "Button2",
  };
  StartEndlessLoop();
  for (const char* name : interpreterControls) EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("BitBtn4"));  // 設定: only when idle or paused
  // The text can be edited meanwhile; the run works on its copy.
  QTest::keyClicks(Editor(), "abc");
  EXPECT_TRUE(Editor()->toPlainText().startsWith("abc"));
  // Completion asks the interpreter, so a word typed meanwhile opens no list.
  QTextCursor end = Editor()->textCursor();
  end.movePosition(QTextCursor::End);
  Editor()->setTextCursor(end);
  QTest::keyClicks(Editor(), " Sqr");
  QTest::qWait(wb::kCompletionDelayMs * 2);
  EXPECT_FALSE(Find<wb::TCompletionList>("CompletionList1")->isVisible());
  Press("bPause");
  ASSERT_TRUE(WaitForPause());
  EXPECT_TRUE(Enabled("BitBtn4"));
  EXPECT_FALSE(Enabled("bRefreshVariables"));
  Press("bStop");
  ASSERT_TRUE(WaitForEnd());
  for (const char* name : interpreterControls) EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_TRUE(Enabled("BitBtn4"));
  EXPECT_FALSE(Enabled("bStop"));
  // The marking left for the run's end is done.
  EXPECT_FALSE(Editor()->document()->firstBlock().layout()->formats().isEmpty());
}

TEST_F(DebuggerTest, AScriptsDialogIsAnsweredOnTheWindowsThreadWhileTheRunWaits) {
  dialogs.entered = {U("答案")};
  SetScript(U("begin\n  result := InputBox('c', 'p', 'd') + '!';\nend"));
  Click("Button5");
  ASSERT_EQ(dialogs.inputs.size(), 1u);
  EXPECT_TRUE(dialogs.onWindowThread);
  EXPECT_EQ(MemoText("mResult"), U("答案!"));
}

TEST_F(DebuggerTest, ABreakpointInARecursiveFunctionShowsItsLocalsAndCalls) {
  SetScript(
      "function fact(N: integer): integer;\n"  // 0
      "var t: integer;\n"                      // 1
      "begin\n"                                // 2
      "  t := N;\n"                            // 3
      "  if N <= 1 then result := 1\n"         // 4
      "  else result := N * fact(N - 1)\n"     // 5
      "end;\n"                                 // 6
      "begin\n"                                // 7
      "  result := fact(3)\n"                  // 8
      "end");                                  // 9
  Margin().ToggleBreakpoint(4);
  Click("Button5");
  for (const char* n : {"3", "2", "1"}) {
    ASSERT_TRUE(Window().IsPaused()) << n;
    EXPECT_EQ(Margin().PausedLine(), 4);
    EXPECT_EQ(Column("vleLocals", 0), QStringList({"N", "t", "result"}));
    EXPECT_EQ(Column("vleLocals", 1), QStringList({n, n, ""}));
    if (QString(n) != "1") PressAndWait("bContinue");
  }
  QStringList calls;
  auto* list = Find<QListWidget>("lbCallStack");
  for (int i = 0; i < list->count(); ++i) calls << list->item(i)->text();
  EXPECT_EQ(calls, QStringList({U("fact (第 5 行)"), U("fact (第 6 行)"), U("fact (第 6 行)"),
                                U("主程式 (第 9 行)")}));
  // Hovering a name shows its value in the paused call.
  QTextCursor at(Editor()->document()->findBlockByNumber(3));
  at.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 7);  // "  t := N"
  const QPoint spot = Editor()->cursorRect(at).center() + QPoint(2, 0);
  QHelpEvent hover(QEvent::ToolTip, spot, Editor()->viewport()->mapToGlobal(spot));
  QApplication::sendEvent(Editor()->viewport(), &hover);
  EXPECT_EQ(QToolTip::text(), "N = 1");
  QToolTip::hideText();
  list->setCurrentRow(3);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(3)).center());
  EXPECT_EQ(Editor()->textCursor().blockNumber(), 8);  // the call in the main block
  PressAndWait("bContinue");
  EXPECT_FALSE(Window().IsRunning());
  EXPECT_EQ(MemoText("mResult"), "6");
  EXPECT_EQ(list->count(), 0);
}

TEST_F(DebuggerTest, TheStepCommandsPauseOnTheseLines) {
  struct TKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
  };
  struct TStepCase {
    const char* name;
    int breakpoint;          // -1: none
    std::vector<TKey> keys;  // the first starts the run
    std::vector<int> rows;   // the lines paused on, in order
  };
  const TKey F4{Qt::Key_F4}, F7{Qt::Key_F7}, F8{Qt::Key_F8}, F9{Qt::Key_F9};
  const TKey ShiftF8{Qt::Key_F8, Qt::ShiftModifier};
  const std::vector<TStepCase> cases = {
      {"StepIntoACall", 8, {F9, F7, F7, F9}, {8, 3, 9}},
      {"StepOver", 8, {F9, F8, F8, F9}, {8, 9, 13}},
      {"StepOut", 3, {F9, ShiftF8, ShiftF8, F9}, {3, 9, 13}},
      {"StepIntoFromIdle", -1, {F7, F8, F9}, {12, 13}},
      {"RunToTheCaret", -1, {F4, F9}, {13}},
  };
  for (const TStepCase& c : cases) {
    SetScript(kNested);
    Margin().ClearBreakpoints();
    if (c.breakpoint >= 0) Margin().ToggleBreakpoint(c.breakpoint);
    QTextCursor caret(Editor()->document()->findBlockByNumber(13));
    Editor()->setTextCursor(caret);  // where 執行到游標處 runs to
    std::vector<int> rows;
    for (const TKey& key : c.keys) {
      QTest::keyClick(Editor(), key.key, key.modifiers);
      ASSERT_TRUE(WaitForRun()) << c.name;
      if (Window().IsPaused()) rows.push_back(Margin().PausedLine());
    }
    EXPECT_EQ(rows, c.rows) << c.name;
    EXPECT_FALSE(Window().IsRunning()) << c.name;
    EXPECT_EQ(MemoText("mResult"), "5") << c.name;
  }
}

TEST_F(DebuggerTest, SetWritesAChangedGlobalIntoThePausedRun) {
  SetScript("begin\n  x := 1;\n  result := x\nend");
  Margin().ToggleBreakpoint(2);
  Click("Button5");
  ASSERT_TRUE(Window().IsPaused());
  ASSERT_EQ(ValueOf("vleVariables", "X"), "1");
  auto* table = Find<QTableWidget>("vleVariables");
  auto setX = [&](const char* text) {
    table->item(static_cast<int>(Column("vleVariables", 0).indexOf("X")), 1)->setText(text);
  };
  // The run reports its state again once it has written the value.
  auto* pauser = Window().findChild<wb::TRunPauser*>();
  ASSERT_NE(pauser, nullptr);
  QSignalSpy reports(pauser, &wb::TRunPauser::paused);
  setX("41");
  Click("BitBtn4");
  ASSERT_TRUE(WaitUntil([&] { return reports.count() >= 1; }));
  EXPECT_EQ(ValueOf("vleVariables", "X"), "41");
  // Written and at once told to go on: the write still lands first, and its
  // report, arriving after the resume, does not pause the window again.
  setX("42");
  Click("BitBtn4");
  PressAndWait("bContinue");
  EXPECT_TRUE(WaitForEnd());
  EXPECT_FALSE(Window().IsPaused());
  EXPECT_EQ(MemoText("mResult"), "42");
}

TEST(PausedValueTipTest, TheRoutinesNamesComeBeforeTheGlobalsInEitherCase) {
  TgdRunSnapshot snapshot;
  snapshot.Globals = {{"X", "global"}, {"G", "7"}};
  snapshot.Params = {{"x", "param"}};
  snapshot.Locals = {{"result", "r"}};
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"x", U("x = param")},       {"X", U("X = param")}, {"g", U("g = 7")},
      {"Result", U("Result = r")}, {"y", std::nullopt},   {"", std::nullopt},
  };
  for (const auto& [word, tip] : cases) EXPECT_EQ(wb::PausedValueTip(snapshot, word), tip) << word;
}

}  // namespace
}  // namespace wbtest
