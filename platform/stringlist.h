// String lists: indexed strings, each with an optional attached object that
// the list owns.
//
// A list may be sorted: it then keeps its strings in order (bisection Find)
// and ignores a string that is already present. Comparison is exact, or
// with ASCII letters folded (code page 950 aware, see cp950.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp950.h"
#include "platform/exception.h"

namespace lv {

// Placeholder object type of lists that carry only strings.
struct NoObject {};

template <class T>
class StringListOf {
 public:
  struct Entry {
    std::string str;
    std::unique_ptr<T> obj;  // owned; may be null
  };

  explicit StringListOf(bool sorted = false, bool caseSensitive = false)
      : sorted_(sorted), caseSensitive_(caseSensitive) {}
  virtual ~StringListOf() = default;
  StringListOf(const StringListOf&) = delete;
  StringListOf& operator=(const StringListOf&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  bool Sorted() const { return sorted_; }
  bool CaseSensitive() const { return caseSensitive_; }

  const std::string& Strings(int index) const { return items_.at(Check(index)).str; }
  T* Objects(int index) const { return items_.at(Check(index)).obj.get(); }

  // Compares two strings the way this list does.
  int Compare(std::string_view a, std::string_view b) const {
    return caseSensitive_ ? a.compare(b) : cp950::CompareText(a, b);
  }

  // Appends (or, when sorted, inserts in order) and returns the position;
  // a sorted list returns -1 and discards `obj` when `s` is already present.
  int Add(std::string s, std::unique_ptr<T> obj = nullptr) {
    int at = Count();
    if (sorted_) {
      if (Find(s, at)) return -1;
    }
    items_.insert(items_.begin() + at, Entry{std::move(s), std::move(obj)});
    return at;
  }

  // Bisection search of a sorted list: true when found; `index` is the
  // position found or the one where `s` would be inserted. On an unsorted
  // list it is a linear search.
  bool Find(std::string_view s, int& index) const {
    if (!sorted_) {
      index = IndexOf(s);
      if (index >= 0) return true;
      index = Count();
      return false;
    }
    int lo = 0, hi = Count() - 1;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      int c = Compare(items_[mid].str, s);
      if (c < 0) {
        lo = mid + 1;
      } else if (c == 0) {
        index = mid;
        return true;
      } else {
        hi = mid - 1;
      }
    }
    index = lo;
    return false;
  }

  int IndexOf(std::string_view s) const {
    if (sorted_) {
      int i;
      return Find(s, i) ? i : -1;
    }
    for (int i = 0; i < Count(); ++i)
      if (Compare(items_[i].str, s) == 0) return i;
    return -1;
  }

  // Removes the entry and releases its object. Throws
  // "List index out of bounds (%d)" for a position outside the list.
  virtual void Delete(int index) { items_.erase(items_.begin() + Check(index)); }
  virtual void Clear() { items_.clear(); }

  // Detaches the entry's object without releasing it.
  std::unique_ptr<T> TakeObject(int index) { return std::move(items_.at(Check(index)).obj); }
  void SetObject(int index, std::unique_ptr<T> obj) {
    items_.at(Check(index)).obj = std::move(obj);
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 protected:
  int Check(int index) const {
    if (index < 0 || index >= Count())
      throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    return index;
  }

 private:
  std::vector<Entry> items_;  // the entries, in order (sorted when sorted_)
  bool sorted_;               // keep ordered, ignore duplicates, bisection Find
  bool caseSensitive_;        // compare exactly instead of folding ASCII letters
};

// A list of plain strings.
class StringList : public StringListOf<NoObject> {
 public:
  using StringListOf<NoObject>::StringListOf;

  // The lines joined, each followed by CR LF.
  std::string Text() const;
  // Replaces the lines by those of `text`, split at CR LF, a lone CR and a
  // lone LF; a final line break adds no empty line.
  void SetText(std::string_view text);
};

inline std::string StringList::Text() const {
  std::string out;
  for (const auto& e : *this) {
    out += e.str;
    out += "\r\n";
  }
  return out;
}

inline void StringList::SetText(std::string_view text) {
  Clear();
  size_t start = 0, i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      Add(std::string(text.substr(start, i - start)));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) Add(std::string(text.substr(start)));
}

}  // namespace lv
