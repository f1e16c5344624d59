// Unit gdInterpreter, the chief header: the script engine as one component.
//
// TgdInterpreter interprets a script straight from its token stream in one
// recursive-descent pass, without a syntax tree. Every parsing routine takes
// an execute flag: on, it reads its construct and carries it out; off, it
// reads exactly the same tokens and raises the same grammar errors, but
// assigns nothing, calls nothing and yields Null. Loops repeat by moving the
// scanner back to a remembered position.
//
// In this file, in order: TScriptSection, SyntaxError, TObjVariable, and
// the interpreter class. The scanner is in gdStringParser.h, what a host
// sees of a run and how it steers one in gdRunHost.h, the routine
// descriptor in runtime/gdProcObj.h, the identifier kinds (TIdentKind) in
// runtime/gdIdentKind.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gdRunHost.h"
#include "engine/gdStringParser.h"
#include "platform/component.h"
#include "platform/exception.h"
#include "platform/stringlist.h"
#include "platform/table.h"
#include "platform/variant.h"
#include "runtime/gdIdentKind.h"
#include "runtime/gdProcObj.h"
#include "runtime/gdVarStructs.h"

class TgdStdFuns;
enum class TMsgId : int32_t;  // the interpreter's messages (gdMessages.h)
class IgdTreeView;
class IgdTreeNode;
class IgdRichEdit;
class TgdRunContext;      // the state of a run (gdRunContext.h)
class TgdLookupCache;     // the lookup caches (gdLookupCache.h)
class TgdSkipCache;       // statements read without being run (gdSkipCache.h)
class TgdExprCache;       // expressions compiled for running again (gdCompiledExpr.h)
class TgdStatementPlans;  // how statement starts were read (gdStatementPlans.h)
class TgdBodyCache;       // routine bodies compiled for running again (gdCompiledBody.h)
struct TExprRecorder;     // a compiled expression being made (gdCompiledExpr.cpp)
struct TBodyRecorder;     // a compiled body being made (gdCompiledBody.cpp)
struct TNameInfo;         // what is known about one token text (gdNameInfo.h)

// The section the analysis or execution is in.
enum TScriptSection : int32_t {
  inGlobal = 0,  // top level, outside the main block (also an expression script)
  inMain,        // inside the main block
  inProc,        // inside a routine: its declaration, the check of its body, a call
  inVar,         // inside a top-level variable section
};

// A grammar error found by the statement, expression and call parsers. The
// expression parser re-wraps only these; the driver reports both classes
// alike.
class SyntaxError : public lv::Exception {
 public:
  using lv::Exception::Exception;
};

// The object of an object variable. No part of the system creates one yet;
// a component is only referenced (its owner destroys it), any other object
// is owned and released with its entry.
struct TObjVariable {
  lv::TComponent* Component = nullptr;  // a referenced component, or null
  std::shared_ptr<void> Owned;          // an owned object, or null
};
using TObjVariableList = lv::StringListOf<TObjVariable>;

class TgdInterpreter : public lv::TComponent {
 public:
  explicit TgdInterpreter(lv::TComponent* owner = nullptr);
  ~TgdInterpreter() override;

  // ---- properties ----
  // The script: the scanner is the list of source lines. Setting copies the
  // lines in.
  TgdStringParser& Source() { return StringParser; }
  void SetSource(const lv::StringList& value);
  void SetSource(std::string_view text);  // the lines of a code page 950 text
  // Evaluate both operands of the boolean operators.
  bool CompleteBooleanEval() const { return FCompleteBooleanEval; }
  void SetCompleteBooleanEval(bool value) { FCompleteBooleanEval = value; }
  // Replace a Null operand by a neutral value before an operation.
  bool AutoNullConvert() const { return FAutoNullConvert; }
  void SetAutoNullConvert(bool value) { FAutoNullConvert = value; }
  // Create names that are used but not found as variables.
  bool AutoCreateVariabe() const { return FAutoCreateVariabe; }
  void SetAutoCreateVariabe(bool value) { FAutoCreateVariabe = value; }
  // The attached routine library (not owned). Setting unregisters the old
  // library and registers the new one.
  TgdStdFuns* SupportFuncs() const { return FSupportFuncs; }
  void SetSupportFuncs(TgdStdFuns* value);
  // A global variable by any of its aliases. Throws lv::Exception
  // "變數[%s]不存在" for a name that is no variable.
  lv::Variant GetVariables(std::string_view name) const;
  void SetVariables(std::string_view name, const lv::Variant& value);

