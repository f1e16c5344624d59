// TgdInterpreter, the component and its run driver.
//
// In this file, in order: construction and destruction; the properties
// (Source, SupportFuncs with the removal notice, Variables); the clean-up
// operations (ClearScriptDefine, ClearVariables); Run and SyntaxCheck with
// the pass over the script (DoScript), the declaration pass
// (AnalysisSection) and block pairing (FindPairEnd); the error report
// (InterpretError); the reference path switch.
#include "engine/gdInterpreter.h"

#include <new>

#include "engine/gdCompiledBody.h"
#include "engine/gdCompiledExpr.h"
#include "engine/gdInternals.h"
#include "engine/gdLookupCache.h"
#include "engine/gdMessages.h"
#include "engine/gdRunContext.h"
#include "engine/gdSkipCache.h"
#include "engine/gdStatementPlans.h"
#include "platform/cp950.h"
#include "platform/native_stack.h"
#include "runtime/gdSupportFuns.h"

namespace {

// The filter that shows the variable rows ClearVariables removes.
constexpr std::string_view kClearVariablesFilter = "IdentKey <> 'result' and IdentType = 2";

// Most bytes of the offending line a report repeats. A report is read in a
// message box and on a terminal: a few lines' worth shows where the error
// is, and a generated script's megabyte-long line stays out of it.
constexpr size_t kReportLineBytes = 500;

// The token kinds FindPairEnd pairs with an end. Only begin: it is the one
// word of the language that an end closes. The other statements with a
// body (if, for, while, repeat .. until) are keywords of the identifier
// table, not tokens of their own, and none of them ends with end (a body of
// several statements is itself a begin .. end, and repeat closes with
// until), so none adds or removes an end the pairing has to count.
constexpr TTokenKind kBlockOpeners[] = {tkBegin};

constexpr bool OpensBlock(TTokenKind kind) {
  for (const TTokenKind opener : kBlockOpeners)
    if (kind == opener) return true;
  return false;
}

}  // namespace

// ---- construction ----

TgdInterpreter::TgdInterpreter(lv::TComponent* owner)
    : lv::TComponent(owner),
      FLookup(std::make_unique<TgdLookupCache>()),
      FSkips(std::make_unique<TgdSkipCache>()),
      FPlans(std::make_unique<TgdStatementPlans>()),
      FExprs(std::make_unique<TgdExprCache>()),
      FCalls(std::make_unique<TgdExprCache>()),
      FBodies(std::make_unique<TgdBodyCache>()),
      FRun(std::make_unique<TgdRunContext>()) {
  IdentTable.AddField({"IdentAlias", lv::FieldType::String, kIdentNameSize, true});
  IdentTable.AddField({"IdentType", lv::FieldType::Integer, 0, true});
  IdentTable.AddField({"IdentKey", lv::FieldType::String, kIdentNameSize, true});
  IdentTable.AddField({"Comment", lv::FieldType::String, kIdentCommentSize, false});
  IdentTable.SetIndexFields("IdentAlias;IdentType");
  // Every change of what a word means is a change of the vocabulary.
  FLookup->IdentObserver = IdentTable.AddObserver([this] { StringParser.VocabularyChanged(); });
  FuncList.SetChangeNotice([this] { StringParser.VocabularyChanged(); });
  DefineFuncList.SetChangeNotice([this] { StringParser.VocabularyChanged(); });
  InitIdentTableAndConsts();
  FCompleteBooleanEval = false;
  FAutoCreateVariabe = false;
  FAutoNullConvert = true;
}

// The lists release their descriptors, values and owned objects with
// themselves; the attached library is not detached (its entries die with
// the lists), it only learns that this component is gone.
TgdInterpreter::~TgdInterpreter() {
  NotifyDestroying();
  IdentTable.RemoveObserver(FLookup->IdentObserver);
  // The lists die after this body: their notices must not reach the
  // scanner, which dies before them.
  FuncList.SetChangeNotice(nullptr);
  DefineFuncList.SetChangeNotice(nullptr);
}

// ---- properties ----

void TgdInterpreter::SetSource(const lv::StringList& value) {
  if (&value == &StringParser) return;
  StringParser.Clear();
  for (const auto& line : value) StringParser.Add(line.str);
}

void TgdInterpreter::SetSource(std::string_view text) {
  StringParser.SetText(text);
}

void TgdInterpreter::SetSupportFuncs(TgdStdFuns* value) {
  if (value == FSupportFuncs) return;
  if (TgdStdFuns* old = FSupportFuncs) {
    old->UnRegisterFuncs(FuncList, IdentTable);
    old->UnRegisterProcs(FuncList, IdentTable);
    old->UnRegisterConsts(FConsts, IdentTable);
    old->RemoveFreeNotification(this);
  }
  FSupportFuncs = value;
  if (value) {
    value->FreeNotification(this);
    value->RegisterFuncs(FuncList, IdentTable);
    value->RegisterProcs(FuncList, IdentTable);
    value->RegisterConsts(FConsts, IdentTable);
  }
}

