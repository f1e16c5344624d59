// The variables panel: listing the global variables (bRefreshVariablesClick),
// writing edited values back (BitBtn2Click) and removing all but `result`
// (bClearVariablesClick).
#include <QTableWidget>

#include "platform/exception.h"
#include "workbench/TextConv.h"
#include "workbench/ufInterpreterDemo.h"

namespace wb {

namespace {

// Lists the interpreter's global variables as name and value rows and writes edited text back.
// Rows are matched to variables by name, not position, so the list may change between listing and
// writing. While IsPaused() holds, WritePausedGlobals does the writing instead.
enum TVariableColumn { kNameColumn = 0, kValueColumn = 1 };

// The value's text, or none for a value that has no text form.
std::optional<QString> TextOf(const lv::Variant& value) {
  try {
    return VariantText(value);
  } catch (const lv::Exception&) {
    return std::nullopt;
  }
}

}  // namespace

void TfInterpreterDemo::bRefreshVariablesClick() {
  vleVariables->setRowCount(0);
  const TVarStringList& vars = gdInterpreter1->FVariables;
  vleVariables->setRowCount(vars.Count());
  for (int i = 0; i < vars.Count(); ++i) {
    auto* name = new QTableWidgetItem(FromCp950(vars.Strings(i)));
    // BitBtn2Click looks the variable up by this text; an edited name would add a variable instead
    // of changing this one.
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    vleVariables->setItem(i, kNameColumn, name);
    const lv::Variant* value = vars.VarObjs(i);
    vleVariables->setItem(
        i, kValueColumn,
        new QTableWidgetItem(value ? TextOf(*value).value_or(QString()) : QString()));
  }
}

void TfInterpreterDemo::BitBtn2Click() {
  if (IsPaused()) {
    WritePausedGlobals();
    return;
  }
  TVarStringList& vars = gdInterpreter1->FVariables;
  for (int row = 0; row < vleVariables->rowCount(); ++row) {
    const QTableWidgetItem* nameItem = vleVariables->item(row, kNameColumn);
    const QTableWidgetItem* valueItem = vleVariables->item(row, kValueColumn);
    if (!nameItem) continue;
    const std::string name = ToCp950(nameItem->text());
    const QString text = valueItem ? valueItem->text() : QString();
    const lv::Variant asString = lv::Variant::FromWide(text.toStdU16String());
    // Only a value whose text differs is replaced, and then by a string: a number shown as 5 keeps
    // its type if left alone, but edited to 6 becomes the string "6". A value with no text form
    // compares as empty, so its blank cell leaves it untouched.
    lv::Variant* value = vars.VarObjs(name);
    if (!value) {
      vars.AddVariant(name, asString);  // no identifier-table row
    } else if (TextOf(*value).value_or(QString()) != text) {
      *value = asString;
    }
  }
}

void TfInterpreterDemo::bClearVariablesClick() {
  gdInterpreter1->ClearVariables();
  // Without a new listing, the next BitBtn2Click could add the removed variables back from their
  // old rows.
  bRefreshVariablesClick();
}

}  // namespace wb
