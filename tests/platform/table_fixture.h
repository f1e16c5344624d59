// Shared by the table suites: tables shaped like the interpreter's
// identifier table and token alias table, a part of the built-in
// vocabulary as rows, and helpers to read a table back as text.
#pragma once

#include <string>
#include <vector>

#include "platform/cp950.h"
#include "platform/table.h"

namespace lvtest {

using lv::FieldDef;
using lv::FieldType;
using lv::FieldValue;
using lv::Table;

// Code page 950 bytes of a UTF-8 literal.
inline std::string B(const char* utf8) {
  return lv::cp950::Lit(utf8);
}

// Columns IdentAlias (80, required), IdentType (required), IdentKey (80,
// required), Comment (500); index "IdentAlias;IdentType".
inline void MakeIdentTable(Table& t) {
  t.AddField({"IdentAlias", FieldType::String, 80, true});
  t.AddField({"IdentType", FieldType::Integer, 0, true});
  t.AddField({"IdentKey", FieldType::String, 80, true});
  t.AddField({"Comment", FieldType::String, 500, false});
  t.SetIndexFields("IdentAlias;IdentType");
}

// Columns TokenAlias (40), TokenKind, TokenKey (40), all required; index
// "TokenAlias".
inline void MakeTokenTable(Table& t) {
  t.AddField({"TokenAlias", FieldType::String, 40, true});
  t.AddField({"TokenKind", FieldType::Integer, 0, true});
  t.AddField({"TokenKey", FieldType::String, 40, true});
  t.SetIndexFields("TokenAlias");
}

struct IdentRow {
  const char* alias;  // UTF-8
  int type;
  const char* key;
  const char* comment;  // UTF-8; "" for none
};

// Part of the built-in vocabulary, plus a library function and a script
// variable, in the order they are appended.
inline const std::vector<IdentRow>& SampleRows() {
  static const std::vector<IdentRow> rows = {
      {"True", 1, "T", ""},
      {"真", 1, "T", "代表常數 布林(Boolean)值真"},
      {"False", 1, "F", ""},
      {"假", 1, "F", "代表常數 布林(Boolean)值假"},
      {"Null", 1, "N", "代表常數 空值"},
      {"result", 2, "result", ""},
      {"結果", 2, "result", "內定變數，代表於整個Script執行結果或自訂函數的傳回值。"},
      {"if", 0, "if", ""},
      {"then", 0, "then", ""},
      {"若", 0, "if",
       "<#if <判斷式> then <陳述1> else <陳述2>;若 <判斷式> 則 <陳述1> [否則 <陳述2>]#>條件判斷"},
      {"則", 0, "then", ""},
      {"do", 0, "do", ""},
      {"做", 0, "do", ""},
      {"Integer", 8, "Integer", ""},
      {"整數", 8, "Integer", "整數型態"},
      {"Round", 4, "Round", ""},
      {"取整數", 4, "Round", "求X的4捨6入5逢偶"},
      {"X", 2, "X", "ScriptDefine"},
      {"COUNTER", 2, "COUNTER", "ScriptDefine"},
  };
  return rows;
}

inline std::vector<FieldValue> Values(const IdentRow& r) {
  std::vector<FieldValue> v{B(r.alias), int32_t(r.type), B(r.key)};
  if (*r.comment) v.push_back(B(r.comment));
  return v;
}

inline void FillSample(Table& t) {
  for (const IdentRow& r : SampleRows()) t.Append(Values(r));
}

// The first field of each row, in table order, back in UTF-8.
inline std::vector<std::string> Column0(const Table& t) {
  std::vector<std::string> out;
  for (int r = 0; r < t.RowCount(); ++r) out.push_back(lv::cp950::ToUtf8(t.StringAt(r, 0)));
  return out;
}

// The first field of each row of the view, walking the cursor.
inline std::vector<std::string> WalkColumn0(Table& t) {
  std::vector<std::string> out;
  for (t.First(); !t.Eof(); t.Next())
    out.push_back(lv::cp950::ToUtf8(std::get<std::string>(t.FieldByName(t.Field(0).name))));
  return out;
}

}  // namespace lvtest
