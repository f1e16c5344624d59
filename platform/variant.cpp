// Storage of the variant type: the shared buffers, the factories, the
// release of a buffer, the accessors of the buffered kinds, the kind names.
//
// Numbers sit in the variant itself. String, WideString and Array point at
// one buffer with a plain (non-atomic) reference count: copying such a
// variant adds one to the count, and the last one out frees it. An array's
// buffer never changes; a text's buffer only grows at its end (AppendText),
// and each text variant remembers how much of it is its own.
#include "platform/variant.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <string>
#include <utility>

#include "platform/block_pool.h"
#include "platform/cp950.h"
#include "platform/exception.h"

namespace lv {

void* Variant::Rep::operator new(size_t bytes) {
  return bytes <= kPoolBlockBytes ? PoolTake() : ::operator new(bytes);
}

void Variant::Rep::operator delete(void* p, size_t bytes) noexcept {
  if (bytes <= kPoolBlockBytes)
    PoolGive(p);
  else
    ::operator delete(p, bytes);
}

struct Variant::StringRep : Variant::Rep {
  std::string text;  // code page 950 bytes; size() is the used part
  // Made when a WideString held as these bytes is first read as UTF-16: its
  // first wide->size() units are the first bytes of `text`, widened.
  std::unique_ptr<std::u16string> wide;

  StringRep() = default;
  explicit StringRep(std::string&& bytes) : text(std::move(bytes)) {}

  // Drops the used part past `len` (the only holder's own text ends there).
  void Cut(size_t len) {
    text.resize(len);
    if (wide && wide->size() > len) wide->resize(len);
  }
};

struct Variant::WideRep : Variant::Rep {
  std::u16string text;  // UTF-16 code units; size() is the used part

  WideRep() = default;
  explicit WideRep(std::u16string&& units) : text(std::move(units)) {}

