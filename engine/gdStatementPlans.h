// What the start of a statement that begins with an identifier came to,
// remembered per position so that running it again costs no lookup: the
// control statement its keyword opens, or the target of its assignment
// with the steps that read up to its ":=". Part of the engine's inside.
//
// Like every answer the lookups give, a plan holds under one vocabulary
// version, in one routine and section; an assignment's target is a cell
// of a constant or global (which lives as long as the version) or a fixed
// local by its place (parameters, declared locals, result: every call of
// the routine has them in the same order). A start that classified a
// name another call might not find the same way is not remembered.
//
// In this file: TgdStatementPlans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/gdPositionSlots.h"
#include "engine/gdStringParser.h"
#include "platform/variant.h"

class TProcObj;

class TgdStatementPlans {
 public:
  struct TSlot {
    int32_t pos = 0;                     // where the identifier starts; 0: nothing
    uint64_t version = 0;                // the vocabulary version it was read under
    const TProcObj* owner = nullptr;     // the routine whose call it was read in (LocalsOwner)
    int32_t section = 0;                 // the section it was read in (TScriptSection)
    uint8_t action = 0;                  // what the statement is (TStmtAction)
    int32_t local = -1;                  // an assignment's target: a fixed local's place, or
    lv::Variant* cell = nullptr;         // the cell of a global
    uint64_t overwrites = 0;             // MemoOverwrites() when `steps` was recorded
    TgdStringParser::TStepsTaken steps;  // an assignment's steps from the identifier to ":="
  };

  TSlot& SlotFor(int32_t pos) { return slots_.SlotFor(pos); }

 private:
  TPositionSlots<TSlot> slots_;  // by the statement's start
};
