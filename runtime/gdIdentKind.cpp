// The names of the identifier kinds, indexed by the TIdentKind ordinal.
#include "runtime/gdIdentKind.h"

#include <iterator>

namespace {

// Order matters: entry i names the kind with ordinal i.
constexpr const char* kIdentKindNames[] = {
    "idKeyWord",   "idConst",     "idVariable",      "idObjectVariable",
    "idFunction",  "idProcedure", "idDefineFunc",    "idDefineProc",
    "idBasicType", "idClass",     "idLocalVariable",
};
static_assert(std::size(kIdentKindNames) == kIdentKindCount);

}  // namespace

const char* IdentKindName(int kind) {
  if (kind < 0 || kind >= kIdentKindCount) return "";
  return kIdentKindNames[kind];
}
