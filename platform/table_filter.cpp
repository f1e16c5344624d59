// The table filter: the token reader and recursive-descent parser of a
// filter text, then the evaluation of the parsed tree against a row.
//
// Grammar (lowest precedence first):
//   or-expr    := and-expr { "or" and-expr }
//   and-expr   := not-expr { "and" not-expr }
//   not-expr   := "not" not-expr | primary
//   primary    := "(" or-expr ")" | operand ( relop operand | "is" ["not"] "null" )
//   operand    := field-name | 'string' | integer
#include "platform/table_filter.h"

#include <cstdio>

#include "platform/cp950.h"
#include "platform/exception.h"

namespace lv {

namespace {

// Parentheses and "not" may nest this deep; a text is written by a person,
// and the limit keeps a hostile text from exhausting the stack.
constexpr int kMaxFilterDepth = 100;

enum class Tok : uint8_t {
  End,
  Name,
  String,
  Integer,
  LParen,
  RParen,
  Eq,
  Ne,
  Lt,
  Gt,
  Le,
  Ge,
  And,
  Or,
  Not,
  Is,
  Null,
};

// The words of the language; any other name is a field name.
struct KeywordEntry {
  const char* word;
  Tok tok;
};
constexpr KeywordEntry kKeywords[] = {
    {"and", Tok::And}, {"or", Tok::Or}, {"not", Tok::Not}, {"is", Tok::Is}, {"null", Tok::Null},
};

inline bool IsNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

inline bool IsNameChar(unsigned char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9');
}

inline bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

class TableFilter::Parser {
 public:
  Parser(std::string_view text, const std::vector<FieldDef>& fields, std::vector<Node>& nodes)
      : text_(text), fields_(fields), nodes_(nodes) {}

  // Parses the whole text; returns the root node, -1 for a blank text.
  int ParseAll() {
    Advance();
    if (tok_ == Tok::End) return -1;
    int root = ParseOr(0);
    if (tok_ != Tok::End) Fail("unexpected text after the condition", tokPos_);
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what, size_t pos) const {
    throw ETableError("Invalid filter \"" + std::string(text_) + "\": " + what + " at position " +
                      std::to_string(pos + 1));
  }

  // Reads the next token into tok_ and its value fields.
  void Advance() {
    const auto* b = reinterpret_cast<const unsigned char*>(text_.data());
    const size_t n = text_.size();
    while (pos_ < n && b[pos_] <= ' ') ++pos_;
    tokPos_ = pos_;
    if (pos_ >= n) {
      tok_ = Tok::End;
      return;
    }
    unsigned char c = b[pos_];
    switch (c) {
      case '(':
        tok_ = Tok::LParen;
        ++pos_;
        return;
      case ')':
        tok_ = Tok::RParen;
        ++pos_;
        return;
      case '=':
        tok_ = Tok::Eq;
        ++pos_;
        return;
      case '<':
        ++pos_;
        if (pos_ < n && b[pos_] == '>') {
          tok_ = Tok::Ne;
          ++pos_;
        } else if (pos_ < n && b[pos_] == '=') {
          tok_ = Tok::Le;
          ++pos_;
        } else {
          tok_ = Tok::Lt;
        }
        return;
      case '>':
        ++pos_;
        if (pos_ < n && b[pos_] == '=') {
          tok_ = Tok::Ge;
          ++pos_;
        } else {
          tok_ = Tok::Gt;
        }
        return;
      case '\'':
        ReadString();
        return;
      default:
        break;
    }
    if (IsDigit(c) || (c == '-' && pos_ + 1 < n && IsDigit(b[pos_ + 1]))) {
      ReadInteger();
      return;
    }
    if (IsNameStart(c) || (cp950::IsLeadByte(c) && pos_ + 1 < n)) {
      ReadName();
      return;
    }
    char shown[16];
    if (c > ' ' && c < 0x7F)
      std::snprintf(shown, sizeof shown, "'%c'", c);
    else
      std::snprintf(shown, sizeof shown, "byte %02X", c);
    Fail(std::string("unexpected ") + shown, pos_);
  }

