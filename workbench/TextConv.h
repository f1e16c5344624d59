// Conversions between the window's text (Qt, UTF-16) and the engine's text
// (code page 950 bytes), and the text of an error for a message box.
//
// In this file: FromCp950 (lenient, for showing), ToCp950 (strict, for
// handing text to the engine), VariantText, ErrorText.
#pragma once

#include <QString>
#include <exception>
#include <string>

#include "platform/variant.h"

namespace wb {

// Engine text for display. Bytes that are not code page 950 text (a file
// name in UTF-8 inside a message, say) are read as UTF-8 instead, so showing
// text never fails.
QString FromCp950(const std::string& bytes);

// Window text for the engine; throws lv::EEncodingError naming a character
// that code page 950 cannot hold.
std::string ToCp950(const QString& text);

// A script value's text form (Null and unassigned give an empty text).
QString VariantText(const lv::Variant& value);

// The message of an error caught by a handler, ready to show.
QString ErrorText(const std::exception& error);

}  // namespace wb
