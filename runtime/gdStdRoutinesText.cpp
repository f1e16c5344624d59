// The standard library's text routines: Copy, Delete, Pos, UpperCase,
// LowerCase and Format, in that order.
//
// Texts are code page 950 bytes: positions and counts count bytes (a
// double-byte character counts two), Pos only finds a text where a
// character starts, and the casing routines change single-byte ASCII
// letters only.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/cp950.h"
#include "platform/exception.h"
#include "runtime/gdStdArgs.h"
#include "runtime/gdSupportFuns.h"
#include "runtime/gdVarStructs.h"

using gdstd::Arg;
using gdstd::ArgInteger;
using gdstd::ArgText;
using gdstd::ArgTextView;

namespace {

lv::Variant TextResult(std::string&& text) {
  return lv::Variant::FromString(std::move(text));
}

// The bytes Copy takes from a text of `length` bytes: false when it takes
// none, otherwise the 0-based start and the count (cut at the text's end).
bool CopyRange(int64_t length, int64_t index, int64_t count, size_t& from, size_t& take) {
  if (length == 0 || index > length || count <= 0) return false;
  if (index < 1) index = 1;
  from = static_cast<size_t>(index - 1);
  take = static_cast<size_t>(std::min(count, length - static_cast<int64_t>(from)));
  return true;
}

}  // namespace

lv::Variant TgdStdFuns::FnCopy(TCommandList& args) {
  std::string scratch;
  const std::string_view s = ArgTextView(args, 0, scratch);
  const int64_t index = ArgInteger(args, 1);
  const int64_t count = ArgInteger(args, 2);
  size_t from = 0, take = 0;
  if (!CopyRange(static_cast<int64_t>(s.size()), index, count, from, take))
    return TextResult(std::string());
  return TextResult(std::string(s.substr(from, take)));
}

lv::Variant TgdStdFuns::FnDelete(TCommandList& args) {
  std::string s = ArgText(args, 0);
  const int64_t index = ArgInteger(args, 1);
  const int64_t count = ArgInteger(args, 2);
  const int64_t length = static_cast<int64_t>(s.size());
  if (!s.empty() && index >= 1 && index <= length && count > 0)
    s.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
  return TextResult(std::move(s));
}

lv::Variant TgdStdFuns::FnPos(TCommandList& args) {
  std::string subScratch, scratch;
  const std::string_view sub = ArgTextView(args, 0, subScratch);
  const std::string_view s = ArgTextView(args, 1, scratch);
  return lv::Variant(static_cast<int32_t>(lv::cp950::Pos(sub, s)));
}

// The casing routines change the argument's own text form, which is theirs.
lv::Variant TgdStdFuns::FnUpperCase(TCommandList& args) {
  std::string s = ArgText(args, 0);
  lv::cp950::UpperCaseInPlace(s);
  return TextResult(std::move(s));
}

lv::Variant TgdStdFuns::FnLowerCase(TCommandList& args) {
  std::string s = ArgText(args, 0);
  lv::cp950::LowerCaseInPlace(s);
  return TextResult(std::move(s));
}

lv::Variant TgdStdFuns::FnFormat(TCommandList& args) {
  const int count = args.Count();
  if (count < 2) {
    static const std::string kTooFew = lv::cp950::Lit(" Format 函數至少需傳入兩個參數");
    throw lv::Exception(kTooFew);
  }
  // The values after the format text, as an array from index 0.
  std::vector<lv::Variant> values;
  values.reserve(static_cast<size_t>(count - 1));
  for (int k = 1; k < count; ++k) values.push_back(Arg(args, k));
  return TextResult(FormatVariant(ArgText(args, 0), lv::Variant::FromArray(std::move(values), 0)));
}
