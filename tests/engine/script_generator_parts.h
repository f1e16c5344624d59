// The parts of the script generator shared by its source files (see
// script_generator.h for what it makes): the words with their two
// spellings, the limits, the token list a script is built as, the names a
// script uses, and the generator class.
//
// Termination: every while and repeat loop has a counter of its own that
// only its first body statement raises, and no fault may touch a counter;
// so however a dropped token or a lost end reshapes a body, a loop whose
// condition is tested again has raised its counter. For loops fix their
// count before the first turn. The recursive function passes its argument
// minus one and stops at zero or below; its callers pass small values.
//
// In this file, in order: the words, the limits, the tokens and names,
// the literal tables, the class Generator. Its operations are in
// script_generator.cpp (spelling, names, the whole script, the syntax
// fault), script_expressions.cpp and script_statements.cpp (with the
// run-time fault).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "script_generator.h"

namespace lvtest::scriptgen {

// ---- words ----

// A word of the language: its English form and its shipped Chinese alias
// (null when it has none).
struct WordForms {
  const char* english;
  const char* chinese;
};

constexpr WordForms kWords[] = {
    {"if", "若"},
    {"then", "則"},
    {"else", "否則"},
    {"for", "從"},
    {"to", "遞增到"},
    {"downto", "遞減到"},
    {"do", "做"},
    {"while", "成立條件"},
    {"repeat", "重複"},
    {"until", "直到"},
    {"var", "定義變數"},
    {"function", "定義函數"},
    {"procedure", "定義程序"},
    {"begin", "開始"},
    {"end", "結束"},
    {"or", "或"},
    {"and", "且"},
    {"not", "非"},
    {"xor", nullptr},
    {"div", nullptr},
    {"mod", nullptr},
    {"result", "結果"},
    {"Integer", "整數"},
    {"Double", "實數"},
    {"String", "字串"},
    {"Variant", "可變"},
    {"True", "真"},
    {"False", "假"},
    {"Null", nullptr},
    {"unassigned", nullptr},
    {"MB_YesNo", nullptr},
    {"idOk", nullptr},
    {"Copy", "複製"},
    {"Pos", "位置"},
    {"UpperCase", "轉大寫"},
    {"LowerCase", "轉小寫"},
    {"Delete", "刪除"},
    {"Format", "格式化"},
    {"Abs", "絕對值"},
    {"Round", "取整數"},
    {"Sqr", "平方"},
    {"Int", "捨去小數"},
    {"Max", "最大值"},
    {"Min", "最小值"},
    {"ShowMessage", "顯示訊息"},
    {"MessageBox", "訊息視窗"},
    {"InputBox", "輸入視窗"},
};

// ---- limits ----

// One atom in this many is Null, in any type's place: Null conversion and
// propagation then decide the value.
constexpr int kNullOneIn = 12;

// Loops per script body: the counters declared for them (globals k1..,
// locals j1.. of a routine).
constexpr int kMainCounters = 4;
constexpr int kRoutineCounters = 3;
// Deepest nesting of loops: with at most three turns each, a few dozen
// statement runs per loop nest.
constexpr int kMaxLoopDepth = 2;
// Deepest nesting of statements and of expressions: keeps scripts to a few
// dozen lines.
constexpr int kMaxStatementDepth = 3;
constexpr int kMaxExprDepth = 3;
// Statements of the main block and of a routine body, at most.
constexpr int kMainStatements = 9;
constexpr int kBodyStatements = 4;
// The most turns a while or repeat loop makes, and the widest for range.
constexpr int kMaxTurns = 3;

// ---- tokens ----

enum class TokKind : uint8_t {
  Newline,  // a line break
  Name,     // a name the script declares (or a misspelt one)
  Counter,  // a loop counter: no fault touches it (see the top)
  Word,     // a word of the vocabulary
  EndWord,  // the word end
  Symbol,
  Literal,
  Comment,
};

struct Tok {
  std::string text;  // UTF-8
  TokKind kind;
};

enum class Type : uint8_t { Int, Float, Str, Bool };

// A name in scope.
struct Name {
  std::string text;
  Type type;
  bool assignable;  // not a counter, not a constant
};

// The routines a script may declare, one of each at most.
enum class RoutineKind : uint8_t { IntFunc, StrFunc, NoParamFunc, VarProc, RecFunc };
constexpr RoutineKind kRoutineKinds[] = {RoutineKind::IntFunc, RoutineKind::StrFunc,
                                         RoutineKind::NoParamFunc, RoutineKind::VarProc,
                                         RoutineKind::RecFunc};

struct Routine {
  RoutineKind kind;
  std::string name;
};

// Names by language: English, Chinese.
struct NamePair {
  const char* english;
  const char* chinese;
};
constexpr NamePair kIntGlobals[] = {{"i1", "甲"}, {"i2", "乙"}, {"i3", "丙"}};
constexpr NamePair kFloatGlobal = {"d1", "丁"};
constexpr NamePair kStrGlobals[] = {{"s1", "戊"}, {"s2", "己"}};
constexpr NamePair kBoolGlobal = {"b1", "庚"};
constexpr NamePair kMainCounterNames[kMainCounters] = {
    {"k1", "計一"}, {"k2", "計二"}, {"k3", "計三"}, {"k4", "計四"}};
constexpr NamePair kRoutineCounterNames[kRoutineCounters] = {
    {"j1", "巳一"}, {"j2", "巳二"}, {"j3", "巳三"}};
constexpr NamePair kRoutineNames[] = {
    {"addf", "相加"}, {"decor", "裝飾"}, {"seven", "常七"}, {"bump", "增加"}, {"sumto", "連加到"}};
constexpr NamePair kParamX = {"x", "子"};
constexpr NamePair kParamY = {"y", "丑"};
constexpr NamePair kParamN = {"n", "寅"};
constexpr NamePair kParamV = {"v", "卯"};
constexpr NamePair kParamA = {"a", "辰"};
constexpr NamePair kLocalInt = {"t1", "午"};
constexpr NamePair kLocalStr = {"u1", "未"};

constexpr const char* kIntLiterals[] = {"0", "1", "2", "3", "5", "7", "12", "20", "$1F", "100000"};
constexpr const char* kFloatLiterals[] = {"1.5", "0.25", "2.0", "3.75", "10.125"};
constexpr const char* kStrLiterals[] = {"'ab'",  "'Hello'", "'中文'", "''",
                                        "' x '", "'it''s'", "'A1'",   "#25105"};
// A wide literal code page 950 cannot hold (a lone surrogate): rare, as
// most routines refuse its text.
constexpr const char* kOddWideLiteral = "#55357";
constexpr int kOddWideOneIn = 40;
constexpr const char* kRelOps[] = {"=", "<>", "<", ">", "<=", ">="};
// Tokens a stray-token fault inserts. No until: one standing first in a
// repeat body would end each turn before the counter is raised.
constexpr const char* kStrayTokens[] = {")", "(", "then", ":=", "begin", ",", "7", "'x'", "else"};

class Generator {
 public:
  Generator(uint32_t seed, const GeneratorOptions& options) : rng_(seed), opt_(options) {}

