// Statements read without being run, remembered so that reading one again
// costs no scanning: the branch an if does not take, the body of a loop
// that does not run.
//
// Reading a statement with the execute flag off computes nothing, calls
// nothing and assigns nothing: all it leaves is where the scanner stands
// (positions, row, column, latest token, token history), the names it
// classified, and any grammar error. So once such a statement has been read
// without an error, and without classifying a name that another pass might
// not find the same way (a name created, a local that not every call of the
// routine has), reading it again from the same place, under the same
// vocabulary version and memo generation, in the same routine, would do
// exactly the same: the scanner is simply put where the reading left it.
// Less native stack than the first reading had, or the reference path,
// send the statement through the parser again. (Hosts see nothing of a
// statement that does not run: it is shown no pause and checks no stop.)
//
// In this file: TgdSkipCache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/gdPositionSlots.h"
#include "engine/gdStringParser.h"

class TProcObj;

class TgdSkipCache {
 public:
  // One statement read without being run.
  struct TSlot {
    int32_t pos = 0;                  // where it starts; 0: nothing remembered
    uint64_t version = 0;             // the vocabulary version it was read under
    const TProcObj* owner = nullptr;  // the routine whose call it was read in (LocalsOwner)
    int32_t section = 0;              // the section it was read in (TScriptSection)
    bool hasLocals = false;           // whether a list of locals was installed
    uintptr_t headroom = 0;           // native stack above the expression limit it had
    // The scanner's MemoOverwrites() when every scan `steps` refers to was
    // last known to be remembered.
    uint64_t overwrites = 0;
    TgdStringParser::TStepsTaken steps;  // where the reading left the scanner
  };

  // The slot for a statement starting at `pos` (one statement per slot, a
  // later one taking the place).
  TSlot& SlotFor(int32_t pos) { return slots_.SlotFor(pos); }

 private:
  TPositionSlots<TSlot> slots_;  // by the statement's start
};
