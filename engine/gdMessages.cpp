// The interpreter's messages: the text table (UTF-8 source, code page 950
// at run time, converted once on first use), the formatter and the raisers.
#include "engine/gdMessages.h"

#include <array>
#include <vector>

#include "engine/gdInterpreter.h"
#include "platform/cp950.h"
#include "platform/format.h"

namespace {

// The texts, in the order of TMsgId: both are made from the same list.
constexpr const char* kMessages[] = {
#define LV_MESSAGE(id, text) text,
#include "engine/gdMessageList.h"
#undef LV_MESSAGE
};
// kCount comes after the last id, so it equals the number of rows. MessageText indexes the table
// by the id's value, which holds only while both have the same length.
static_assert(std::size(kMessages) == static_cast<size_t>(TMsgId::kCount));

// The static is built by the first call, and C++ makes threads arriving meanwhile wait for it. The
// vector is const afterwards, so references to its texts stay valid until static destruction.
const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    t.reserve(std::size(kMessages));
    for (const char* m : kMessages) t.push_back(lv::cp950::Lit(m));
    return t;
  }();
  return texts;
}

std::string Fill(TMsgId id, std::vector<lv::FormatArg> args) {
  return lv::Format(MessageText(id), args);
}

}  // namespace

// The index is unchecked: kCount is one past the last text and must not be passed.
const std::string& MessageText(TMsgId id) {
  return Texts()[static_cast<size_t>(id)];
}

// Skips Fill, so a place such as "%s" would stay in the result as written.
std::string FormatMessage(TMsgId id) {
  return MessageText(id);
}

std::string FormatMessage(TMsgId id, std::string_view text) {
  return Fill(id, {lv::FormatArg::Text(std::string(text))});
}

std::string FormatMessage(TMsgId id, int32_t number) {
  return Fill(id, {lv::FormatArg::Int(number)});
}

std::string FormatMessage(TMsgId id, int32_t number, std::string_view text) {
  return Fill(id, {lv::FormatArg::Int(number), lv::FormatArg::Text(std::string(text))});
}

// Arguments follow the order of the places: kReport has "%2d", "%s", "%s", so number, text1,
// text2.
std::string FormatMessage(TMsgId id, int32_t number, std::string_view text1,
                          std::string_view text2) {
  return Fill(id, {lv::FormatArg::Int(number), lv::FormatArg::Text(std::string(text1)),
                   lv::FormatArg::Text(std::string(text2))});
}

void RaiseGeneral(TMsgId id) {
  throw lv::Exception(FormatMessage(id));
}
// The message is a new string before the throw, so `text` may view something that unwinding
// destroys.
void RaiseGeneral(TMsgId id, std::string_view text) {
  throw lv::Exception(FormatMessage(id, text));
}
void RaiseGeneral(TMsgId id, int32_t number) {
  throw lv::Exception(FormatMessage(id, number));
}
void RaiseGeneral(TMsgId id, int32_t number, std::string_view text) {
  throw lv::Exception(FormatMessage(id, number, text));
}
// Differs from RaiseGeneral only in the class thrown, which the caller chooses; the id has no say
// in it.
void RaiseSyntax(TMsgId id) {
  throw SyntaxError(FormatMessage(id));
}
void RaiseSyntax(TMsgId id, std::string_view text) {
  throw SyntaxError(FormatMessage(id, text));
}
void RaiseSyntax(TMsgId id, int32_t number) {
  throw SyntaxError(FormatMessage(id, number));
}
void RaiseSyntax(TMsgId id, int32_t number, std::string_view text) {
  throw SyntaxError(FormatMessage(id, number, text));
}