  // ---- running ----
  // Check / run the script in Source. True on success; on false
  // ErrorMessage holds the report and the scanner's CurrPos marks where
  // the error was found.
  bool SyntaxCheck();
  bool Run();
  // Removes what the last run defined for the script: its routines, its
  // variables and their table rows.
  void ClearScriptDefine();
  // Removes every global variable but `result`.
  void ClearVariables();

  // ---- editor services (gdGrammarDictionary.cpp, gdTokenMarking.cpp) ----
  // Rebuilds `tree` as the grammar dictionary of the identifier table: one
  // node per category, under it one node per documented identifier, whose
  // data list holds the description and then the grammar lines.
  void CreateGrammarDictionary(IgdTreeView& tree);
  // The caption of the dictionary's category for identifier kind `kind`
  // (code page 950); "" for the kinds that have none (script routines and
  // locals).
  static std::string GrammarCategoryCaption(int32_t kind);
  // Colours the tokens of `editor` by kind: the whole text, or only the
  // line that holds the caret.
  void MarkDifferentTokens(IgdRichEdit& editor, bool wholeText);
  // The parameter text the grammar dictionary writes after a built-in
  // routine's aliases: "(X,var Y)", "(P1,P2,...)" or "" (CreateParamStr of
  // FuncList).
  std::string RoutineParamText(const std::string& key) const {
    return CreateParamStr(FuncList, key);
  }

  // ---- watching and steering a run (see gdRunHost.h for the threads) ----
  // The host shown the run's pauses (not owned); null for none. Set while
  // no run is in progress.
  IgdRunHost* RunHost() const;
  void SetRunHost(IgdRunHost* host);
  // The step mode the next run starts in (StepInto: pause at the first
  // statement). Set while no run is in progress.
  void SetStepMode(TgdStepMode mode);
  // Asks the run in progress to end: it stops at the next statement, loop
  // turn or script call with "執行已被中斷" as its report, like any failed
  // run. A request made while no run is in progress ends the next one at
  // once; a run clears the request when it ends. Any thread.
  void RequestStop();
  void ClearStopRequest();
  // Asks the run in progress to pause at the next statement (with a host
  // attached). A request made while no run is in progress pauses the next
  // one at its first statement; a run clears the request when it ends, and
  // ClearPauseRequest forgets one made too late for the run it was meant
  // for. Any thread.
  void RequestPause();
  void ClearPauseRequest();
  // The rows (0-based) a run with a host pauses at, replacing the earlier
  // ones; and a row to pause at once (run to cursor), -1 for none, which is
  // forgotten at the next pause for whatever reason. Any thread.
  void SetBreakpoints(std::vector<int32_t> rows);
  void SetRunToRow(int32_t row);
  // The globals, the current routine's parameters and locals, and the
  // active calls as text. On the run thread while it is paused, or while no
  // run is in progress.
  TgdRunSnapshot Snapshot() const;

  // ---- checking the caches ----
  // Re-read everything from the text and the tables at every step: no scan
  // memo replay, no remembered lookups. The plain path the caching one is
  // checked against; much slower. Set while no run is in progress.
  void SetReferencePath(bool on);
  bool ReferencePath() const;

 private:
  // ---- private fields, in declaration order ----
  bool FCompleteBooleanEval = false;    // value of CompleteBooleanEval
  bool FAutoNullConvert = true;         // value of AutoNullConvert
  TgdStdFuns* FSupportFuncs = nullptr;  // the attached library, not owned
  bool FAutoCreateVariabe = false;      // value of AutoCreateVariabe
  int32_t FMainPos = 0;  // position from which the main block's begin is read; 0: none
  TScriptSection FCurrSection = inGlobal;  // the current section
  // Paired blocks found by FindPairEnd: the position just after a begin
  // with the position just after its matching end. Entries are only added.
  std::map<int32_t, int32_t> FBlockList;

 public:
  // ---- public fields, in declaration order ----
  TgdStringParser StringParser;  // scanner and source lines
  std::string ErrorMessage;      // report of the last failed run or check; empty after success
  lv::Table IdentTable;          // identifier table (IdentAlias, IdentType, IdentKey, Comment)
  TProcList FuncList;            // built-in routines by name, filled by the library
  TProcList DefineFuncList;      // script routines by name, filled by the declarations
  // Locals of the routine being declared, checked or called; installed and
  // released by the code that sets it; null otherwise.
  TCommandList* LocalVariables = nullptr;
  TObjVariableList FObjVariables;  // object variables by name (not ordered)
  TVarStringList FVariables;       // global variables: key with value
  TVarStringList FConsts;          // constants: key with value

