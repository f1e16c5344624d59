// Fuzz target: the format routine and the routine library's functions with
// arbitrary values, called as the call machinery calls them (a copy of the
// descriptor's template, the values stored normalised). Input: a byte
// choosing the format routine itself or one of the library's functions,
// then the values (a kind byte and its payload each).
#include "engine/gdInternals.h"
#include "fuzz_support.h"
#include "platform/exception.h"
#include "platform/format.h"
#include "platform/variant_ops.h"

namespace lvfuzz {

namespace {

// Most values one call gets: more than any routine takes.
constexpr int kMaxValues = 6;

// One value of any kind a script can hold, and some it cannot.
lv::Variant ValueOf(FuzzInput& in) {
  switch (in.Byte() % 12) {
    case 0:
      return lv::Variant();
    case 1:
      return lv::Variant::Null();
    case 2:
      return lv::Variant(in.Byte() & 1 ? true : false);
    case 3:
      return lv::Variant(static_cast<int32_t>(in.Int64()));
    case 4:
      return lv::Variant(in.Int64());
    case 5:
      return lv::Variant(in.Double());
    case 6:
      return lv::Variant::Currency(in.Int64());
    case 7:
      return lv::Variant::Date(in.Double());
    case 8:
      return lv::Variant::Single(static_cast<float>(in.Double()));
    case 9:
      return lv::Variant::UInt16(static_cast<uint16_t>(in.Int64()));
    case 10:
      return lv::Variant::FromArray({lv::Variant(int32_t{1}), lv::Variant::FromString(in.Text())});
    default:
      return lv::Variant::FromString(in.Text());
  }
}

// The format routine on its own: a format text and typed arguments.
void FormatDirectly(FuzzInput& in) {
  const std::string format = in.Text();
  std::vector<lv::FormatArg> args;
  for (int n = in.Byte() % kMaxValues; n > 0; --n) {
    switch (in.Byte() % 3) {
      case 0:
        args.push_back(lv::FormatArg::Int(in.Int64()));
        break;
      case 1:
        args.push_back(lv::FormatArg::Float(in.Double()));
        break;
      default:
        args.push_back(lv::FormatArg::Text(in.Text()));
    }
  }
  try {
    const std::string out = lv::Format(format, args);
    FuzzAssert(out.size() <= lv::kMaxTextBytes);
  } catch (const lv::Exception&) {
  }
}

}  // namespace

void FuzzRoutines(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const auto& catalogue = TgdStdFuns::FuncCatalogue();
  const size_t choice = in.Byte() % (catalogue.size() + 1);
  if (choice == catalogue.size()) {
    FormatDirectly(in);
    return;
  }
  static FuzzHost* host = new FuzzHost;  // the library registered once
  TProcObj* proc = host->interpreter.FuncList.FindProc(catalogue[choice].Key);
  FuzzAssert(proc != nullptr);
  TCommandList args;
  CopyParamList(*proc->ParamStruct, args);
  const int count = proc->ParamCount == -1 ? 1 + in.Byte() % kMaxValues : args.GetCount();
  try {
    for (int i = 0; i < count; ++i) {
      // Storing may refuse a value (bytes that are no code page 950 text).
      const lv::Variant value = lv::VarStore(ValueOf(in));
      if (proc->ParamCount == -1)
        args.add(0, "p" + std::to_string(i + 1), value);
      else
        args.GetItem(i)->Value = value;
    }
    const lv::Variant result = proc->FuncAddr(args);
    if (result.IsStringKind()) (void)lv::VarToText(result);
  } catch (const lv::Exception&) {
    // an ordinary error of the routine
  }
}

}  // namespace lvfuzz

#ifdef LORVANE_FUZZ_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lvfuzz::FuzzRoutines(data, size);
  return 0;
}
#endif
