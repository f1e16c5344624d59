// Both keyword languages as equals: converting the script's vocabulary to
// English or Chinese words (mnToEnglishClick, mnToChineseClick) and the
// check of the alias tables whenever they are loaded or changed
// (CheckAliasTables).
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>

#include "engine/gdAliasLint.h"
#include "engine/gdConvert.h"
#include "workbench/EditorText.h"
#include "workbench/SourceEditor.h"
#include "workbench/TableModel.h"
#include "workbench/TextConv.h"
#include "workbench/ufInterpreterDemo.h"

namespace wb {

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// How long a note stays in the status bar: long enough to be read.
constexpr int kStatusNoteMs = 8000;

// The language's name in the window's notes.
QString LanguageName(TKeywordLanguage language) {
  return language == TKeywordLanguage::English ? U("英文") : U("中文");
}

}  // namespace

void TfInterpreterDemo::mnToEnglishClick() {
  ConvertKeywords(TKeywordLanguage::English);
}

void TfInterpreterDemo::mnToChineseClick() {
  ConvertKeywords(TKeywordLanguage::Chinese);
}

void TfInterpreterDemo::ConvertKeywords(TKeywordLanguage target) {
  const std::optional<std::string> script = EditorTextForEngine();
  if (!script) return;
  const TConvertResult converted = ConvertScript(*gdInterpreter1, *script, target);
  QTextDocument* doc = reSource->document();
  if (!converted.ok) {
    PageControl1->setCurrentWidget(TabSheet3);
    pcResult->setCurrentWidget(tsMessage);
    mMessage->clear();
    AppendLines(*mMessage, FromCp950(converted.message));
    const QTextBlock block = doc->findBlockByNumber(converted.line);
    if (block.isValid()) {
      const int column = std::max<qsizetype>(0, block.text().indexOf(FromCp950(converted.word)));
      QTextCursor c(block);
      c.setPosition(block.position() + column);
      reSource->setTextCursor(c);
      errorLine_ = converted.line;
      UpdateLineHighlights();
    }
    reSource->setFocus();
    return;
  }
  // Only the lines that read differently are rewritten (conversion keeps
  // the line breaks), so the caret, the breakpoints and the view stay;
  // together they are one step of the editing history.
  // The editor's lines went in joined with CR LF and come back so.
  const QStringList lines = FromCp950(converted.text).split("\r\n");
  const bool sameLines = lines.size() == doc->blockCount();
  bool changed = false;
  FBeginMark = true;  // the whole text is marked after
  QTextCursor c(doc);
  c.beginEditBlock();
  if (!sameLines) {
    c.select(QTextCursor::Document);
    c.insertText(lines.join('\n'));
    changed = true;
  } else {
    for (int i = 0; i < lines.size(); ++i) {
      const QTextBlock block = doc->findBlockByNumber(i);
      if (BlockText(block) == lines[i]) continue;
      c.setPosition(block.position());
      c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
      c.insertText(lines[i]);
      changed = true;
    }
  }
  c.endEditBlock();
  FBeginMark = false;
  cbMarkTokensClick();
  StatusBar1->showMessage(changed ? U("已轉換為%1關鍵字").arg(LanguageName(target))
                                  : U("稿本已經是%1關鍵字").arg(LanguageName(target)),
                          kStatusNoteMs);
}

void TfInterpreterDemo::ConnectTableCheck() {
  for (TTableModel* source : {dsTokenTable, dsIDentTable})
    connect(source, &TTableModel::edited, this,
            [this] { Guarded([this] { CheckAliasTables(); }); });
}

void TfInterpreterDemo::CheckAliasTables() {
  const std::vector<TLintFinding> findings = LintAliasTables(*gdInterpreter1);
  if (findings.empty()) return;
  QString report = U("語言表檢查發現 %1 個問題：").arg(findings.size());
  for (const TLintFinding& f : findings) report += "\n" + FromCp950(f.text);
  pcResult->setCurrentWidget(tsMessage);
  AppendLines(*mMessage, report);
  StatusBar1->showMessage(
      U("語言表有 %1 個問題，請看「輸入程式」的「錯誤訊息」").arg(findings.size()), kStatusNoteMs);
}

}  // namespace wb