 protected:
  // Detaches the library when it is being destroyed.
  void Notification(lv::TComponent* component, Operation operation) override;

 private:
  // ---- run driver (gdInterpreter.cpp) ----
  // One pass over the script: clean-up, declaration analysis, then the main
  // block or the expression that is the whole script.
  void DoScript(bool Execute);
  // The declaration pass: registers declarations, pairs top-level blocks and
  // finds the main block.
  void AnalysisSection();
  // Called just after a begin: skips to its matching end, recording the pair.
  void FindPairEnd();
  // Checks every script routine's body (second half of SyntaxCheck).
  void CheckRoutineBodies();
  // The report for `msg`: the line of the scanner's position and the message.
  std::string InterpretError(const std::string& msg) const;
  // Clears the run state (nesting, active calls), starts a new vocabulary
  // version (the host may have changed the values the lookups point to)
  // and arms the host's requests before a run or check.
  void ResetDepth();
  // Run (Execute on) or SyntaxCheck (off): one guarded pass over the script.
  bool DoPass(bool Execute);
  // The identifier row with the alias `name` (case ignored) and kind 2; -1.
  int FindVariableRow(std::string_view name) const;

  // ---- identifier table (gdIdentTable.cpp) ----
  void InitIdentTableAndConsts();
  // Classifies `Name` (the text of a tkIdent token): returns its TIdentKind
  // or -1, and replaces Name by its key. May create it as a variable.
  int AnalysisIdent(std::string& Name, bool AutoCreate);
  // AnalysisIdent for the identifier token just read or previewed, without
  // copying: the name it leaves is IdentKey().
  int ClassifyToken(bool AutoCreate);
  // The name the latest classification left (the key, or the name as
  // found or created); valid until the next classification
  // (gdLookupCache.h).
  inline const std::string& IdentKey() const;
  // The keys the engine itself asks IsKeyword about.
  enum TKeyword : uint8_t { kwThen, kwElse, kwDo };
  static constexpr int kKeywordCount = 3;
  // Read the next token (always consumed) and test it.
  bool IsKeyword(std::string_view Key);
  inline bool IsKeyword(TKeyword key);  // gdLookupCache.h
  // What the token just read is of the keys TKeyword names, learnt from
  // the table (IsKeyword's first look at a name under a version).
  [[gnu::noinline]] void LearnKeywordBits(TNameInfo& info);
  bool IsSymbol(std::string_view Sym) {
    return StringParser.NextToken() == tkSymbol &&
           TCommandList::SameName(StringParser.TokenStr(), Sym);
  }
  // The value cell of the identifier AnalysisIdent classified as `kind`
  // (1, 2 or 10) under `name`; null when there is none.
  lv::Variant* IdentCell(int kind, const std::string& name) {
    return FIdentCell ? FIdentCell : IdentCellOfRow(kind, name);
  }
  // IdentCell for a row that named no entry when it was classified.
  lv::Variant* IdentCellOfRow(int kind, const std::string& name);
  // The descriptor of the routine `name` of kind 4 to 7, the routine's
  // identifier just read; null when its list has none.
  TProcObj* FindRoutine(int kind, const std::string& name);
  // The classification behind them (gdIdentTable.cpp).
  friend struct TIdentClassifier;
  // The entry of the token just read or previewed: found through the tag
  // its remembered scan carries, or by its text's id (and then tagged)
  // (gdLookupCache.h).
  inline TNameInfo& TokenInfo();

  // ---- declarations (gdDeclarations.cpp) ----
  void DoVarSection();
  void DoVarDecl(int32_t code);
  void DoParamList();
  void DoFuncSection();
  void DoProcSection();
  // The common part of DoFuncSection and DoProcSection.
  void DoRoutineSection(bool isFunction);