  void Cut(size_t len) { text.resize(len); }
};

void ThrowTextTooLong() {
  throw ETextTooLong(cp950::Lit("字串長度超過上限(") + std::to_string(kMaxTextBytes) +
                     cp950::Lit("位元組)"));
}

namespace {

// The memory `units` units of a text of `Char` take, against kMaxTextBytes.
template <class Char>
void CheckTextSize(size_t units) {
  if (units > kMaxTextBytes / sizeof(Char)) ThrowTextTooLong();
}

}  // namespace

struct Variant::ArrayRep : Variant::Rep {
  std::vector<Variant> elems;  // the elements, lowest index first
  int32_t low = 0;             // index of elems[0]
};

// ---- construction ----

Variant Variant::Null() noexcept {
  Variant v;
  v.h_.kind = VarKind::Null;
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
  CheckTextSize<char>(cp950.size());
  auto* rep = new StringRep(std::move(cp950));
  Variant r;
  r.h_.kind = VarKind::String;
  r.h_.len = static_cast<uint32_t>(rep->text.size());
  r.rep_ = rep;
  return r;
}

Variant Variant::FromWide(std::u16string utf16) {
  CheckTextSize<char16_t>(utf16.size());
  auto* rep = new WideRep(std::move(utf16));
  Variant r;
  r.h_.kind = VarKind::WideString;
  r.h_.len = static_cast<uint32_t>(rep->text.size());
  r.rep_ = rep;
  return r;
}

Variant Variant::WideFromNarrow(std::string_view cp950) {
  std::unique_ptr<WideRep> rep(new WideRep);
  if (!cp950::WidenAscii(cp950, rep->text)) rep->text = cp950::ToUtf16(cp950);
  CheckTextSize<char16_t>(rep->text.size());
  Variant r;
  r.h_.kind = VarKind::WideString;
  r.h_.len = static_cast<uint32_t>(rep->text.size());
  r.rep_ = rep.release();
  return r;
}

Variant Variant::WideOf(const Variant& narrow) {
  assert(narrow.h_.kind == VarKind::String);
  const std::string_view bytes = narrow.RawString();
  if (!cp950::IsAscii(bytes)) return WideFromNarrow(bytes);
  CheckTextSize<char16_t>(bytes.size());  // the limit of a wide text, however held
  Variant r(narrow);
  r.h_.kind = VarKind::WideString;
  r.h_.bytes = true;
  return r;
}

// ---- appending ----

namespace {

// Appends `add` units taken from `src` (which may lie inside `text` itself)
// to `text`, growing its room geometrically but never past the bound.
template <class Str>
void GrowAndAppend(Str& text, const typename Str::value_type* src, size_t add) {
  using Char = typename Str::value_type;
  const size_t need = text.size() + add;
  if (need > text.capacity()) {
    const size_t most = kMaxTextBytes / sizeof(Char);
    const size_t room = std::min(std::max(need, text.capacity() * 2), most);
    // Reserving may move the text; a source inside it moves along.
    const bool inside = src >= text.data() && src < text.data() + text.size();
    const size_t offset = inside ? static_cast<size_t>(src - text.data()) : 0;
    text.reserve(room);
    if (inside) src = text.data() + offset;
  }
  text.append(src, add);
}

// True when a holder seeing `len` units of `rep` may append in place: its
// text ends where the used part ends, or it is the buffer's only holder
// (then the part past its text is nobody's and is dropped first).
template <class RepT>
bool OwnsEnd(RepT& rep, size_t len) {
  if (rep.text.size() == len) return true;
  if (rep.refs != 1) return false;
  rep.Cut(len);
  return true;
}

// The representation of `left`'s `len` units followed by `right`'s first
// `add`: `left`'s own buffer, appended in place and held once more, when
// `left` may grow it; a new buffer holding both otherwise.
template <class RepT>
RepT* Appended(RepT* left, size_t len, const typename decltype(RepT::text)::value_type* src,
               size_t add) {
  if (OwnsEnd(*left, len)) {
    GrowAndAppend(left->text, src, add);
    ++left->refs;
    return left;
  }
  auto* rep = new RepT;
  rep->text.reserve(len + add);
  rep->text.append(left->text.data(), len);
  rep->text.append(src, add);
  return rep;
}

}  // namespace

Variant Variant::AppendText(const Variant& left, const Variant& right) {
  assert(left.h_.kind == right.h_.kind && left.IsStringKind());
  const bool wide = left.h_.kind == VarKind::WideString;
  const size_t add = right.h_.len;
  const size_t need = size_t{left.h_.len} + add;
  if (wide)
    CheckTextSize<char16_t>(need);
  else
    CheckTextSize<char>(need);
  if (wide && (left.h_.bytes || right.h_.bytes)) return AppendMixedWide(left, right);
  Variant r;
  r.h_.kind = left.h_.kind;
  if (wide)
    r.rep_ = Appended(static_cast<WideRep*>(left.rep_), left.h_.len,
                      static_cast<const WideRep*>(right.rep_)->text.data(), add);
  else
    r.rep_ = Appended(static_cast<StringRep*>(left.rep_), left.h_.len,
                      static_cast<const StringRep*>(right.rep_)->text.data(), add);
  r.h_.len = static_cast<uint32_t>(need);
  return r;
}

// Two wide texts of which one at least is held as bytes. Bytes followed by
// ASCII stay bytes, appended in place as a String would be; anything else
// is UTF-16, the bytes widened.
Variant Variant::AppendMixedWide(const Variant& left, const Variant& right) {
  const size_t need = size_t{left.h_.len} + right.h_.len;
  Variant r;
  r.h_.kind = VarKind::WideString;
  r.h_.len = static_cast<uint32_t>(need);
  if (left.h_.bytes) {
    std::string narrowed;  // the right side's bytes when it is UTF-16 ASCII
    std::string_view add = right.h_.bytes ? right.OwnBytes() : std::string_view();
    if (right.h_.bytes || cp950::NarrowAscii(right.RawWide(), narrowed)) {
      if (!right.h_.bytes) add = narrowed;
      r.rep_ = Appended(static_cast<StringRep*>(left.rep_), left.h_.len, add.data(), add.size());
      r.h_.bytes = true;
      return r;
    }
    auto* rep = new WideRep;
    rep->text.reserve(need);
    for (char c : left.OwnBytes()) rep->text += static_cast<char16_t>(c);
    rep->text.append(right.RawWide());
    r.rep_ = rep;
    return r;
  }
  std::u16string widened;  // the right side's bytes as UTF-16
  cp950::WidenAscii(right.OwnBytes(), widened);
  r.rep_ = Appended(static_cast<WideRep*>(left.rep_), left.h_.len, widened.data(), widened.size());
  return r;
}

Variant Variant::AppendText(const Variant& left, std::string_view right) {
  assert(left.h_.kind == VarKind::String);
  const size_t need = size_t{left.h_.len} + right.size();
  CheckTextSize<char>(need);
  Variant r;
  r.h_.kind = VarKind::String;
  r.rep_ = Appended(static_cast<StringRep*>(left.rep_), left.h_.len, right.data(), right.size());
  r.h_.len = static_cast<uint32_t>(need);
  return r;
}

Variant Variant::FromArray(std::vector<Variant> elems, int32_t low) {
  auto* rep = new ArrayRep;
  rep->elems = std::move(elems);
  rep->low = low;
  Variant r;
  r.h_.kind = VarKind::Array;
  r.rep_ = rep;
  return r;
}

Variant Variant::RefTo(Variant* target) noexcept {
  Variant r;
  r.h_.kind = VarKind::Ref;
  r.ref_ = target;
  return r;
}

// ---- release ----

void Variant::Free() noexcept {
  static_assert(sizeof(StringRep) <= kPoolBlockBytes && sizeof(WideRep) <= kPoolBlockBytes &&
                    sizeof(ArrayRep) <= kPoolBlockBytes,
                "every buffer header fits one pool block");
  switch (h_.kind) {
    case VarKind::String:
      delete static_cast<StringRep*>(rep_);
      break;
    case VarKind::WideString:
      if (h_.bytes)
        delete static_cast<StringRep*>(rep_);
      else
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

std::string_view Variant::RawString() const noexcept {
  assert(h_.kind == VarKind::String);
  if (h_.kind != VarKind::String) return {};
  return {static_cast<const StringRep*>(rep_)->text.data(), h_.len};
}

std::u16string_view Variant::RawWide() const {
  assert(h_.kind == VarKind::WideString);
  if (h_.kind != VarKind::WideString) return {};
  if (!h_.bytes) return {static_cast<const WideRep*>(rep_)->text.data(), h_.len};
  // All of the used part is widened, not just this holder's text, so that
  // reading a shorter holder of the same buffer afterwards moves nothing.
  auto* rep = static_cast<StringRep*>(rep_);
  if (!rep->wide) rep->wide = std::make_unique<std::u16string>();
  std::u16string& wide = *rep->wide;
  for (size_t i = wide.size(); i < rep->text.size(); ++i)
    wide += static_cast<char16_t>(static_cast<unsigned char>(rep->text[i]));
  return {wide.data(), h_.len};
}

std::string_view Variant::OwnBytes() const noexcept {
  return {static_cast<const StringRep*>(rep_)->text.data(), h_.len};
}

int32_t Variant::ArrayLow() const noexcept {
  assert(h_.kind == VarKind::Array);
  if (h_.kind != VarKind::Array) return 0;
  return static_cast<const ArrayRep*>(rep_)->low;
}

const std::vector<Variant>& Variant::ArrayElems() const noexcept {
  static const std::vector<Variant> kNone;
  assert(h_.kind == VarKind::Array);
  if (h_.kind != VarKind::Array) return kNone;
  return static_cast<const ArrayRep*>(rep_)->elems;
}

// ---- kind names ----

namespace {
// Indexed by VarKind (order matters); the names of the classic value
// library's messages.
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
