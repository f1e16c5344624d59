// The filter of an in-memory table: a filter text parsed once into a small
// tree of nodes, then evaluated against each row without allocating.
//
// Language: field names (letter case ignored), = <> < > <= >=, single-quoted
// strings with doubled inner quotes, integers (with an optional "-"), and,
// or, not, parentheses, "is null", "is not null". Keywords ignore letter
// case. "not" binds tighter than "and", "and" tighter than "or".
//
// Meaning: string comparisons are exact (byte order); a null string field
// compares as the empty text, since an empty string stored into a field is
// null. A comparison with a null integer is false. Comparing a string with
// an integer is an error found when the text is parsed.
//
// Internal to the table; the public interface is platform/table.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table.h"

namespace lv {

// The text of a string value, "" for null (an empty string is stored as
// null, so both compare alike).
inline std::string_view TextOf(const FieldValue& v) {
  const std::string* s = std::get_if<std::string>(&v);
  return s ? std::string_view(*s) : std::string_view();
}

class TableFilter {
 public:
  // Parses `text` for a table with `fields`. A text of blanks only selects
  // every row. Throws ETableError naming the fault and its position; the
  // filter is then unchanged.
  void Parse(std::string_view text, const std::vector<FieldDef>& fields);
  void Clear();

  // True when there is no condition (every row passes).
  bool Empty() const { return root_ < 0; }
  bool Matches(const std::vector<FieldValue>& row) const { return root_ < 0 || Eval(root_, row); }

 private:
  enum class Op : uint8_t { Or, And, Not, IsNull, IsNotNull, Eq, Ne, Lt, Gt, Le, Ge };

  struct Operand {
    int field = -1;         // field number, or -1 for a literal
    FieldValue literal;     // the literal when field is -1
    bool isString = false;  // the operand's type: string (true) or integer
  };

  struct Node {
    Op op;
    int left = -1;   // first sub-node (Or, And, Not)
    int right = -1;  // second sub-node (Or, And)
    Operand a;       // compared or tested operand
    Operand b;       // second compared operand
  };

  class Parser;

  bool Eval(int node, const std::vector<FieldValue>& row) const;

  std::vector<Node> nodes_;  // the tree; sub-nodes come before their parents
  int root_ = -1;            // node evaluated for a row, -1 when no condition
};

}  // namespace lv
