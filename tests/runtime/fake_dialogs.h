// A scripted stand-in for the host's dialogs: records every dialog shown
// (in UTF-8) and answers from queues the test fills; an empty queue
// answers as closing the dialog would (InputBox: the default; MessageBox:
// 0 is never a button, so tests that care queue an answer).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/cp950.h"
#include "runtime/gdDialogs.h"

namespace lvrt {

class FakeDialogs : public IgdDialogs {
 public:
  void ShowMessage(const std::string& text) override {
    shown.push_back("ShowMessage(" + lv::cp950::ToUtf8(text) + ")");
  }
  int32_t MessageBox(const std::string& text, const std::string& caption, int32_t flags) override {
    shown.push_back("MessageBox(" + lv::cp950::ToUtf8(text) + "," + lv::cp950::ToUtf8(caption) +
                    "," + std::to_string(flags) + ")");
    if (buttons.empty()) return 0;
    const int32_t b = buttons.front();
    buttons.pop_front();
    return b;
  }
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& defaultText) override {
    shown.push_back("InputBox(" + lv::cp950::ToUtf8(caption) + "," + lv::cp950::ToUtf8(prompt) +
                    "," + lv::cp950::ToUtf8(defaultText) + ")");
    if (inputs.empty()) return defaultText;
    const std::string t = lv::cp950::FromUtf8(inputs.front());
    inputs.pop_front();
    return t;
  }

  std::vector<std::string> shown;  // each dialog as "Name(arguments)", UTF-8
  std::deque<int32_t> buttons;     // the next MessageBox answers
  std::deque<std::string> inputs;  // the next InputBox answers, UTF-8
};

}  // namespace lvrt
