// The expression evaluator of TgdInterpreter: one routine per precedence
// level, parsing and evaluating in the same pass over the tokens.
//
// In this file, in order: the operator keys; the relational level
// (DoExpression, which also re-wraps syntax errors); the additive and
// multiplicative levels (DoSimpleExpression, DoTerm) with short-circuit and
// Null conversion; the factor (DoFactor and its helpers for literals,
// identifiers, parentheses, not and unary minus); NULLConvert.
//
// The levels recurse into each other for every pair of parentheses and
// every not or minus, so their frames stay small: literal conversion, error
// texts and rarely used paths live in separate functions.
#include <cstdint>

#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "engine/gdMessages.h"
#include "engine/gdRunContext.h"
#include "platform/native_stack.h"
#include "platform/numtext.h"
#include "platform/variant_ops.h"

namespace {

// ---- operator keys ----

enum class TRelOp : uint8_t { Unknown, Eq, Lt, Gt, Le, Ge, Ne };
enum class TArithOp : uint8_t {
  Unknown,
  Plus,
  Minus,
  Or,
  Xor,
  Times,
  Slash,
  Div,
  Mod,
  And,
  Shl,
  Shr
};

TRelOp RelOpOf(const std::string& key) {
  if (key.size() == 1) {
    switch (key[0]) {
      case '=':
        return TRelOp::Eq;
      case '<':
        return TRelOp::Lt;
      case '>':
        return TRelOp::Gt;
    }
  } else if (key.size() == 2) {
    if (SameBytes(key, "<=")) return TRelOp::Le;
    if (SameBytes(key, ">=")) return TRelOp::Ge;
    if (SameBytes(key, "<>")) return TRelOp::Ne;
  }
  return TRelOp::Unknown;
}

// The additive keys "+", "-", "OR", "XOR".
TArithOp AddOpOf(const std::string& key) {
  if (key.size() == 1) {
    if (key[0] == '+') return TArithOp::Plus;
    if (key[0] == '-') return TArithOp::Minus;
    return TArithOp::Unknown;
  }
  if (SameBytes(key, "OR")) return TArithOp::Or;
  if (SameBytes(key, "XOR")) return TArithOp::Xor;
  return TArithOp::Unknown;
}

// The multiplicative keys "*", "/", "DIV", "MOD", "AND", "SHL", "SHR".
TArithOp MulOpOf(const std::string& key) {
  if (key.size() == 1) {
    if (key[0] == '*') return TArithOp::Times;
    if (key[0] == '/') return TArithOp::Slash;
    return TArithOp::Unknown;
  }
  if (SameBytes(key, "AND")) return TArithOp::And;
  if (SameBytes(key, "DIV")) return TArithOp::Div;
  if (SameBytes(key, "MOD")) return TArithOp::Mod;
  if (SameBytes(key, "SHL")) return TArithOp::Shl;
  if (SameBytes(key, "SHR")) return TArithOp::Shr;
  return TArithOp::Unknown;
}

// The key of a known operator, for messages.
std::string_view ArithKey(TArithOp op) {
  static constexpr std::string_view kKeys[] = {"",  "+",   "-",   "OR",  "XOR", "*",
                                               "/", "DIV", "MOD", "AND", "SHL", "SHR"};
  return kKeys[static_cast<int>(op)];
}

bool IsBooleanEqual(const lv::Variant& v, bool value) {
  return v.Kind() == lv::VarKind::Boolean && v.RawBool() == value;
}

// The right operand of "/" and "DIV" compared with the integer 0.
[[gnu::noinline]] bool IsZeroDivisor(const lv::Variant& right) {
  return lv::VarCompare(right, lv::Variant(int32_t{0})) == 0;
}

// One additive or multiplicative operation on two values (both present).
lv::Variant ApplyArith(TArithOp op, const lv::Variant& left, const lv::Variant& right) {
  switch (op) {
    case TArithOp::Plus:
      // Text on the left concatenates the text form of the right operand.
      if (left.IsStringKind() && !right.IsStringKind())
        return lv::VarBinaryOp(lv::VarOp::Add, left, lv::Variant::FromString(lv::VarToText(right)));
      return lv::VarBinaryOp(lv::VarOp::Add, left, right);
    case TArithOp::Minus:
      return lv::VarBinaryOp(lv::VarOp::Sub, left, right);
    case TArithOp::Or:
      return lv::VarBinaryOp(lv::VarOp::Or, left, right);
    case TArithOp::Xor:
      return lv::VarBinaryOp(lv::VarOp::Xor, left, right);
    case TArithOp::Times:
      return lv::VarBinaryOp(lv::VarOp::Mul, left, right);
    case TArithOp::Slash:
      if (IsZeroDivisor(right)) RaiseGeneral(TMsgId::kDivByZero);
      return lv::VarBinaryOp(lv::VarOp::Div, left, right);
    case TArithOp::Div:
      if (IsZeroDivisor(right)) RaiseGeneral(TMsgId::kDivByZero);
      return lv::VarBinaryOp(lv::VarOp::IntDiv, left, right);
    case TArithOp::Mod:
      return lv::VarBinaryOp(lv::VarOp::Mod, left, right);
    case TArithOp::And:
      return lv::VarBinaryOp(lv::VarOp::And, left, right);
    case TArithOp::Shl:
      return lv::VarBinaryOp(lv::VarOp::Shl, left, right);
    case TArithOp::Shr:
      return lv::VarBinaryOp(lv::VarOp::Shr, left, right);
    case TArithOp::Unknown:
      break;
  }
  return left;
}

bool Compare(TRelOp op, const lv::Variant& left, const lv::Variant& right) {
  const int c = lv::VarCompare(left, right);
  switch (op) {
    case TRelOp::Eq:
      return c == 0;
    case TRelOp::Lt:
      return c < 0;
    case TRelOp::Gt:
      return c > 0;
    case TRelOp::Le:
      return c <= 0;
    case TRelOp::Ge:
      return c >= 0;
    case TRelOp::Ne:
      return c != 0;
    case TRelOp::Unknown:
      break;
  }
  return false;
}

// A syntax error leaving an expression, wrapped once more.
[[noreturn, gnu::cold, gnu::noinline]] void RethrowWrapped(const SyntaxError& e) {
  lv::ForgetStackPoisonBelow();
  throw SyntaxError(FormatMessage(TMsgId::kExprSyntax, e.Message()));
}

// The Null operand of an operation replaced by the neutral value of the
// other operand's kind; other kinds leave it Null.
void ConvertNullAsXX(lv::Variant& target, const lv::Variant& other) {
  switch (other.Kind()) {
    case lv::VarKind::Int8:
    case lv::VarKind::UInt8:
    case lv::VarKind::Int16:
    case lv::VarKind::UInt16:
    case lv::VarKind::Int32:
    case lv::VarKind::UInt32:
    case lv::VarKind::Int64:
    case lv::VarKind::Single:
    case lv::VarKind::Double:
    case lv::VarKind::Currency:
    case lv::VarKind::Date:
      target = lv::Variant::UInt8(0);
      break;
    case lv::VarKind::String:
    case lv::VarKind::WideString:
      target = lv::Variant::FromString(std::string());
      break;
    case lv::VarKind::Boolean:
      target = lv::Variant(false);
      break;
    default:
      break;
  }
}

}  // namespace