void TgdInterpreter::Notification(lv::TComponent* component, Operation operation) {
  if (operation == Operation::Remove && component != nullptr && component == FSupportFuncs)
    SetSupportFuncs(nullptr);
  lv::TComponent::Notification(component, operation);
}

int TgdInterpreter::FindVariableRow(std::string_view name) const {
  const int rows = IdentTable.RowCount();
  for (int row = IdentTable.FindFirst(name); row >= 0 && row < rows; ++row) {
    if (!lv::cp950::SameText(IdentTable.StringAt(row, kIdentAliasField), name)) break;
    if (IdentTable.IntAt(row, kIdentTypeField) == idVariable) return row;
  }
  return -1;
}

lv::Variant TgdInterpreter::GetVariables(std::string_view name) const {
  const int row = FindVariableRow(name);
  if (row >= 0) {
    if (const lv::Variant* cell = FVariables.VarObjs(IdentTable.StringAt(row, kIdentKeyField)))
      return *cell;
  }
  RaiseGeneral(TMsgId::kNoVariable, name);
}

void TgdInterpreter::SetVariables(std::string_view name, const lv::Variant& value) {
  const int row = FindVariableRow(name);
  if (row >= 0) {
    if (lv::Variant* cell = FVariables.VarObjs(IdentTable.StringAt(row, kIdentKeyField))) {
      *cell = value.Deref();
      return;
    }
  }
  RaiseGeneral(TMsgId::kNoVariable, name);
}

// ---- clean-up ----

void TgdInterpreter::ClearScriptDefine() {
  DefineFuncList.Clear();
  const std::string& mark = ScriptDefineMark();
  int row = 0;
  while (row < IdentTable.RowCount()) {
    const int kind = IdentTable.IntAt(row, kIdentTypeField);
    if (kind == idDefineFunc || kind == idDefineProc || kind == idLocalVariable) {
      IdentTable.DeleteRow(row);
      continue;
    }
    if ((kind == idVariable || kind == idObjectVariable) &&
        IdentTable.StringAt(row, kIdentCommentField) == mark) {
      const std::string& key = IdentTable.StringAt(row, kIdentKeyField);
      int index;
      if (kind == idVariable) {
        if (FVariables.Find(key, index)) FVariables.Delete(index);
      } else {
        index = FObjVariables.IndexOf(key);
        if (index >= 0) FObjVariables.Delete(index);
      }
      IdentTable.DeleteRow(row);
      continue;
    }
    ++row;
  }
}