  void ReadString() {
    const size_t n = text_.size();
    str_.clear();
    ++pos_;  // the opening quote
    for (;;) {
      if (pos_ >= n) Fail("string not closed", tokPos_);
      unsigned char c = static_cast<unsigned char>(text_[pos_]);
      if (c == '\'') {
        if (pos_ + 1 < n && text_[pos_ + 1] == '\'') {
          str_ += '\'';
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      if (cp950::IsLeadByte(c) && pos_ + 1 < n) {
        str_.append(text_.substr(pos_, 2));
        pos_ += 2;
      } else {
        str_ += static_cast<char>(c);
        ++pos_;
      }
    }
    tok_ = Tok::String;
  }

  void ReadInteger() {
    const size_t n = text_.size();
    bool negative = text_[pos_] == '-';
    if (negative) ++pos_;
    int64_t v = 0;
    while (pos_ < n && IsDigit(static_cast<unsigned char>(text_[pos_]))) {
      v = v * 10 + (text_[pos_] - '0');
      if (v > int64_t{INT32_MAX} + 1) Fail("integer out of range", tokPos_);
      ++pos_;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) Fail("integer out of range", tokPos_);
    if (pos_ < n && IsNameStart(static_cast<unsigned char>(text_[pos_])))
      Fail("letter right after a number", pos_);
    int_ = static_cast<int32_t>(v);
    tok_ = Tok::Integer;
  }

  void ReadName() {
    const auto* b = reinterpret_cast<const unsigned char*>(text_.data());
    const size_t n = text_.size();
    size_t start = pos_;
    while (pos_ < n) {
      if (cp950::IsLeadByte(b[pos_]) && pos_ + 1 < n)
        pos_ += 2;
      else if (IsNameChar(b[pos_]))
        ++pos_;
      else
        break;
    }
    name_ = text_.substr(start, pos_ - start);
    tok_ = Tok::Name;
    for (const KeywordEntry& k : kKeywords)
      if (cp950::SameText(name_, k.word)) tok_ = k.tok;
  }

  void Expect(Tok t, const char* what) {
    if (tok_ != t) Fail(std::string("expected ") + what, tokPos_);
    Advance();
  }

  int Add(Node node) {
    nodes_.push_back(std::move(node));
    return static_cast<int>(nodes_.size()) - 1;
  }

  int ParseOr(int depth) {
    int left = ParseAnd(depth);
    while (tok_ == Tok::Or) {
      Advance();
      int right = ParseAnd(depth);
      left = Add(Node{Op::Or, left, right, {}, {}});
    }
    return left;
  }

  int ParseAnd(int depth) {
    int left = ParseNot(depth);
    while (tok_ == Tok::And) {
      Advance();
      int right = ParseNot(depth);
      left = Add(Node{Op::And, left, right, {}, {}});
    }
    return left;
  }

  int ParseNot(int depth) {
    if (depth > kMaxFilterDepth) Fail("conditions nested too deeply", tokPos_);
    if (tok_ != Tok::Not) return ParsePrimary(depth);
    Advance();
    int inner = ParseNot(depth + 1);
    return Add(Node{Op::Not, inner, -1, {}, {}});
  }

  int ParsePrimary(int depth) {
    if (tok_ == Tok::LParen) {
      Advance();
      int inner = ParseOr(depth + 1);
      Expect(Tok::RParen, "\")\"");
      return inner;
    }
    Operand a = ParseOperand();
    if (tok_ == Tok::Is) {
      Advance();
      Op op = Op::IsNull;
      if (tok_ == Tok::Not) {
        op = Op::IsNotNull;
        Advance();
      }
      Expect(Tok::Null, "\"null\"");
      return Add(Node{op, -1, -1, std::move(a), {}});
    }
    Op op;
    switch (tok_) {
      case Tok::Eq:
        op = Op::Eq;
        break;
      case Tok::Ne:
        op = Op::Ne;
        break;
      case Tok::Lt:
        op = Op::Lt;
        break;
      case Tok::Gt:
        op = Op::Gt;
        break;
      case Tok::Le:
        op = Op::Le;
        break;
      case Tok::Ge:
        op = Op::Ge;
        break;
      default:
        Fail("expected a comparison operator or \"is\"", tokPos_);
    }
    size_t opPos = tokPos_;
    Advance();
    Operand b = ParseOperand();
    if (a.isString != b.isString) Fail("a string compared with an integer", opPos);
    return Add(Node{op, -1, -1, std::move(a), std::move(b)});
  }

  Operand ParseOperand() {
    Operand o;
    switch (tok_) {
      case Tok::Name: {
        for (size_t i = 0; i < fields_.size(); ++i)
          if (cp950::SameText(fields_[i].name, name_)) o.field = static_cast<int>(i);
        if (o.field < 0) Fail("unknown field \"" + std::string(name_) + "\"", tokPos_);
        o.isString = fields_[o.field].type == FieldType::String;
        break;
      }
      case Tok::String:
        // An empty text stands for null, as it does when stored.
        if (!str_.empty()) o.literal = str_;
        o.isString = true;
        break;
      case Tok::Integer:
        o.literal = int_;
        o.isString = false;
        break;
      default:
        Fail("expected a field name, a string or an integer", tokPos_);
    }
    Advance();
    return o;
  }

  std::string_view text_;                // the filter text being parsed
  const std::vector<FieldDef>& fields_;  // the table's fields, for names and types
  std::vector<Node>& nodes_;             // where parsed nodes go
  size_t pos_ = 0;                       // read position (0-based byte)
  Tok tok_ = Tok::End;                   // the current token
  size_t tokPos_ = 0;                    // where the current token starts
  std::string_view name_;                // text of a Name token
  std::string str_;                      // value of a String token
  int32_t int_ = 0;                      // value of an Integer token
};

void TableFilter::Parse(std::string_view text, const std::vector<FieldDef>& fields) {
  std::vector<Node> nodes;
  int root = Parser(text, fields, nodes).ParseAll();
  nodes_ = std::move(nodes);
  root_ = root;
}

void TableFilter::Clear() {
  nodes_.clear();
  root_ = -1;
}

bool TableFilter::Eval(int index, const std::vector<FieldValue>& row) const {
  // A chain "a and b and c ..." is a left-leaning spine of nodes as long as
  // the chain; it is walked in a loop (a condition has no side effects, so
  // its terms may be tested from the last), so that only parentheses and
  // "not", which kMaxFilterDepth bounds, cost stack.
  while (nodes_[index].op == Op::Or || nodes_[index].op == Op::And) {
    const Node& chain = nodes_[index];
    const bool isOr = chain.op == Op::Or;
    if (Eval(chain.right, row) == isOr) return isOr;
    index = chain.left;
  }
  const Node& n = nodes_[index];
  if (n.op == Op::Not) return !Eval(n.left, row);
  const FieldValue& va = n.a.field >= 0 ? row[n.a.field] : n.a.literal;
  if (n.op == Op::IsNull) return IsNullValue(va);
  if (n.op == Op::IsNotNull) return !IsNullValue(va);
  const FieldValue& vb = n.b.field >= 0 ? row[n.b.field] : n.b.literal;
  int c;
  if (n.a.isString) {
    c = TextOf(va).compare(TextOf(vb));
  } else {
    const int32_t* ia = std::get_if<int32_t>(&va);
    const int32_t* ib = std::get_if<int32_t>(&vb);
    if (!ia || !ib) return false;
    c = *ia < *ib ? -1 : (*ia > *ib ? 1 : 0);
  }
  switch (n.op) {
    case Op::Eq:
      return c == 0;
    case Op::Ne:
      return c != 0;
    case Op::Lt:
      return c < 0;
    case Op::Gt:
      return c > 0;
    case Op::Le:
      return c <= 0;
    case Op::Ge:
      return c >= 0;
    default:
      return false;
  }
}

}  // namespace lv
