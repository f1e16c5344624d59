// Runs and checks on the run thread, and the debugger: starting a task and
// taking its end (StartOnRunThread, RunThreadDone), stopping and pausing,
// the paused run's views (line, globals, locals, call stack) and the step
// commands, and which controls can be used while a run is on.
//
// While the run thread works, nothing of the window touches the
// interpreter, its tables or its library: the controls that would are
// disabled (the table below), token marking waits for the end, the
// script's dialogs are handed over through TWindowCall, and a paused run
// hands its state over as text (TRunPauser).
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <vector>

#include "workbench/MarkMargin.h"
#include "workbench/PausedValueTip.h"
#include "workbench/QtDialogs.h"
#include "workbench/RunDialogs.h"
#include "workbench/RunPauser.h"
#include "workbench/RunThread.h"
#include "workbench/SourceEditor.h"
#include "workbench/TextConv.h"
#include "workbench/WindowCall.h"
#include "workbench/WordAssist.h"
#include "workbench/ufInterpreterDemo.h"

namespace wb {

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// The elapsed time shown during a run is refreshed this often.
constexpr int kRunStatusIntervalMs = 250;

enum TVariableColumn { kNameColumn = 0, kValueColumn = 1 };

// The states a control can be used in.
enum TRunState : uint8_t { kIdle = 1, kRunning = 2, kPaused = 4 };

// The controls that depend on the run: object name, the states in which
// they can be used. A step command started while idle starts a run in that
// step mode; 設定 writes into a paused run.
struct TRunControl {
  const char* name;
  uint8_t states;
};
const TRunControl kRunControls[] = {
    {"BitBtn3", kIdle},
    {"mnCheck", kIdle},
    {"Button5", kIdle},
    {"mnRun", kIdle},
    {"bStop", kRunning | kPaused},
    {"mnStop", kRunning | kPaused},
    {"bPause", kRunning},
    {"mnPause", kRunning},
    {"bContinue", kPaused},
    {"mnContinue", kPaused},
    {"bStepInto", kIdle | kPaused},
    {"mnStepInto", kIdle | kPaused},
    {"bStepOver", kIdle | kPaused},
    {"mnStepOver", kIdle | kPaused},
    {"bStepOut", kPaused},
    {"mnStepOut", kPaused},
    {"bRunToCursor", kIdle | kPaused},
    {"mnRunToCursor", kIdle | kPaused},
    {"bRefreshVariables", kIdle},
    {"BitBtn4", kIdle | kPaused},
    {"BitBtn5", kIdle},
    {"PageControl3", kIdle},  // the tables: their edits, loads and the symbol set
    {"N1", kIdle},            // the token listing uses the interpreter's scanner
    // The word help and the keyword conversion read the interpreter too.
    {"mnDictionary", kIdle},
    {"mnComplete", kIdle},
    {"mnToEnglish", kIdle},
    {"mnToChinese", kIdle},
};

// Fills a two-column name/value table, names read-only.
void ShowValues(QTableWidget& table, const std::vector<const std::vector<TgdNamedValue>*>& lists) {
  table.setRowCount(0);
  for (const std::vector<TgdNamedValue>* list : lists) {
    for (const TgdNamedValue& v : *list) {
      const int row = table.rowCount();
      table.insertRow(row);
      auto* name = new QTableWidgetItem(FromCp950(v.Name));
      name->setFlags(name->flags() & ~Qt::ItemIsEditable);
      table.setItem(row, kNameColumn, name);
      table.setItem(row, kValueColumn, new QTableWidgetItem(FromCp950(v.Value)));
    }
  }
}

// The name a call stack entry shows for routine key `routine`.
QString RoutineCaption(const std::string& routine) {
  return routine.empty() ? U("主程式") : FromCp950(routine);
}

}  // namespace

