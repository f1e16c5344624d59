// The main window: construction (components, controls, the sample script),
// FormShow, the event filter, and the helpers the handlers share (error
// guard, text for the engine, caret placement, the message pane).
#include "workbench/ufInterpreterDemo.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTextBlock>
#include <QTreeWidget>

#include "workbench/EditorText.h"
#include "workbench/ImageList.h"
#include "workbench/MarkMargin.h"
#include "workbench/QtDialogs.h"
#include "workbench/QtPrompter.h"
#include "workbench/RichEditAdapter.h"
#include "workbench/RunDialogs.h"
#include "workbench/SampleScript.h"
#include "workbench/SourceEditor.h"
#include "workbench/TableModel.h"
#include "workbench/TextConv.h"
#include "workbench/TreeViewAdapter.h"
#include "workbench/WordAssist.h"
#include "workbench/WorkbenchFonts.h"

namespace wb {

namespace {

// Initial size in Qt's device-independent pixels. resize() takes it without the window frame,
// which is why centring works on frameGeometry() instead.
constexpr int kWindowWidth = 900;
constexpr int kWindowHeight = 700;

}  // namespace

// The order here matters: the font substitutions come before the first UiFont(), the controls
// before the adapters that wrap them, and the sample text before the handlers are connected.
TfInterpreterDemo::TfInterpreterDemo(QWidget* parent) : QWidget(parent) {
  InstallFontSubstitutions();
  setObjectName("fInterpreterDemo");
  setWindowTitle("Lorvanev0.5");
  setFont(UiFont());
  resize(kWindowWidth, kWindowHeight);
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);

  qtPrompter_ = std::make_unique<TQtPrompter>(this);
  // Set from the start, so Prompter() can dereference it without a null test.
  prompter_ = qtPrompter_.get();
  qtDialogs_ = std::make_unique<TQtDialogs>(this);
  gdStdFuns1 = std::make_unique<TgdStdFuns>();
  gdStdFuns1->Name = "gdStdFuns1";
  gdInterpreter1 = std::make_unique<TgdInterpreter>();
  gdInterpreter1->Name = "gdInterpreter1";
  gdInterpreter1->SetCompleteBooleanEval(false);
  gdInterpreter1->SetAutoNullConvert(true);
  gdInterpreter1->SetAutoCreateVariabe(false);
  // The interpreter keeps using this library, so gdStdFuns1 is declared before gdInterpreter1 and
  // is therefore destroyed after it.
  gdInterpreter1->SetSupportFuncs(gdStdFuns1.get());
  gdStdFuns1->SetDialogs(qtDialogs_.get());

  BuildControls();
  sourceEdit_ = std::make_unique<TRichEditAdapter>(*reSource);
  treeView_ = std::make_unique<TTreeViewAdapter>(*TreeView1, GrammarImages());

  QStringList sample;
  for (const std::string& line : SampleScriptLines()) sample << QString::fromStdString(line);
  // Loaded before the Connect calls below, so the handlers they attach do not take the sample for
  // an edit by the user.
  reSource->setPlainText(sample.join('\n'));
  ConnectHandlers();
  ConnectEditing();
  ConnectWordHelp();
  ConnectTableCheck();
  ConnectRunControl();
  CenterOnScreen();
}

// Runs twice: from the constructor, when no frame exists yet, and again on the first show, when
// the frame can be counted in.
void TfInterpreterDemo::CenterOnScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = frameGeometry();  // with the frame once the window exists
  frame.moveCenter(screen->availableGeometry().center());
  move(frame.topLeft());
}

TfInterpreterDemo::~TfInterpreterDemo() {
  // A run still going ends first: its thread uses the members.
  AbandonRun();
  // The controls outlive the members: unhook them from the engine first.
  wordAssist_.reset();
  // The base class deletes the child controls after this class's members are gone, so a late
  // signal from them would reach handlers using destroyed members.
  reSource->document()->disconnect(this);
  reSource->disconnect(this);
  // Both tables live inside gdInterpreter1, which is destroyed before the grids' models.
  dsTokenTable->SetTable(nullptr);
  dsIDentTable->SetTable(nullptr);
  treeView_->SetOnDeletion(nullptr);
  gdStdFuns1->SetDialogs(nullptr);
}

void TfInterpreterDemo::SetPrompter(IWorkbenchPrompter* prompter) {
  prompter_ = prompter ? prompter : qtPrompter_.get();
}

// Only the target behind runDialogs_ changes; the library's own dialog pointer is left as it is.
void TfInterpreterDemo::SetDialogs(IgdDialogs* dialogs) {
  runDialogs_->SetTarget(dialogs ? dialogs : qtDialogs_.get());
}

IWorkbenchPrompter& TfInterpreterDemo::Prompter() {
  return *prompter_;
}

// Qt does not support exceptions leaving an event handler, so entry points wrap their work in
// this. It catches std::exception and its subclasses; other thrown types pass through.
void TfInterpreterDemo::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    Prompter().ShowError(ErrorText(e));
  }
}

void TfInterpreterDemo::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  // Set before FormShow, so a failure there is reported once and not repeated when the window is
  // hidden and shown again.
  shown_ = true;
  CenterOnScreen();
  ApplyInitialSizes();
  Guarded([this] { FormShow(); });
  // Moving through the tree with the keys shows the entries too (once the
  // tree is built, so building it shows nothing).
  connect(TreeView1, &QTreeWidget::currentItemChanged, this,
          [this] { Guarded([this] { TreeView1Click(); }); });
  reSource->setFocus();
}

