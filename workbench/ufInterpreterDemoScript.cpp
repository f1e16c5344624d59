// The script commands of the main window: check (BitBtn3Click) and run
// (Button5Click, RunScript) with what they show when they end, the token
// listing (N1Click) and emptying the editor (N2Click). The run thread they
// use is ufInterpreterDemoRun.cpp's; saving and loading the script are the
// document's (ufInterpreterDemoDocument.cpp).
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>

#include "platform/exception.h"
#include "workbench/EditorText.h"
#include "workbench/TextConv.h"
#include "workbench/ufInterpreterDemo.h"

namespace wb {

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Width the token kind's name is padded to in the token listing.
constexpr int kTokenKindColumn = 10;

}  // namespace

void TfInterpreterDemo::BitBtn3Click() {
  if (IsRunning()) return;
  mMessage->clear();
  ApplyOptions();
  std::optional<std::string> text = EditorTextForEngine();
  if (!text) return;
  gdInterpreter1->SetSource(*text);
  StartOnRunThread(TRunKind::Check, [this] { return gdInterpreter1->SyntaxCheck(); });
}

void TfInterpreterDemo::CheckFinished(bool ok) {
  if (ok) {
    Prompter().ShowMessage(U("語法檢查成功"));
  } else {
    Prompter().ShowMessage(U("!!語法檢查失敗!!"), FailureReason());
    ShowEngineError();
  }
}

void TfInterpreterDemo::Button5Click() {
  RunScript(TgdStepMode::Continue, -1);
}

void TfInterpreterDemo::RunScript(TgdStepMode mode, int runToRow) {
  if (IsRunning()) return;
  mResult->clear();
  mMessage->clear();
  ApplyOptions();
  std::optional<std::string> text = EditorTextForEngine();
  if (!text) return;
  gdInterpreter1->SetSource(*text);
  gdInterpreter1->SetStepMode(mode);
  gdInterpreter1->SetRunToRow(runToRow);
  StartOnRunThread(TRunKind::Run, [this] { return gdInterpreter1->Run(); });
}

void TfInterpreterDemo::RunFinished(bool ok) {
  if (ok) {
    pcResult->setCurrentWidget(tsResult);
    try {
      AppendLines(*mResult, VariantText(gdInterpreter1->GetVariables("result")));
    } catch (const lv::Exception& e) {
      // `result` may be gone when its row was deleted in the identifier table.
      pcResult->setCurrentWidget(tsMessage);
      AppendLines(*mMessage, ErrorText(e));
    }
  } else {
    ShowEngineError();
  }
  bRefreshVariablesClick();
}

void TfInterpreterDemo::N1Click() {
  mResult->clear();
  pcResult->setCurrentWidget(tsResult);  // where the listing is written
  std::optional<std::string> text = EditorTextForEngine();
  if (!text) return;
  TgdStringParser& scanner = gdInterpreter1->StringParser;
  QStringList lines;
  auto show = [&] {
    scanner.SetIgnoreComment(true);
    mResult->setPlainText(lines.join('\n'));
  };
  try {
    scanner.InitParser(*text);
    scanner.SetIgnoreComment(false);
    for (TTokenKind kind = scanner.NextToken(); kind != tkEOF; kind = scanner.NextToken()) {
      const QString token = kind == tkWStr ? QString::fromStdU16String(scanner.WideTokenStr())
                                           : FromCp950(scanner.TokenStr());
      lines << ScriptLines(
          QString::fromLatin1(TokenKindName(kind)).leftJustified(kTokenKindColumn, ' ') + " -> " +
          token);
    }
  } catch (...) {
    show();
    throw;
  }
  show();
}

void TfInterpreterDemo::N2Click() {
  if (!MayDiscardChanges()) return;
  QTextCursor c(reSource->document());
  c.select(QTextCursor::Document);
  c.removeSelectedText();  // one step of the editing history, so it can be undone
}

}  // namespace wb
