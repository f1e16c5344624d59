// Random scripts for the differential suite (see script_generator.h).
//
// In this file, in order: the words and their two spellings, the limits,
// the token list a script is built as, the generator (spelling, names and
// scopes, expressions by type, statements, routines, the whole script, the
// faults), GenerateScript.
//
// Termination: every while and repeat loop has a counter of its own that
// only its first body statement raises, and no fault may touch a counter;
// so however a dropped token or a lost end reshapes a body, a loop whose
// condition is tested again has raised its counter. For loops fix their
// count before the first turn. The recursive function passes its argument
// minus one and stops at zero or below; its callers pass small values.
#include "script_generator.h"

#include <algorithm>
#include <random>
#include <string_view>
#include <vector>

namespace lvtest {
namespace {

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

std::string Generator::Spell(std::string_view english) {
  std::string lower(english);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (auto it = opt_.respell.find(lower); it != opt_.respell.end()) return it->second;
  for (const WordForms& w : kWords) {
    if (english != w.english) continue;
    if (w.chinese && UseChinese()) return w.chinese;
    std::string out(w.english);
    // Words are read without regard to letter case, except result, which
    // names a function's own result only as written.
    if (english != "result" && Chance(6)) {
      if (Chance(2))
        for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      else
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    }
    return out;
  }
  return std::string(english);
}

std::vector<const Name*> Generator::InScope(Type type, bool assignable) const {
  std::vector<const Name*> out;
  for (const std::vector<Name>* list : {&locals_, &globals_})
    for (const Name& n : *list)
      if (n.type == type && (!assignable || n.assignable)) out.push_back(&n);
  return out;
}

bool Generator::EmitName(Type type) {
  const std::vector<const Name*> names = InScope(type, false);
  if (names.empty()) return false;
  const Name& n = *names[Below(static_cast<int>(names.size()))];
  Emit(n.text, n.assignable ? TokKind::Name : TokKind::Counter);
  return true;
}

const Routine* Generator::Declared(RoutineKind kind) const {
  for (const Routine& r : routines_)
    if (r.kind == kind) return &r;
  return nullptr;
}

// ---- expressions ----

void Generator::Expr(Type type, int depth) {
  switch (type) {
    case Type::Int:
      return IntExpr(depth);
    case Type::Float:
      return FloatExpr(depth);
    case Type::Str:
      return StrExpr(depth);
    case Type::Bool:
      return BoolExpr(depth);
  }
}

void Generator::Binary(Type left, const char* op, Type right, int depth, bool opIsWord) {
  S("(");
  Expr(left, depth + 1);
  if (opIsWord)
    W(op);
  else
    S(op);
  Expr(right, depth + 1);
  S(")");
}

void Generator::Call(std::string_view builtin, std::initializer_list<Type> args, int depth) {
  W(builtin);
  S("(");
  bool first = true;
  for (Type t : args) {
    if (!first) S(",");
    first = false;
    Expr(t, depth + 1);
  }
  S(")");
}

void Generator::SmallInt(int depth) {
  if (Chance(2)) return L(std::to_string(Below(5)));
  S("(");
  IntExpr(depth + 1);
  W("mod");
  L("5");
  S(")");
}

void Generator::CallRoutine(const Routine& r, int depth) {
  N(r.name);
  switch (r.kind) {
    case RoutineKind::IntFunc:
      S("(");
      IntExpr(depth + 1);
      S(",");
      IntExpr(depth + 1);
      S(")");
      break;
    case RoutineKind::StrFunc:
      S("(");
      StrExpr(depth + 1);
      S(")");
      break;
    case RoutineKind::NoParamFunc:
      break;
    case RoutineKind::RecFunc:
      S("(");
      SmallInt(depth + 1);
      S(")");
      break;
    case RoutineKind::VarProc: {
      S("(");
      // A var argument must be a global variable; the int globals are the
      // first three.
      N(globals_[static_cast<size_t>(Below(3))].text);
      S(",");
      IntExpr(depth + 1);
      S(")");
      break;
    }
  }
}

void Generator::IntExpr(int depth) {
  const bool atom = depth >= kMaxExprDepth || Chance(3);
  if (atom) {
    if (Chance(kNullOneIn)) return W("Null");
    if (Chance(2) && EmitName(Type::Int)) return;
    if (Chance(12)) return W(Chance(2) ? "MB_YesNo" : "idOk");
    if (const Routine* r = Declared(RoutineKind::NoParamFunc); r && Chance(4)) return N(r->name);
    return L(Pick(kIntLiterals));
  }
  switch (Below(12)) {
    case 0:
      return Binary(Type::Int, "+", Type::Int, depth);
    case 1:
      return Binary(Type::Int, "-", Type::Int, depth);
    case 2:
      return Binary(Type::Int, "*", Type::Int, depth);
    case 3:
    case 4: {
      S("(");
      IntExpr(depth + 1);
      W(Chance(2) ? "div" : "mod");
      L(std::to_string(1 + Below(7)));
      S(")");
      return;
    }
    case 5:
      return Binary(Type::Int, Pick({"and", "or", "xor"}), Type::Int, depth, true);
    case 6:
      S("-");
      return IntExpr(depth + 1);
    case 7:
      return Call("Pos", {Type::Str, Type::Str}, depth);
    case 8:
      return Call(Chance(2) ? "Round" : "Abs", {Chance(2) ? Type::Float : Type::Int}, depth);
    case 9:
      return Call(Chance(2) ? "Max" : "Min", {Type::Int, Type::Int}, depth);
    case 10:
      if (Chance(4)) return Call("MessageBox", {Type::Str, Type::Str, Type::Int}, depth);
      [[fallthrough]];
    default: {
      for (RoutineKind k : {RoutineKind::IntFunc, RoutineKind::RecFunc, RoutineKind::NoParamFunc})
        if (const Routine* r = Declared(k); r && Chance(2)) return CallRoutine(*r, depth);
      return L(Pick(kIntLiterals));
    }
  }
}

void Generator::FloatExpr(int depth) {
  if (depth >= kMaxExprDepth || Chance(3)) {
    if (Chance(kNullOneIn)) return W("Null");
    if (Chance(2) && EmitName(Type::Float)) return;
    return L(Pick(kFloatLiterals));
  }
  switch (Below(7)) {
    case 0:
      return Binary(Type::Float, "+", Type::Int, depth);
    case 1:
      return Binary(Type::Float, "-", Type::Float, depth);
    case 2:
      return Binary(Type::Float, "*", Type::Float, depth);
    case 3: {
      S("(");
      IntExpr(depth + 1);
      S("/");
      L(std::to_string(1 + Below(4)));
      S(")");
      return;
    }
    case 4:
      S("-");
      return FloatExpr(depth + 1);
    case 5:
      return Call(Chance(2) ? "Sqr" : "Int", {Type::Float}, depth);
    default:
      return Binary(Type::Int, "/", Type::Float, depth);
  }
}

void Generator::StrExpr(int depth) {
  if (depth >= kMaxExprDepth || Chance(3)) {
    if (Chance(kNullOneIn)) return W("Null");
    if (Chance(2) && EmitName(Type::Str)) return;
    return L(Chance(kOddWideOneIn) ? kOddWideLiteral : Pick(kStrLiterals));
  }
  switch (Below(9)) {
    case 0:
      return Binary(Type::Str, "+", Type::Str, depth);
    case 1:
      return Binary(Type::Str, "+", Chance(2) ? Type::Int : Type::Bool, depth);
    case 2: {
      W("Copy");
      S("(");
      StrExpr(depth + 1);
      S(",");
      L(std::to_string(1 + Below(3)));
      S(",");
      L(std::to_string(Below(4)));
      S(")");
      return;
    }
    case 3:
      return Call(Chance(2) ? "UpperCase" : "LowerCase", {Type::Str}, depth);
    case 4: {
      W("Delete");
      S("(");
      StrExpr(depth + 1);
      S(",");
      L("1");
      S(",");
      L("1");
      S(")");
      return;
    }
    case 5: {
      W("Format");
      S("(");
      L(Chance(2) ? "'%d!'" : "'n=%d 元'");
      S(",");
      IntExpr(depth + 1);
      S(")");
      return;
    }
    case 6:
      if (Chance(3)) return Call("InputBox", {Type::Str, Type::Str, Type::Str}, depth);
      [[fallthrough]];
    default:
      if (const Routine* r = Declared(RoutineKind::StrFunc)) return CallRoutine(*r, depth);
      return L(Pick(kStrLiterals));
  }
}

void Generator::BoolExpr(int depth) {
  if (depth >= kMaxExprDepth || Chance(4)) {
    if (Chance(kNullOneIn)) return W("Null");
    if (Chance(2) && EmitName(Type::Bool)) return;
    return W(Chance(2) ? "True" : "False");
  }
  switch (Below(7)) {
    case 0:
    case 1:
      return Binary(Type::Int, Pick(kRelOps), Type::Int, depth);
    case 2:
      return Binary(Type::Str, Pick(kRelOps), Type::Str, depth);
    case 3:
      return Binary(Type::Float, Pick(kRelOps), Chance(2) ? Type::Int : Type::Float, depth);
    case 4:
      W("not");
      return BoolExpr(depth + 1);
    case 5:
      return Binary(Type::Bool, Pick({"and", "or", "xor"}), Type::Bool, depth, true);
    default:
      return Binary(Type::Bool, "=", Type::Bool, depth);
  }
}

// ---- statements ----

const Name* Generator::TakeCounter() {
  for (Name& c : counters_)
    if (c.assignable) {
      c.assignable = false;  // taken; counters are never assignment targets
      for (std::vector<Name>* list : {&locals_, &globals_})
        for (const Name& n : *list)
          if (n.text == c.text) return &n;
    }
  return nullptr;
}

void Generator::Statement(int depth, int loopDepth) {
  if (opt_.runtimeFault && !faultPlaced_ && statementsLeft_-- == 0) return RuntimeFault();
  const bool nest = depth < kMaxStatementDepth;
  const bool loop = nest && loopDepth < kMaxLoopDepth;
  switch (Below(12)) {
    case 0:
    case 1:
      if (nest) return IfStatement(depth, loopDepth);
      break;
    case 2:
      if (loop) return WhileStatement(depth, loopDepth);
      break;
    case 3:
      if (loop) return RepeatStatement(depth, loopDepth);
      break;
    case 4:
      if (loop) return ForStatement(depth, loopDepth);
      break;
    case 5:
      if (nest) {
        W("begin");
        Newline();
        Block(1 + Below(2), depth + 1, loopDepth);
        W("end");
        return;
      }
      break;
    case 6:
      return ProcedureCall(depth);
    default:
      break;
  }
  Assignment(depth);
}

void Generator::Block(int count, int depth, int loopDepth) {
  if (Chance(10)) S(";");  // empty statements are allowed between separators
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      S(";");
      Newline();
    }
    Statement(depth, loopDepth);
  }
  if (Chance(4)) S(";");
  Newline();
}

