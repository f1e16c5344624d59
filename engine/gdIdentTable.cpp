// The identifier table of TgdInterpreter: the built-in vocabulary, the one
// place where a name is classified (AnalysisIdent) and the two token tests
// the parsers use to expect a keyword or a symbol.
//
// In this file, in order: the 48 built-in rows,
// InitIdentTableAndConsts, AnalysisIdent with its token form ClassifyToken
// and the lookup they share (locals by their learnt position first), the
// new-name check, the lookup cache's routines, IdentCell, FindRoutine and IsKeyword
// (IsSymbol is inline in the header).
//
// Every identifier the interpreter reads is classified, on every loop
// iteration again. A name is looked up through the table's index
// (FindFirst, a bisection) and the value lists' bisection once; what was
// found is remembered by the id of the name as written (TTextIds) until the
// vocabulary changes (gdVocabulary.h), which it also does when the next run
// starts. The scanner remembers the id with
// the token, so classifying a name met before costs an array access and,
// inside a routine, a check of the local at its learnt position; no text
// is copied.
#include <vector>

#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "engine/gdLookupCache.h"
#include "engine/gdMessages.h"
#include "platform/cp950.h"

namespace {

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

// The classification of a name, apart from the entry points the parsers
// call (AnalysisIdent, ClassifyToken): what the table, the value lists and
// the locals say about it, remembered in its TNameInfo entry.
struct TIdentClassifier {
  // The classification of the text of `entry` (the common part of
  // AnalysisIdent and ClassifyToken) and its first lookup of a name.
  static int ClassifyName(TgdInterpreter& in, TNameInfo& entry, bool AutoCreate);
  [[gnu::noinline]] static int ClassifySlow(TgdInterpreter& in, TNameInfo& info, bool AutoCreate,
                                            bool inRoutine);
  // A name the table has no row for: -1, or (AutoCreate) created.
  [[gnu::noinline]] static int NotInTable(TgdInterpreter& in, TNameInfo& info, bool AutoCreate,
                                          bool inRoutine);
  // Creates the name `upper` (capitalised; it stays where it is, as
  // IdentKey()): a local inside a routine (the one of that name when there
  // is one), a global variable otherwise.
  static int CreateIdent(TgdInterpreter& in, const std::string& upper, bool inRoutine);
};

void TgdInterpreter::InitIdentTableAndConsts() {
  for (const std::vector<lv::FieldValue>& row : BuiltinValues()) IdentTable.Append(row);
  FConsts.AddVariant("T", lv::Variant(true));
  FConsts.AddVariant("F", lv::Variant(false));
  FConsts.AddVariant("N", lv::Variant::Null());
  FConsts.AddVariant("E", lv::Variant());
  FVariables.AddVariant(std::string(kResultName), lv::Variant::Null());
}

int TgdInterpreter::AnalysisIdent(std::string& Name, bool AutoCreate) {
  TgdLookupCache& cache = *FLookup;
  const int32_t id = StringParser.TextIds().Intern(Name);
  cache.SyncTextIds(StringParser);
  const int kind =
      TIdentClassifier::ClassifyName(*this, cache.NameInfo(StringParser, id), AutoCreate);
  if (cache.IdentKey != &Name) Name = *cache.IdentKey;
  return kind;
}

int TgdInterpreter::ClassifyToken(bool AutoCreate) {
  return TIdentClassifier::ClassifyName(*this, TokenInfo(), AutoCreate);
}

TNameInfo& TgdLookupCache::TokenInfoSlow(TgdStringParser& parser) {
  const int32_t id = parser.TokenTextId();
  SyncTextIds(parser);
  TNameInfo& info = NameInfo(parser, id);
  parser.SetTokenTag(&info);
  return info;
}

TNameInfo& TgdLookupCache::NameInfo(TgdStringParser& parser, int32_t id) {
  TNameInfo& info = Names.At(id);
  if (!info.text) {
    info.id = id;
    info.text = &parser.TextIds().Text(id);
  }
  return info;
}

int TgdLookupCache::LocalIndexSlow(TNameInfo& info, const TCommandList& locals, uint64_t version) {
  const int at = locals.indexOf(*info.text);
  // Only what every call of the routine shares is remembered: a position
  // among the fixed items, or that the name is none of them.
  if (LocalsOwner && at < LocalsBase) {
    info.localOwner = LocalsOwner;
    info.localStamp = version;
    info.localAt = at;
  } else if (at >= 0) {
    // Found where another call may have nothing (only here: a learnt
    // position is always among the fixed items).
    ++VolatileNames;
  }
  return at;
}

int TIdentClassifier::ClassifyName(TgdInterpreter& in, TNameInfo& entry, bool AutoCreate) {
  TgdLookupCache& cache = *in.FLookup;
  const TgdVocabulary& vocabulary = in.StringParser.Vocabulary();
  in.FIdentCell = nullptr;
  TNameInfo* info = &entry;
  // Locals come first, matched exactly; "結果" names the routine's result.
  const bool inRoutine = in.FCurrSection == inProc && in.LocalVariables != nullptr;
  if (inRoutine) {
    if (info->id == cache.ResultAliasId) info = &cache.NameInfo(in.StringParser, cache.ResultId);
    const int at =
        cache.LocalIndex(*info, *in.LocalVariables, vocabulary.Current(), vocabulary.Version());
    if (at >= 0) {
      in.FIdentCell = &LocalItemCell(*in.LocalVariables->GetItem(at));
      cache.IdentKey = info->text;
      return idLocalVariable;
    }
  }
  // Then the table by alias; a name met before since the vocabulary last
  // changed is answered from what the lookup found then (also that it found
  // no row).
  if (info->identStamp == vocabulary.Current()) {
    if (info->kind < 0) return NotInTable(in, *info, AutoCreate, inRoutine);
    in.FIdentCell = info->cell;
    cache.IdentKey = &info->key;
    return info->kind;
  }
  return ClassifySlow(in, *info, AutoCreate, inRoutine);
}

int TIdentClassifier::ClassifySlow(TgdInterpreter& in, TNameInfo& info, bool AutoCreate,
                                   bool inRoutine) {
  // The table by alias, letter case ignored: the first row in index order,
  // so among equal aliases the smallest kind.
  TgdLookupCache& cache = *in.FLookup;
  std::string& name = cache.Name;
  name = *info.text;
  cache.IdentKey = &name;
  const int row = in.IdentTable.FindFirst(name);
  if (row < 0) {
    info.identStamp = in.StringParser.Vocabulary().Version();
    info.kind = -1;
    return NotInTable(in, info, AutoCreate, inRoutine);
  }
  name = in.IdentTable.StringAt(row, kIdentKeyField);
  const int result = in.IdentTable.IntAt(row, kIdentTypeField);
  if (result == idConst || result == idVariable) {
    // A row whose value is gone (a table loaded from a file, say) is
    // removed when met; the name is then not found.
    TVarStringList& values = result == idConst ? in.FConsts : in.FVariables;
    in.FIdentCell = values.VarObjs(name);
    if (!in.FIdentCell) {
      in.IdentTable.DeleteRow(row);
      if (!AutoCreate) return -1;
      // Created from the key the stale row gave it.
      name = lv::cp950::UpperCase(name);
      return CreateIdent(in, name, inRoutine);
    }
  }
  // Recorded after the lookup: it changed nothing the answer depends on.
  info.identStamp = in.StringParser.Vocabulary().Version();
  info.kind = result;
  info.key = name;
  info.cell = in.FIdentCell;
  info.proc = nullptr;
  info.procStamp = 0;
  cache.IdentKey = &info.key;
  return result;
}

int TIdentClassifier::NotInTable(TgdInterpreter& in, TNameInfo& info, bool AutoCreate,
                                 bool inRoutine) {
  in.FLookup->IdentKey = info.text;
  if (!AutoCreate) return -1;
  if (info.upper.empty()) info.upper = lv::cp950::UpperCase(*info.text);
  return CreateIdent(in, info.upper, inRoutine);
}

void CheckNewName(std::string_view name) {
  if (name.size() <= static_cast<size_t>(kIdentNameSize)) return;
  RaiseGeneral(TMsgId::kIdentTooLong, kIdentNameSize,
               std::string(lv::cp950::Head(name, kIdentNameSize)) + lv::cp950::Lit("…"));
}

int TIdentClassifier::CreateIdent(TgdInterpreter& in, const std::string& upper, bool inRoutine) {
  // Not found: create it under its capitalised name (single-byte letters
  // only, so "始x" becomes "始X").
  CheckNewName(upper);
  ++in.FLookup->VolatileNames;
  in.FLookup->IdentKey = &upper;
  if (inRoutine) {
    // A later use of the same name finds the local made by the first one
    // instead of appending another.
    int at = in.LocalVariables->indexOf(upper);
    if (at < 0) {
      in.LocalVariables->add(0, upper, lv::Variant());
      at = in.LocalVariables->GetCount() - 1;
    }
    in.FIdentCell = &LocalItemCell(*in.LocalVariables->GetItem(at));
    return idLocalVariable;
  }
  in.FVariables.AddVariant(upper, lv::Variant());
  in.IdentTable.Append({upper, static_cast<int32_t>(idVariable), upper, ScriptDefineMark()});
  in.FIdentCell = in.FVariables.VarObjs(upper);
  return idVariable;
}

void TgdLookupCache::ResyncTextIds(TgdStringParser& parser) {
  Names.Clear();
  TTextIds& ids = parser.TextIds();
  NamesEpoch = ids.Epoch();
  ResultId = ids.Intern(kResultName);
  ResultAliasId = ids.Intern(ResultAlias());
}

lv::Variant* TgdInterpreter::IdentCellOfRow(int kind, const std::string& name) {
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

TProcObj* TgdInterpreter::FindRoutine(int kind, const std::string& name) {
  const TProcList& list = (kind == idFunction || kind == idProcedure) ? FuncList : DefineFuncList;
  // The routine's identifier has just been read: what its classification
  // found is reused while it names this routine and the list is unchanged.
  // (A change of either list is a change of the vocabulary.)
  TNameInfo& info = TokenInfo();
  const TgdVocabulary& vocabulary = StringParser.Vocabulary();
  const bool current = info.identStamp == vocabulary.Current() && info.kind == kind &&
                       (&info.key == &name || SameBytes(info.key, name));
  if (current && info.procStamp == vocabulary.Current()) return info.proc;
  TProcObj* proc = list.FindProc(name);
  if (current) {
    info.proc = proc;
    info.procStamp = vocabulary.Version();
  }
  return proc;
}

namespace {

// The keys IsKeyword is asked for, by TKeyword.
constexpr std::string_view kKeywordKeys[] = {"then", "else", "do"};

// Whether the table has a keyword row with the alias `text` and the key
// `key`, letter case ignored for both.
bool HasKeywordRow(const lv::Table& table, std::string_view text, std::string_view key) {
  // Rows with one alias stand together in index order.
  const int rows = table.RowCount();
  for (int row = table.FindFirst(text); row >= 0 && row < rows; ++row) {
    if (!lv::cp950::SameText(table.StringAt(row, kIdentAliasField), text)) break;
    if (table.IntAt(row, kIdentTypeField) == idKeyWord &&
        lv::cp950::SameText(table.StringAt(row, kIdentKeyField), key))
      return true;
  }
  return false;
}

}  // namespace

bool TgdInterpreter::IsKeyword(std::string_view Key) {
  static_assert(std::size(kKeywordKeys) == kKeywordCount);
  for (int k = 0; k < kKeywordCount; ++k)
    if (Key == kKeywordKeys[k]) return IsKeyword(static_cast<TKeyword>(k));
  if (StringParser.NextToken() != tkIdent) return false;
  return HasKeywordRow(IdentTable, StringParser.TokenStr(), Key);
}

void TgdInterpreter::LearnKeywordBits(TNameInfo& info) {
  info.keywordBits = 0;
  for (int k = 0; k < kKeywordCount; ++k)
    if (HasKeywordRow(IdentTable, StringParser.TokenStr(), kKeywordKeys[k]))
      info.keywordBits |= 1u << k;
  info.keywordStamp = StringParser.Vocabulary().Version();
}
