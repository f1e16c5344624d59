// The lookup index the scanner reads the token alias table through.
//
// TAliasIndex maps an alias to the kind and key of the first table row (in
// index order) that matches it, either byte for byte or with ASCII letters
// folded the way the table's index folds them (code page 950 aware: the
// second byte of a double-byte character is never folded). It is an open
// addressing hash table built from the rows; lookups hash and compare the
// token text in place, so a lookup neither allocates nor copies.
//
// In this file: the entry, then the index class.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TTokenKind : int32_t;

struct TAliasEntry {
  TTokenKind kind;  // the row's TokenKind
  std::string key;  // the row's TokenKey
};

class TAliasIndex {
 public:
  explicit TAliasIndex(bool foldCase) : FFoldCase(foldCase) {}

  void Clear();
  // Adds `alias` unless an equal one is present (the first row wins).
  void Add(std::string_view alias, TAliasEntry entry);
  // The entry of `text`; null when there is none.
  const TAliasEntry* Find(std::string_view text) const;
  // Length in bytes of the longest alias added; 0 when there is none. No
  // longer text can match.
  size_t LongestAlias() const { return FLongest; }

 private:
  struct Slot {
    std::string alias;  // as added; empty: the slot is free
    uint32_t hash = 0;  // hash of the (folded) alias
    TAliasEntry entry;  // what the alias yields
  };
  uint32_t Hash(std::string_view s) const;
  bool Same(std::string_view a, std::string_view b) const;
  void Grow();

  bool FFoldCase;            // compare with ASCII letters folded
  std::vector<Slot> FSlots;  // power-of-two many slots, at most half used
  size_t FUsed = 0;          // slots holding an alias
  size_t FLongest = 0;       // length of the longest alias held
};
