// How a terminal answers a message box: the button sets the flags choose
// and the reading of a typed answer.
//
// The low four bits of the flags choose the button set (MB_Ok 0 ..
// MB_RetryCancel 5; any other value shows OK alone); the answer is the
// number of a button (idOk 1 .. idNo 7).
//
// In this file: the answer numbers, the button sets, the reading of a line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace lv::cli {

// The button-set bits of the flags.
constexpr int32_t kButtonSetMask = 0x000F;

// The answers of a message box, as the constants idOk .. idNo number them.
enum MessageAnswer : int32_t {
  kIdOk = 1,
  kIdCancel = 2,
  kIdAbort = 3,
  kIdRetry = 4,
  kIdIgnore = 5,
  kIdYes = 6,
  kIdNo = 7,
};

// The buttons of the set `flags` chooses, in the order the set names them.
std::span<const int32_t> ButtonSet(int32_t flags);

// The button a typed line presses: a number 1 to 7, or a button word (ok,
// cancel, abort, retry, ignore, yes, no; any letter case), with blanks and
// tabs around it ignored, when it names a button of the set. End of input
// (no line) and any other answer press the set's first button.
int32_t AnswerFor(int32_t flags, const std::optional<std::string_view>& line);

}  // namespace lv::cli