void Generator::Assignment(int depth) {
  Type type = static_cast<Type>(Below(4));
  const std::vector<const Name*> targets = InScope(type, true);
  if (hasResult_ && Chance(3)) {
    type = resultType_;
    W("result");
  } else if (!targets.empty()) {
    N(targets[Below(static_cast<int>(targets.size()))]->text);
  } else {
    // No name of that type: a function's own result, or the global one,
    // which takes any value.
    if (hasResult_) type = resultType_;
    W("result");
  }
  S(":=");
  Expr(type, depth);
}

void Generator::IfStatement(int depth, int loopDepth) {
  W("if");
  BoolExpr(1);
  W("then");
  Newline();
  Statement(depth + 1, loopDepth);
  if (Chance(2)) {
    Newline();
    W("else");
    Statement(depth + 1, loopDepth);
  }
}

void Generator::WhileStatement(int depth, int loopDepth) {
  const Name* k = TakeCounter();
  if (!k) return Assignment(depth);
  // One statement with the counter's start, so that it can stand after
  // then, else and do.
  W("begin");
  Emit(k->text, TokKind::Counter);
  S(":=");
  L("0");
  S(";");
  Newline();
  W("while");
  Emit(k->text, TokKind::Counter);
  S("<");
  L(std::to_string(1 + Below(kMaxTurns)));
  W("do");
  W("begin");
  // The counter rises first: see the top of the file.
  Emit(k->text, TokKind::Counter);
  S(":=");
  Emit(k->text, TokKind::Counter);
  S("+");
  L("1");
  S(";");
  Newline();
  Block(1 + Below(2), depth + 1, loopDepth + 1);
  W("end");
  W("end");
}

