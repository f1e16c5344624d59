// The messages of the interpreter and its scanner, and the cold routines
// that raise them.
//
// Every text a user can see comes from one list (gdMessageList.h: id and
// text per row), turned into code page 950 once. The Raise... routines are kept out of line so the
// recursive parsers carry no formatting code or temporaries in their frames.
//
// In this file: the message ids, MessageText, FormatMessage, the raisers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One id per row of gdMessageList.h, in its order.
enum class TMsgId : int32_t {
#define LV_MESSAGE(id, text) id,
#include "engine/gdMessageList.h"
#undef LV_MESSAGE
  kCount
};

// The message in code page 950, with its "%s" / "%d" / "%2d" places.
const std::string& MessageText(TMsgId id);

// The message with its places filled: texts for %s, numbers for %d.
std::string FormatMessage(TMsgId id);
std::string FormatMessage(TMsgId id, std::string_view text);
std::string FormatMessage(TMsgId id, int32_t number);
std::string FormatMessage(TMsgId id, int32_t number, std::string_view text);
std::string FormatMessage(TMsgId id, int32_t number, std::string_view text1,
                          std::string_view text2);

// Raise lv::Exception (the general class) / SyntaxError with the message.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseGeneral(TMsgId id);
[[noreturn, gnu::cold, gnu::noinline]] void RaiseGeneral(TMsgId id, std::string_view text);
[[noreturn, gnu::cold, gnu::noinline]] void RaiseGeneral(TMsgId id, int32_t number);
[[noreturn, gnu::cold, gnu::noinline]] void RaiseGeneral(TMsgId id, int32_t number,
                                                         std::string_view text);
[[noreturn, gnu::cold, gnu::noinline]] void RaiseSyntax(TMsgId id);
[[noreturn, gnu::cold, gnu::noinline]] void RaiseSyntax(TMsgId id, std::string_view text);
[[noreturn, gnu::cold, gnu::noinline]] void RaiseSyntax(TMsgId id, int32_t number);
[[noreturn, gnu::cold, gnu::noinline]] void RaiseSyntax(TMsgId id, int32_t number,
                                                        std::string_view text);