// ---- relational level ----

namespace {

// Assignments done out of line, so that their temporaries take no slot in
// the frames of the recursive levels.
[[gnu::noinline]] void AssignNull(lv::Variant& v) {
  v = lv::Variant::Null();
}
[[gnu::noinline]] void AssignCompare(TRelOp op, lv::Variant& result, const lv::Variant& right) {
  result = lv::Variant(Compare(op, result, right));
}
[[gnu::noinline]] void AssignArith(TArithOp op, lv::Variant& result, const lv::Variant& right) {
  result = ApplyArith(op, result, right);
}
// The value a short-circuited chain ends with: True / False when executing,
// Null when only parsing.
[[gnu::noinline]] void AssignShortCircuit(bool Execute, bool value, lv::Variant& result) {
  result = Execute ? lv::Variant(value) : lv::Variant::Null();
}

std::string_view RelKey(TRelOp op) {
  static constexpr std::string_view kKeys[] = {"", "=", "<", ">", "<=", ">=", "<>"};
  return kKeys[static_cast<int>(op)];
}

}  // namespace

lv::Variant TgdInterpreter::DoExpression(bool Execute) {
  // The expression levels are counted by hand, not by guards: an error
  // ends the pass, whose start resets the counts, and a guard's unwinding
  // step would cost every level.
  TgdRunContext& run = *FRun;
  ++run.ExprDepth;
  if (run.StackBelow(run.ExprStackLimit)) RaiseTooDeep(TMsgId::kExprTooDeep, run.ExprDepth);
  try {
    lv::Variant result = DoSimpleExpression(Execute);
    if (StringParser.NextToken() == tkRelOp) DoRelOperators(Execute, result);
    StringParser.Back();
    --run.ExprDepth;
    return result;
  } catch (const SyntaxError& e) {
    RethrowWrapped(e);
  }
}

