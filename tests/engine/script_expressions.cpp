// The expressions of the script generator: each operation emits one
// factor of its type (an atom, a call, a unary operator with its factor,
// or a parenthesised expression), so that any of them may stand as an
// operand.
//
// In this file, in order: by type, binary operators, built-in calls, the
// small argument of the recursive function, calls of script routines, the
// integer, floating-point, string and Boolean expressions.
#include "script_generator_parts.h"

namespace lvtest::scriptgen {

// Writes one random script expression of a requested type as a stream of tokens through S, W, L
// and N. Expr picks the method for the type, and that method emits either an atom or a compound
// form whose operands are generated at a greater depth. From kMaxExprDepth on only atoms are
// chosen, which ends the mutual recursion. Null can take the place of an atom of each type.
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

// The parentheses keep the operation whole wherever it is used: without them (1+2)*3 would come
// out as 1+2*3 and regroup by precedence.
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

// Bounds the argument in one of two ways: a literal from 0 to 4, or an integer expression reduced
// by mod 5, so that 17 becomes 2.
void Generator::SmallInt(int depth) {
  if (Chance(2)) return L(std::to_string(Below(5)));
  S("(");
  IntExpr(depth + 1);
  W("mod");
  L("5");
  S(")");
}

// The argument list must match the parameters that routines of this kind are declared with. A
// NoParamFunc is called by its bare name, without parentheses.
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
  // The test is >= because a level can be skipped: at kMaxExprDepth - 1 a RecFunc call goes
  // through SmallInt, which reaches IntExpr at kMaxExprDepth + 1.
  const bool atom = depth >= kMaxExprDepth || Chance(3);
  if (atom) {
    if (Chance(kNullOneIn)) return W("Null");
    // When EmitName returns false the choice moves on to the lines below, ending at a literal, so
    // an atom is still written.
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
      // The divisor is a literal from 1 to 7, so this div or mod cannot divide by zero.
      L(std::to_string(1 + Below(7)));
      S(")");
      return;
    }
    case 5:
      return Binary(Type::Int, Pick({"and", "or", "xor"}), Type::Int, depth, true);
    case 6:
      // The operand needs no parentheses of its own, since IntExpr writes a single factor.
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
      // Kinds are tried in order and each declared one is taken half the time. With all three
      // declared, IntFunc gets 1/2, RecFunc 1/4, NoParamFunc 1/8, and the literal below the
      // remaining 1/8.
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
      // Dividing by a literal from 1 to 4 gives a fractional value from integers without a zero
      // divisor.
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
      // Unlike case 3, the divisor is a free expression, so nothing here keeps it from being zero.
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
      // Start (1 to 3) and count (0 to 3) are literals, which Call could not give: it would fill
      // both with arbitrary integer expressions. A count of 0 asks for an empty piece.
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
      // Both formats hold exactly one %d, matching the single integer argument that follows.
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
      // No chance is drawn here: once a StrFunc is declared, this branch calls it every time, and
      // the literal serves only scripts without one.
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
      // Two of the seven cases lead here, so integer comparisons come up twice as often as each
      // other form.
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

}  // namespace lvtest::scriptgen
