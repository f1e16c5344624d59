// Text conversions between the window and the engine: code page 950 to
// UTF-16 and back, and error messages for display.
#include "workbench/TextConv.h"

#include "platform/cp950.h"
#include "platform/exception.h"
#include "platform/variant_ops.h"

namespace wb {

QString FromCp950(const std::string& bytes) {
  try {
    return QString::fromStdU16String(lv::cp950::ToUtf16(bytes));
  } catch (const lv::EEncodingError&) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
}

std::string ToCp950(const QString& text) {
  return lv::cp950::FromUtf16(text.toStdU16String());
}

QString VariantText(const lv::Variant& value) {
  return QString::fromStdU16String(lv::VarToWide(value));
}

QString ErrorText(const std::exception& error) {
  if (auto* e = dynamic_cast<const lv::Exception*>(&error)) return FromCp950(e->Message());
  return QString::fromUtf8(error.what());
}

}  // namespace wb
