// The script commands of the main window: check (BitBtn3Click), run
// (Button5Click), save and load the script (BitBtn1Click, BitBtn10Click),
// the token listing (N1Click) and emptying the editor (N2Click).
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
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
  mMessage->clear();
  ApplyOptions();
  std::optional<std::string> text = EditorTextForEngine();
  if (!text) return;
  gdInterpreter1->SetSource(*text);
  if (gdInterpreter1->SyntaxCheck()) {
    Prompter().ShowMessage(U("語法檢查成功"));
  } else {
    Prompter().ShowMessage(U("!!語法檢查失敗!!"));
    ShowEngineError();
  }
}

void TfInterpreterDemo::Button5Click() {
  mResult->clear();
  mMessage->clear();
  ApplyOptions();
  std::optional<std::string> text = EditorTextForEngine();
  if (!text) return;
  gdInterpreter1->SetSource(*text);
  if (gdInterpreter1->Run()) {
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

void TfInterpreterDemo::BitBtn1Click() {
  std::optional<QString> name = Prompter().FileName(TFileDialog::SaveDialog1);
  if (!name) return;
  QSaveFile file(*name);
  const QByteArray bytes = EncodeScriptFile(ScriptLines(reSource->toPlainText()));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Prompter().ShowError(U("無法寫入檔案 %1：%2").arg(*name, file.errorString()));
  }
}

void TfInterpreterDemo::BitBtn10Click() {
  std::optional<QString> name = Prompter().FileName(TFileDialog::OpenDialog1);
  if (!name) return;
  QFile file(*name);
  if (!file.open(QIODevice::ReadOnly)) {
    Prompter().ShowError(U("無法開啟檔案 %1：%2").arg(*name, file.errorString()));
    return;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    Prompter().ShowError(U("無法讀取檔案 %1：%2").arg(*name, file.errorString()));
    return;
  }
  QString text;
  try {
    text = DecodeScriptFile(bytes);
  } catch (const lv::Exception& e) {
    Prompter().ShowError(U("無法載入檔案 %1：%2").arg(*name, ErrorText(e)));
    return;
  }
  FBeginMark = true;  // the whole text is marked right after
  reSource->setPlainText(ScriptLines(text).join('\n'));
  FBeginMark = false;
  cbMarkTokensClick();
}

void TfInterpreterDemo::N1Click() {
  mResult->clear();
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
  QTextCursor c(reSource->document());
  c.select(QTextCursor::Document);
  c.removeSelectedText();  // one step of the editing history, so it can be undone
}

}  // namespace wb
