// Unit gdSysUtils: the text routines that take the grammar mark-up of an
// identifier comment apart. In order: SplitPos, AddDistinctSplitString,
// GetAndRemoveTagInfo.
#include "runtime/gdSysUtils.h"

#include "platform/cp950.h"
#include "platform/exception.h"

namespace {

// Appends `piece` unless the list, by its own comparison, already holds it.
void AddDistinct(const std::string& piece, lv::StringList& list) {
  if (list.IndexOf(piece) < 0) list.Add(piece);
}

}  // namespace

// Single bytes are enough: no delimiter the mark-up uses (";") can be the
// second byte of a double-byte character.
int SplitPos(const std::string& s, const TCharSet& delimiters) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (delimiters.test(static_cast<unsigned char>(s[i]))) return static_cast<int>(i) + 1;
  }
  return 0;
}

void AddDistinctSplitString(std::string s, const TCharSet& delimiters, lv::StringList& list) {
  for (int p = SplitPos(s, delimiters); p > 0; p = SplitPos(s, delimiters)) {
    AddDistinct(s.substr(0, static_cast<size_t>(p) - 1), list);
    s.erase(0, static_cast<size_t>(p));
  }
  // What follows the last delimiter; a trailing delimiter leaves nothing.
  if (!s.empty()) AddDistinct(s, list);
}

std::string GetAndRemoveTagInfo(std::string& s, const std::string& startTag,
                                const std::string& endTag) {
  const int ps = lv::cp950::Pos(startTag, s);
  if (ps == 0) return std::string();
  // The end tag is sought from the start of the text, so one that stands
  // before the start tag (or none at all) leaves the pair unmatched.
  const int pe = lv::cp950::Pos(endTag, s);
  if (pe < ps) {
    static const std::string kAnd = lv::cp950::Lit("'和'");
    static const std::string kUnpaired = lv::cp950::Lit("'並沒有成對出現");
    throw lv::Exception("'" + startTag + kAnd + endTag + kUnpaired);
  }
  const size_t start = static_cast<size_t>(ps) - 1;
  const size_t inside = start + startTag.size();
  // An end tag that overlaps the start tag ("<#>" with "<#" and "#>")
  // encloses nothing.
  std::string result = static_cast<size_t>(pe) - 1 > inside
                           ? s.substr(inside, static_cast<size_t>(pe) - 1 - inside)
                           : std::string();
  const size_t blockEnd = static_cast<size_t>(pe) - 1 + endTag.size();
  s.erase(start, blockEnd > start ? blockEnd - start : 0);
  return result;
}
