// The kinds of identifier (TIdentKind), their count and their names.
//
// The ordinals are what the identifier table's IdentType column holds. They
// live below the engine because both sides write rows of that table: the
// interpreter its built-in vocabulary and the script's names, the routine
// library its routines and constants.
//
// In this file: TIdentKind, kIdentKindCount, IdentKindName.
#pragma once

#include <cstdint>

// The kind of an identifier. The ordinals are stored in the identifier
// table's IdentType column, so the order is fixed.
enum TIdentKind : int32_t {
  idKeyWord = 0,     // reserved word of the grammar
  idConst,           // named constant; value in FConsts under the key
  idVariable,        // global variable; value in FVariables under the key
  idObjectVariable,  // object variable; object in FObjVariables under the key
  idFunction,        // built-in function of the routine library
  idProcedure,       // built-in procedure of the routine library
  idDefineFunc,      // function defined by the script
  idDefineProc,      // procedure defined by the script
  idBasicType,       // basic type name
  idClass,           // class type name
  idLocalVariable,   // parameter or local of the current routine (no table row)
};
constexpr int kIdentKindCount = idLocalVariable + 1;  // the last kind stays last

// "idKeyWord" .. "idLocalVariable"; "" outside the range.
const char* IdentKindName(int kind);