void TfInterpreterDemo::ConnectRunControl() {
  windowCall_ = new TWindowCall(this);
  pauser_ = new TRunPauser(this);
  runThread_ = new TRunThread(this);
  runDialogs_ = std::make_unique<TRunDialogs>(*windowCall_, qtDialogs_.get());
  gdStdFuns1->SetDialogs(runDialogs_.get());
  runClock_ = std::make_unique<QElapsedTimer>();
  runTimer_ = new QTimer(this);
  runTimer_->setInterval(kRunStatusIntervalMs);
  connect(runTimer_, &QTimer::timeout, this, &TfInterpreterDemo::UpdateRunStatus);
  connect(runThread_, &TRunThread::done, this, &TfInterpreterDemo::RunThreadDone);
  connect(pauser_, &TRunPauser::paused, this, &TfInterpreterDemo::ShowPause);
  // Breakpoints set or cleared during a run take effect at once.
  connect(reBlackPoint, &TMarkMargin::breakpointsChanged, this, [this] {
    const std::set<int>& rows = reBlackPoint->Breakpoints();
    gdInterpreter1->SetBreakpoints(std::vector<int32_t>(rows.begin(), rows.end()));
  });
  connect(lbCallStack, &QListWidget::itemClicked, this,
          [this] { Guarded([this] { lbCallStackClick(); }); });
  reSource->viewport()->installEventFilter(new TPausedValueHover(
      *reSource, [this] { return IsRunning(); },
      [this]() -> const TgdRunSnapshot* { return paused_ ? &pausedSnapshot_ : nullptr; }));
  UpdateRunControls();
}

void TfInterpreterDemo::StartOnRunThread(TRunKind kind, std::function<bool()> task) {
  // A 停止 or 暫停 pressed as the last run was ending is not for this one.
  gdInterpreter1->ClearStopRequest();
  gdInterpreter1->ClearPauseRequest();
  const std::set<int>& rows = reBlackPoint->Breakpoints();
  gdInterpreter1->SetBreakpoints(std::vector<int32_t>(rows.begin(), rows.end()));
  gdInterpreter1->SetRunHost(pauser_);
  pauser_->Reopen();
  windowCall_->Reopen();
  running_ = kind;
  runClock_->start();
  runTimer_->start();
  UpdateRunControls();
  UpdateRunStatus();
  runThread_->Start(std::move(task));
}

void TfInterpreterDemo::RunThreadDone(bool ok) {
  const TRunKind kind = *running_;
  running_.reset();
  paused_.reset();
  pausedSnapshot_ = {};
  runTimer_->stop();
  gdInterpreter1->SetRunHost(nullptr);
  reBlackPoint->SetPausedLine(-1);
  vleLocals->setRowCount(0);
  lbCallStack->clear();
  lbRoutine->clear();
  UpdateRunControls();
  UpdateRunStatus();
  if (markPending_) {
    markPending_ = false;
    Guarded([this] { cbMarkTokensClick(); });
  }
  Guarded([&] { kind == TRunKind::Run ? RunFinished(ok) : CheckFinished(ok); });
}

void TfInterpreterDemo::AbandonRun() {
  if (!IsRunning()) return;
  runThread_->disconnect(this);
  gdInterpreter1->RequestStop();
  pauser_->Release();
  windowCall_->Cancel();
  runThread_->wait();
  gdInterpreter1->SetRunHost(nullptr);
  running_.reset();
}

void TfInterpreterDemo::mnStopClick() {
  if (!IsRunning()) return;
  gdInterpreter1->RequestStop();
  pauser_->Release();
  windowCall_->Cancel();
}

void TfInterpreterDemo::mnPauseClick() {
  if (IsRunning() && !IsPaused()) gdInterpreter1->RequestPause();
}

void TfInterpreterDemo::mnContinueClick() {
  if (IsPaused()) Resume(TgdStepMode::Continue);
}

void TfInterpreterDemo::mnStepIntoClick() {
  if (IsPaused()) {
    Resume(TgdStepMode::StepInto);
  } else if (!IsRunning()) {
    RunScript(TgdStepMode::StepInto, -1);
  }
}

void TfInterpreterDemo::mnStepOverClick() {
  if (IsPaused()) {
    Resume(TgdStepMode::StepOver);
  } else if (!IsRunning()) {
    RunScript(TgdStepMode::StepOver, -1);
  }
}

void TfInterpreterDemo::mnStepOutClick() {
  if (IsPaused()) Resume(TgdStepMode::StepOut);
}

void TfInterpreterDemo::mnRunToCursorClick() {
  if (IsPaused()) {
    gdInterpreter1->SetRunToRow(CaretRow());
    Resume(TgdStepMode::Continue);
  } else if (!IsRunning()) {
    RunScript(TgdStepMode::Continue, CaretRow());
  }
}

