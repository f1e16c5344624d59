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
#include <memory>
#include <string>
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

  // Appends an item holding copies of the three values.
  void add(int32_t code, const std::string& msg, const lv::Variant& value);
  void Clear();                              // deletes every item, last first
  void Delete(int index);                    // nothing happens outside 0..Count-1
  TCommandItem* GetItem(int index) const;    // null outside 0..Count-1
  int GetCount() const { return static_cast<int>(FList.size()); }
  int Count() const { return GetCount(); }
  TCommandItem* Items(int index) const { return GetItem(index); }
  // Position of the first item whose Msg equals `name` byte for byte; -1.
  int indexOf(const std::string& name) const;

  // The packed form: Null for an empty list, else an array (0..n-1) of
  // arrays (0..2) of Code as Int32, Msg as wide string and Value.
  lv::Variant GetData() const;
  // Rebuilds the list from a packed form (values normalised as stored);
  // Null empties it; any other non-array value leaves it as it is.
  void SetData(const lv::Variant& value);
  lv::Variant Data() const { return GetData(); }

 private:
  std::vector<std::unique_ptr<TCommandItem>> FList;  // the items, in order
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
