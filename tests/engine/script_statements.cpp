// The statements of the script generator and the run-time fault.
//
// In this file, in order: loop counters, the statement dispatcher, blocks,
// assignment, if, while, repeat, for, procedure calls, the run-time fault.
#include "script_generator_parts.h"

namespace lvtest::scriptgen {

// Writes the statements of a script as tokens. Statement draws a kind and falls back on an
// assignment once the nesting limits are reached; compound kinds write their bodies through
// Statement or Block one level deeper, so the recursion ends. Each loop first asks TakeCounter,
// which marks a free entry in counters_ as taken and returns the matching name from locals_ or
// globals_; on null the loop becomes an assignment, so this must come before its first token.
// Statement also counts down statementsLeft_ to place the run-time fault.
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
  // The count drops only while a fault is due, nested statements included. Starting from 2, two
  // statements are written and the third becomes the fault.
  if (opt_.runtimeFault && !faultPlaced_ && statementsLeft_-- == 0) return RuntimeFault();
  const bool nest = depth < kMaxStatementDepth;
  const bool loop = nest && loopDepth < kMaxLoopDepth;
  // Odds in twelfths: if 2, while, repeat, for, block and call 1 each, assignment 5. At the
  // deepest level the first six cases break out, so assignments take 11.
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
  // No semicolon goes before else, as the engine would then take the if as finished. After a then
  // branch that is itself an if without else, this else belongs to the inner one.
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
  // The limit is 1 to 3 and equals the number of turns: with 2 the counter goes 0, 1, 2 and the
  // third test fails.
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
  // Lies between from - 1 and from + 2, so the loop makes 0 to 3 turns. With from 0, a draw of 3
  // gives 0 to 2, or 2 downto 0; a draw of 0 gives the empty 0 to -1.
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
  // With both routines declared, the odds are 1/2 for the procedure, 1/8 for the function as a
  // statement and 3/8 for ShowMessage.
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
  // Overwrites rather than appends, since a syntax fault is placed later and adds itself. The text
  // records what was written; the branch or routine holding it may never run.
  fault_ = "run-time fault: " + what;
}

}  // namespace lvtest::scriptgen
