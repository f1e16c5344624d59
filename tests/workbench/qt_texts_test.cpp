// The window's own dialogs speak Traditional Chinese: Qt's texts come from
// its zh_TW translations (file dialogs, standard buttons), the window's
// from itself (the save question, go to line).
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "workbench/QtPrompter.h"
#include "workbench/Translations.h"
#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

using wb::TQtPrompter;

// The visible texts of a dialog's buttons and labels.
QStringList TextsOf(QWidget& dialog) {
  // Buttons come first, then labels. isVisibleTo also works for a dialog that has not been shown,
  // where isVisible would be false for its children.
  QStringList texts;
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
    if (!b->text().isEmpty() && b->isVisibleTo(&dialog)) texts << b->text();
  for (QLabel* l : dialog.findChildren<QLabel*>())
    if (!l->text().isEmpty() && l->isVisibleTo(&dialog)) texts << l->text();
  return texts;
}

// An English word of three letters or more.
bool HasEnglish(const QStringList& texts) {
  static const QRegularExpression word("\\b[A-Za-z]{3,}\\b");
  // A text holding UTF, Big5, txt or BOM is exempt as a whole. In "Big5 文字檔 (*.txt)" it is txt
  // that would match; Big does not, because the digit after it leaves no word boundary.
  for (const QString& t : texts)
    if (word.match(t).hasMatch() && !t.contains("UTF") && !t.contains("Big5") &&
        !t.contains("txt") && !t.contains("BOM"))
      return true;
  return false;
}

TEST(QtTextsTest, TheWindowsDialogsAreInTraditionalChinese) {
  // Must come before the dialogs are built, because they take their standard texts from the
  // translators installed at that time.
  ASSERT_TRUE(wb::InstallQtTranslations(*QCoreApplication::instance()));

  auto ok = TQtPrompter::BuildMessageBox(nullptr, QMessageBox::Critical, "t", QMessageBox::Ok);
  EXPECT_EQ(ok->button(QMessageBox::Ok)->text(), U("確定"));
  auto yesNo = TQtPrompter::BuildMessageBox(nullptr, QMessageBox::Question, "t",
                                            QMessageBox::Yes | QMessageBox::No);
  EXPECT_FALSE(HasEnglish(TextsOf(*yesNo))) << TextsOf(*yesNo).join('|').toStdString();

  auto save = TQtPrompter::BuildSaveQuestion(nullptr, "t");
  QStringList captions;
  for (QAbstractButton* b : save->buttons()) captions << b->text();
  // Sorting makes the comparison independent of button order. It goes by code point: 不 (4E0D), 儲
  // (5132), 取 (53D6).
  captions.sort();
  EXPECT_EQ(captions, QStringList({U("不儲存"), U("儲存"), U("取消")}));
  EXPECT_EQ(save->escapeButton()->text(), U("取消"));  // Esc cancels

  for (wb::TFileDialog d :
       {wb::TFileDialog::OpenDialog1, wb::TFileDialog::SaveDialog1, wb::TFileDialog::OpenDialog2}) {
    auto box = TQtPrompter::BuildFileDialog(nullptr, d, QDir::tempPath());
    const QStringList texts = TextsOf(*box);
    EXPECT_FALSE(HasEnglish(texts)) << texts.join('|').toStdString();
    // Both sides go through absolutePath, so two spellings of the same directory compare equal.
    EXPECT_EQ(box->directory().absolutePath(), QDir(QDir::tempPath()).absolutePath());
  }
  auto saveAs = TQtPrompter::BuildSaveAsDialog(nullptr, {}, wb::TScriptEncoding::Big5);
  EXPECT_EQ(saveAs->windowTitle(), U("另存新檔"));
  // The encoding passed in decides which filter is preselected.
  EXPECT_EQ(saveAs->selectedNameFilter(), U("Big5 文字檔 (*.txt)"));
  EXPECT_FALSE(HasEnglish(TextsOf(*saveAs))) << TextsOf(*saveAs).join('|').toStdString();

  auto line = TQtPrompter::BuildLineBox(nullptr, 3, 40);
  // QInputDialog lays out its children when shown. Before that, TextsOf could miss them and the
  // check below would pass without having read them.
  line->show();
  EXPECT_FALSE(HasEnglish(TextsOf(*line))) << TextsOf(*line).join('|').toStdString();
  EXPECT_EQ(line->intValue(), 3);
  EXPECT_EQ(line->intMaximum(), 40);
}

}  // namespace
}  // namespace wbtest