void Generator::RepeatStatement(int depth, int loopDepth) {
  const Name* k = TakeCounter();
  if (!k) return Assignment(depth);
  W("begin");  // as in WhileStatement
  Emit(k->text, TokKind::Counter);
  S(":=");
  L("0");
  S(";");
  Newline();
  W("repeat");
  Emit(k->text, TokKind::Counter);
  S(":=");
  Emit(k->text, TokKind::Counter);
  S("+");
  L("1");
  S(";");
  Newline();
  Block(1 + Below(2), depth + 1, loopDepth + 1);
  W("until");
  Emit(k->text, TokKind::Counter);
  S(">=");
  L(std::to_string(1 + Below(kMaxTurns)));
  Newline();
  W("end");
}

void Generator::ForStatement(int depth, int loopDepth) {
  const Name* k = TakeCounter();
  if (!k) return Assignment(depth);
  const bool down = Chance(2);
  const int from = Below(3);
  const int to = from + Below(kMaxTurns + 1) - 1;  // sometimes an empty range
  W("for");
  Emit(k->text, TokKind::Counter);
  S(":=");
  L(std::to_string(down ? to : from));
  W(down ? "downto" : "to");
  L(std::to_string(down ? from : to));
  W("do");
  Newline();
  Statement(depth + 1, loopDepth + 1);
}

