// The language tables page: saving and loading the token table and the
// identifier table (bSaveTokenClick, bLoadTokenClick, bSaveIdentClick,
// bLoadIdentClick) and the symbol character set (Button1Click "檢視",
// Button2Click "變更").
#include <QPlainTextEdit>

#include "platform/exception.h"
#include "workbench/DBGrid.h"
#include "workbench/TableModel.h"
#include "workbench/TextConv.h"
#include "workbench/ufInterpreterDemo.h"

namespace wb {

namespace {

// The character codes "檢視" lists: the printable single-byte range.
constexpr int kFirstListedSymbol = 32;
constexpr int kLastListedSymbol = 127;

}  // namespace

void TfInterpreterDemo::SaveTable(lv::Table& table, TDBGrid& grid) {
  std::optional<QString> name = Prompter().FileName(TFileDialog::SaveDialog2, LastFolder());
  if (!name) return;
  RememberFolder(*name);
  grid.CommitEdit();
  if (grid.Source()->Inserting() && !grid.Source()->Post()) return;  // refused, already told
  try {
    table.SaveToFile(name->toStdString());
  } catch (const lv::Exception& e) {
    Prompter().ShowError(ErrorText(e));
  }
}

void TfInterpreterDemo::LoadTable(lv::Table& table, TDBGrid& grid) {
  std::optional<QString> name = Prompter().FileName(TFileDialog::OpenDialog2, LastFolder());
  if (!name) return;
  RememberFolder(*name);
  grid.CancelEdit();
  try {
    table.LoadFromFile(name->toStdString());
  } catch (const lv::Exception& e) {
    Prompter().ShowError(ErrorText(e));
  }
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
}

}  // namespace wb
