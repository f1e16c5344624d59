// The language tables page: saving and loading the token table and the
// identifier table (bSaveTokenClick, bLoadTokenClick, bSaveIdentClick,
// bLoadIdentClick) and the symbol character set (Button1Click "檢視",
// Button2Click "變更"). A loaded table and a changed set are checked.
#include <QFile>
#include <QPlainTextEdit>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/exception.h"
#include "workbench/DBGrid.h"
#include "workbench/EditorText.h"
#include "workbench/TableModel.h"
#include "workbench/TextConv.h"
#include "workbench/ufInterpreterDemo.h"

namespace wb {

namespace {

// The character codes "檢視" lists: the printable single-byte range.
constexpr int kFirstListedSymbol = 32;
constexpr int kLastListedSymbol = 127;

}  // namespace

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Why the table file `name` did not load, in the user's words: the place
// where it stops being a table file, or that it holds another table.
QString LoadFailure(const QString& name) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly))
    return U("無法開啟檔案「%1」：%2").arg(name, FileErrorText(file));
  const QByteArray bytes = file.readAll();
  try {
    [[maybe_unused]] const nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end());
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts from 1; the line and the character in it, from 1 too.
    const qsizetype at = std::clamp<qsizetype>(static_cast<qsizetype>(e.byte) - 1, 0, bytes.size());
    const QByteArray before = bytes.left(at);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const int line = static_cast<int>(before.count('\n')) + 1;
    const int column = static_cast<int>(QString::fromUtf8(before.mid(lineStart)).size()) + 1;
    return U("無法載入「%1」：不是有效的表格檔(第 %2 行第 %3 字元)")
        .arg(name)
        .arg(line)
        .arg(column);
  }
  return U("無法載入「%1」：這不是這個表格的檔案，欄位或資料和表格不符").arg(name);
}

}  // namespace

void TfInterpreterDemo::SaveTable(lv::Table& table, TDBGrid& grid) {
  std::optional<QString> name = Prompter().FileName(TFileDialog::SaveDialog2, LastFolder());
  if (!name) return;
  RememberFolder(*name);
  grid.CommitEdit();
  if (grid.Source()->Inserting() && !grid.Source()->Post()) return;  // refused, already told
  try {
    table.SaveToFile(name->toStdString());
  } catch (const lv::EFileError&) {
    Prompter().ShowError(U("無法寫入檔案「%1」").arg(*name));
  } catch (const lv::Exception&) {
    Prompter().ShowError(U("無法儲存「%1」：表格裡有無法存檔的資料").arg(*name));
  }
}

void TfInterpreterDemo::LoadTable(lv::Table& table, TDBGrid& grid) {
  std::optional<QString> name = Prompter().FileName(TFileDialog::OpenDialog2, LastFolder());
  if (!name) return;
  RememberFolder(*name);
  grid.CancelEdit();
  try {
    table.LoadFromFile(name->toStdString());
  } catch (const lv::Exception&) {
    Prompter().ShowError(LoadFailure(*name));
    return;
  }
  CheckAliasTables();  // the table stays loaded: what is wrong is the user's to fix
}

void TfInterpreterDemo::bSaveTokenClick() {
  SaveTable(gdInterpreter1->StringParser.TokenTable, *DBGrid1);
}

void TfInterpreterDemo::bLoadTokenClick() {
  LoadTable(gdInterpreter1->StringParser.TokenTable, *DBGrid1);
}

void TfInterpreterDemo::bSaveIdentClick() {
  SaveTable(gdInterpreter1->IdentTable, *DBGrid2);
}

void TfInterpreterDemo::bLoadIdentClick() {
  LoadTable(gdInterpreter1->IdentTable, *DBGrid2);
}

void TfInterpreterDemo::Button1Click() {
  mSymbolCharSet->clear();
  const TSymbolCharSet& symbols = gdInterpreter1->StringParser.SymbolCharSet;
  for (int code = kFirstListedSymbol; code <= kLastListedSymbol; ++code)
    if (symbols.test(static_cast<size_t>(code)))
      mSymbolCharSet->appendPlainText(QString(QChar(code)));
}

void TfInterpreterDemo::Button2Click() {
  // Converted first: a character code page 950 cannot hold leaves the set
  // as it was.
  const std::string bytes = ToCp950(mSymbolCharSet->toPlainText());
  TSymbolCharSet& symbols = gdInterpreter1->StringParser.SymbolCharSet;
  symbols.reset();
  for (char c : bytes)
    if (c != '\r' && c != '\n') symbols.set(static_cast<unsigned char>(c));
  CheckAliasTables();
}

}  // namespace wb
