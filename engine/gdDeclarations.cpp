// The declarations of TgdInterpreter, read by the declaration pass: var
// sections, one declaration, parameter lists, and function and procedure
// headers with their locals.
//
// In this file, in order: the zero values of the basic types; DoVarSection;
// DoVarDecl; DoParamList; DoFuncSection, DoProcSection and their common
// part DoRoutineSection.
//
// Declarations are recorded afresh on every run and check: global
// variables into FVariables and the identifier table (marked
// "ScriptDefine"), parameters and locals into the routine's template, the
// routines into DefineFuncList with the position of their body.
#include <memory>
#include <utility>
#include <vector>

#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "engine/gdMessages.h"
#include "platform/cp950.h"
#include "platform/variant_ops.h"

namespace {

constexpr std::string_view kTypeKey = "type";

// The value a declared name starts with when no "=" value is given, chosen
// by the type's key (exact comparison).
lv::Variant ZeroValueOf(const std::string& typeKey) {
  if (typeKey == "TDateTime") return lv::Variant::Date(0);
  if (typeKey == "String") return lv::Variant::FromString(std::string());
  if (typeKey == "Integer") return lv::Variant(int32_t{0});
  if (typeKey == "Currency") return lv::Variant::Currency(0);
  if (typeKey == "Double") return lv::Variant(0.0);
  return lv::Variant::Null();
}

bool IsSymbolToken(TTokenKind kind, const TgdStringParser& parser, std::string_view sym) {
  return kind == tkSymbol && parser.TokenStr() == sym;
}

// The messages of the two routine headers.
struct RoutineMessages {
  TMsgId duplicate, paramsNoParen, needSemicolon, needVarOrBody, noBody;
};
constexpr RoutineMessages kFunctionMessages = {TMsgId::kDupFuncName, TMsgId::kFuncParamsNoParen,
                                               TMsgId::kFuncNeedSemicolon,
                                               TMsgId::kFuncNeedVarOrBody, TMsgId::kFuncNoBody};
constexpr RoutineMessages kProcedureMessages = {TMsgId::kDupProcName, TMsgId::kProcParamsNoParen,
                                                TMsgId::kProcNeedSemicolon,
                                                TMsgId::kProcNeedVarOrBody, TMsgId::kProcNoBody};

}  // namespace

// ---- var section ----

void TgdInterpreter::DoVarSection() {
  StringParser.QuickSkip();
  if (FCurrSection != inProc && FCurrSection != inVar)
    RaiseGeneral(TMsgId::kVarNotAllowed, StringParser.TokenStr());
  std::string text;
  for (;;) {
    DoVarDecl(0);
    if (!IsSymbol(";")) RaiseGeneral(TMsgId::kVarSectionNoSemicolon);
    const TTokenKind next = StringParser.PreviewNextToken();
    if (next == tkBegin) return;
    if (next != tkIdent) RaiseGeneral(TMsgId::kVarSectionFollow);
    // A section keyword ends the section and stays the next token; any
    // other identifier starts the next declaration.
    text = StringParser.TokenStr();
    if (AnalysisIdent(text, false) == idKeyWord &&
        (text == kFunctionKey || text == kProcedureKey || text == kVarKey || text == kTypeKey))
      return;
  }
}

// ---- one declaration ----

void TgdInterpreter::DoVarDecl(int32_t code) {
  // The names as written, each with the position just after it.
  std::vector<std::pair<std::string, int32_t>> names;
  TTokenKind token = StringParser.NextToken();
  for (;;) {
    if (token != tkIdent) RaiseSyntax(TMsgId::kNeedVarIdent);
    names.emplace_back(StringParser.TokenStr(), StringParser.CurrPos());
    token = StringParser.NextToken();
    if (token != tkSymbol) continue;  // a name after a blank continues the list
    if (StringParser.TokenStr() == ",") {
      token = StringParser.NextToken();
      continue;
    }
    if (StringParser.TokenStr() == ":") break;
    RaiseSyntax(TMsgId::kBadSymbol, StringParser.TokenStr());
  }

  // The type.
  std::string typeKey;
  bool isType = false;
  if (StringParser.NextToken() == tkIdent) {
    typeKey = StringParser.TokenStr();
    const int kind = AnalysisIdent(typeKey, false);
    isType = kind == idBasicType || kind == idClass;
  }
  if (!isType) RaiseSyntax(TMsgId::kNeedTypeAfterColon);

  // The value: one factor after "=", else the type's zero value; computed
  // once for every name of the list.
  lv::Variant value;
  if (StringParser.NextToken() == tkRelOp && StringParser.TokenStr() == "=") {
    value = lv::VarStore(DoFactor(true));
  } else {
    StringParser.Back();
    value = lv::VarStore(ZeroValueOf(typeKey));
  }

  for (const auto& entry : names) CheckNewName(entry.first);  // before any is made
  for (const auto& [name, after] : names) {
    if (FCurrSection == inProc && LocalVariables) {
      if (LocalVariables->indexOf(name) >= 0) {
        StringParser.SetCurrPos(after);
        RaiseSyntax(TMsgId::kDupLocal, name);
      }
      LocalVariables->add(code, name, value);
      continue;
    }
    std::string known = name;
    const int kind = AnalysisIdent(known, false);
    if (kind != -1 && kind != idLocalVariable) {
      StringParser.SetCurrPos(after);
      RaiseSyntax(TMsgId::kDupGlobal, known);
    }
    const std::string key = lv::cp950::LowerCase(name);
    // The row first: a name too long for the table fails before anything
    // of it is recorded.
    IdentTable.Append({name, static_cast<int32_t>(idVariable), key, ScriptDefineMark()});
    FVariables.AddVariant(key, value);
  }
}

