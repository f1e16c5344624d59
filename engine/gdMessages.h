// The interpreter's own messages and the cold routines that raise them.
//
// Every text a user can see comes from one table (gdMessages.cpp), turned
// into code page 950 once. The Raise... routines are kept out of line so the
// recursive parsers carry no formatting code or temporaries in their frames.
//
// In this file: the message ids, MessageText, FormatMessage, the raisers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class TMsgId : int32_t {
  // run driver
  kReport,           // "於%2d列: %s" CR LF "錯  誤: %s" CR LF
  kBlockIncomplete,  // a begin without its end
  kExprTrailing,     // an expression script followed by more tokens
  kNoVariable,       // Variables with a name that is no variable
  kRunStopped,       // the host asked the run to stop
  kOutOfMemory,      // the run ran out of memory
  // nesting limits
  // (the stack is short: %d is the depth reached)
  kNestTooDeep,   // statements / blocks nested too deeply
  kExprTooDeep,   // expressions nested too deeply
  kCallTooDeep,   // script routine calls nested too deeply
  kIdentTooLong,  // a name longer than the identifier table holds
  // declarations
  kVarNotAllowed,
  kVarSectionNoSemicolon,
  kVarSectionFollow,
  kNeedVarIdent,
  kBadSymbol,
  kNeedTypeAfterColon,
  kDupLocal,
  kDupGlobal,
  kDupFuncName,
  kFuncParamsNoParen,
  kFuncNeedColonType,
  kFuncNeedType,
  kFuncNeedSemicolon,
  kFuncNeedVarOrBody,
  kFuncNoBody,
  kDupProcName,
  kProcParamsNoParen,
  kProcNeedSemicolon,
  kProcNeedVarOrBody,
  kProcNoBody,
  // statements
  kStmtUnknownIdent,
  kStmtBadKeyword,
  kStmtBadConst,
  kStmtNeedAssign,
  kStmtSyntax,
  kBlockNeedSemicolon,
  kIfNeedThen,
  kWhileNeedDo,
  kForNeedVar,
  kForNeedAssign,
  kForNeedToDownto,
  kForBadKeyword,
  kForNeedDo,
  kRepeatNoUntil,
  kRepeatNeedSemicolon,
  // expressions
  kRelOpNoValue,
  kBadRelOp,
  kExprSyntax,
  kAddOpNoValue,
  kMulOpNoValue,
  kDivByZero,
  kIdentUndefined,
  kBadKeywordUse,
  kIdentBadKind,
  kNotNeedValue,
  kMinusNeedValue,
  kBadAddOpUse,
  kFactorSyntax,
  kNoRightParen,
  kBadSymbolUse,
  // calls
  kNoRoutine,
  kCallNoLeftParen,
  kCallNoRightParen,
  kTooManyArgs,
  kVarArgNotIdent,
  kVarArgNotVariable,
  kArgError,
  kTooFewArgs,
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
