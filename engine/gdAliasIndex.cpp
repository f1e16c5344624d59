// The scanner's alias index: an open addressing hash table with linear
// probing whose hash and comparison fold ASCII letters on the fly.
#include "engine/gdAliasIndex.h"

#include "engine/gdStringParser.h"
#include "platform/cp950.h"

namespace {

// Slots of a fresh index; the default table has 27 aliases.
constexpr size_t kInitialSlots = 64;

inline unsigned char Fold(unsigned char b) {
  return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - ('a' - 'A')) : b;
}

}  // namespace

void TAliasIndex::Clear() {
  FSlots.clear();
  FUsed = 0;
  FLongest = 0;
}

// Texts that Same calls equal must hash alike, so both walk the bytes by the same folding rule. A
// lead byte that ends the text has no partner and is hashed as a single byte.
uint32_t TAliasIndex::Hash(std::string_view s) const {
  uint32_t h = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (FFoldCase) {
      if (lv::cp950::IsLeadByte(b) && i + 1 < s.size()) {
        h = (h ^ b) * 16777619u;
        b = static_cast<unsigned char>(s[++i]);  // the second byte, unfolded
      } else {
        b = Fold(b);
      }
    }
    h = (h ^ b) * 16777619u;
  }
  return h;
}

bool TAliasIndex::Same(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  if (!FFoldCase) return a == b;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (lv::cp950::IsLeadByte(x) && i + 1 < a.size()) {
      // Both bytes must match exactly: A4 41 and A4 61 are two different characters, though 41 and
      // 61 alone would fold together.
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (Fold(x) != Fold(y)) {
      return false;
    }
  }
  return true;
}

void TAliasIndex::Grow() {
  std::vector<Slot> old = std::move(FSlots);
  // Doubling from 64 keeps the size a power of two, which the mask below relies on. Each alias
  // must be placed anew, as its slot depends on the mask; the stored hash saves computing it
  // again.
  FSlots.assign(old.empty() ? kInitialSlots : old.size() * 2, Slot{});
  const size_t mask = FSlots.size() - 1;
  for (Slot& s : old) {
    if (s.alias.empty()) continue;
    size_t i = s.hash & mask;
    while (!FSlots[i].alias.empty()) i = (i + 1) & mask;
    FSlots[i] = std::move(s);
  }
}

void TAliasIndex::Add(std::string_view alias, TAliasEntry entry) {
  if (alias.empty()) return;  // a required field: never empty in a well-formed table
  // Growing at half full leaves free slots, without which the probing loops could not end. With 64
  // slots the 32nd alias still fits and the 33rd makes 128.
  if ((FUsed + 1) * 2 > FSlots.size()) Grow();
  const uint32_t h = Hash(alias);
  const size_t mask = FSlots.size() - 1;
  size_t i = h & mask;
  for (; !FSlots[i].alias.empty(); i = (i + 1) & mask)
    if (FSlots[i].hash == h && Same(FSlots[i].alias, alias)) return;
  FSlots[i] = Slot{std::string(alias), h, std::move(entry)};
  ++FUsed;
  if (alias.size() > FLongest) FLongest = alias.size();
}

const TAliasEntry* TAliasIndex::Find(std::string_view text) const {
  // Before the first Add there are no slots, and the mask of size 0 - 1 would index an empty
  // vector.
  if (FUsed == 0) return nullptr;
  const uint32_t h = Hash(text);
  const size_t mask = FSlots.size() - 1;
  // A free slot ends the search, which is sound because aliases are never removed singly.
  for (size_t i = h & mask; !FSlots[i].alias.empty(); i = (i + 1) & mask)
    if (FSlots[i].hash == h && Same(FSlots[i].alias, text)) return &FSlots[i].entry;
  return nullptr;
}
