// The library's dialogs in Qt: the button sets of MessageBox as data, the
// builders and the three modal calls.
#include "workbench/QtDialogs.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "workbench/TextConv.h"

namespace wb {

namespace {

struct TAnswerButton {
  int32_t answer;                // the number MessageBox returns for it
  const char* caption;           // UTF-8
  QMessageBox::ButtonRole role;  // for the platform's button order
};

constexpr TAnswerButton kOk{idOk, "確認", QMessageBox::AcceptRole};
constexpr TAnswerButton kCancel{idCancel, "取消", QMessageBox::RejectRole};
constexpr TAnswerButton kAbort{idAbort, "放棄", QMessageBox::RejectRole};
constexpr TAnswerButton kRetry{idRetry, "重試", QMessageBox::AcceptRole};
constexpr TAnswerButton kIgnore{idIgnore, "忽略", QMessageBox::AcceptRole};
constexpr TAnswerButton kYes{idYes, "是", QMessageBox::YesRole};
constexpr TAnswerButton kNo{idNo, "否", QMessageBox::NoRole};

// The button sets by the low four bits of the flags; an unknown set shows
// the OK button alone. `closeAnswer` names the button that closing the box
// (Escape, the title bar) stands for; 0 leaves the choice to Qt, which
// takes No or Abort.
struct TButtonSet {
  std::vector<TAnswerButton> buttons;
  int32_t closeAnswer;
};

const TButtonSet& ButtonSet(int32_t flags) {
  static const std::vector<TButtonSet> sets = {
      {{kOk}, idOk},                     // MB_Ok
      {{kOk, kCancel}, idCancel},        // MB_OkCancel
      {{kAbort, kRetry, kIgnore}, 0},    // MB_AbortRetryIgnore
      {{kYes, kNo, kCancel}, idCancel},  // MB_YesNoCancel
      {{kYes, kNo}, 0},                  // MB_YesNo
      {{kRetry, kCancel}, idCancel},     // MB_RetryCancel
  };
  const size_t set = static_cast<size_t>(flags & kButtonSetMask);
  return set < sets.size() ? sets[set] : sets[0];
}

QMessageBox::Icon IconOf(int32_t flags) {
  switch ((flags & kIconMask) >> 4) {
    case 1:
      return QMessageBox::Critical;  // MB_IconHand
    case 2:
      return QMessageBox::Question;  // MB_IconQuestion
    case 3:
      return QMessageBox::Warning;  // MB_IconExclamation
    case 4:
      return QMessageBox::Information;  // MB_IconAsterisk
    default:
      return QMessageBox::NoIcon;
  }
}

constexpr const char* kAnswerProperty = "lorvaneAnswer";

}  // namespace

TQtDialogs::TQtDialogs(QWidget* owner) : owner_(owner) {}

QString TQtDialogs::ApplicationTitle() {
  return QGuiApplication::applicationDisplayName();
}

std::unique_ptr<QMessageBox> TQtDialogs::BuildMessageBox(QWidget* owner, const QString& text,
                                                         const QString& caption, int32_t flags) {
  auto box = std::make_unique<QMessageBox>(owner);
  box->setWindowTitle(caption);
  box->setText(text);
  box->setIcon(IconOf(flags));
  const TButtonSet& set = ButtonSet(flags);
  const size_t def = static_cast<size_t>((flags & kDefButtonMask) >> 8);
  for (size_t i = 0; i < set.buttons.size(); ++i) {
    const TAnswerButton& b = set.buttons[i];
    QPushButton* button = box->addButton(QString::fromUtf8(b.caption), b.role);
    button->setProperty(kAnswerProperty, b.answer);
    if (i == (def < set.buttons.size() ? def : 0)) box->setDefaultButton(button);
    if (b.answer == set.closeAnswer) box->setEscapeButton(button);
  }
  return box;
}

int32_t TQtDialogs::AnswerOf(const QMessageBox& box) {
  if (QAbstractButton* b = box.clickedButton()) {
    bool ok = false;
    const int32_t answer = b->property(kAnswerProperty).toInt(&ok);
    if (ok) return answer;
  }
  // Closed without a button: the answer of closing, or the first button's.
  const QList<QAbstractButton*> buttons = box.buttons();
  for (QAbstractButton* b : buttons)
    if (b == box.escapeButton()) return b->property(kAnswerProperty).toInt();
  return buttons.isEmpty() ? idOk : buttons.front()->property(kAnswerProperty).toInt();
}

std::unique_ptr<QInputDialog> TQtDialogs::BuildInputBox(QWidget* owner, const QString& caption,
                                                        const QString& prompt,
                                                        const QString& defaultText) {
  auto box = std::make_unique<QInputDialog>(owner);
  box->setInputMode(QInputDialog::TextInput);
  box->setWindowTitle(caption);
  box->setLabelText(prompt);
  box->setTextValue(defaultText);
  box->setOkButtonText(QString::fromUtf8("確認"));
  box->setCancelButtonText(QString::fromUtf8("取消"));
  return box;
}

void TQtDialogs::ShowMessage(const std::string& text) {
  auto box = BuildMessageBox(owner_, FromCp950(text), ApplicationTitle(), 0);
  box->exec();
}

int32_t TQtDialogs::MessageBox(const std::string& text, const std::string& caption, int32_t flags) {
  auto box = BuildMessageBox(owner_, FromCp950(text), FromCp950(caption), flags);
  box->exec();
  return AnswerOf(*box);
}

std::string TQtDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                 const std::string& defaultText) {
  auto box = BuildInputBox(owner_, FromCp950(caption), FromCp950(prompt), FromCp950(defaultText));
  if (box->exec() != QDialog::Accepted) return defaultText;
  return ToCp950(box->textValue());
}

}  // namespace wb
