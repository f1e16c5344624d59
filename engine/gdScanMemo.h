// The scanner's memo of finished scans, by start position, and the trust
// its stepping works under. Part of the scanner (gdStringParser.h holds one
// by value, so that its hot tests stay inline); nothing outside the engine
// uses it directly.
//
// Loops and routine calls scan the same positions again and again. A
// scan's outcome depends only on its start, the limit, the text and the
// vocabulary (the token table, the symbol set, IgnoreComment), so it is
// kept per start position and replayed while those stay the same. The
// entries of one generation were all made with one set of those; any
// change starts a new generation, which voids every entry at once (see
// gdVocabulary.h for who starts one).
//
// In this file, in order: TScanMemo (one remembered scan), TgdScanMemo
// (the slots, the generation with its settings, the stepping trust).
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

enum TTokenKind : int32_t;

// One remembered scan.
struct TScanMemo {
  uint64_t key = 0;          // TgdScanMemo::Key(start) of its generation; 0: not valid
  int32_t end = 0;           // where the scan left the position
  TTokenKind kind{};         // what it returned
  int32_t lineFeeds = 0;     // line feeds the blank skipping passed
  int32_t afterLastLf = 0;   // the position just after the last of them
  int32_t textId = -1;       // id of `text` in the scanner's text ids once asked for; -1 before
  uint32_t textIdEpoch = 0;  // the text-id epoch textId and tag belong to; 0: none
  void* tag = nullptr;       // what the interpreter attached (TokenTag), in that epoch
  std::string text;          // TokenStr
  std::u16string wide;       // WideTokenStr
};

class TgdScanMemo {
 public:
  // Slots of the memo (direct-mapped by start position): covers loop bodies
  // and routines of a few thousand bytes without two starts sharing a slot.
  static constexpr size_t kSlots = 4096;

  TgdScanMemo() : FSlots(std::make_unique<TScanMemo[]>(kSlots)) {}

  // The slot a scan from `pos` is remembered in.
  TScanMemo& Slot(int32_t pos) { return FSlots[static_cast<uint32_t>(pos) & (kSlots - 1)]; }
  // The key a valid entry of this generation started at `start` carries:
  // the generation (1 or more) and the position (1 or more), so that one
  // comparison tells both.
  uint64_t Key(int32_t start) const { return MemoKey(FGeneration, start); }
  // The entry of this generation that scanned from `pos`, or null.
  TScanMemo* Hit(int32_t pos) {
    TScanMemo& m = Slot(pos);
    return m.key == Key(pos) ? &m : nullptr;
  }
  // The same for a trusted step: null also while the settings are not
  // trusted (the untrusted key matches no entry).
  TScanMemo* StepHit(int32_t pos) {
    TScanMemo& m = Slot(pos);
    return m.key == (FStepBase | static_cast<uint32_t>(pos)) ? &m : nullptr;
  }

  // Whether this generation was scanned with these settings.
  bool Matches(int32_t limit, uint64_t vocabulary, const std::bitset<256>& symbols) const {
    return limit == FLimit && vocabulary == FVocabulary && symbols == FSymbols;
  }
  // The symbol set this generation scanned with.
  const std::bitset<256>& Symbols() const { return FSymbols; }
  // Starts a new generation for these settings.
  void Renew(int32_t limit, uint64_t vocabulary, const std::bitset<256>& symbols) {
    Invalidate();
    FLimit = limit;
    FVocabulary = vocabulary;
    FSymbols = symbols;
  }
  // Starts a new generation with the same settings (a new text).
  void Invalidate() {
    Distrust();
    if (++FGeneration == kUntrustedGeneration) {  // wrapped: no old entry may look current
      for (size_t i = 0; i < kSlots; ++i) FSlots[i].key = 0;
      FGeneration = 1;
    }
  }

  // Stepping replays without comparing the settings from now on: they are
  // this generation's (the caller has just compared them).
  void Trust() { FStepBase = Key(0); }
  // The settings may change: stepping compares them again.
  void Distrust() { FStepBase = MemoKey(kUntrustedGeneration, 0); }
  // Whether stepping trusts the generation of the entry with key `key`.
  bool Trusts(uint64_t key) const { return (FStepBase >> 32) == (key >> 32); }

 private:
  static uint64_t MemoKey(uint32_t generation, int32_t start) {
    return (uint64_t{generation} << 32) | static_cast<uint32_t>(start);
  }
  // The generation FStepBase carries while the settings are not trusted:
  // no entry ever has it.
  static constexpr uint32_t kUntrustedGeneration = UINT32_MAX;

  std::unique_ptr<TScanMemo[]> FSlots;  // the entries, kSlots of them
  uint32_t FGeneration = 1;             // entries of other generations are stale
  int32_t FLimit = -1;                  // the scan limit this generation scanned with
  uint64_t FVocabulary = 0;             // the vocabulary version it scanned with; 0: none yet
  std::bitset<256> FSymbols;            // the symbol set it scanned with
  // Key(0) while this generation's settings are known to be the stepping
  // ones and no code outside the engine has had a chance to change them
  // since (see TDeferredHistory); otherwise the untrusted key, which
  // matches no entry, so that every step compares the settings first.
  uint64_t FStepBase = MemoKey(kUntrustedGeneration, 0);
};
