// Unit gdVarStructs: TCommandItem, TCommandList with its packed form,
// TVarStringList, then FormatVariant with its CaseFormat.
#include "runtime/gdVarStructs.h"

#include "platform/cp950.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/variant_ops.h"

namespace {

// Element `index` of a variant array, by the array's own bounds; the value
// library's errors for a value that is no array or an index outside it.
const lv::Variant& ElementAt(const lv::Variant& array, int64_t index) {
  const lv::Variant& a = array.Deref();
  if (!a.IsArray()) throw lv::EVariantError("Invalid argument");
  int64_t at = index - a.ArrayLow();
  const std::vector<lv::Variant>& elems = a.ArrayElems();
  if (at < 0 || at >= static_cast<int64_t>(elems.size()))
    throw lv::EVariantError("Variant or safe array index out of bounds");
  return elems[static_cast<size_t>(at)].Deref();
}

// A value as a variant array holds it: text as wide string.
lv::Variant AsArrayElement(const lv::Variant& v) {
  if (v.Kind() == lv::VarKind::String) return lv::Variant::WideOf(v);
  return v;
}

}  // namespace

// ---- TCommandItem ----

void TCommandItem::Assign(const TCommandItem& source) {
  Code = source.Code;
  Msg = source.Msg;
  Value = source.Value;
}

// ---- TCommandList ----

TCommandList::~TCommandList() {
  Clear();
}

void TCommandList::AddNew(int32_t code, const std::string& msg, const lv::Variant& value) {
  FItems.push_back(std::make_unique<TCommandItem>(code, msg, value));
  ++FCount;
}

void TCommandList::Clear() {
  FStampTag = nullptr;
  while (FCount > 0) FItems[--FCount].reset();
  FItems.clear();
}

void TCommandList::ReleaseValues() {
  for (const std::unique_ptr<TCommandItem>& item : FItems) item->Value.Clear();
}

void TCommandList::Delete(int index) {
  if (index < 0 || index >= GetCount()) return;
  FStampTag = nullptr;
  FItems.erase(FItems.begin() + index);
  --FCount;
}

lv::Variant TCommandList::GetData() const {
  if (FCount == 0) return lv::Variant::Null();
  std::vector<lv::Variant> items;
  items.reserve(FCount);
  for (size_t i = 0; i < FCount; ++i) {
    const TCommandItem* item = FItems[i].get();
    std::vector<lv::Variant> triple{lv::Variant(item->Code),
                                    lv::Variant::FromWide(lv::cp950::ToUtf16(item->Msg)),
                                    AsArrayElement(item->Value)};
    items.push_back(lv::Variant::FromArray(std::move(triple)));
  }
  return lv::Variant::FromArray(std::move(items));
}

void TCommandList::SetData(const lv::Variant& value) {
  // A copy, so that a packed form held by one of our own items survives
  // the Clear below.
  lv::Variant packed = value.Deref();
  if (packed.IsNull()) {
    Clear();
    return;
  }
  if (!packed.IsArray()) return;
  Clear();
  const int64_t low = packed.ArrayLow();
  const int64_t count = static_cast<int64_t>(packed.ArrayElems().size());
  for (int64_t i = low; i < low + count; ++i) {
    const lv::Variant& e = ElementAt(packed, i);
    lv::Variant v = lv::VarStore(ElementAt(e, 2));
    std::string msg = lv::VarToText(ElementAt(e, 1));
    int32_t code = lv::VarToInt32(ElementAt(e, 0));
    add(code, msg, v);
  }
}

// ---- TVarStringList ----

TVarStringList::~TVarStringList() {
  Clear();
}

void TVarStringList::AddVariant(const std::string& name, const lv::Variant& value) {
  Add(name, std::make_unique<lv::Variant>(value));
}

void TVarStringList::Clear() {
  for (int i = Count() - 1; i >= 0; --i) Delete(i);
  lv::StringListOf<lv::Variant>::Clear();
}

void TVarStringList::Delete(int index) {
  // Release the value first; the entry goes (or the index error is raised)
  // in the string list's own Delete.
  if (index >= 0 && index < Count()) TakeObject(index).reset();
  lv::StringListOf<lv::Variant>::Delete(index);
}

lv::Variant* TVarStringList::VarObjs(int index) const {
  if (index >= Count()) return nullptr;
  return Objects(index);  // raises the index error for a negative index
}

lv::Variant* TVarStringList::VarObjs(const std::string& name) const {
  int index;
  return Find(name, index) ? Objects(index) : nullptr;
}

// ---- FormatVariant ----

namespace {

// Formats one piece with one argument, whose kind decides what the format
// routine receives; Empty, Null, Boolean and arrays give an empty piece.
std::string CaseFormat(const std::string& piece, const lv::Variant& v) {
  lv::FormatArg arg;
  switch (v.Kind()) {
    case lv::VarKind::Int16:
    case lv::VarKind::Int32:
    case lv::VarKind::UInt8:
      arg = lv::FormatArg::Int(lv::VarToInt32(v));
      break;
    case lv::VarKind::Int8:
    case lv::VarKind::UInt16:
    case lv::VarKind::UInt32:
    case lv::VarKind::Int64:
      arg = lv::FormatArg::Int(lv::VarToInt64(v));
      break;
    case lv::VarKind::Single:
    case lv::VarKind::Double:
    case lv::VarKind::Currency:
    case lv::VarKind::Date:
      arg = lv::FormatArg::Float(lv::VarToDouble(v));
      break;
    case lv::VarKind::String:
    case lv::VarKind::WideString:
      arg = lv::FormatArg::Text(lv::VarToText(v));
      break;
    default:
      return std::string();
  }
  return lv::Format(piece, {std::move(arg)});
}

}  // namespace

std::string FormatVariant(const std::string& fmt, const lv::Variant& args) {
  // "%" and the blank are below every trail byte of code page 950, so a
  // byte search never finds one inside a double-byte character.
  std::string result;
  size_t rest = 0;
  int64_t i = 0;
  for (;;) {
    size_t p = fmt.find('%', rest);
    if (p == std::string::npos) break;
    result.append(fmt, rest, p - rest);
    size_t q = fmt.find(' ', p);
    if (q == std::string::npos) {
      result += CaseFormat(fmt.substr(p), ElementAt(args, i));
      rest = fmt.size();
      break;
    }
    result += CaseFormat(fmt.substr(p, q - p), ElementAt(args, i));
    result += ' ';
    rest = q + 1;
    ++i;
  }
  result.append(fmt, rest, std::string::npos);
  return result;
}
