// The standard library's dialogs: InputBox, MessageBox and ShowMessage.
// They reach the user through the IgdDialogs the host gave the library
// (Qt dialogs in the workbench, the terminal in the command line); without
// one they fail at once with an error, since no answer could ever come.
//
// In order: the missing-dialogs error, then the three routines.
#include "platform/cp950.h"
#include "platform/exception.h"
#include "runtime/gdStdArgs.h"
#include "runtime/gdSupportFuns.h"

using gdstd::ArgInteger;
using gdstd::ArgText;

IgdDialogs& TgdStdFuns::NeedDialogs(const char* routine) const {
  if (FDialogs == nullptr) {
    static const std::string kNoDialogs = lv::cp950::Lit("尚未設定對話視窗，無法執行");
    throw lv::Exception(kNoDialogs + "'" + routine + "'");
  }
  return *FDialogs;
}

lv::Variant TgdStdFuns::FnInputBox(TCommandList& args) {
  // The arguments are read before the dialogs are asked for, so that a bad
  // argument is reported as such.
  const std::string caption = ArgText(args, 0);
  const std::string prompt = ArgText(args, 1);
  const std::string defaultText = ArgText(args, 2);
  return lv::Variant::FromString(NeedDialogs("InputBox").InputBox(caption, prompt, defaultText));
}

lv::Variant TgdStdFuns::FnMessageBox(TCommandList& args) {
  const std::string text = ArgText(args, 0);
  const std::string caption = ArgText(args, 1);
  const int32_t flags = ArgInteger(args, 2);
  return lv::Variant(NeedDialogs("MessageBox").MessageBox(text, caption, flags));
}

void TgdStdFuns::PcShowMessage(TCommandList& args) {
  const std::string text = ArgText(args, 0);
  NeedDialogs("ShowMessage").ShowMessage(text);
}
