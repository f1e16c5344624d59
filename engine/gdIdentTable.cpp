// The identifier table of TgdInterpreter: the built-in vocabulary, the one
// place where a name is classified (AnalysisIdent) and the two token tests
// the parsers use to expect a keyword or a symbol.
//
// In this file, in order: the kind names, the 48 built-in rows,
// InitIdentTableAndConsts, AnalysisIdent with the hash of its cache and
// IdentCell, IsKeyword and IsSymbol.
//
// Every identifier the interpreter reads passes through AnalysisIdent, on
// every loop iteration again. A name is looked up through the table's index
// (FindFirst, a bisection) and the value lists' bisection once; what was
// found is remembered by the name as written until the table changes or the
// next run starts, so a loop's names cost one hash lookup each and the only
// copy made is the key written into Name (reusing its buffer).
#include <array>
#include <vector>

#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "platform/cp950.h"

namespace {

constexpr std::array<const char*, kIdentKindCount> kIdentKindNames = {
    "idKeyWord",   "idConst",      "idVariable",   "idObjectVariable",
    "idFunction",  "idProcedure",  "idDefineFunc", "idDefineProc",
    "idBasicType", "idClass",      "idLocalVariable",
};

// One built-in row (UTF-8 source text); a null comment means none.
struct BuiltinIdentRow {
  const char* alias;
  TIdentKind kind;
  const char* key;
  const char* comment;
};

// The built-in vocabulary, appended in this order. The comment stands on one
// alias of each word (the Chinese one where both exist), so that each word
// appears once in the grammar dictionary.
constexpr BuiltinIdentRow kBuiltinRows[] = {
    {"True", idConst, "T", nullptr},
    {"真", idConst, "T", "代表常數 布林(Boolean)值真"},
    {"False", idConst, "F", nullptr},
    {"假", idConst, "F", "代表常數 布林(Boolean)值假"},
    {"Null", idConst, "N", "代表常數 空值"},
    {"unassigned", idConst, "E", "代表常數 未指定"},
    {"result", idVariable, "result", nullptr},
    {"結果", idVariable, "result", "內定變數，代表於整個Script執行結果或自訂函數的傳回值。"},
    {"if", idKeyWord, "if", nullptr},
    {"then", idKeyWord, "then", nullptr},
    {"else", idKeyWord, "else", nullptr},
    {"若", idKeyWord, "if",
     "<#if <判斷式> then <陳述1> else <陳述2>;若 <判斷式> 則 <陳述1> [否則 <陳述2>]#>"
     "條件判斷的語法，若<判斷式>成立則執行<陳述1>否則執行<陳述2>。"},
    {"則", idKeyWord, "then", nullptr},
    {"否則", idKeyWord, "else", nullptr},
    {"for", idKeyWord, "for", nullptr},
    {"to", idKeyWord, "to", nullptr},
    {"downto", idKeyWord, "downto", nullptr},
    {"do", idKeyWord, "do", nullptr},
    {"從", idKeyWord, "for",
     "<#for <變數> := <初值> to <終值> do <陳述>;for <變數> := <初值> downto <終值> do <陳述>;"
     "從 <變數> := <初值> 遞增到 <終值> 做 <陳述>;從 <變數> := <初值> 遞減到 <終值> 做 <陳述> #>"
     "迴圈控制語法，迴圈控制變數將從<初值> 遞增/遞減到<終值>為止。"},
    {"遞增到", idKeyWord, "to", nullptr},
    {"遞減到", idKeyWord, "downto", nullptr},
    {"做", idKeyWord, "do", nullptr},
    {"repeat", idKeyWord, "repeat", nullptr},
    {"until", idKeyWord, "until", nullptr},
    {"重複", idKeyWord, "repeat",
     "<#repeat <陳述>.. until <判斷式>;重複 <陳述>.. 直到 <判斷式>#>"
     "迴圈控制語法，重複執行<陳述>..內容直到終止條件(<判斷式>)成立為止。"},
    {"直到", idKeyWord, "until", nullptr},
    {"while", idKeyWord, "while", nullptr},
    {"成立條件", idKeyWord, "while",
     "<#while <判斷式> do <陳述>;成立條件 <判斷式> 做 <陳述>#>"
     "迴圈控制語法，當<判斷式>成立時重複執行<陳述>內容。"},
    {"var", idKeyWord, "var", nullptr},
    {"定義變數", idKeyWord, "var", "定義變數，用來定義全域變數或區域變數"},
    {"procedure", idKeyWord, "procedure", nullptr},
    {"function", idKeyWord, "function", nullptr},
    {"定義程序", idKeyWord, "procedure", "用來定義程序的保留字"},
    {"定義函數", idKeyWord, "function", "用來定義函數的保留字"},
    {"Integer", idBasicType, "Integer", nullptr},
    {"Double", idBasicType, "Double", nullptr},
    {"Currency", idBasicType, "Currency", nullptr},
    {"TDateTime", idBasicType, "TDateTime", nullptr},
    {"String", idBasicType, "String", nullptr},
    {"Variant", idBasicType, "Variant", nullptr},
    {"OleVariant", idBasicType, "Variant", nullptr},
    {"整數", idBasicType, "Integer", "整數型態"},
    {"實數", idBasicType, "Double", "實數型態，以倍精度浮點數表示含小數的數值"},
    {"幣別", idBasicType, "Currency", "幣別型態，此型態可表示四位小數，可避免小數表示誤差"},
    {"時間", idBasicType, "TDateTime", "日期型態"},
    {"字串", idBasicType, "String", "字串型態"},
    {"可變", idBasicType, "Variant", "可變型態"},
    {"新可變", idBasicType, "Variant", "新可變型態"},
};
static_assert(std::size(kBuiltinRows) == 48);

// The built-in rows as table values in code page 950, converted once.
const std::vector<std::vector<lv::FieldValue>>& BuiltinValues() {
  static const std::vector<std::vector<lv::FieldValue>> rows = [] {
    std::vector<std::vector<lv::FieldValue>> out;
    out.reserve(std::size(kBuiltinRows));
    for (const BuiltinIdentRow& r : kBuiltinRows) {
      std::vector<lv::FieldValue> row{lv::cp950::Lit(r.alias), static_cast<int32_t>(r.kind),
                                      lv::cp950::Lit(r.key)};
      if (r.comment) row.emplace_back(lv::cp950::Lit(r.comment));
      out.push_back(std::move(row));
    }
    return out;
  }();
  return rows;
}

// "結果", the alias that names a routine's own result inside a routine.
const std::string& ResultAlias() {
  static const std::string alias = lv::cp950::Lit("結果");
  return alias;
}

}  // namespace

