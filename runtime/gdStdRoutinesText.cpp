// The standard library's text routines: Copy, Delete, Pos, UpperCase,
// LowerCase and Format, in that order.
//
// Texts are code page 950 bytes: positions and counts count bytes (a
// double-byte character counts two), Pos only finds a text where a
// character starts, and the casing routines change single-byte ASCII
// letters only.
#include "platform/cp950.h"
#include "platform/exception.h"
#include "runtime/gdStdArgs.h"
#include "runtime/gdSupportFuns.h"
#include "runtime/gdVarStructs.h"

using gdstd::Arg;
using gdstd::ArgInteger;
using gdstd::ArgText;

namespace {

lv::Variant TextResult(std::string text) {
  return lv::Variant::FromString(std::move(text));
}

}  // namespace

lv::Variant TgdStdFuns::FnCopy(TCommandList& args) {
  const std::string s = ArgText(args, 0);
  int64_t index = ArgInteger(args, 1);
  const int64_t count = ArgInteger(args, 2);
  const int64_t length = static_cast<int64_t>(s.size());
  if (s.empty() || index > length || count <= 0) return TextResult(std::string());
  if (index < 1) index = 1;
  // substr stops at the end of the text when fewer bytes remain.
  return TextResult(s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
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
  const std::string sub = ArgText(args, 0);
  const std::string s = ArgText(args, 1);
  return lv::Variant(static_cast<int32_t>(lv::cp950::Pos(sub, s)));
}

lv::Variant TgdStdFuns::FnUpperCase(TCommandList& args) {
  return TextResult(lv::cp950::UpperCase(ArgText(args, 0)));
}

lv::Variant TgdStdFuns::FnLowerCase(TCommandList& args) {
  return TextResult(lv::cp950::LowerCase(ArgText(args, 0)));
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