// Each handler runs before the widget sees the event. The base class returns false, so the key or
// click still goes on to the widget. The list is watched through its viewport because that is
// where an item view receives mouse events.
bool TfInterpreterDemo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == reSource && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    Guarded([&] { reSourceKeyDown(key); });
  } else if (watched == lbGrammar->viewport() && event->type() == QEvent::MouseButtonRelease) {
    Guarded([this] { lbGrammarClick(); });
  }
  return QWidget::eventFilter(watched, event);
}

// The tables are bound first, then the text is marked and the tree built. An error from either of
// those is rethrown for showEvent's Guarded to display.
void TfInterpreterDemo::FormShow() {
  dsIDentTable->SetTable(&gdInterpreter1->IdentTable);
  dsTokenTable->SetTable(&gdInterpreter1->StringParser.TokenTable);
  // The kind columns get their texts however the marking and the tree end.
  auto kindTexts = [this] {
    dsTokenTable->SetDisplayText("TokenKind", &TfInterpreterDemo::DispTokenKind);
    dsIDentTable->SetDisplayText("IdentType", &TfInterpreterDemo::DispIdentKind);
    dsTokenTable->SetKindCount("TokenKind", kTokenKinds);
    dsIDentTable->SetKindCount("IdentType", kIdentKinds);
  };
  try {
    cbMarkTokensClick();
    gdInterpreter1->CreateGrammarDictionary(*treeView_);
  } catch (...) {
    kindTexts();
    throw;
  }
  kindTexts();
}

std::string TfInterpreterDemo::DispTokenKind(int32_t kind) {
  return TokenKindName(kind);
}

std::string TfInterpreterDemo::DispIdentKind(int32_t kind) {
  return IdentKindName(kind);
}

// On nullopt the user has already been told, so a caller only has to stop.
std::optional<std::string> TfInterpreterDemo::EditorTextForEngine() {
  TEditorBytes bytes = DocumentToCp950(*reSource->document());
  if (bytes.problem) {
    RefuseUnconvertible(*bytes.problem);
    return std::nullopt;
  }
  // text is a member of a local, which return would copy without the explicit move.
  return std::move(bytes.text);
}

void TfInterpreterDemo::RefuseUnconvertible(const TUnconvertible& problem) {
  pcResult->setCurrentWidget(tsMessage);
  AppendLines(*mMessage, UnconvertibleReport(problem));
  // textCursor() returns a copy, so the new position takes effect only through setTextCursor.
  // Setting a position this way also drops the selection.
  QTextCursor c = reSource->textCursor();
  c.setPosition(problem.position);
  reSource->setTextCursor(c);
  reSource->setFocus();
}

void TfInterpreterDemo::AppendLines(QPlainTextEdit& memo, const QString& text) {
  QStringList lines = ScriptLines(text);
  // An empty text still appends one blank line.
  if (lines.isEmpty()) lines << QString();
  for (const QString& line : lines) memo.appendPlainText(line);
}

// The engine counts bytes and the editor counts characters. In "中a" the first character takes two
// bytes in code page 950, so byte offset 2 is editor position 1.
void TfInterpreterDemo::PlaceCaret(int32_t offset) {
  QTextCursor c = reSource->textCursor();
  c.setPosition(sourceEdit_->PositionAt(offset));
  reSource->setTextCursor(c);
  reSource->setFocus();
}

void TfInterpreterDemo::ShowEngineError() {
  pcResult->setCurrentWidget(tsMessage);
  AppendLines(*mMessage, FromCp950(gdInterpreter1->ErrorMessage));
  PlaceCaret(gdInterpreter1->StringParser.CurrPos() - 1);
  // Read back from the caret, so this must follow PlaceCaret; UpdateLineHighlights then needs the
  // new value.
  errorLine_ = reSource->textCursor().blockNumber();
  UpdateLineHighlights();
}

QString TfInterpreterDemo::FailureReason() {
  // The report's message follows its "錯  誤: " mark; its line is where the
  // scanner stopped, counted from 1 as the gutter counts.
  const QString report = FromCp950(gdInterpreter1->ErrorMessage);
  const QString mark = QString::fromUtf8("錯  誤: ");
  const qsizetype at = report.indexOf(mark);
  // Without the mark the whole report is used. With it, "錯  誤: X" followed by a line break gives
  // "X".
  const QString message = (at < 0 ? report : report.mid(at + mark.size())).trimmed();
  const int position = sourceEdit_->PositionAt(gdInterpreter1->StringParser.CurrPos() - 1);
  const int line = reSource->document()->findBlock(position).blockNumber() + 1;
  // The message goes in last, so a "%1" inside it stays literal text and is not replaced by the
  // line number.
  return QString::fromUtf8("第 %1 行：%2").arg(line).arg(message);
}

// Replaces the defaults set in the constructor with the check boxes' state at the time of the
// call.
void TfInterpreterDemo::ApplyOptions() {
  gdInterpreter1->SetCompleteBooleanEval(CheckBox1->isChecked());
  gdInterpreter1->SetAutoCreateVariabe(CheckBox2->isChecked());
}

}  // namespace wb
