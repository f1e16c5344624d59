// The button sets of a message box and the reading of a typed answer.
#include "cli/message_answers.h"

#include <algorithm>
#include <array>

#include "platform/cp950.h"

namespace lv::cli {

namespace {

// The button sets by the low four bits of the flags.
constexpr int32_t kOkSet[] = {kIdOk};
constexpr int32_t kOkCancelSet[] = {kIdOk, kIdCancel};
constexpr int32_t kAbortRetryIgnoreSet[] = {kIdAbort, kIdRetry, kIdIgnore};
constexpr int32_t kYesNoCancelSet[] = {kIdYes, kIdNo, kIdCancel};
constexpr int32_t kYesNoSet[] = {kIdYes, kIdNo};
constexpr int32_t kRetryCancelSet[] = {kIdRetry, kIdCancel};

constexpr std::array<std::span<const int32_t>, 6> kButtonSets = {
    kOkSet,                // MB_Ok
    kOkCancelSet,          // MB_OkCancel
    kAbortRetryIgnoreSet,  // MB_AbortRetryIgnore
    kYesNoCancelSet,       // MB_YesNoCancel
    kYesNoSet,             // MB_YesNo
    kRetryCancelSet,       // MB_RetryCancel
};

// The word of each button, as typed (small letters).
struct ButtonWord {
  std::string_view word;
  int32_t answer;
};

constexpr ButtonWord kButtonWords[] = {
    {"ok", kIdOk},         {"cancel", kIdCancel}, {"abort", kIdAbort}, {"retry", kIdRetry},
    {"ignore", kIdIgnore}, {"yes", kIdYes},       {"no", kIdNo},
};

// The characters trimmed from both ends of an answer.
constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The button a trimmed answer names (a number or a word); 0 when none.
int32_t NamedButton(std::string_view answer) {
  if (answer.size() == 1 && answer[0] >= '0' + kIdOk && answer[0] <= '0' + kIdNo)
    return answer[0] - '0';
  for (const ButtonWord& w : kButtonWords)
    if (cp950::SameText(answer, w.word)) return w.answer;
  return 0;
}

}  // namespace

std::span<const int32_t> ButtonSet(int32_t flags) {
  const size_t set = static_cast<size_t>(flags & kButtonSetMask);
  return set < kButtonSets.size() ? kButtonSets[set] : kButtonSets[0];
}

int32_t AnswerFor(int32_t flags, const std::optional<std::string_view>& line) {
  const std::span<const int32_t> buttons = ButtonSet(flags);
  if (line) {
    const int32_t named = NamedButton(Trimmed(*line));
    if (std::find(buttons.begin(), buttons.end(), named) != buttons.end()) return named;
  }
  return buttons.front();
}

}  // namespace lv::cli
