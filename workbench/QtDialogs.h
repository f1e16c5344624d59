// The routine library's three dialogs as modal Qt dialogs owned by the main
// window: ShowMessage, MessageBox and InputBox.
//
// The flags of MessageBox are the platform's: the low four bits choose the
// button set (MB_Ok 0 .. MB_RetryCancel 5), the next four an icon, the next
// four the default button; the answer is the pressed button's number
// (idOk 1 .. idNo 7).
//
// In this file: the flag masks and answer numbers, TQtDialogs with the
// builders its tests use to look at a dialog without running it.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/gdDialogs.h"

class QInputDialog;
class QMessageBox;
class QWidget;

namespace wb {

inline constexpr int32_t kButtonSetMask = 0x000F;  // MB_Ok .. MB_RetryCancel
inline constexpr int32_t kIconMask = 0x00F0;       // MB_IconHand .. MB_IconAsterisk
inline constexpr int32_t kDefButtonMask = 0x0F00;  // MB_DefButton1 .. MB_DefButton4

// Answers of MessageBox.
enum TMessageAnswer : int32_t { idOk = 1, idCancel, idAbort, idRetry, idIgnore, idYes, idNo };

class TQtDialogs : public IgdDialogs {
 public:
  // `owner`: the window the dialogs belong to.
  explicit TQtDialogs(QWidget* owner);

  void ShowMessage(const std::string& text) override;
  int32_t MessageBox(const std::string& text, const std::string& caption, int32_t flags) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& defaultText) override;

  // The caption of ShowMessage: the application's title.
  static QString ApplicationTitle();
  // The message box MessageBox shows, not yet run.
  static std::unique_ptr<QMessageBox> BuildMessageBox(QWidget* owner, const QString& text,
                                                      const QString& caption, int32_t flags);
  // The answer of a message box built above, after it was closed.
  static int32_t AnswerOf(const QMessageBox& box);
  // The input box InputBox shows, not yet run.
  static std::unique_ptr<QInputDialog> BuildInputBox(QWidget* owner, const QString& caption,
                                                     const QString& prompt,
                                                     const QString& defaultText);

 private:
  QWidget* owner_;  // parent of the dialogs; not owned
};

}  // namespace wb