  // ---- statements (gdStatements.cpp) ----
  // What reads a statement's identifier (gdStatements.cpp).
  friend struct TStatementStart;
  // `first`: the kind of the statement's first token when the caller has
  // just read that token and stepped back over it (a block, a repeat
  // body), which is what previewing it again would give, and would change
  // nothing; kNotPreviewed otherwise.
  static constexpr TTokenKind kNotPreviewed = static_cast<TTokenKind>(-1);
  void DoStatement(bool Execute, TTokenKind first = kNotPreviewed);
  // DoStatement's work, inlined where a loop runs its body, so that a loop
  // turn costs no call of the dispatcher.
  [[gnu::always_inline]] inline void RunStatement(bool Execute, TTokenKind first = kNotPreviewed);
  // RunStatement after the statement gate, `token` the kind of the
  // statement's first token.
  [[gnu::always_inline]] inline void DispatchStatement(bool Execute, TTokenKind token);
  // A statement read without being run while a body is compiled: the
  // reading with the hooks around it (gdCompiledBody.h).
  [[gnu::noinline]] void RecordStatement(TTokenKind first);
  // One token of a block or repeat body (gdStatements.cpp).
  void DoListItem(bool Execute, TTokenKind token, bool& separated, TMsgId missingSeparator);
  // The value of an assignment, stored into `target` when executing.
  void DoAssignment(bool Execute, lv::Variant* target);
  void DoCompoundStmt(bool Execute);
  void DoIfStmt(bool Execute);
  // Where a compiled body hands a statement back to the parser, the
  // executed statements' own code from that point on: a statement past
  // its gate (`token` its first token's kind, or kNotPreviewed), a
  // block's statement list (`separated`: just after a begin or a ";"),
  // an if after its condition, an if after its then branch.
  void DispatchFrom(TTokenKind token);
  void BlockFrom(bool Execute, bool separated);
  void IfFrom(bool Execute, bool condition);
  void ElseFrom(bool Execute, bool condition);
  [[gnu::always_inline]] inline void BlockItems(bool Execute, bool separated);
  [[gnu::always_inline]] inline void IfBranches(bool Execute, bool condition);
  [[gnu::always_inline]] inline void ElseBranch(bool Execute, bool condition);
  void DoWhileStmt(bool Execute);
  void DoForStmt(bool Execute);
  void DoRepeatStmt(bool Execute);
  // A condition: evaluated and converted to a Boolean when executing, only
  // read (false) otherwise.
  bool DoCondition(bool Execute);
  // Parts of a for statement: the loop variable's cell, a bound (a 32-bit
  // integer when executing), the direction (+1 to, -1 downto).
  lv::Variant* ForLoopVariable();
  int32_t ForBound(bool Execute);
  int ForDirection();
  // The identifier just read is the keyword until.
  bool IsUntilKeyword();

  // ---- expressions (gdExpressions.cpp) ----
  // An expression: by its compiled program when executing one that has
  // one, else ParseExpression.
  lv::Variant DoExpression(bool Execute);
  lv::Variant ParseExpression(bool Execute);
  // DoExpression with the execute flag on, inline where statements
  // execute their expressions (gdCompiledExpr.h).
  inline lv::Variant ExecuteExpression();
  lv::Variant DoSimpleExpression(bool Execute);
  lv::Variant DoTerm(bool Execute);
  // The operator chains of the three levels after their first operand,
  // apart so that a first operand nested deeply (parentheses) does not carry
  // the right operand's slot in every frame.
  void DoRelOperators(bool Execute, lv::Variant& result);
  void DoAddOperators(bool Execute, lv::Variant& result);
  void DoMulOperators(bool Execute, lv::Variant& result);
  lv::Variant DoFactor(bool Execute);
  lv::Variant DoIdentFactor(bool Execute, int32_t startPos);
  // The value of the literal token just read (kept out of DoFactor's frame).
  [[gnu::noinline]] lv::Variant LiteralValue(TTokenKind kind);
  lv::Variant DoParentheses(bool Execute);
  // not (negate false) or unary minus (negate true) and its operand.
  lv::Variant DoUnaryFactor(bool Execute, bool negate);
  // An operator whose key is none of the known ones (an edited token table).
  void DoUnknownRelOp(bool Execute, lv::Variant& result);
  void DoUnknownAddMulOp(bool Execute, bool additive, lv::Variant& result);
  // Skips the rest of a short-circuited additive / multiplicative chain.
  void SkipOperands(bool additive);
  void NULLConvert(lv::Variant& left, lv::Variant& right);

  // ---- routine calls (gdCalls.cpp) ----
  lv::Variant DoFuncFactor(bool Execute, int kind, const std::string& name);
  void DoProcFactor(bool Execute, int kind, const std::string& name);
  void DoExprList(TCommandList& args, bool Execute, int32_t paramCount);
  void DoExprItem(TCommandList& args, bool Execute, int32_t paramCount, int32_t i);
  lv::Variant DoObjectStmt(bool Execute);
  // The calls' own helpers (gdCalls.cpp).
  friend struct TRoutineCall;
  friend lv::Variant CallWithValues(TgdInterpreter& in, TProcObj& proc, int kind, lv::Variant* args,
                                    int32_t argc);
  // The making and running of compiled expressions (gdCompiledExpr.cpp).
  friend struct TExprCompiler;
  // The making and running of compiled bodies (gdCompiledBody.cpp).
  friend struct TBodyCompiler;