void Generator::ProcedureCall(int depth) {
  if (const Routine* r = Declared(RoutineKind::VarProc); r && Chance(2))
    return CallRoutine(*r, depth);
  if (const Routine* r = Declared(RoutineKind::IntFunc); r && Chance(4))
    return CallRoutine(*r, depth);
  W("ShowMessage");
  S("(");
  StrExpr(1);
  S(")");
}

void Generator::RuntimeFault() {
  const std::vector<const Name*> ints = InScope(Type::Int, true);
  if (ints.empty())
    W("result");
  else
    N(ints.front()->text);
  S(":=");
  FaultExpr();
}

void Generator::FaultExpr() {
  faultPlaced_ = true;
  std::string what;
  S("(");
  switch (Below(7)) {
    case 0:
      IntExpr(2);
      W("div");
      L("0");
      what = "division by zero (div)";
      break;
    case 1:
      FloatExpr(2);
      S("/");
      L("0");
      what = "division by zero (/)";
      break;
    case 2:
      IntExpr(2);
      W("mod");
      L("0");
      what = "division by zero (mod)";
      break;
    case 3:
      L("'abc'");
      S("*");
      IntExpr(2);
      what = "text times a number";
      break;
    case 4:
      L("1");
      S("+");
      L("'a'");
      what = "a number plus text";
      break;
    case 5:
      IntExpr(2);
      S("+");
      W("unassigned");
      what = "an unassigned operand";
      break;
    default:
      S("-");
      L("'x'");
      what = "negated text";
      break;
  }
  S(")");
  fault_ = "run-time fault: " + what;
}

// ---- the script ----

void Generator::Globals() {
  const bool chinese = opt_.language == ScriptLanguage::Chinese;
  auto pick = [&](const NamePair& p) {
    return NameOf(p, chinese || (opt_.language == ScriptLanguage::Mixed && Chance(2)));
  };
  for (const NamePair& p : kIntGlobals) globals_.push_back({pick(p), Type::Int, true});
  globals_.push_back({pick(kFloatGlobal), Type::Float, true});
  for (const NamePair& p : kStrGlobals) globals_.push_back({pick(p), Type::Str, true});
  globals_.push_back({pick(kBoolGlobal), Type::Bool, true});
  for (const NamePair& p : kMainCounterNames) globals_.push_back({pick(p), Type::Int, false});

  W("var");
  Newline();
  // i1 and i2 in one list (comma or blank separated), i3 with a value.
  N(globals_[0].text);
  if (Chance(2)) S(",");
  N(globals_[1].text);
  S(":");
  W("Integer");
  S(";");
  N(globals_[2].text);
  S(":");
  W("Integer");
  S("=");
  if (Chance(2)) {
    L(Pick(kIntLiterals));
  } else {
    S("(");
    L(Pick(kIntLiterals));
    S(Pick({"+", "-", "*"}));
    L(Pick(kIntLiterals));
    S(")");
  }
  S(";");
  Newline();
  N(globals_[3].text);
  S(":");
  W("Double");
  S("=");
  L(Pick(kFloatLiterals));
  S(";");
  N(globals_[4].text);
  S(",");
  N(globals_[5].text);
  S(":");
  W("String");
  if (Chance(2)) {
    S("=");
    L(Pick(kStrLiterals));
  }
  S(";");
  N(globals_[6].text);
  S(":");
  W("Variant");
  S("=");
  W(Chance(2) ? "True" : "False");
  S(";");
  Newline();
  for (int i = 0; i < kMainCounters; ++i) {
    if (i > 0) S(",");
    Emit(globals_[7 + i].text, TokKind::Counter);
  }
  S(":");
  W("Integer");
  S(";");
  Newline();
}

