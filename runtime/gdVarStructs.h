// Unit gdVarStructs: the containers that keep values by name, and the
// formatting of variants by a format text.
//
//   TCommandItem   a code, a name and a value
//   TCommandList   an ordered list owning its items; Data packs it into one
//                  variant and rebuilds it from one
//   TVarStringList a sorted, case-insensitive list of names each owning one
//                  variant at a fixed address
//   FormatVariant  formats an array of variants by a format text
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/stringlist.h"
#include "platform/variant.h"

class TCommandItem {
 public:
  TCommandItem() = default;
  TCommandItem(int32_t code, std::string msg, lv::Variant value)
      : Code(code), Msg(std::move(msg)), Value(std::move(value)) {}
  virtual ~TCommandItem() = default;
  // Copies Code, Msg and Value from `source`.
  virtual void Assign(const TCommandItem& source);

  int32_t Code = 0;   // 0: value parameter or local; 1: by-reference parameter
  std::string Msg;    // the item's name, code page 950
  lv::Variant Value;  // the item's value (a Ref for a by-reference parameter)
};

class TCommandList {
 public:
  TCommandList() = default;
  virtual ~TCommandList();
  TCommandList(const TCommandList&) = delete;
  TCommandList& operator=(const TCommandList&) = delete;

  // Appends an item holding copies of the three values. Inline for an item
  // Recycle kept (the argument lists' every call); a recycled item mostly
  // gets its old name again, so the name is compared before it is copied.
  // A value handed over as a temporary is taken over, not copied.
  template <class V>
  void add(int32_t code, const std::string& msg, V&& value) {
    FStampTag = nullptr;
    if (FCount == FItems.size()) return AddNew(code, msg, value);
    TCommandItem& item = *FItems[FCount++];
    item.Code = code;
    if (!SameName(item.Msg, msg)) item.Msg = msg;
    item.Value = std::forward<V>(value);
  }
  void Clear();  // deletes every item, last first
  // Empties the list like Clear, but keeps the items for the next add: a
  // list refilled again and again (the interpreter's argument lists)
  // allocates nothing once warm. The values stay in the items until
  // something is stored over them (add, Refill's caller) or ReleaseValues.
  void Recycle() { FCount = 0; }
  // Releases the values of every item kept, in the list or not (an idle
  // list holds no text alive).
  void ReleaseValues();
  void Delete(int index);  // nothing happens outside 0..Count-1
  // ---- refilling from one template ----
  // A list emptied by Recycle and filled again and again with items of the
  // same codes and names (the interpreter's frames of one routine) need not
  // write them each time: Stamp marks the items the list holds now as made
  // for `tag` under `version`, until anything else adds, deletes or
  // rebuilds items; Refill, on the list emptied, makes those items its own
  // again (their values as Recycle left them, for the caller to store
  // over) and is true, or
  // does nothing and is false when the stamp is not that one of `count`
  // items.
  void Stamp(const void* tag, uint64_t version) {
    FStampTag = tag;
    FStampVersion = version;
    FStampCount = FCount;
  }
  bool Refill(const void* tag, uint64_t version, size_t count) {
    if (FStampTag != tag || FStampVersion != version || FStampCount != count || FCount != 0)
      return false;
    FCount = count;
    return true;
  }
  // Null outside 0..Count-1.
  TCommandItem* GetItem(int index) const {
    return index >= 0 && index < GetCount() ? FItems[static_cast<size_t>(index)].get() : nullptr;
  }
  // Item `index`, which the caller knows is in 0..Count-1 (the compiled
  // paths, whose indexes are the routine's fixed items): no range check.
  TCommandItem& ItemAt(int index) const { return *FItems[static_cast<size_t>(index)]; }
  int GetCount() const { return static_cast<int>(FCount); }
  int Count() const { return GetCount(); }
  TCommandItem* Items(int index) const { return GetItem(index); }
  // Position of the first item whose Msg equals `name` byte for byte; -1.
  int indexOf(std::string_view name) const {
    for (size_t i = 0; i < FCount; ++i)
      if (SameName(FItems[i]->Msg, name)) return static_cast<int>(i);
    return -1;
  }
  // Byte-for-byte equality as indexOf compares names, done in place: names
  // are short, so a few word compares settle it without a library call.
  static bool SameName(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 8) {
      if (n > 16) return std::memcmp(x, y, n) == 0;
      return Load<uint64_t>(x) == Load<uint64_t>(y) &&
             Load<uint64_t>(x + n - 8) == Load<uint64_t>(y + n - 8);
    }
    if (n >= 4)
      return Load<uint32_t>(x) == Load<uint32_t>(y) &&
             Load<uint32_t>(x + n - 4) == Load<uint32_t>(y + n - 4);
    if (n == 0) return true;
    return x[0] == y[0] && x[n / 2] == y[n / 2] && x[n - 1] == y[n - 1];
  }

  // The packed form: Null for an empty list, else an array (0..n-1) of
  // arrays (0..2) of Code as Int32, Msg as wide string and Value.
  lv::Variant GetData() const;
  // Rebuilds the list from a packed form (values normalised as stored);
  // Null empties it; any other non-array value leaves it as it is.
  void SetData(const lv::Variant& value);
  lv::Variant Data() const { return GetData(); }

 private:
  // add when no recycled item is left: a new one.
  void AddNew(int32_t code, const std::string& msg, const lv::Variant& value);
  // A word read from unaligned bytes (the compiler makes it one load).
  template <class T>
  static T Load(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }

  // The items: the first FCount are the list's, in order; the ones after
  // them are emptied items Recycle kept for add to fill again.
  std::vector<std::unique_ptr<TCommandItem>> FItems;
  size_t FCount = 0;  // items in the list
  // The stamp (see Stamp): whose items the first FStampCount ones are, and
  // under which version; null: none.
  const void* FStampTag = nullptr;
  uint64_t FStampVersion = 0;
  size_t FStampCount = 0;
};

class TVarStringList : public lv::StringListOf<lv::Variant> {
 public:
  TVarStringList() : lv::StringListOf<lv::Variant>(/*sorted=*/true, /*caseSensitive=*/false) {}
  ~TVarStringList() override;

  // Adds `name` owning a copy of `value`; a name already present (letter
  // case ignored) keeps its entry and value.
  void AddVariant(const std::string& name, const lv::Variant& value);
  void Clear() override;
  // Throws "List index out of bounds (%d)" outside the list.
  void Delete(int index) override;
  // The stored variant: by position (null past the end; a negative index
  // throws), or by name (null when absent).
  lv::Variant* VarObjs(int index) const;
  lv::Variant* VarObjs(const std::string& name) const;
};

// Formats `args` (a one-dimensional array of variants from index 0) by
// `fmt`: every "%" starts a piece that runs to the next blank and takes the
// next argument. Errors: "Variant or safe array index out of bounds" when
// the pieces outnumber the arguments, the value library's invalid-argument
// error when `args` is no array, and the format routine's own messages.
std::string FormatVariant(const std::string& fmt, const lv::Variant& args);