const char* IdentKindName(int kind) {
  if (kind < 0 || kind >= kIdentKindCount) return "";
  return kIdentKindNames[kind];
}

void TgdInterpreter::InitIdentTableAndConsts() {
  for (const std::vector<lv::FieldValue>& row : BuiltinValues()) IdentTable.Append(row);
  FConsts.AddVariant("T", lv::Variant(true));
  FConsts.AddVariant("F", lv::Variant(false));
  FConsts.AddVariant("N", lv::Variant::Null());
  FConsts.AddVariant("E", lv::Variant());
  FVariables.AddVariant(std::string(kResultName), lv::Variant::Null());
}

int TgdInterpreter::AnalysisIdent(std::string& Name, bool AutoCreate) {
  FIdentCell = nullptr;
  // Locals come first, matched exactly; "結果" names the routine's result.
  const bool inRoutine = FCurrSection == inProc && LocalVariables != nullptr;
  if (inRoutine) {
    if (Name == ResultAlias()) Name = kResultName;
    const int at = LocalVariables->indexOf(Name);
    if (at >= 0) {
      FIdentCell = &LocalItemCell(*LocalVariables->GetItem(at));
      return idLocalVariable;
    }
  }

  // Then the table by alias, letter case ignored: the first row in index
  // order, so among equal aliases the smallest kind. A name met before
  // since the table last changed is answered from the cache.
  if (const auto hit = FIdentCache.find(std::string_view(Name)); hit != FIdentCache.end()) {
    FIdentCell = hit->second.cell;
    const int32_t kind = hit->second.kind;
    Name = hit->second.key;
    return kind;
  }
  int result = -1;
  const int row = IdentTable.FindFirst(Name);
  if (row >= 0) {
    std::string asWritten = Name;
    Name = IdentTable.StringAt(row, kIdentKeyField);
    result = IdentTable.IntAt(row, kIdentTypeField);
    if (result == idConst || result == idVariable) {
      // A row whose value is gone (a table loaded from a file, say) is
      // removed when met.
      TVarStringList& values = result == idConst ? FConsts : FVariables;
      FIdentCell = values.VarObjs(Name);
      if (!FIdentCell) {
        IdentTable.DeleteRow(row);
        result = -1;
      }
    }
    if (result != -1)
      FIdentCache.emplace(std::move(asWritten), TIdentHit{result, Name, FIdentCell});
  }
  if (result != -1 || !AutoCreate) return result;

  // Not found: create it under its capitalised name (single-byte letters
  // only, so "始x" becomes "始X").
  Name = lv::cp950::UpperCase(Name);
  if (inRoutine) {
    // A later use of the same name finds the local made by the first one
    // instead of appending another.
    int at = LocalVariables->indexOf(Name);
    if (at < 0) {
      LocalVariables->add(0, Name, lv::Variant());
      at = LocalVariables->GetCount() - 1;
    }
    FIdentCell = &LocalItemCell(*LocalVariables->GetItem(at));
    return idLocalVariable;
  }
  FVariables.AddVariant(Name, lv::Variant());
  IdentTable.Append({Name, static_cast<int32_t>(idVariable), Name, ScriptDefineMark()});
  FIdentCell = FVariables.VarObjs(Name);
  return idVariable;
}