int TfInterpreterDemo::CaretRow() const {
  return reSource->textCursor().blockNumber();
}

void TfInterpreterDemo::ShowPause(int id, const TgdPauseEvent& event,
                                  const TgdRunSnapshot& snapshot) {
  // A report the run has already left behind (a resume crossed it).
  if (!IsRunning() || !pauser_->Awaits(id)) return;
  paused_ = event;
  pausedSnapshot_ = snapshot;
  reBlackPoint->SetPausedLine(event.Row);
  const QTextBlock line = reSource->document()->findBlockByNumber(event.Row);
  if (line.isValid()) {
    QTextCursor c = reSource->textCursor();
    c.setPosition(line.position());
    reSource->setTextCursor(c);
    reSource->ensureCursorVisible();
  }
  ShowValues(*vleVariables, {&snapshot.Globals});
  ShowValues(*vleLocals, {&snapshot.Params, &snapshot.Locals});
  lbRoutine->setText(RoutineCaption(event.Routine));
  // Innermost first: where the paused routine stands, then each call.
  lbCallStack->clear();
  auto add = [this](const std::string& routine, int row) {
    auto* item = new QListWidgetItem(U("%1 (第 %2 行)").arg(RoutineCaption(routine)).arg(row + 1));
    item->setData(Qt::UserRole, row);
    lbCallStack->addItem(item);
  };
  add(event.Routine, event.Row);
  const std::vector<TgdCallFrame>& calls = snapshot.CallStack;
  for (size_t i = calls.size(); i-- > 0;) add(i > 0 ? calls[i - 1].Routine : "", calls[i].Row);
  UpdateRunControls();
  UpdateRunStatus();
}

void TfInterpreterDemo::Resume(TgdStepMode mode) {
  paused_.reset();
  pausedSnapshot_ = {};
  reBlackPoint->SetPausedLine(-1);
  pauser_->Resume(mode);
  UpdateRunControls();
  UpdateRunStatus();
}

void TfInterpreterDemo::WritePausedGlobals() {
  for (int row = 0; row < vleVariables->rowCount(); ++row) {
    const QTableWidgetItem* nameItem = vleVariables->item(row, kNameColumn);
    const QTableWidgetItem* valueItem = vleVariables->item(row, kValueColumn);
    if (!nameItem) continue;
    const QString text = valueItem ? valueItem->text() : QString();
    const std::string name = ToCp950(nameItem->text());
    for (const TgdNamedValue& v : pausedSnapshot_.Globals)
      if (v.Name == name && FromCp950(v.Value) != text)
        pauser_->WriteGlobal(name, text.toStdU16String());
  }
}

void TfInterpreterDemo::lbCallStackClick() {
  const QListWidgetItem* item = lbCallStack->currentItem();
  if (!item) return;
  const QTextBlock line = reSource->document()->findBlockByNumber(item->data(Qt::UserRole).toInt());
  if (!line.isValid()) return;
  QTextCursor c = reSource->textCursor();
  c.setPosition(line.position());
  reSource->setTextCursor(c);
  reSource->centerCursor();
}

void TfInterpreterDemo::UpdateRunControls() {
  const uint8_t state = !IsRunning() ? kIdle : IsPaused() ? kPaused : kRunning;
  for (const TRunControl& c : kRunControls) {
    const bool on = (c.states & state) != 0;
    if (QAction* action = findChild<QAction*>(c.name)) {
      action->setEnabled(on);
    } else if (QWidget* widget = findChild<QWidget*>(c.name)) {
      widget->setEnabled(on);
    }
  }
  // Completion asks the interpreter, which the run thread owns meanwhile.
  if (wordAssist_) wordAssist_->SetAvailable(!IsRunning());
}

void TfInterpreterDemo::UpdateRunStatus() {
  if (!IsRunning()) {
    lbRunState->clear();
  } else if (IsPaused()) {
    lbRunState->setText(U("已暫停於第 %1 行").arg(paused_->Row + 1));
  } else {
    const QString doing = *running_ == TRunKind::Check ? U("檢查中…") : U("執行中…");
    lbRunState->setText(U("%1 %2 秒").arg(doing).arg(runClock_->elapsed() / 1000));
  }
}

}  // namespace wb
