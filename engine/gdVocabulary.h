// The vocabulary version: one counter for everything that decides what the
// words of a script mean, and the one place that says which change renews
// which cache of the engine.
//
// Bumped (TgdStringParser::VocabularyChanged) by every change of
//   - the token alias table (its change notice),
//   - the symbol set (a public field: noticed by the next scan that is not
//     a trusted replay, see TDeferredHistory),
//   - IgnoreComment,
//   - the identifier table (its change notice),
//   - the routine lists, built-in and script (their change notices),
//   - and at the start of every run and check: the host may have changed
//     the constants and the global values between runs, and the lookup
//     answers hold pointers to their cells.
//
// Keyed on the vocabulary version:
//   - the scanner's alias index of the token table, rebuilt when the
//     version it was built at is no longer Version() (on the reference
//     path too: it is the table itself, read through an index, not a
//     memory of earlier scans);
//   and valid while the version they recorded equals Current():
//   - the interpreter's answers per name (TNameInfo): the identifier-table
//     lookup, the routine found, the keyword rows, the learnt local
//     position,
//   - the scan memo's settings: a new version starts a new memo generation
//     at the next scan that compares them.
//
// Keys that are not the vocabulary:
//   - the scan memo generation (gdScanMemo.h): also renewed by a new text
//     (InitParser) and a new scan limit; stepping's trust is the same key
//     in its trusted form, given up at every change of the settings and
//     whenever the deferred history starts, pauses or ends;
//   - the text-id epoch (gdTextIds.h): the per-name table is indexed by
//     ids, so it is emptied when the ids are given out afresh; a memo
//     entry's remembered id and the interpreter's tag on it (a pointer
//     into that table) hold while the entry's epoch is the current one.
//     A literal's value (a number, a narrow text) depends on its text
//     alone and lives as long as the text's entry (the reference path
//     makes it afresh each time).
//
// The reference path (TgdInterpreter::SetReferencePath) makes Current()
// kNever, which no recorded version equals (nor the 0 of a cache that has
// recorded none yet): nothing learnt is ever trusted, so every token is
// scanned and every name looked up afresh (the scanner then never trusts
// its stepping either).
//
// In this file: TgdVocabulary.
#pragma once

#include <cstdint>

class TgdVocabulary {
 public:
  // What Current() is on the reference path: a version never reached.
  static constexpr uint64_t kNever = UINT64_MAX;

  // The version a cache records with what it learns; 1 or more.
  uint64_t Version() const { return FVersion; }
  // What a recorded version must equal to be trusted: Version(), or kNever
  // on the reference path.
  uint64_t Current() const { return FCurrent; }
  // Something that words depend on changed.
  void Bump() {
    ++FVersion;
    if (FCurrent != kNever) FCurrent = FVersion;
  }
  // On: nothing recorded is current any more, until it is set off again.
  void SetReference(bool on) { FCurrent = on ? kNever : FVersion; }
  bool Reference() const { return FCurrent == kNever; }

 private:
  // 64 bits: counts every change without wrapping round, so no old record
  // can look current again, and kNever is never reached.
  uint64_t FVersion = 1;  // the current version
  uint64_t FCurrent = 1;  // FVersion, or kNever on the reference path
};
