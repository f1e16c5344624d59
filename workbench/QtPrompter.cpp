// File dialogs (their settings as a table), message boxes, the save
// question and the go-to-line box of the window.
#include "workbench/QtPrompter.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>
#include <iterator>

#include "workbench/QtDialogs.h"

namespace wb {

namespace {

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

struct TFileDialogSpec {
  const char* name;           // object name of the dialog
  bool save;                  // a save dialog (else an open dialog)
  const char* defaultSuffix;  // extension added to a name given without one
  const char* filter;         // name filters, UTF-8
};

// By TFileDialog (order matters: one row per dialog, in its order).
constexpr TFileDialogSpec kFileDialogs[] = {
    {"OpenDialog1", false, "txt", "文字檔 (*.txt);;所有檔案 (*)"},
    {"SaveDialog1", true, "txt", "文字檔 (*.txt);;所有檔案 (*)"},
    {"OpenDialog2", false, "cds", "*.cds"},
    {"SaveDialog2", true, "cds", "*.cds"},
};
// BuildFileDialog indexes the table with the enum value, so a dialog added after SaveDialog2 needs
// a row here and a new last name in this check. Only the count is checked, not the order of the
// rows.
static_assert(std::size(kFileDialogs) == static_cast<size_t>(TFileDialog::SaveDialog2) + 1);

// The name filters of "另存新檔", by TScriptEncoding (order matters).
constexpr const char* kSaveAsFilters[] = {
    "UTF-8 文字檔 (*.txt)",
    "UTF-8 含 BOM 文字檔 (*.txt)",
    "Big5 文字檔 (*.txt)",
};
// SaveAsFileName also turns a filter's index back into an encoding, so both directions depend on
// this order.
static_assert(std::size(kSaveAsFilters) == static_cast<size_t>(TScriptEncoding::Big5) + 1);

// Qt's own file dialog, so its texts come from the application's
// translations whatever the desktop.
std::unique_ptr<QFileDialog> NewFileDialog(QWidget* owner, bool save, const QString& folder) {
  auto box = std::make_unique<QFileDialog>(owner);
  // Set before the other properties, since Qt wants this option chosen before a dialog is
  // configured or shown.
  box->setOption(QFileDialog::DontUseNativeDialog);
  box->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile lets the user type the name of a file that does not exist yet; ExistingFile accepts
  // only one that does.
  box->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // With an empty folder the dialog keeps the directory Qt starts it in.
  if (!folder.isEmpty()) box->setDirectory(folder);
  return box;
}

// Runs the dialog modally. Cancelling or an empty selection gives nullopt, which callers pass on
// as "no file chosen".
std::optional<QString> Picked(QFileDialog& box) {
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
  return box.selectedFiles().front();
}

}  // namespace

std::unique_ptr<QFileDialog> TQtPrompter::BuildFileDialog(QWidget* owner, TFileDialog dialog,
                                                          const QString& folder) {
  const TFileDialogSpec& form = kFileDialogs[static_cast<int>(dialog)];
  auto box = NewFileDialog(owner, form.save, folder);
  box->setObjectName(form.name);
  box->setWindowTitle(form.save ? U("儲存") : U("開啟"));
  box->setDefaultSuffix(form.defaultSuffix);
  // Qt takes the filters as a list, so the table's single string is cut at ";;": the text dialogs
  // get two filters, the "*.cds" ones a single filter.
  box->setNameFilters(U(form.filter).split(";;"));
  return box;
}

std::unique_ptr<QFileDialog> TQtPrompter::BuildSaveAsDialog(QWidget* owner, const QString& folder,
                                                            TScriptEncoding encoding) {
  auto box = NewFileDialog(owner, true, folder);
  box->setObjectName("SaveAsDialog1");
  box->setWindowTitle(U("另存新檔"));
  box->setDefaultSuffix("txt");
  QStringList filters;
  for (const char* f : kSaveAsFilters) filters << U(f);
  box->setNameFilters(filters);
  // The filter is chosen by its full text, so it must be one of the strings just set. Big5, for
  // example, selects filters[2].
  box->selectNameFilter(filters[static_cast<int>(encoding)]);
  return box;
}

std::optional<QString> TQtPrompter::FileName(TFileDialog dialog, const QString& folder) {
  auto box = BuildFileDialog(owner_, dialog, folder);
  return Picked(*box);
}

std::optional<TSaveAs> TQtPrompter::SaveAsFileName(const QString& folder,
                                                   TScriptEncoding encoding) {
  auto box = BuildSaveAsDialog(owner_, folder, encoding);
  std::optional<QString> name = Picked(*box);
  if (!name) return std::nullopt;
  // The filter the user left selected tells the encoding: index 0 is UTF-8, 1 is UTF-8 with BOM, 2
  // is Big5. The box still exists after exec, so it can be asked here. If the filter is not found
  // (-1), the encoding passed in is kept.
  const int filter = static_cast<int>(box->nameFilters().indexOf(box->selectedNameFilter()));
  return TSaveAs{*name, filter < 0 ? encoding : static_cast<TScriptEncoding>(filter)};
}

std::unique_ptr<QMessageBox> TQtPrompter::BuildMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                                          const QString& text,
                                                          QMessageBox::StandardButtons buttons) {
  return std::make_unique<QMessageBox>(icon, TQtDialogs::ApplicationTitle(), text, buttons, owner);
}

