// What the engine's source files share besides the chief header: the
// columns of the two vocabulary tables, fixed names, and small helpers on
// the scanner, values and argument lists. Brings the lookup cache's inline
// routines along (gdLookupCache.h).
//
// In this file: the identifier-table and token-table columns, the new-name
// check, the fixed names and declaration keys, the comment-reading guard,
// the text comparisons of the hot path, the local item cell, the parameter
// template copy.
#pragma once

#include <string>
#include <string_view>

#include "engine/gdLookupCache.h"  // the parsers' inline lookups (TokenInfo, IdentKey)
#include "engine/gdStringParser.h"
#include "platform/variant.h"
#include "platform/variant_ops.h"
#include "runtime/gdVarStructs.h"

// Columns of the identifier table, in the order the constructor adds them
// (a table loaded from a file must have the same fields).
constexpr int kIdentAliasField = 0;
constexpr int kIdentTypeField = 1;
constexpr int kIdentKeyField = 2;
constexpr int kIdentCommentField = 3;
// Longest alias and key a row holds, and longest comment, in bytes.
constexpr int kIdentNameSize = 80;
constexpr int kIdentCommentSize = 500;

// Columns of the token alias table, in the order the scanner adds them.
constexpr int kTokenAliasField = 0;
constexpr int kTokenKindField = 1;
constexpr int kTokenKeyField = 2;

// Refuses a name a script is about to create (a declared or auto-created
// variable, a parameter or local, a routine) when it is longer than the
// table's name column holds, before anything of it is recorded; the same
// bound inside routines, whose locals never reach the table, so that a
// script means the same wherever it stands.
void CheckNewName(std::string_view name);

// The key of the variable that holds a script's value and, as a local, a
// script function's return value.
inline constexpr std::string_view kResultName = "result";

// The keys of the keywords that open a declaration section, which both the
// declaration pass and the declarations themselves act on.
inline constexpr std::string_view kVarKey = "var";
inline constexpr std::string_view kFunctionKey = "function";
inline constexpr std::string_view kProcedureKey = "procedure";

// The comment that marks the rows a run adds on the script's behalf.
inline const std::string& ScriptDefineMark() {
  static const std::string mark = "ScriptDefine";
  return mark;
}

// Makes the scanner return comments as tokens for the life of the object
// and skip them again afterwards, however the scan ends (the editor
// services colour and copy comments; a run never sees them).
class CommentsAsTokens {
 public:
  explicit CommentsAsTokens(TgdStringParser& parser) : parser_(parser) {
    parser_.SetIgnoreComment(false);
  }
  ~CommentsAsTokens() { parser_.SetIgnoreComment(true); }
  CommentsAsTokens(const CommentsAsTokens&) = delete;
  CommentsAsTokens& operator=(const CommentsAsTokens&) = delete;

 private:
  TgdStringParser& parser_;  // the scanner whose skipping is switched
};

// Byte-for-byte equality, compared in place: the texts compared on the hot
// path (symbols, names, keys) are short, where a library comparison would
// cost a call.
inline bool SameBytes(std::string_view a, std::string_view b) {
  return TCommandList::SameName(a, b);
}

// Whether `text` is the single byte `c` (a symbol).
inline bool IsOneByte(const std::string& text, char c) {
  return text.size() == 1 && text[0] == c;
}

// The value cell a local item stands for: its own Value, or for a
// by-reference parameter (Code 1) the global variable it refers to.
inline lv::Variant& LocalItemCell(TCommandItem& item) {
  return item.Code == 1 ? item.Value.Deref() : item.Value;
}

// Fills `to` with the items of a parameter template: the same codes and
// names in the same order, values normalised as stored values are. (The
// same result as assigning the template's packed Data, without packing.)
inline void CopyParamList(const TCommandList& from, TCommandList& to) {
  for (int i = 0; i < from.GetCount(); ++i) {
    const TCommandItem* item = from.GetItem(i);
    to.add(item->Code, item->Msg, lv::VarStore(item->Value));
  }
}
