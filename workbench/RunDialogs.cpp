// TRunDialogs: the three dialogs handed to the window's thread.
#include "workbench/RunDialogs.h"

#include "workbench/WindowCall.h"

namespace wb {

namespace {

// What a message box answers when it is dismissed without a choice.
constexpr int32_t kIdCancel = 2;

}  // namespace

void TRunDialogs::ShowMessage(const std::string& text) {
  IgdDialogs* target = target_;
  if (target) call_.Call([&] { target->ShowMessage(text); });
}

int32_t TRunDialogs::MessageBox(const std::string& text, const std::string& caption,
                                int32_t flags) {
  IgdDialogs* target = target_;
  int32_t answer = kIdCancel;
  if (target) call_.Call([&] { answer = target->MessageBox(text, caption, flags); });
  return answer;
}

std::string TRunDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                  const std::string& defaultText) {
  IgdDialogs* target = target_;
  std::string answer = defaultText;
  if (target) call_.Call([&] { answer = target->InputBox(caption, prompt, defaultText); });
  return answer;
}

}  // namespace wb
