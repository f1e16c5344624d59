// The shared fixture of the routine library suites.
#include "std_fixture.h"

#include "platform/cp950.h"
#include "platform/exception.h"
#include "platform/variant_ops.h"

namespace lvrt {

std::string Cp(std::string_view utf8) {
  return lv::cp950::FromUtf8(utf8);
}
std::string U8(std::string_view cp950) {
  return lv::cp950::ToUtf8(cp950);
}

lv::Variant T(std::string_view utf8) {
  return lv::Variant::FromString(Cp(utf8));
}
lv::Variant I(int32_t v) {
  return lv::Variant(v);
}
lv::Variant L(int64_t v) {
  return lv::Variant(v);
}
lv::Variant D(double v) {
  return lv::Variant(v);
}
lv::Variant Nul() {
  return lv::Variant::Null();
}
lv::Variant Dt(double days) {
  return lv::Variant::Date(days);
}
lv::Variant Cur(int64_t scaled) {
  return lv::Variant::Currency(scaled);
}

std::string Describe(const lv::Variant& v) {
  return std::string(lv::VarKindName(v.Kind())) + ":" + U8(lv::VarToText(v));
}

// RowText() reads these fields by position, so their order here must stay in step with the indexes
// 0 to 3 there.
void MakeIdentTable(lv::Table& table) {
  table.AddField({"IdentAlias", lv::FieldType::String, kNameSize, true});
  table.AddField({"IdentType", lv::FieldType::Integer, 0, true});
  table.AddField({"IdentKey", lv::FieldType::String, kNameSize, true});
  table.AddField({"Comment", lv::FieldType::String, kCommentSize, false});
  table.SetIndexFields("IdentAlias;IdentType");
}

// Only the comment field is tested for null, and it prints as "<null>" so that a row without a
// comment differs from one whose comment is empty.
std::string RowText(const lv::Table& table, int row) {
  return U8(table.StringAt(row, 0)) + "|" + std::to_string(table.IntAt(row, 1)) + "|" +
         U8(table.StringAt(row, 2)) + "|" +
         (table.IsNull(row, 3) ? "<null>" : U8(table.StringAt(row, 3)));
}

std::vector<std::string> Rows(const lv::Table& table) {
  std::vector<std::string> out;
  for (int r = 0; r < table.RowCount(); ++r) out.push_back(RowText(table, r));
  return out;
}

// The fields must exist before the library registers into the table. Googletest builds a new
// fixture object for each test, so no registration carries over.
void StdFunsTest::SetUp() {
  MakeIdentTable(ident);
  lib.RegisterFuncs(funcs, ident);
  lib.RegisterProcs(funcs, ident);
  lib.RegisterConsts(consts, ident);
}

// An unknown key is a non-fatal failure: the test goes on with an empty Variant.
lv::Variant StdFunsTest::Call(std::string_view key, const std::vector<lv::Variant>& args) {
  TProcObj* proc = funcs.FindProc(key);
  if (proc == nullptr) {
    ADD_FAILURE() << "routine " << key << " is not registered";
    return lv::Variant();
  }
  // As the call machinery does: a copy of the template, then the values
  // stored normalised by position (or appended as p1, p2, ...).
  TCommandList list;
  list.SetData(proc->ParamStruct->Data());
  for (size_t i = 0; i < args.size(); ++i) {
    const lv::Variant stored = lv::VarStore(args[i]);
    // A ParamCount of -1 takes any number of arguments: two values become p1 and p2. Otherwise
    // values go in by position, and parameters beyond the last argument keep what the template
    // gave them. Each surplus argument records a failure, yet the call still runs.
    if (proc->ParamCount == -1)
      list.add(0, "p" + std::to_string(i + 1), stored);
    else if (TCommandItem* item = list.GetItem(static_cast<int>(i)))
      item->Value = stored;
    else
      ADD_FAILURE() << key << " takes fewer than " << args.size() << " arguments";
  }
  if (proc->FuncAddr) return proc->FuncAddr(list);
  proc->ProcAddr(list);
  return lv::Variant();
}

// The routine is looked up again because Call() returns an empty Variant both for a procedure and
// for an unknown key. Only lv::Exception becomes text; other exceptions pass through to the test.
std::string StdFunsTest::Outcome(std::string_view key, const std::vector<lv::Variant>& args) {
  try {
    lv::Variant v = Call(key, args);
    TProcObj* proc = funcs.FindProc(key);
    if (proc != nullptr && !proc->FuncAddr) return "done";
    return Describe(v);
  } catch (const lv::Exception& e) {
    return "! " + U8(e.Message());
  }
}

}  // namespace lvrt
