// Storage of the variant type: the shared buffers, the factories, the
// release of a buffer, the accessors of the buffered kinds, the kind names.
//
// Numbers sit in the variant itself. String, WideString and Array point at
// one immutable buffer with a plain (non-atomic) reference count: copying
// such a variant adds one to the count, and the last one out frees it.
#include "platform/variant.h"

#include <cassert>
#include <utility>

namespace lv {

struct Variant::StringRep : Variant::Rep {
  std::string text;  // code page 950 bytes
};

struct Variant::WideRep : Variant::Rep {
  std::u16string text;  // UTF-16 code units
};

struct Variant::ArrayRep : Variant::Rep {
  std::vector<Variant> elems;  // the elements, lowest index first
  int32_t low = 0;             // index of elems[0]
};

// ---- construction ----

Variant Variant::Null() noexcept {
  Variant v;
  v.kind_ = VarKind::Null;
  return v;
}

Variant Variant::Int8(int8_t v) noexcept {
  return WithInt(VarKind::Int8, v);
}

Variant Variant::UInt8(uint8_t v) noexcept {
  return WithInt(VarKind::UInt8, v);
}

Variant Variant::Int16(int16_t v) noexcept {
  return WithInt(VarKind::Int16, v);
}

Variant Variant::UInt16(uint16_t v) noexcept {
  return WithInt(VarKind::UInt16, v);
}

Variant Variant::UInt32(uint32_t v) noexcept {
  return WithInt(VarKind::UInt32, v);
}

Variant Variant::Single(float v) noexcept {
  return WithDouble(VarKind::Single, v);
}

Variant Variant::Currency(int64_t scaled) noexcept {
  return WithInt(VarKind::Currency, scaled);
}

Variant Variant::Date(double days) noexcept {
  return WithDouble(VarKind::Date, days);
}

Variant Variant::FromString(std::string cp950) {
  auto* rep = new StringRep;
  rep->text = std::move(cp950);
  Variant r;
  r.kind_ = VarKind::String;
  r.rep_ = rep;
  return r;
}

Variant Variant::FromWide(std::u16string utf16) {
  auto* rep = new WideRep;
  rep->text = std::move(utf16);
  Variant r;
  r.kind_ = VarKind::WideString;
  r.rep_ = rep;
  return r;
}

Variant Variant::FromArray(std::vector<Variant> elems, int32_t low) {
  auto* rep = new ArrayRep;
  rep->elems = std::move(elems);
  rep->low = low;
  Variant r;
  r.kind_ = VarKind::Array;
  r.rep_ = rep;
  return r;
}

Variant Variant::RefTo(Variant* target) noexcept {
  Variant r;
  r.kind_ = VarKind::Ref;
  r.ref_ = target;
  return r;
}

// ---- release ----

void Variant::Free() noexcept {
  switch (kind_) {
    case VarKind::String:
      delete static_cast<StringRep*>(rep_);
      break;
    case VarKind::WideString:
      delete static_cast<WideRep*>(rep_);
      break;
    default:
      delete static_cast<ArrayRep*>(rep_);
      break;
  }
}

// ---- accessors of the buffered kinds ----
// A wrong kind is a programming error; release builds answer with an empty
// value instead of reading a foreign buffer.

const std::string& Variant::RawString() const noexcept {
  static const std::string kNone;
  assert(kind_ == VarKind::String);
  if (kind_ != VarKind::String) return kNone;
  return static_cast<const StringRep*>(rep_)->text;
}

const std::u16string& Variant::RawWide() const noexcept {
  static const std::u16string kNone;
  assert(kind_ == VarKind::WideString);
  if (kind_ != VarKind::WideString) return kNone;
  return static_cast<const WideRep*>(rep_)->text;
}

int32_t Variant::ArrayLow() const noexcept {
  assert(kind_ == VarKind::Array);
  if (kind_ != VarKind::Array) return 0;
  return static_cast<const ArrayRep*>(rep_)->low;
}

const std::vector<Variant>& Variant::ArrayElems() const noexcept {
  static const std::vector<Variant> kNone;
  assert(kind_ == VarKind::Array);
  if (kind_ != VarKind::Array) return kNone;
  return static_cast<const ArrayRep*>(rep_)->elems;
}

// ---- kind names ----

namespace {
// Indexed by VarKind; the names of the classic value library's messages.
constexpr const char* kKindNames[] = {
    "Empty", "Null",   "Boolean", "ShortInt", "Byte", "Smallint", "Word",   "Integer", "LongWord",
    "Int64", "Single", "Double",  "Currency", "Date", "String",   "OleStr", "Array",   "Variant",
};
static_assert(sizeof(kKindNames) / sizeof(kKindNames[0]) == static_cast<size_t>(VarKind::Ref) + 1,
              "one name per kind");
}  // namespace

const char* VarKindName(VarKind k) {
  auto i = static_cast<size_t>(k);
  return i < sizeof(kKindNames) / sizeof(kKindNames[0]) ? kKindNames[i] : "Variant";
}

}  // namespace lv
