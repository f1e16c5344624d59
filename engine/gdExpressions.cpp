// The expression evaluator of TgdInterpreter: one routine per precedence
// level, parsing and evaluating in the same pass over the tokens.
//
// In this file, in order: the operators and their keys (one table); the
// relational level (DoExpression, which also re-wraps syntax errors); the
// additive and multiplicative levels (DoSimpleExpression, DoTerm) with
// short-circuit and Null conversion; the factor (DoFactor and its helpers
// for literals, identifiers, parentheses, not and unary minus);
// NULLConvert.
//
// The levels recurse into each other for every pair of parentheses and
// every not or minus, so their frames stay small: literal conversion, error
// texts and rarely used paths live in separate functions.
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

#include "engine/gdCompiledExpr.h"
#include "engine/gdInternals.h"
#include "engine/gdInterpreter.h"
#include "engine/gdMessages.h"
#include "engine/gdRunContext.h"
#include "platform/native_stack.h"
#include "platform/numtext.h"
#include "platform/variant_ops.h"

namespace {

// ---- operators ----

// The binary operators, grouped by level: additive, multiplicative,
// relational (the arithmetic ones first, so that the switch carrying them
// out indexes its jump table without an offset). Order matters: kOperators
// has one row per operator in this order, and each level is the range
// between its first and its last.
enum class TOp : uint8_t {
  Unknown,
  Plus,  // additive
  Minus,
  Or,
  Xor,
  Times,  // multiplicative
  Slash,
  And,
  Div,
  Mod,
  Shl,
  Shr,
  Eq,  // relational
  Lt,
  Gt,
  Le,
  Ge,
  Ne,
  Count
};

struct TOperatorRow {
  std::string_view key;  // the operator's key in the token table
  TOp op;
  TIntOp integer;  // how a compiled expression does it for two 32-bit integers
};

// Every operator with its key, in the order of TOp (order matters: an
// operator's row is found by its position, for messages and programs).
// Within a level the most used come first, since a key is looked up by
// going down its level's rows.
constexpr TOperatorRow kOperators[] = {
    {"", TOp::Unknown, TIntOp::None},                                   //
    {"+", TOp::Plus, TIntOp::Add},    {"-", TOp::Minus, TIntOp::Sub},   //
    {"OR", TOp::Or, TIntOp::None},    {"XOR", TOp::Xor, TIntOp::None},  //
    {"*", TOp::Times, TIntOp::None},  {"/", TOp::Slash, TIntOp::None},  //
    {"AND", TOp::And, TIntOp::None},  {"DIV", TOp::Div, TIntOp::None},  //
    {"MOD", TOp::Mod, TIntOp::None},  {"SHL", TOp::Shl, TIntOp::None},  //
    {"SHR", TOp::Shr, TIntOp::None},                                    //
    {"=", TOp::Eq, TIntOp::Eq},       {"<", TOp::Lt, TIntOp::Lt},       //
    {">", TOp::Gt, TIntOp::Gt},       {"<=", TOp::Le, TIntOp::Le},      //
    {">=", TOp::Ge, TIntOp::Ge},      {"<>", TOp::Ne, TIntOp::Ne},      //
};
static_assert(std::size(kOperators) == static_cast<size_t>(TOp::Count));

constexpr bool RowsInEnumOrder() {
  for (size_t i = 0; i < std::size(kOperators); ++i)
    if (kOperators[i].op != static_cast<TOp>(i)) return false;
  return true;
}
static_assert(RowsInEnumOrder());

// The operator of the level First .. Last with the key; Unknown if none.
// The rows are compared one after the other, unrolled at compile time, so
// that each compare sees its row's key as a constant (a length and a few
// bytes) and costs what a hand-written chain of compares would.
template <size_t First, size_t... Offsets>
TOp FindOperator(const std::string& key, std::index_sequence<Offsets...>) {
  TOp found = TOp::Unknown;
  constexpr const TOperatorRow* rows = kOperators + First;
  ((SameBytes(key, rows[Offsets].key) && (found = rows[Offsets].op, true)) || ...);
  return found;
}

template <TOp First, TOp Last>
TOp OperatorOf(const std::string& key) {
  constexpr auto first = static_cast<size_t>(First);
  constexpr auto count = static_cast<size_t>(Last) - first + 1;
  return FindOperator<first>(key, std::make_index_sequence<count>());
}

TOp RelOpOf(const std::string& key) {
  return OperatorOf<TOp::Eq, TOp::Ne>(key);
}
TOp AddOpOf(const std::string& key) {
  return OperatorOf<TOp::Plus, TOp::Xor>(key);
}
TOp MulOpOf(const std::string& key) {
  return OperatorOf<TOp::Times, TOp::Shr>(key);
}

// The key of a known operator, for messages.
std::string_view OpKey(TOp op) {
  return kOperators[static_cast<size_t>(op)].key;
}

bool IsBooleanEqual(const lv::Variant& v, bool value) {
  return v.Kind() == lv::VarKind::Boolean && v.RawBool() == value;
}

// The right operand of "/" and "DIV" compared with the integer 0.
[[gnu::noinline]] bool IsZeroDivisor(const lv::Variant& right) {
  return lv::VarCompare(right, lv::Variant(int32_t{0})) == 0;
}

// One additive or multiplicative operation on two values (both present).
lv::Variant ApplyArith(TOp op, const lv::Variant& left, const lv::Variant& right) {
  switch (op) {
    case TOp::Plus:
      // Text on the left concatenates the text form of the right operand.
      if (left.IsStringKind() && !right.IsStringKind())
        return lv::VarBinaryOp(lv::VarOp::Add, left, lv::Variant::FromString(lv::VarToText(right)));
      return lv::VarBinaryOp(lv::VarOp::Add, left, right);
    case TOp::Minus:
      return lv::VarBinaryOp(lv::VarOp::Sub, left, right);
    case TOp::Or:
      return lv::VarBinaryOp(lv::VarOp::Or, left, right);
    case TOp::Xor:
      return lv::VarBinaryOp(lv::VarOp::Xor, left, right);
    case TOp::Times:
      return lv::VarBinaryOp(lv::VarOp::Mul, left, right);
    case TOp::Slash:
      if (IsZeroDivisor(right)) RaiseGeneral(TMsgId::kDivByZero);
      return lv::VarBinaryOp(lv::VarOp::Div, left, right);
    case TOp::Div:
      if (IsZeroDivisor(right)) RaiseGeneral(TMsgId::kDivByZero);
      return lv::VarBinaryOp(lv::VarOp::IntDiv, left, right);
    case TOp::Mod:
      return lv::VarBinaryOp(lv::VarOp::Mod, left, right);
    case TOp::And:
      return lv::VarBinaryOp(lv::VarOp::And, left, right);
    case TOp::Shl:
      return lv::VarBinaryOp(lv::VarOp::Shl, left, right);
    case TOp::Shr:
      return lv::VarBinaryOp(lv::VarOp::Shr, left, right);
    default:  // Unknown, or an operator of another level
      break;
  }
  return left;
}

bool Compare(TOp op, const lv::Variant& left, const lv::Variant& right) {
  const int c = lv::VarCompare(left, right);
  switch (op) {
    case TOp::Eq:
      return c == 0;
    case TOp::Lt:
      return c < 0;
    case TOp::Gt:
      return c > 0;
    case TOp::Le:
      return c <= 0;
    case TOp::Ge:
      return c >= 0;
    case TOp::Ne:
      return c != 0;
    default:  // Unknown, or an operator of another level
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
[[gnu::noinline]] void AssignCompare(TOp op, lv::Variant& result, const lv::Variant& right) {
  result = lv::Variant(Compare(op, result, right));
}
[[gnu::noinline]] void AssignArith(TOp op, lv::Variant& result, const lv::Variant& right) {
  result = ApplyArith(op, result, right);
}
// The value a short-circuited chain ends with: True / False when executing,
// Null when only parsing.
[[gnu::noinline]] void AssignShortCircuit(bool Execute, bool value, lv::Variant& result) {
  result = Execute ? lv::Variant(value) : lv::Variant::Null();
}

}  // namespace

// ---- the operators for compiled expressions ----

void ApplyArithOperator(uint8_t op, lv::Variant& result, const lv::Variant& right) {
  AssignArith(static_cast<TOp>(op), result, right);
}

void ApplyCompareOperator(uint8_t op, lv::Variant& result, const lv::Variant& right) {
  AssignCompare(static_cast<TOp>(op), result, right);
}

TIntOp IntOpOf(uint8_t op) {
  return op < std::size(kOperators) ? kOperators[op].integer : TIntOp::None;
}

lv::Variant TgdInterpreter::DoExpression(bool Execute) {
  return Execute ? ExecuteExpression() : ParseExpression(false);
}

lv::Variant TgdInterpreter::ParseExpression(bool Execute) {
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
    const TOp op = RelOpOf(StringParser.TokenStr());
    if (op == TOp::Unknown) {
      DoUnknownRelOp(Execute, result);
      continue;
    }
    const lv::Variant right = DoSimpleExpression(Execute);
    if (!Execute) {
      AssignNull(result);
      if (FCompiling) [[unlikely]]
        TExprCompiler::Operator(*this, static_cast<uint8_t>(op), true);
      continue;
    }
    if (right.IsEmpty()) RaiseGeneral(TMsgId::kRelOpNoValue, OpKey(op));
    AssignCompare(op, result, right);
  } while (StringParser.NextToken() == tkRelOp);
}

void TgdInterpreter::DoUnknownRelOp(bool Execute, lv::Variant& result) {
  if (FCompiling) [[unlikely]]
    TExprCompiler::Refuse(*this);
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
    const TOp op = AddOpOf(StringParser.TokenStr());
    if (op == TOp::Unknown) {
      DoUnknownAddMulOp(Execute, true, result);
      continue;
    }
    if (op == TOp::Or) {
      if (!FCompleteBooleanEval && IsBooleanEqual(result, true)) {
        AssignShortCircuit(Execute, true, result);
        SkipOperands(true);
        return;
      }
      if (FCompiling) [[unlikely]]
        TExprCompiler::ShortCircuitable(*this, true);
    }
    lv::Variant right = DoTerm(Execute);
    if (!Execute) {
      AssignNull(result);
      if (FCompiling) [[unlikely]]
        TExprCompiler::Operator(*this, static_cast<uint8_t>(op), false);
      continue;
    }
    if (right.IsEmpty()) RaiseGeneral(TMsgId::kAddOpNoValue, OpKey(op));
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
    const TOp op = MulOpOf(StringParser.TokenStr());
    if (op == TOp::Unknown) {
      DoUnknownAddMulOp(Execute, false, result);
      continue;
    }
    if (op == TOp::And) {
      if (!FCompleteBooleanEval && IsBooleanEqual(result, false)) {
        AssignShortCircuit(Execute, false, result);
        SkipOperands(false);
        return;
      }
      if (FCompiling) [[unlikely]]
        TExprCompiler::ShortCircuitable(*this, false);
    }
    lv::Variant right = DoFactor(Execute);
    if (!Execute) {
      AssignNull(result);
      if (FCompiling) [[unlikely]]
        TExprCompiler::Operator(*this, static_cast<uint8_t>(op), false);
      continue;
    }
    if (right.IsEmpty()) RaiseGeneral(TMsgId::kMulOpNoValue, OpKey(op));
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
  if (FCompiling) [[unlikely]]
    TExprCompiler::Refuse(*this);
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
// A number's or a narrow text's value depends on its text alone, so it is
// made once per text and kept with the text's id.
lv::Variant TgdInterpreter::LiteralValue(TTokenKind kind) {
  // A wide literal's TokenStr is not its text (characters code page 950
  // cannot hold are "?"), so its id does not tell one from another.
  if (kind == tkWStr) return lv::Variant::FromWide(StringParser.WideTokenStr());
  const std::string& text = StringParser.TokenStr();
  if (StringParser.ReferencePath()) [[unlikely]]
    return kind == tkStr ? lv::Variant::FromString(text) : NumberValue(kind, text);
  // A text literal shares its buffer with whatever it is stored in; a
  // holder that appends in place keeps its own length, so the literal
  // keeps its text.
  TNameInfo& info = TokenInfo();
  if (info.literalKind != kind) {
    // May raise: nothing is kept then.
    info.literal = kind == tkStr ? lv::Variant::FromString(text) : NumberValue(kind, text);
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
      if (!Execute) {
        if (FCompiling) [[unlikely]]
          TExprCompiler::Literal(*this, kind);
        return lv::Variant::Null();
      }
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
  if (!Execute) {
    if (FCompiling) [[unlikely]]
      TExprCompiler::Unary(*this, negate);
    return lv::Variant::Null();
  }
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
      if (!Execute) {
        if (FCompiling) [[unlikely]]
          TExprCompiler::Value(*this, kind);
        return lv::Variant::Null();
      }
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