void Generator::RoutineDecl(RoutineKind kind) {
  const bool chinese = opt_.language == ScriptLanguage::Chinese ||
                       (opt_.language == ScriptLanguage::Mixed && Chance(2));
  const Routine self{kind, NameOf(kRoutineNames[static_cast<int>(kind)], chinese)};
  locals_.clear();
  counters_.clear();
  hasResult_ = kind != RoutineKind::VarProc;
  resultType_ = kind == RoutineKind::StrFunc ? Type::Str : Type::Int;

  W(kind == RoutineKind::VarProc ? "procedure" : "function");
  N(self.name);
  auto param = [&](const NamePair& p, Type t) {
    locals_.push_back({NameOf(p, chinese), t, true});
    N(locals_.back().text);
  };
  switch (kind) {
    case RoutineKind::IntFunc:
      S("(");
      param(kParamX, Type::Int);
      if (Chance(2)) {
        S(",");
        param(kParamY, Type::Int);
      } else {
        S(":");
        W("Integer");
        S(";");
        param(kParamY, Type::Int);
      }
      S(":");
      W("Integer");
      S(")");
      break;
    case RoutineKind::StrFunc:
      S("(");
      param(kParamA, Type::Str);
      S(":");
      W("String");
      S(")");
      break;
    case RoutineKind::RecFunc:
      S("(");
      param(kParamN, Type::Int);
      S(":");
      W("Integer");
      S(")");
      break;
    case RoutineKind::VarProc:
      S("(");
      W("var");
      param(kParamV, Type::Int);
      S(":");
      W("Integer");
      S(";");
      param(kParamX, Type::Int);
      S(":");
      W("Integer");
      S(")");
      break;
    case RoutineKind::NoParamFunc:
      break;
  }
  if (hasResult_) {
    S(":");
    W(resultType_ == Type::Str ? "String" : "Integer");
  }
  S(";");
  Newline();
  const bool withLocals =
      kind == RoutineKind::IntFunc || kind == RoutineKind::StrFunc || kind == RoutineKind::VarProc;
  if (withLocals) {
    W("var");
    for (int i = 0; i < kRoutineCounters; ++i) {
      locals_.push_back({NameOf(kRoutineCounterNames[i], chinese), Type::Int, false});
      counters_.push_back(locals_.back());
      counters_.back().assignable = true;  // unused
      if (i > 0) S(",");
      Emit(locals_.back().text, TokKind::Counter);
    }
    S(":");
    W("Integer");
    S(";");
    param(kLocalInt, Type::Int);
    S(":");
    W("Integer");
    S("=");
    L(Pick(kIntLiterals));
    S(";");
    param(kLocalStr, Type::Str);
    S(":");
    W("String");
    S(";");
    Newline();
  }
  W("begin");
  Newline();
  if (kind == RoutineKind::RecFunc) {
    const std::string n = locals_.front().text;
    W("if");
    S("(");
    N(n);
    S("<=");
    L("0");
    S(")");
    W("then");
    W("result");
    S(":=");
    L("1");
    Newline();
    W("else");
    W("result");
    S(":=");
    S("(");
    N(n);
    S(Chance(2) ? "+" : "*");
    N(self.name);
    S("(");
    S("(");
    N(n);
    S("-");
    L("1");
    S(")");
    S(")");
    S(")");
    Newline();
  } else {
    if (kind == RoutineKind::VarProc) {
      N(locals_[0].text);
      S(":=");
      S("(");
      N(locals_[0].text);
      S("+");
      N(locals_[1].text);
      S(")");
      S(";");
      Newline();
    }
    const int count = kind == RoutineKind::NoParamFunc ? 0 : Below(kBodyStatements);
    if (count > 0) {
      Block(count, 1, withLocals ? 0 : kMaxLoopDepth);
      S(";");
    }
    if (hasResult_) {
      W("result");
      S(":=");
      Expr(resultType_, 1);
      Newline();
    }
  }
  W("end");
  S(";");
  Newline();
  hasResult_ = false;
  locals_.clear();
  counters_.clear();
  routines_.push_back(self);
}

