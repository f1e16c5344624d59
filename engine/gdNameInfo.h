// What the interpreter has learnt about a token text, by the text's id
// (TTextIds, gdTextIds.h): the identifier table's answer for the name, the
// routine it names, its keyword rows, and the value of a literal.
//
// Each part carries the vocabulary version it was learnt at (gdVocabulary.h)
// and is current while that equals the vocabulary's Current(), so one bump
// of the version voids every part of every text at once, without touching
// the entries:
//   identStamp   the table lookup (kind, key, cell);
//   procStamp    the routine (proc) found under that key;
//   keywordStamp the keyword bits;
//   localStamp   the position among a script routine's locals, with the
//                routine it belongs to;
//   literalKind  the literal value, current for tokens of that kind (the
//                value depends on the text alone, not on the vocabulary).
//
// TNameInfoTable keeps the entries in chunks, so an entry stays where it is
// while more ids are added and references to it (its key) remain valid;
// emptying the table keeps the old chunks until it is emptied again, so a
// reference taken just before stays sound.
//
// In this file: TNameInfo, TNameInfoTable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/variant.h"
#include "runtime/gdProcObj.h"

struct TNameInfo {
  int32_t id = -1;                    // the text's id; -1 until the entry is first used
  const std::string* text = nullptr;  // the text (held by the id table)
  uint64_t identStamp = 0;            // kind, key and cell are current while equal to the version
  int32_t kind = -1;                  // the TIdentKind of the first row with this alias; -1: none
  std::string key;                    // that row's key; kind -1: there is no row
  std::string upper;                  // the text capitalised, once a name without a row was created
  lv::Variant* cell = nullptr;        // constants and variables: the value cell under the key
  TProcObj* proc = nullptr;   // routines: the descriptor under the key, while procStamp holds
  uint64_t procStamp = 0;     // proc is current while equal to the version (and identStamp too)
  uint64_t keywordStamp = 0;  // keywordBits is current while equal to the version
  uint32_t keywordBits = 0;   // bit k: a keyword row of this alias has the engine's key k
  int32_t literalKind = 0;    // the token kind `literal` was read for; 0 (tkEOF): none
  lv::Variant literal;        // the value of the text as a literal of kind literalKind
  // Where the name stands among the locals of a call of `localOwner`:
  // current while localStamp equals the version. localAt -1 says it is
  // none of the locals every call of that routine starts with.
  const TProcObj* localOwner = nullptr;
  uint64_t localStamp = 0;
  int32_t localAt = -1;
};

class TNameInfoTable {
 public:
  // The entry of `id` (0 or more), created empty when new.
  TNameInfo& At(int32_t id) {
    const size_t chunk = static_cast<size_t>(id) >> kChunkBits;
    if (chunk >= FChunks.size()) Grow(chunk);
    return FChunks[chunk][static_cast<size_t>(id) & (kChunkSize - 1)];
  }
  // Drops every entry (the ids were given out afresh).
  void Clear() {
    FRetired = std::move(FChunks);
    FChunks.clear();
  }

 private:
  // Entries per chunk: a few kilobytes, so a small script touches one or two.
  static constexpr size_t kChunkBits = 6;
  static constexpr size_t kChunkSize = size_t{1} << kChunkBits;
  [[gnu::noinline]] void Grow(size_t chunk) {
    while (FChunks.size() <= chunk) FChunks.push_back(std::make_unique<TNameInfo[]>(kChunkSize));
  }
  std::vector<std::unique_ptr<TNameInfo[]>> FChunks;   // the entries, kChunkSize per chunk
  std::vector<std::unique_ptr<TNameInfo[]>> FRetired;  // the chunks before the last Clear
};
