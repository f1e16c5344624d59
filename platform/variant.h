// The variant value type: every value a script computes with.
//
// A Variant holds one kind of value (see VarKind). Numbers live inline and
// never allocate; strings, wide strings and arrays are shared,
// reference-counted buffers, so copying a variant is cheap. The reference
// count is not atomic: the system runs on one thread.
//
// A text variant sees the first len units of its buffer. Texts only ever
// grow at the buffer's end: appending to a text that ends where its buffer's
// used part ends writes into the buffer's spare room (see AppendText), and
// every other holder keeps seeing its own, shorter length. So building a
// text piece by piece costs time in proportion to its length, and what a
// holder sees never changes.
//
// A WideString whose text is ASCII may hold it as bytes, in the buffer of a
// String (see WideOf): ASCII characters have the same values in code page
// 950 and UTF-16, so storing a narrow text, which makes it wide, and reading
// it back as code page 950 then cost no conversion. Only this file's
// accessors and the buffers know the difference.
//
// The rules of the operators, comparisons and conversions are in
// variant_ops.h; this file holds the type, its constructors and accessors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lv {

// The most memory one text may take: bytes of a code page 950 text, two
// bytes per unit of a wide text. No script needs texts near this size (an
// editor line, a message, a file's worth of report), and the bound keeps a
// runaway loop such as "s := s + s" from eating the machine: two texts at the
// bound, the old and the new, stay well below 1 GB. Building a longer text
// raises ETextTooLong (platform/exception.h).
constexpr size_t kMaxTextBytes = size_t{256} << 20;

// Raises ETextTooLong naming kMaxTextBytes.
[[noreturn, gnu::cold]] void ThrowTextTooLong();

enum class VarKind : uint8_t {
  Empty,       // unassigned
  Null,        // no value
  Boolean,     // True is -1 in arithmetic
  Int8,        // signed 8-bit
  UInt8,       // unsigned 8-bit
  Int16,       // signed 16-bit
  UInt16,      // unsigned 16-bit
  Int32,       // signed 32-bit
  UInt32,      // unsigned 32-bit
  Int64,       // signed 64-bit
  Single,      // 32-bit float
  Double,      // 64-bit float
  Currency,    // 64-bit fixed point, four decimals (value * 10000)
  Date,        // day count since 1899-12-30 as a double; fraction = time
  String,      // code page 950 bytes
  WideString,  // UTF-16
  Array,       // one-dimensional array of variants with a lower bound
  Ref,         // reference to another variant's storage (by-reference item)
};

// The classic type name of a kind, used in the value library's messages:
// "Empty", "Null", "Boolean", "ShortInt", "Byte", "Smallint", "Word",
// "Integer", "LongWord", "Int64", "Single", "Double", "Currency", "Date",
// "String", "OleStr", "Array", "Variant".
const char* VarKindName(VarKind k);

class Variant {
 public:
  // Construction. The plain constructors cover the common kinds; the
  // named factories the rest.
  Variant() noexcept : h_{VarKind::Empty}, i_(0) {}
  Variant(bool b) noexcept : h_{VarKind::Boolean}, i_(b ? 1 : 0) {}
  Variant(int32_t v) noexcept : h_{VarKind::Int32}, i_(v) {}
  Variant(int64_t v) noexcept : h_{VarKind::Int64}, i_(v) {}
  Variant(double v) noexcept : h_{VarKind::Double}, d_(v) {}
  Variant(const char* s) = delete;  // say FromString or FromWide
  static Variant Null() noexcept;
  static Variant Empty() noexcept { return Variant(); }
  static Variant Int8(int8_t v) noexcept;
  static Variant UInt8(uint8_t v) noexcept;
  static Variant Int16(int16_t v) noexcept;
  static Variant UInt16(uint16_t v) noexcept;
  static Variant UInt32(uint32_t v) noexcept;
  static Variant Single(float v) noexcept;
  static Variant Currency(int64_t scaled) noexcept;  // value * 10000
  static Variant Date(double days) noexcept;
  // The text factories raise ETextTooLong for a text over kMaxTextBytes.
  static Variant FromString(std::string cp950);
  static Variant FromWide(std::u16string utf16);
  // The WideString of code page 950 text, as FromWide(cp950::ToUtf16(cp950))
  // gives it: an ASCII text is widened straight into the new buffer.
  static Variant WideFromNarrow(std::string_view cp950);
  // The WideString the String `narrow` becomes when stored, with the value
  // WideFromNarrow gives: an ASCII text shares `narrow`'s buffer, held as
  // bytes, so nothing is copied.
  static Variant WideOf(const Variant& narrow);
  static Variant FromArray(std::vector<Variant> elems, int32_t low = 0);
  static Variant RefTo(Variant* target) noexcept;  // not owned

  // Copying a buffered kind adds one to the buffer's count; the union is
  // copied as its widest member (i_ shares storage with d_, rep_, ref_).
  // Inline: numbers pass through here on every operation.
  Variant(const Variant& o) noexcept : h_(o.h_), i_(o.i_) { Retain(); }
  Variant(Variant&& o) noexcept : h_(o.h_), i_(o.i_) {
    o.h_.kind = VarKind::Empty;
    o.i_ = 0;
  }
  Variant& operator=(const Variant& o) noexcept {
    o.Retain();  // first, so that assigning a variant to itself keeps the buffer
    Release();
    h_ = o.h_;
    i_ = o.i_;
    return *this;
  }
  Variant& operator=(Variant&& o) noexcept {
    if (this != &o) {
      Release();
      h_ = o.h_;
      i_ = o.i_;
      o.h_.kind = VarKind::Empty;
      o.i_ = 0;
    }
    return *this;
  }
  ~Variant() { Release(); }
  // Empties the variant, as assigning Variant() would, without a
  // temporary to move from and destroy.
  void Clear() noexcept {
    Release();
    h_ = Head{VarKind::Empty};
    i_ = 0;
  }