void TgdInterpreter::ClearVariables() {
  const std::string oldFilter = IdentTable.Filter();
  const bool oldFiltered = IdentTable.Filtered();
  auto restore = [&] {
    IdentTable.SetFiltered(false);
    IdentTable.SetFilter(oldFilter);
    IdentTable.SetFiltered(oldFiltered);
  };
  try {
    IdentTable.SetFilter(kClearVariablesFilter);
    IdentTable.SetFiltered(true);
    for (IdentTable.First(); !IdentTable.Eof(); IdentTable.First()) {
      if (const auto* key = std::get_if<std::string>(&IdentTable.FieldByName("IdentKey"))) {
        int index;
        if (FVariables.Find(*key, index)) FVariables.Delete(index);
      }
      IdentTable.Delete();
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

// ---- running ----

void TgdInterpreter::ResetDepth() {
  FRun->StartPass(lv::ThreadStackLow());
  FArgLevel = 0;
  FLookup->LocalsOwner = nullptr;
  FIdentCell = nullptr;
  // The host may have changed the value lists since the last run, and the
  // lookup answers point into them.
  StringParser.VocabularyChanged();
}

void TgdInterpreter::SetReferencePath(bool on) {
  StringParser.SetReferencePath(on);
}

bool TgdInterpreter::ReferencePath() const {
  return StringParser.ReferencePath();
}

bool TgdInterpreter::Run() {
  return DoPass(true);
}

bool TgdInterpreter::SyntaxCheck() {
  return DoPass(false);
}

bool TgdInterpreter::DoPass(bool Execute) {
  // The token history is kept as references while the script is read and
  // written out when the pass ends, whichever way it ends.
  const TDeferredHistory deferred(StringParser);
  // The host's requests for this pass are done with when it ends, and what
  // its compiled expressions and its calls' argument lists held.
  struct PassEnd {
    TgdRunContext& run;
    TgdExprCache& exprs;
    std::vector<std::unique_ptr<TCommandList>>& argLists;
    ~PassEnd() {
      run.EndPass();
      exprs.EndPass();
      for (const std::unique_ptr<TCommandList>& list : argLists) list->ReleaseValues();
    }
  } const passEnd{*FRun, *FExprs, FArgLists};
  ErrorMessage.clear();
  StringParser.InitParser();
  ResetDepth();
  try {
    // The preview stands inside the guard: a script that starts with a
    // broken string literal is reported like any other error.
    if (StringParser.PreviewNextToken() == tkEOF) return true;
    DoScript(Execute);
    // A check also reads every routine body once.
    if (!Execute) CheckRoutineBodies();
  } catch (const lv::Exception& e) {
    lv::ForgetStackPoison();
    ErrorMessage = InterpretError(e.Message());
    return false;
  } catch (const std::bad_alloc&) {
    // What the failed step held is freed by now, so the report has room.
    lv::ForgetStackPoison();
    ErrorMessage = InterpretError(MessageText(TMsgId::kOutOfMemory));
    return false;
  } catch (const std::exception& e) {
    lv::ForgetStackPoison();
    ErrorMessage = InterpretError(e.what());
    return false;
  }
  return true;
}

void TgdInterpreter::CheckRoutineBodies() {
  FCurrSection = inProc;
  // The locals of the body being checked; released before going on or
  // leaving, whether the check succeeds or fails.
  struct LocalsGuard {
    TCommandList*& slot;
    ~LocalsGuard() { slot = nullptr; }
  };
  for (const auto& entry : DefineFuncList) {
    TCommandList locals;
    CopyParamList(*entry.obj->ParamStruct, locals);
    locals.add(0, std::string(kResultName), lv::Variant());
    LocalsGuard guard{LocalVariables};
    LocalVariables = &locals;
    StringParser.SetCurrPos(entry.obj->ProcPos);
    DoCompoundStmt(false);
  }
}

void TgdInterpreter::DoScript(bool Execute) {
  ClearScriptDefine();
  AnalysisSection();
  if (FMainPos != 0) {
    FCurrSection = inMain;
    StringParser.SetCurrPos(FMainPos);
  }
  if (StringParser.PreviewNextToken() == tkBegin) {
    DoCompoundStmt(Execute);
    return;
  }
  // No block: the whole script is one expression whose value is `result`.
  FCurrSection = inGlobal;
  const lv::Variant value = DoExpression(Execute);
  SetVariables(kResultName, value);
  if (StringParser.PreviewNextToken() != tkEOF)
    RaiseGeneral(TMsgId::kExprTrailing, StringParser.TokenStr());
}

void TgdInterpreter::AnalysisSection() {
  FMainPos = 0;
  FCurrSection = inGlobal;
  StringParser.SetCurrPos(1);
  std::string text;
  for (TTokenKind kind = StringParser.NextToken(); kind != tkEOF; kind = StringParser.NextToken()) {
    if (kind == tkBegin) {
      FCurrSection = inMain;
      FMainPos = StringParser.PrevPos();
      FindPairEnd();
      FCurrSection = inGlobal;
    } else if (kind == tkIdent) {
      text = StringParser.TokenStr();
      if (AnalysisIdent(text, false) != idKeyWord) continue;
      if (text == kVarKey) {
        StringParser.Back();
        FCurrSection = inVar;
        DoVarSection();
      } else if (text == kProcedureKey) {
        StringParser.Back();
        FCurrSection = inProc;
        DoProcSection();
      } else if (text == kFunctionKey) {
        StringParser.Back();
        FCurrSection = inProc;
        DoFuncSection();
      } else {
        continue;
      }
      FCurrSection = inGlobal;
    }
  }
  StringParser.SetCurrPos(1);
  FCurrSection = inGlobal;
}

void TgdInterpreter::FindPairEnd() {
  TgdRunContext& run = *FRun;
  const TDepthGuard nesting(run.NestDepth);
  if (run.StackBelow(run.NestStackLimit.load(std::memory_order_relaxed)))
    RaiseTooDeep(TMsgId::kNestTooDeep, run.NestDepth);
  const int32_t start = StringParser.CurrPos();
  for (;;) {
    const TTokenKind kind = StringParser.NextToken();
    if (OpensBlock(kind)) {
      FindPairEnd();
    } else if (kind == tkEnd) {
      FBlockList.emplace(start, StringParser.CurrPos());
      break;
    } else if (kind == tkEOF) {
      StringParser.SetCurrPos(start);
      RaiseGeneral(TMsgId::kBlockIncomplete);
    }
  }
}

std::string TgdInterpreter::InterpretError(const std::string& msg) const {
  const int32_t line = StringParser.PosAtLine(StringParser.CurrPos() - 1);
  if (line < 0 || line >= StringParser.Count())
    return FormatMessage(TMsgId::kReport, line, "", msg);
  const std::string& text = StringParser.Strings(line);
  if (text.size() <= kReportLineBytes) return FormatMessage(TMsgId::kReport, line, text, msg);
  const std::string cut =
      std::string(lv::cp950::Head(text, kReportLineBytes)) + lv::cp950::Lit("…");
  return FormatMessage(TMsgId::kReport, line, cut, msg);
}