// ---- parameter list ----

void TgdInterpreter::DoParamList() {
  std::string text;
  TTokenKind token = StringParser.NextToken();
  while (token == tkIdent) {
    text = StringParser.TokenStr();
    if (AnalysisIdent(text, false) == idKeyWord && text == kVarKey) {
      DoVarDecl(1);
    } else {
      StringParser.Back();
      DoVarDecl(0);
    }
    token = StringParser.NextToken();
    if (!IsSymbolToken(token, StringParser, ";")) {
      StringParser.Back();
      return;
    }
    token = StringParser.NextToken();
  }
  // A group may not start with anything but an identifier; that token is
  // consumed and the caller's ")" test fails.
}

// ---- routine headers ----

void TgdInterpreter::DoFuncSection() {
  DoRoutineSection(true);
}

void TgdInterpreter::DoProcSection() {
  DoRoutineSection(false);
}

void TgdInterpreter::DoRoutineSection(bool isFunction) {
  const RoutineMessages& msg = isFunction ? kFunctionMessages : kProcedureMessages;
  StringParser.QuickSkip();
  StringParser.NextToken();
  const std::string name = StringParser.TokenStr();  // whatever its kind
  if (IdentTable.FindFirst(name) >= 0) RaiseSyntax(msg.duplicate, name);
  CheckNewName(name);

  auto proc = std::make_unique<TProcObj>();
  LocalVariables = proc->ParamStruct.get();
  try {
    TTokenKind token = StringParser.NextToken();
    if (IsSymbolToken(token, StringParser, "(")) {
      DoParamList();
      proc->ParamCount = proc->ParamStruct->GetCount();
      if (!IsSymbol(")")) RaiseSyntax(msg.paramsNoParen);
      token = StringParser.NextToken();
    }
    if (isFunction) {
      if (!IsSymbolToken(token, StringParser, ":")) RaiseSyntax(TMsgId::kFuncNeedColonType);
      // The result type is checked, not recorded: nothing reads it.
      bool isType = false;
      if (StringParser.NextToken() == tkIdent) {
        std::string type = StringParser.TokenStr();
        const int kind = AnalysisIdent(type, false);
        isType = kind == idBasicType || kind == idClass;
      }
      if (!isType) RaiseSyntax(TMsgId::kFuncNeedType);
      token = StringParser.NextToken();
    }
    if (!IsSymbolToken(token, StringParser, ";"))
      RaiseSyntax(msg.needSemicolon, StringParser.TokenStr());

    token = StringParser.NextToken();
    if (token == tkIdent) {
      std::string text = StringParser.TokenStr();
      if (AnalysisIdent(text, false) != idKeyWord || text != kVarKey)
        RaiseSyntax(msg.needVarOrBody);
      StringParser.Back();
      DoVarSection();  // the locals follow the parameters in the template
      token = StringParser.NextToken();
    }
    if (token != tkBegin) RaiseSyntax(msg.noBody);
    proc->ProcPos = StringParser.PrevPos();
    FindPairEnd();
  } catch (...) {
    LocalVariables = nullptr;
    throw;
  }
  LocalVariables = nullptr;
  IdentTable.Append({name, static_cast<int32_t>(isFunction ? idDefineFunc : idDefineProc), name,
                     ScriptDefineMark()});
  DefineFuncList.Add(name, std::move(proc));
}