void Generator::MainBlock() {
  counters_.clear();
  for (const Name& g : globals_)
    if (!g.assignable) counters_.push_back({g.text, g.type, true});
  mainStart_ = toks_.size();
  W("begin");
  Newline();
  Block(2 + Below(kMainStatements - 1), 0, 0);
  if (Chance(4)) {
    S(";");
    W("result");
    S(":=");
    Expr(static_cast<Type>(Below(4)), 1);
    Newline();
  }
  W("end");
}

void Generator::SyntaxFault() {
  std::vector<size_t> candidates;
  for (size_t i = 0; i < toks_.size(); ++i)
    if (toks_[i].kind != TokKind::Newline && toks_[i].kind != TokKind::Counter &&
        toks_[i].kind != TokKind::Comment &&
        (i >= mainStart_) == (opt_.syntaxFault == FaultPart::MainBlock))
      candidates.push_back(i);
  if (candidates.empty()) return;
  auto lineOf = [&](size_t at) {
    return std::count_if(toks_.begin(), toks_.begin() + static_cast<long>(at),
                         [](const Tok& t) { return t.kind == TokKind::Newline; });
  };
  std::string what;
  size_t at = candidates[Below(static_cast<int>(candidates.size()))];
  switch (Below(4)) {
    case 0:
      what = "dropped '" + toks_[at].text + "'";
      toks_.erase(toks_.begin() + static_cast<long>(at));
      break;
    case 1: {
      const char* stray = Pick(kStrayTokens);
      what = std::string("stray '") + stray + "'";
      toks_.insert(toks_.begin() + static_cast<long>(at), {stray, TokKind::Symbol});
      break;
    }
    case 2: {
      std::vector<size_t> names;
      for (size_t i : candidates)
        if (toks_[i].kind == TokKind::Name) names.push_back(i);
      if (!names.empty()) at = names[Below(static_cast<int>(names.size()))];
      what = "unknown name instead of '" + toks_[at].text + "'";
      toks_[at] = {UseChinese() ? "未知名" : "zzq", TokKind::Name};
      break;
    }
    default: {
      std::vector<size_t> ends;
      for (size_t i : candidates)
        if (toks_[i].kind == TokKind::EndWord) ends.push_back(i);
      if (!ends.empty()) at = ends[Below(static_cast<int>(ends.size()))];
      what = "missing '" + toks_[at].text + "'";
      toks_.erase(toks_.begin() + static_cast<long>(at));
      break;
    }
  }
  // Lines counted from 0, as the engine's reports count them.
  const std::string line = "syntax fault: " + what + " on line " + std::to_string(lineOf(at));
  fault_ = fault_.empty() ? line : fault_ + "; " + line;
}

std::string Generator::Text() const {
  std::string out;
  bool lineStart = true;
  for (const Tok& t : toks_) {
    if (t.kind == TokKind::Newline) {
      out += '\n';
      lineStart = true;
      continue;
    }
    if (!lineStart) out += ' ';
    out += t.text;
    lineStart = false;
  }
  if (!lineStart) out += '\n';
  return out;
}

GeneratedScript Generator::Make() {
  statementsLeft_ = Below(kMainStatements + 3);
  if (Chance(12)) {
    // A script without a block: one expression, its value the result.
    if (opt_.runtimeFault)
      FaultExpr();
    else
      Expr(static_cast<Type>(Below(4)), 0);
    Newline();
  } else {
    Globals();
    std::vector<RoutineKind> kinds(std::begin(kRoutineKinds), std::end(kRoutineKinds));
    std::shuffle(kinds.begin(), kinds.end(), rng_);
    kinds.resize(static_cast<size_t>(Below(static_cast<int>(kinds.size()) + 1)));
    for (RoutineKind k : kinds) RoutineDecl(k);
    MainBlock();
    if (opt_.runtimeFault && !faultPlaced_) {
      // Its turn did not come while writing: it becomes the main block's
      // last statement (the last token is the block's end).
      const Tok end = toks_.back();
      toks_.pop_back();
      S(";");
      RuntimeFault();
      Newline();
      toks_.push_back(end);
    }
  }
  if (opt_.syntaxFault != FaultPart::None) SyntaxFault();
  return {Text(), fault_};
}

}  // namespace

GeneratedScript GenerateScript(uint32_t seed, const GeneratorOptions& options) {
  return Generator(seed, options).Make();
}

}  // namespace lvtest
