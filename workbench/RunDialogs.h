// The library's dialogs as a run on the run thread reaches them: each call
// is shown by the window's thread (through TWindowCall) while the run
// thread waits for the answer. A call cancelled by a stop answers as a
// dismissed dialog would.
//
// In this file: TRunDialogs.
#pragma once

#include "runtime/gdDialogs.h"

namespace wb {

class TWindowCall;

class TRunDialogs : public IgdDialogs {
 public:
  // `target` shows the dialogs (not owned; null shows none).
  explicit TRunDialogs(TWindowCall& call, IgdDialogs* target) : call_(call), target_(target) {}

  void SetTarget(IgdDialogs* target) { target_ = target; }
  IgdDialogs* Target() const { return target_; }

  void ShowMessage(const std::string& text) override;
  int32_t MessageBox(const std::string& text, const std::string& caption, int32_t flags) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& defaultText) override;

 private:
  TWindowCall& call_;   // the hand-over to the window's thread
  IgdDialogs* target_;  // the dialogs shown; changed only while no run is going
};

}  // namespace wb
