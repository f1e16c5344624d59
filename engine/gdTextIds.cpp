// The token text id table: a hash map from text to id over texts kept in a
// deque.
#include "engine/gdTextIds.h"

size_t TTextIds::THash::operator()(std::string_view s) const noexcept {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return static_cast<size_t>(h);
}

int32_t TTextIds::Intern(std::string_view text) {
  if (const auto hit = FIds.find(text); hit != FIds.end()) return hit->second;
  if (Count() >= kMaxTexts) {
    FIds.clear();
    FRetired = std::move(FTexts);
    FTexts.clear();
    FTextRefs.clear();
    ++FEpoch;
  }
  const int32_t id = Count();
  const std::string& kept = FTexts.emplace_back(text);
  FTextRefs.push_back(&kept);
  FIds.emplace(std::string_view(kept), id);
  return id;
}