// Called with a relational operator just read; returns with the token after
// the chain read (the caller hands it back).
void TgdInterpreter::DoRelOperators(bool Execute, lv::Variant& result) {
  do {
    const TRelOp op = RelOpOf(StringParser.TokenStr());
    if (op == TRelOp::Unknown) {
      DoUnknownRelOp(Execute, result);
      continue;
    }
    const lv::Variant right = DoSimpleExpression(Execute);
    if (!Execute) {
      AssignNull(result);
      continue;
    }
    if (right.IsEmpty()) RaiseGeneral(TMsgId::kRelOpNoValue, RelKey(op));
    AssignCompare(op, result, right);
  } while (StringParser.NextToken() == tkRelOp);
}

void TgdInterpreter::DoUnknownRelOp(bool Execute, lv::Variant& result) {
  const std::string key = StringParser.TokenStr();
  const lv::Variant right = DoSimpleExpression(Execute);
  if (!Execute) {
    result = lv::Variant::Null();
    return;
  }
  if (right.IsEmpty()) RaiseGeneral(TMsgId::kRelOpNoValue, key);
  RaiseGeneral(TMsgId::kBadRelOp, key);
}

// ---- additive and multiplicative levels ----

// A term ends with the token after it previewed, its kind in FAfterTerm; the
// additive level reads that kind instead of previewing the same token again
// (a second preview of the same position would change nothing).
lv::Variant TgdInterpreter::DoSimpleExpression(bool Execute) {
  lv::Variant result = DoTerm(Execute);
  if (FAfterTerm == tkAddOp) DoAddOperators(Execute, result);
  return result;
}

// Called with an additive operator previewed; returns with the token after
// the chain only previewed.
void TgdInterpreter::DoAddOperators(bool Execute, lv::Variant& result) {
  do {
    StringParser.NextToken();
    const TArithOp op = AddOpOf(StringParser.TokenStr());
    if (op == TArithOp::Unknown) {
      DoUnknownAddMulOp(Execute, true, result);
      continue;
    }
    if (op == TArithOp::Or && !FCompleteBooleanEval && IsBooleanEqual(result, true)) {
      AssignShortCircuit(Execute, true, result);
      SkipOperands(true);
      return;
    }
    lv::Variant right = DoTerm(Execute);
    if (!Execute) {
      AssignNull(result);
      continue;
    }
    if (right.IsEmpty()) RaiseGeneral(TMsgId::kAddOpNoValue, ArithKey(op));
    if (FAutoNullConvert) NULLConvert(result, right);
    AssignArith(op, result, right);
  } while (FAfterTerm == tkAddOp);  // every path of the loop body ends with a term
}

lv::Variant TgdInterpreter::DoTerm(bool Execute) {
  lv::Variant result = DoFactor(Execute);
  if ((FAfterTerm = StringParser.PreviewNextToken()) == tkMulOp) DoMulOperators(Execute, result);
  return result;
}

void TgdInterpreter::DoMulOperators(bool Execute, lv::Variant& result) {
  do {
    StringParser.NextToken();
    const TArithOp op = MulOpOf(StringParser.TokenStr());
    if (op == TArithOp::Unknown) {
      DoUnknownAddMulOp(Execute, false, result);
      continue;
    }
    if (op == TArithOp::And && !FCompleteBooleanEval && IsBooleanEqual(result, false)) {
      AssignShortCircuit(Execute, false, result);
      SkipOperands(false);
      return;
    }
    lv::Variant right = DoFactor(Execute);
    if (!Execute) {
      AssignNull(result);
      continue;
    }
    if (right.IsEmpty()) RaiseGeneral(TMsgId::kMulOpNoValue, ArithKey(op));
    if (FAutoNullConvert) NULLConvert(result, right);
    AssignArith(op, result, right);
  } while ((FAfterTerm = StringParser.PreviewNextToken()) == tkMulOp);
}

void TgdInterpreter::SkipOperands(bool additive) {
  if (additive) {
    DoTerm(false);
    while (FAfterTerm == tkAddOp) {
      StringParser.NextToken();
      DoTerm(false);
    }
    return;
  }
  DoFactor(false);
  while ((FAfterTerm = StringParser.PreviewNextToken()) == tkMulOp) {
    StringParser.NextToken();
    DoFactor(false);
  }
}

void TgdInterpreter::DoUnknownAddMulOp(bool Execute, bool additive, lv::Variant& result) {
  const std::string key = StringParser.TokenStr();
  lv::Variant right = additive ? DoTerm(Execute) : DoFactor(Execute);
  if (!Execute) {
    result = lv::Variant::Null();
    return;
  }
  if (right.IsEmpty()) RaiseGeneral(additive ? TMsgId::kAddOpNoValue : TMsgId::kMulOpNoValue, key);
  if (FAutoNullConvert) NULLConvert(result, right);
  // An operator nobody defined leaves the left value as it was.
}