  // ---- grammar dictionary (gdGrammarDictionary.cpp) ----
  // The parameter text of the routine `key` of `list`: "(X,var Y)",
  // "(P1,P2,...)" for any number of arguments, "" for none or no routine.
  std::string CreateParamStr(const TProcList& list, const std::string& key) const;
  // The tree's node-deletion handler: frees the node's data list. Static,
  // so that a tree outliving this interpreter still holds a sound handler.
  static void GrammarDictionaryDeletion(IgdTreeView& sender, IgdTreeNode& node);
  // A category node with the caption and, under it, one node per row of
  // the filtered identifier table; returns the category node.
  IgdTreeNode* CreateContent(IgdTreeView& tree, const std::string& caption, int imageIndex);
  // Replaces the grammar line of `node` and its following siblings whose
  // comment had no mark-up by every alias of the key (with the parameter
  // text when `withParams`).
  void GenNodeGrammar(IgdTreeNode* node, bool withParams);

  // ---- run state ----
  // The value cell found by the latest AnalysisIdent (kinds 1, 2, 10), null
  // otherwise; spares the parsers a second lookup.
  lv::Variant* FIdentCell = nullptr;
  // The target of the assignment DoIdentStatement has just read.
  lv::Variant* FTarget = nullptr;
  // The kind of the token DoTerm previewed after its term as its last step
  // (the term's caller reads it at once).
  TTokenKind FAfterTerm = tkEOF;
  // The lookup caches: the answers per token text, where IdentKey() is,
  // the locals' learnt positions (gdLookupCache.h).
  std::unique_ptr<TgdLookupCache> FLookup;
  // The statements read without being run, for reading them again at once
  // (gdSkipCache.h).
  std::unique_ptr<TgdSkipCache> FSkips;
  // How the statements that start with an identifier began, by position
  // (gdStatementPlans.h).
  std::unique_ptr<TgdStatementPlans> FPlans;
  // The compiled expressions by position, and the stacks they run on
  // (gdCompiledExpr.h).
  std::unique_ptr<TgdExprCache> FExprs;
  // The compiled calls made for their effect, by the position of the
  // statement (gdCompiledExpr.h).
  std::unique_ptr<TgdExprCache> FCalls;
  // The program being made while an expression is read for it; null
  // otherwise (the parsers' hooks run only then).
  TExprRecorder* FCompiling = nullptr;
  // The routine bodies compiled for running again, by position
  // (gdCompiledBody.h).
  std::unique_ptr<TgdBodyCache> FBodies;
  // The tree being made while a body is read for it; null otherwise (the
  // statement parsers' hooks run only then).
  TBodyRecorder* FBodyRecording = nullptr;
  // The argument lists of the calls in progress, by nesting: a call takes
  // the next one and recycles it when it ends, so a call allocates nothing
  // once the lists are warm.
  std::vector<std::unique_ptr<TCommandList>> FArgLists;
  int FArgLevel = 0;  // argument lists in use
  // Nesting, active calls and the host's requests (gdRunContext.h).
  std::unique_ptr<TgdRunContext> FRun;

  // ---- the host's part of a run (gdRunControl.cpp) ----
  // Whether anything needs the engine's attention (a stop or pause
  // request, a host): the one test a statement, a loop turn and a call make.
  bool NeedsAttention() const;
  // A statement's stack check failed: raises the nesting error when the
  // stack is short indeed, or else (a request is pending) previews the
  // statement's first token as DoStatement does and attends to it.
  [[gnu::noinline]] TTokenKind GatedStatement(bool Execute, TTokenKind first);
  // A statement is about to run: stop if asked to, and pause for the host
  // if a breakpoint, the step mode or a request says so.
  [[gnu::noinline]] void AttendStatement();
  // A loop goes round or a script routine is called: stop if asked to.
  [[gnu::noinline]] void AttendLoop();
  [[noreturn, gnu::cold, gnu::noinline]] void RaiseStopped() const;
  // The row (0-based) of the statement whose first token was just
  // previewed, and that token's position.
  int32_t StatementRow(int32_t& pos) const;
  // Whether the pause rules say to pause before a statement on `row`.
  bool ShouldPause(int32_t row, int depth, TgdPauseReason& reason);
  // The key of a script routine by its descriptor; "" when it is gone.
  std::string RoutineKey(const TProcObj* proc) const;
};
