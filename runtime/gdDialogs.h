// The three dialogs of the standard routine library, as an interface the
// host gives the library: Qt dialogs in the workbench, the terminal in the
// command line, a scripted stand-in in tests. Texts are code page 950.
#pragma once

#include <cstdint>
#include <string>

class IgdDialogs {
 public:
  virtual ~IgdDialogs() = default;
  // A message with one OK button and the application's title as caption.
  virtual void ShowMessage(const std::string& text) = 0;
  // The standard message box; `flags` chooses the button set (MB_Ok = 0 ..
  // MB_RetryCancel = 5, possibly with icon and default-button flags); the
  // result is the number of the button pressed (idOk = 1 .. idNo = 7).
  virtual int32_t MessageBox(const std::string& text, const std::string& caption,
                             int32_t flags) = 0;
  // A one-line input with OK and Cancel: OK gives the text entered, Cancel
  // or closing gives `defaultText`.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                               const std::string& defaultText) = 0;
};