  GeneratedScript Make();

 private:
  // ---- randomness ----
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(int oneIn) { return Below(oneIn) == 0; }
  template <class T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

  // ---- spelling ----
  bool UseChinese() {
    if (opt_.language == ScriptLanguage::Chinese) return true;
    return opt_.language == ScriptLanguage::Mixed && Chance(2);
  }
  // The word `english` as this script writes it.
  std::string Spell(std::string_view english);
  std::string NameOf(const NamePair& pair, bool chinese) const {
    return chinese ? pair.chinese : pair.english;
  }

  // ---- emitting ----
  void Emit(std::string text, TokKind kind) { toks_.push_back({std::move(text), kind}); }
  void W(std::string_view english) {
    Emit(Spell(english), english == "end" ? TokKind::EndWord : TokKind::Word);
  }
  void S(const char* symbol) { Emit(symbol, TokKind::Symbol); }
  void L(const std::string& literal) { Emit(literal, TokKind::Literal); }
  void N(const std::string& name) { Emit(name, TokKind::Name); }
  void Newline() {
    if (Chance(8)) Emit(UseChinese() ? "// 註解" : "// note", TokKind::Comment);
    Emit("", TokKind::Newline);
  }

  // ---- names ----
  std::vector<const Name*> InScope(Type type, bool assignable) const;
  // A name of `type` in scope, as a token; false when there is none.
  bool EmitName(Type type);
  const Routine* Declared(RoutineKind kind) const;

  // ---- expressions: each emits one factor (an atom, a call, a unary
  // operator with its factor, or a parenthesised expression) ----
  void Expr(Type type, int depth);
  void IntExpr(int depth);
  void FloatExpr(int depth);
  void StrExpr(int depth);
  void BoolExpr(int depth);
  void Binary(Type left, const char* op, Type right, int depth, bool opIsWord = false);
  void Call(std::string_view builtin, std::initializer_list<Type> args, int depth);
  // A small integer for the recursive function: a literal or x mod 5.
  void SmallInt(int depth);
  void CallRoutine(const Routine& r, int depth);

  // ---- statements ----
  void Statement(int depth, int loopDepth);
  void Block(int count, int depth, int loopDepth);
  void Assignment(int depth);
  void IfStatement(int depth, int loopDepth);
  void WhileStatement(int depth, int loopDepth);
  void RepeatStatement(int depth, int loopDepth);
  void ForStatement(int depth, int loopDepth);
  void ProcedureCall(int depth);
  // A fresh counter for one loop, or null when the body has none left.
  const Name* TakeCounter();
  // `name := (fault)`, and the faulty expression alone.
  void RuntimeFault();
  void FaultExpr();

  // ---- the script ----
  void Globals();
  void RoutineDecl(RoutineKind kind);
  void MainBlock();
  void SyntaxFault();
  std::string Text() const;

  std::mt19937 rng_;
  const GeneratorOptions& opt_;
  std::vector<Tok> toks_;          // the script so far
  std::vector<Name> globals_;      // declared globals (counters included)
  std::vector<Name> locals_;       // parameters and locals of the routine being written
  std::vector<Name> counters_;     // the counters of the body being written, unused first
  std::vector<Routine> routines_;  // routines declared so far (callable)
  Type resultType_ = Type::Int;    // the result type of the function being written
  bool hasResult_ = false;         // writing a function body
  int statementsLeft_ = 0;         // statements until the run-time fault, when one is due
  bool faultPlaced_ = false;       // the run-time fault is in the script
  std::string fault_;              // what was injected
  size_t mainStart_ = 0;           // the token the main block starts with
};

}  // namespace lvtest::scriptgen