size_t TgdInterpreter::TNameHash::operator()(std::string_view name) const noexcept {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  return static_cast<size_t>(h);
}

lv::Variant* TgdInterpreter::IdentCell(int kind, const std::string& name) {
  if (FIdentCell) return FIdentCell;
  // A row that names a kind without the entry behind it (an edited table).
  switch (kind) {
    case idConst:
      return FConsts.VarObjs(name);
    case idVariable:
      return FVariables.VarObjs(name);
    case idLocalVariable: {
      if (!LocalVariables) return nullptr;
      TCommandItem* item = LocalVariables->GetItem(LocalVariables->indexOf(name));
      return item ? &LocalItemCell(*item) : nullptr;
    }
    default:
      return nullptr;
  }
}

bool TgdInterpreter::IsKeyword(std::string_view Key) {
  if (StringParser.NextToken() != tkIdent) return false;
  const std::string& text = StringParser.TokenStr();
  auto hit = FKeywordCache.find(std::string_view(text));
  if (hit == FKeywordCache.end()) {
    // Rows with one alias stand together in index order.
    std::vector<std::string> keys;
    const int rows = IdentTable.RowCount();
    for (int row = IdentTable.FindFirst(text); row >= 0 && row < rows; ++row) {
      if (!lv::cp950::SameText(IdentTable.StringAt(row, kIdentAliasField), text)) break;
      if (IdentTable.IntAt(row, kIdentTypeField) == idKeyWord)
        keys.push_back(IdentTable.StringAt(row, kIdentKeyField));
    }
    hit = FKeywordCache.emplace(text, std::move(keys)).first;
  }
  for (const std::string& key : hit->second)
    if (lv::cp950::SameText(key, Key)) return true;
  return false;
}

bool TgdInterpreter::IsSymbol(std::string_view Sym) {
  return StringParser.NextToken() == tkSymbol && StringParser.TokenStr() == Sym;
}