void TQtPrompter::ShowMessage(const QString& text, const QString& detail) {
  auto box = BuildMessageBox(owner_, QMessageBox::NoIcon, text, QMessageBox::Ok);
  box->setInformativeText(detail);
  box->exec();
}

void TQtPrompter::ShowError(const QString& text) {
  // The temporary box lives until the end of the full expression, so it outlasts exec.
  BuildMessageBox(owner_, QMessageBox::Critical, text, QMessageBox::Ok)->exec();
}

bool TQtPrompter::Confirm(const QString& text) {
  auto box =
      BuildMessageBox(owner_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No);
  // Enter alone answers No, so agreeing takes a deliberate choice. Every result other than Yes
  // counts as a refusal.
  box->setDefaultButton(QMessageBox::No);
  return box->exec() == QMessageBox::Yes;
}

std::unique_ptr<QMessageBox> TQtPrompter::BuildSaveQuestion(QWidget* owner, const QString& text) {
  // Created without standard buttons, because the three below carry their own captions.
  auto box = BuildMessageBox(owner, QMessageBox::Warning, text, QMessageBox::NoButton);
  struct TButton {
    const char* caption;
    QMessageBox::ButtonRole role;
    TSaveAnswer answer;
  };
  const TButton buttons[] = {{"儲存", QMessageBox::AcceptRole, TSaveAnswer::Save},
                             {"不儲存", QMessageBox::DestructiveRole, TSaveAnswer::Discard},
                             {"取消", QMessageBox::RejectRole, TSaveAnswer::Cancel}};
  for (const TButton& b : buttons) {
    QPushButton* button = box->addButton(U(b.caption), b.role);
    // The value exec returns does not identify a custom button, so each one carries its answer for
    // AskSave to read back.
    button->setProperty("answer", static_cast<int>(b.answer));
    if (b.answer == TSaveAnswer::Save) box->setDefaultButton(button);
    // Escape and the title bar's close button act as a press of this button.
    if (b.answer == TSaveAnswer::Cancel) box->setEscapeButton(button);
  }
  return box;
}

TSaveAnswer TQtPrompter::AskSave(const QString& text) {
  auto box = BuildSaveQuestion(owner_, text);
  box->exec();
  const QAbstractButton* pressed = box->clickedButton();
  // Without a pressed button the answer is Cancel, so closing the box is never taken as leave to
  // discard the text.
  return pressed ? static_cast<TSaveAnswer>(pressed->property("answer").toInt())
                 : TSaveAnswer::Cancel;
}

// Asks for a 1-based line number; `current` and the result of AskLine count the same way.
std::unique_ptr<QInputDialog> TQtPrompter::BuildLineBox(QWidget* owner, int current,
                                                        int lineCount) {
  auto box = std::make_unique<QInputDialog>(owner);
  box->setWindowTitle(U("跳至行"));
  box->setLabelText(U("行號 (1 - %1)：").arg(lineCount));
  box->setInputMode(QInputDialog::IntInput);
  box->setIntRange(1, lineCount);
  box->setIntValue(current);
  box->setOkButtonText(U("確定"));
  box->setCancelButtonText(U("取消"));
  return box;
}

// Cancelling gives nullopt; an accepted number lies within 1 to lineCount, as the box allows
// nothing else.
std::optional<int> TQtPrompter::AskLine(int current, int lineCount) {
  auto box = BuildLineBox(owner_, current, lineCount);
  if (box->exec() != QDialog::Accepted) return std::nullopt;
  return box->intValue();
}

}  // namespace wb