  VarKind Kind() const noexcept { return h_.kind; }
  bool IsEmpty() const noexcept { return h_.kind == VarKind::Empty; }
  bool IsNull() const noexcept { return h_.kind == VarKind::Null; }
  bool IsStringKind() const noexcept {
    return h_.kind == VarKind::String || h_.kind == VarKind::WideString;
  }
  bool IsArray() const noexcept { return h_.kind == VarKind::Array; }
  bool IsRef() const noexcept { return h_.kind == VarKind::Ref; }

  // Raw access; each requires the matching kind (checked in debug builds).
  bool RawBool() const noexcept { return i_ != 0; }
  int64_t RawInt() const noexcept { return i_; }  // every integer kind
  uint64_t RawUInt() const noexcept { return (uint64_t)i_; }
  double RawDouble() const noexcept { return d_; }  // Double and Date
  float RawSingle() const noexcept { return (float)d_; }
  int64_t RawCurrency() const noexcept { return i_; }  // scaled by 10000
  std::string_view RawString() const noexcept;         // String
  // WideString. One held as bytes is widened, once, into a buffer beside
  // them; the text routines read such a text through TextBytes instead.
  std::u16string_view RawWide() const;
  int32_t ArrayLow() const noexcept;                        // Array
  const std::vector<Variant>& ArrayElems() const noexcept;  // Array
  Variant* RefTarget() const noexcept { return ref_; }      // Ref
  // The code page 950 bytes a text holds as they are: a String's, or those of
  // a WideString held as bytes (ASCII, the same values). False for every
  // other variant, whose code page 950 form takes a conversion.
  bool TextBytes(std::string_view& bytes) const noexcept {
    if (h_.kind != VarKind::String && !(h_.kind == VarKind::WideString && h_.bytes)) return false;
    bytes = OwnBytes();
    return true;
  }

  // `left` followed by `right`, both of kind String or both WideString.
  // When `left` ends where its buffer's used part ends, the result shares
  // that buffer and `right` is written into its spare room, which grows
  // geometrically (never past kMaxTextBytes); otherwise the result gets a
  // buffer of its own with room for both. ETextTooLong when the result
  // would pass kMaxTextBytes.
  static Variant AppendText(const Variant& left, const Variant& right);
  // The same for a `left` of kind String and the code page 950 bytes
  // `right`, which need no variant of their own (the text form of a number
  // joined to a text).
  static Variant AppendText(const Variant& left, std::string_view right);

  // Follows a Ref to the variant it refers to (itself otherwise).
  const Variant& Deref() const noexcept { return h_.kind == VarKind::Ref ? *ref_ : *this; }
  Variant& Deref() noexcept { return h_.kind == VarKind::Ref ? *ref_ : *this; }

 private:
  // A number of `kind` held in the integer / floating-point member.
  static Variant WithInt(VarKind kind, int64_t v) noexcept {
    Variant r;
    r.h_.kind = kind;
    r.i_ = v;
    return r;
  }
  static Variant WithDouble(VarKind kind, double v) noexcept {
    Variant r;
    r.h_.kind = kind;
    r.d_ = v;
    return r;
  }

  // Shared buffers of the three kinds that own memory; each starts with the
  // reference count of Rep and is freed when the last variant lets go.
  struct Rep {
    uint32_t refs = 1;  // variants sharing this buffer
    // The buffers come from the per-thread block pool (platform/block_pool.h):
    // texts are made and dropped on almost every step of a script.
    static void* operator new(size_t bytes);
    static void operator delete(void* p, size_t bytes) noexcept;
  };
  struct StringRep;  // String: code page 950 bytes
  struct WideRep;    // WideString: UTF-16 units
  struct ArrayRep;   // Array: the elements and the lower bound
  void Retain() const noexcept {
    if (HasRep()) ++rep_->refs;
  }
  void Release() noexcept {
    if (HasRep() && --rep_->refs == 0) Free();
  }
  void Free() noexcept;  // deletes the buffer whose count reached zero
  static Variant AppendMixedWide(const Variant& left, const Variant& right);
  // The bytes of a String, or of a WideString held as bytes.
  std::string_view OwnBytes() const noexcept;
  bool HasRep() const noexcept {
    return h_.kind == VarKind::String || h_.kind == VarKind::WideString ||
           h_.kind == VarKind::Array;
  }

  // What the union holds. One struct, so that a copy moves it in one step.
  struct Head {
    VarKind kind;        // which member of the union is live
    bool bytes = false;  // WideString: the text is ASCII, held as bytes in a StringRep
    uint32_t len = 0;    // String, WideString: units of the buffer this holder sees
  };
  Head h_;
  union {
    int64_t i_;     // Boolean (0/1), integer kinds, Currency (scaled)
    double d_;      // Single, Double, Date
    Rep* rep_;      // String, WideString, Array
    Variant* ref_;  // Ref
  };
};

}  // namespace lv
