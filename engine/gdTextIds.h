// Small integer ids for token texts, so that the interpreter can keep what
// it learnt about a name or a number in arrays instead of hashing the text
// on every use.
//
// TTextIds hands out one id per distinct text, 0, 1, 2, ... in the order the
// texts are first met. The texts are kept at fixed addresses, so a reference
// to one stays valid until the table has started over twice. When the table
// is full it starts over (a new epoch): every id handed out before is void,
// and holders of ids compare Epoch() to notice it.
//
// In this file: the id table class.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TTextIds {
 public:
  // Distinct texts kept before the table starts over: far more names and
  // numbers than a script has, yet a bound on the memory of a generated
  // text full of distinct numbers (a few megabytes at most).
  static constexpr int32_t kMaxTexts = 1 << 16;

  // The id of `text`, adding it when it is new (which may start a new
  // epoch first).
  int32_t Intern(std::string_view text);
  // The text of an id of the current epoch.
  const std::string& Text(int32_t id) const { return *FTextRefs[static_cast<size_t>(id)]; }
  // Ids of the current epoch are below this.
  int32_t Count() const { return static_cast<int32_t>(FTextRefs.size()); }
  // Changes whenever the table starts over.
  uint32_t Epoch() const { return FEpoch; }

 private:
  struct THash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept;
  };
  // The texts by id; a deque keeps every text where it is as more are added.
  std::deque<std::string> FTexts;
  // The texts by id again, as plain pointers: quicker to index than the
  // deque.
  std::vector<const std::string*> FTextRefs;
  // The texts of the epoch before, kept so that a reference taken just
  // before the table started over stays sound.
  std::deque<std::string> FRetired;
  // Text -> id; the keys view the texts held in FTexts.
  std::unordered_map<std::string_view, int32_t, THash> FIds;
  uint32_t FEpoch = 1;  // bumped when the table starts over
};
