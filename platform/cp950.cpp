// Code page 950 text services: casing, case-insensitive comparison and
// search, all aware of double-byte characters.
//
// In this file: the ASCII letter folds, UpperCase/LowerCase, IsAscii,
// CompareText, SameText and StartsText, then Pos. The conversions are in
// cp950_convert.cpp.
//
// Only single-byte ASCII letters change case. A lead byte (0x81..0xFE) and
// the byte after it form one character and are copied and compared as they
// are, since that second byte may itself be an ASCII letter ("乙" is A4 41,
// "兀" is A4 61).
#include "platform/cp950.h"

#include <cstring>

namespace lv::cp950 {

namespace {

inline unsigned char UpperAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

inline unsigned char LowerAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Applies `fold` to every single-byte character of `s`. The bytes are
// reached through a pointer of its own: a write through the string's
// operator[] may alias the string itself, which would have its buffer
// reloaded on every byte.
template <unsigned char (*fold)(unsigned char)>
void MapSingleBytes(std::string& s) {
  auto* p = reinterpret_cast<unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    if (IsLeadByte(c)) {
      ++i;  // the second byte stays as it is
      continue;
    }
    p[i] = fold(c);
  }
}

// Compares the first `n` bytes of a and b as UpperCase would leave them.
// While the folded texts agree the character boundaries of both agree too
// (folding never makes or removes a lead byte), so one walk serves both.
inline int CompareFolded(const unsigned char* a, const unsigned char* b, size_t n) {
  size_t i = 0;
  while (i < n) {
    unsigned char ca = a[i], cb = b[i];
    if (IsLeadByte(ca) || IsLeadByte(cb)) {
      // A letter folds to another byte below 0x80, so comparing the raw
      // bytes gives the same sign as comparing the folded ones.
      if (ca != cb) return ca < cb ? -1 : 1;
      ++i;
      if (i < n) {
        ca = a[i];
        cb = b[i];
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
      }
      continue;
    }
    ca = UpperAscii(ca);
    cb = UpperAscii(cb);
    if (ca != cb) return ca < cb ? -1 : 1;
    ++i;
  }
  return 0;
}

inline const unsigned char* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

std::string UpperCase(std::string_view s) {
  std::string out(s);
  UpperCaseInPlace(out);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  LowerCaseInPlace(out);
  return out;
}

void UpperCaseInPlace(std::string& s) {
  MapSingleBytes<UpperAscii>(s);
}

void LowerCaseInPlace(std::string& s) {
  MapSingleBytes<LowerAscii>(s);
}

bool IsAscii(std::string_view s) {
  // Eight bytes at a time: every text stored in a variable is asked.
  const char* p = s.data();
  size_t n = s.size();
  uint64_t high = 0;
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    high |= word;
  }
  for (; n > 0; ++p, --n) high |= static_cast<unsigned char>(*p);
  return (high & 0x8080808080808080ull) == 0;
}

int CompareText(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  if (int c = CompareFolded(Bytes(a), Bytes(b), n)) return c;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CompareFolded(Bytes(a), Bytes(b), a.size()) == 0;
}

bool StartsText(std::string_view prefix, std::string_view s) {
  if (prefix.size() > s.size()) return false;
  if (CompareFolded(Bytes(prefix), Bytes(s), prefix.size()) != 0) return false;
  // The prefix must not end in the middle of one of s's characters.
  size_t i = 0;
  while (i < prefix.size()) i += IsLeadByte(Bytes(s)[i]) ? 2 : 1;
  return i == prefix.size() || prefix.size() == s.size();
}

std::string_view Head(std::string_view s, size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  size_t end = 0;
  while (end < s.size()) {
    const size_t next = end + (IsLeadByte(Bytes(s)[end]) ? 2 : 1);
    if (next > maxBytes) break;
    end = next;
  }
  return s.substr(0, end);
}

int Pos(std::string_view sub, std::string_view s, int from) {
  if (sub.empty() || s.empty()) return 0;
  if (from < 1) from = 1;
  const size_t n = s.size();
  const size_t m = sub.size();
  size_t i = static_cast<size_t>(from - 1);
  while (i < n && n - i >= m) {
    if (s.compare(i, m, sub) == 0) return static_cast<int>(i + 1);
    i += (IsLeadByte(Bytes(s)[i]) && i + 1 < n) ? 2 : 1;
  }
  return 0;
}

}  // namespace lv::cp950
