// Random scripts for the differential suite (see script_generator.h and,
// for the parts and why every script ends, script_generator_parts.h).
//
// In this file, in order: spelling, names in scope, the whole script
// (globals, routines, main block), the syntax fault, the text,
// GenerateScript.
#include "script_generator.h"

#include <algorithm>
#include <cctype>

#include "script_generator_parts.h"

namespace lvtest::scriptgen {

// Builds one random script as a list of tokens and joins it into text at the end. Make draws the
// shape: a lone expression, or globals, a random choice of routines and a main block, each
// appended to toks_. Names enter globals_, locals_ and routines_ as they are declared and are
// looked up there later, so declarations come first. SyntaxFault edits the finished list and Text
// renders it. Each choice draws from the same rng_, so adding or reordering a draw changes the
// rest of the script for a given seed.
std::string Generator::Spell(std::string_view english) {
  std::string lower(english);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // A respelled word returns before anything is drawn, so it is written the same way in each
  // language and never gets the changes of case below.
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

// Collects names from both lists, locals first, so a routine's own variables come at the front,
// where RuntimeFault looks. The pointers lead into locals_ and globals_ and hold only until those
// vectors next grow or are cleared.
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

// ---- the script ----

void Generator::Globals() {
  const bool chinese = opt_.language == ScriptLanguage::Chinese;
  auto pick = [&](const NamePair& p) {
    return NameOf(p, chinese || (opt_.language == ScriptLanguage::Mixed && Chance(2)));
  };
  // The order of these pushes is fixed: integers at 0 to 2, the float at 3, strings at 4 and 5,
  // the Boolean at 6 and counters from 7. The declarations below fetch the names by these
  // positions.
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
  // kRoutineNames is indexed by the enum value, so its order must follow RoutineKind. One language
  // is chosen per routine and shared by its name, parameters and locals.
  const Routine self{kind, NameOf(kRoutineNames[static_cast<int>(kind)], chinese)};
  locals_.clear();
  counters_.clear();
  hasResult_ = kind != RoutineKind::VarProc;
  resultType_ = kind == RoutineKind::StrFunc ? Type::Str : Type::Int;

  W(kind == RoutineKind::VarProc ? "procedure" : "function");
  N(self.name);
  // Registers the name before writing it, so locals_ holds the parameters in heading order; the
  // bodies below rely on that when they use locals_[0] and locals_[1].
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
      // Each counter is kept twice. The copy in locals_ stays unassignable, so no assignment picks
      // it as a target; in counters_ the same flag means that no loop has taken it yet.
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
  // Writes if (n <= 0) then result := 1, else n combined with the call for n - 1. For n = 3 the
  // sum gives 3 + 2 + 1 + 1 = 7 and the product 3 * 2 * 1 * 1 = 6.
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
      // Block may end without a semicolon, and the result assignment that can follow needs one; a
      // second semicolon is only an empty statement.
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
  // Registered after its body, so Declared finds only routines written earlier and two of them
  // cannot call each other in a circle.
  routines_.push_back(self);
}

void Generator::MainBlock() {
  counters_.clear();
  // All global counters start out free for the main block. Loops in routines use their own, so a
  // call does not reset the counter of a loop around it.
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
  // Line breaks and comments are left out: a dropped break after a comment would pull the next
  // line into it. The last test keeps tokens on the requested side of mainStart_; for a lone
  // expression that is 0, so BeforeMain finds no candidate and no syntax fault is placed.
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
      // Prefers a declared name, and falls back on the token already drawn if the part has none.
      // The report takes the old text before the token is overwritten.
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
  // Gives 0 to 11 statements to pass before the fault. Routine bodies count too, so it can land in
  // one that is never called.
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
    // Shuffling and then cutting to a length of 0 to 5 gives a random subset in random order. The
    // C++ standard fixes the output of mt19937 but not how shuffle and the distributions use it,
    // so a seed stands for the same script only within one library implementation.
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
  // Comes last because it may remove the final end, which the step above takes to be the last
  // token.
  if (opt_.syntaxFault != FaultPart::None) SyntaxFault();
  return {Text(), fault_};
}

}  // namespace lvtest::scriptgen

namespace lvtest {

// Generator keeps a reference to the options; the temporary is gone before they can be.
GeneratedScript GenerateScript(uint32_t seed, const GeneratorOptions& options) {
  return scriptgen::Generator(seed, options).Make();
}

}  // namespace lvtest