// ---- factor ----

namespace {

// The value of a number token's text. Numbers are read with "." as
// decimal separator whatever the machine's locale; reading them allocates
// nothing.
lv::Variant NumberValue(TTokenKind kind, const std::string& text) {
  if (kind == tkInt) return lv::Variant(lv::StrToInt64(text));
  return lv::Variant(lv::StrToFloat(text));
}

}  // namespace

// The value of a literal token just read (tkStr, tkInt, tkFloat, tkWStr).
// A number's value depends on its text alone, so it is read once per text
// and kept with the text's id.
lv::Variant TgdInterpreter::LiteralValue(TTokenKind kind) {
  if (kind == tkWStr) return lv::Variant::FromWide(StringParser.WideTokenStr());
  if (kind != tkInt && kind != tkFloat) return lv::Variant::FromString(StringParser.TokenStr());
  TNameInfo& info = TokenInfo();
  if (info.literalKind != kind) {
    info.literal = NumberValue(kind, StringParser.TokenStr());  // may raise: nothing is kept then
    info.literalKind = kind;
  }
  return info.literal;
}

lv::Variant TgdInterpreter::DoFactor(bool Execute) {
  const int32_t startPos = StringParser.CurrPos();
  const TTokenKind kind = StringParser.NextToken();
  switch (kind) {
    case tkIdent:
      return DoIdentFactor(Execute, startPos);
    case tkSymbol:
      return DoParentheses(Execute);
    case tkStr:
    case tkInt:
    case tkFloat:
    case tkWStr:
      if (!Execute) return lv::Variant::Null();
      return LiteralValue(kind);
    case tkNot:
      return DoUnaryFactor(Execute, false);
    case tkAddOp:
      if (IsOneByte(StringParser.TokenStr(), '-')) return DoUnaryFactor(Execute, true);
      RaiseSyntax(TMsgId::kBadAddOpUse, StringParser.TokenStr());
    default:
      RaiseSyntax(TMsgId::kFactorSyntax, StringParser.TokenStr());
  }
}

lv::Variant TgdInterpreter::DoUnaryFactor(bool Execute, bool negate) {
  TgdRunContext& run = *FRun;
  ++run.ExprDepth;
  if (run.StackBelow(run.ExprStackLimit)) RaiseTooDeep(TMsgId::kExprTooDeep, run.ExprDepth);
  lv::Variant operand = DoFactor(Execute);
  --run.ExprDepth;
  if (!Execute) return lv::Variant::Null();
  if (operand.IsNull()) RaiseSyntax(negate ? TMsgId::kMinusNeedValue : TMsgId::kNotNeedValue);
  return negate ? lv::VarNegate(operand) : lv::VarNot(operand);
}

lv::Variant TgdInterpreter::DoIdentFactor(bool Execute, int32_t startPos) {
  const int kind = ClassifyToken(FAutoCreateVariabe);
  const std::string& name = IdentKey();
  switch (kind) {
    case -1:
      RaiseGeneral(TMsgId::kIdentUndefined, name);
    case idKeyWord:
      RaiseSyntax(TMsgId::kBadKeywordUse, StringParser.TokenStr());
    case idConst:
    case idVariable:
    case idLocalVariable: {
      if (!Execute) return lv::Variant::Null();
      // A row of one of these kinds whose entry is gone (an edited table)
      // names nothing.
      lv::Variant* cell = IdentCell(kind, name);
      if (!cell) RaiseGeneral(TMsgId::kIdentUndefined, name);
      return *cell;
    }
    case idFunction:
    case idDefineFunc:
      // The call reads the routine's name again.
      StringParser.SetCurrPos(startPos);
      return DoFuncFactor(Execute, kind, name);
    default:
      RaiseSyntax(TMsgId::kIdentBadKind, StringParser.TokenStr());
  }
}

lv::Variant TgdInterpreter::DoParentheses(bool Execute) {
  if (!IsOneByte(StringParser.TokenStr(), '('))
    RaiseSyntax(TMsgId::kBadSymbolUse, StringParser.TokenStr());
  lv::Variant result = DoExpression(Execute);
  if (StringParser.NextToken() != tkSymbol || !IsOneByte(StringParser.TokenStr(), ')'))
    RaiseSyntax(TMsgId::kNoRightParen, StringParser.TokenStr());
  return result;
}

// ---- Null conversion ----

void TgdInterpreter::NULLConvert(lv::Variant& left, lv::Variant& right) {
  if (left.IsNull() == right.IsNull()) return;
  if (left.IsNull()) {
    ConvertNullAsXX(left, right);
  } else {
    ConvertNullAsXX(right, left);
  }
}
