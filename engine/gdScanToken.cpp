// The scanning step of TgdStringParser: one token from a position, without
// the memo (ParseString and ScanAndRemember in gdStringParser.cpp decide
// whether a scan runs at all).
//
// In this file, in order: the byte classes, the blank skipper and the
// scanner's error, the alias lookups (the hash indexes of the token table),
// taking an alias or a word, ScanToken with the symbol run, then string
// literals.
//
// Every scan reads the joined text FText. A symbol run is read at most one
// byte beyond the longest alias of the token table: a longer run cannot be
// an alias, and only its first byte is then taken, so the rest of the run
// need not be read (which keeps a long run of symbol characters linear
// instead of reading its rest again for every byte cut off it).
#include <algorithm>
#include <array>
#include <string>

#include "engine/gdMessages.h"
#include "engine/gdStringParser.h"
#include "platform/cp950.h"
#include "platform/exception.h"

namespace {

// Byte classes used by the scanning step.
enum : uint8_t {
  kIdentChar = 1,   // "." "0".."9" "@" "A".."Z" "_" "a".."z": continues an identifier
  kIdentStart = 2,  // "@" "A".."Z" "_" "a".."z": starts an ASCII identifier
  kDigit = 4,       // "0".."9"
  kHexDigit = 8,    // "0".."9" "A".."F" "a".."f"
  kLead = 16,       // 0x81..0xFE: first byte of a double-byte character
};

constexpr std::array<uint8_t, 256> MakeByteClasses() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    bool digit = c >= '0' && c <= '9';
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    uint8_t f = 0;
    if (digit || letter || c == '.' || c == '@' || c == '_') f |= kIdentChar;
    if (letter || c == '@' || c == '_') f |= kIdentStart;
    if (digit) f |= kDigit;
    if (digit || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) f |= kHexDigit;
    if (lv::cp950::IsLeadByte(static_cast<unsigned char>(c))) f |= kLead;
    t[c] = f;
  }
  return t;
}
constexpr std::array<uint8_t, 256> kByteClass = MakeByteClasses();

inline bool Is(unsigned char b, uint8_t cls) {
  return (kByteClass[b] & cls) != 0;
}

// Columns of the token alias table, in the order the constructor adds them
// (a table loaded from a file must have the same fields).
constexpr int kAliasField = 0;
constexpr int kKindField = 1;
constexpr int kKeyField = 2;

// A "#" code larger than this makes the literal wide.
constexpr uint32_t kMaxNarrowCode = 127;
// "#" codes are kept modulo 2^16 (one UTF-16 unit); digits beyond this value
// cannot make a code narrow again, so the running value stops growing here.
constexpr uint64_t kCodeSaturation = uint64_t{1} << 40;

}  // namespace

// ---- blanks and errors ----

void TgdStringParser::SkipBlanks(int32_t& pos) {
  SkipBlanks(pos, FStrLen);
}

void TgdStringParser::SkipBlanks(int32_t& pos, int32_t limit) {
  const char* s = FText.data();
  while (pos <= limit) {
    unsigned char b = static_cast<unsigned char>(s[pos - 1]);
    if (b > ' ') break;
    ++pos;
    if (b == '\n') {
      ++FRow;
      FCol = 1;
      FPrevPos = pos;
    }
  }
}

void TgdStringParser::ParseError(const std::string& msg) {
  throw lv::Exception(MessageText(TMsgId::kScanErrorAt) + std::to_string(FCol) +
                      MessageText(TMsgId::kScanErrorColumn) + std::to_string(FRow) +
                      MessageText(TMsgId::kScanErrorRow) + msg);
}

// ---- the alias lookups ----

void TgdStringParser::RebuildAliases() {
  FExactAliases.Clear();
  FFoldedAliases.Clear();
  const int rows = TokenTable.RowCount();
  for (int row = 0; row < rows; ++row) {  // index order: the first match wins
    const std::string& alias = TokenTable.StringAt(row, kAliasField);
    TAliasEntry entry{static_cast<TTokenKind>(TokenTable.IntAt(row, kKindField)),
                      TokenTable.StringAt(row, kKeyField)};
    FExactAliases.Add(alias, entry);
    FFoldedAliases.Add(alias, std::move(entry));
  }
  FAliasVersion = FVocabulary.Version();
}

const TAliasEntry* TgdStringParser::FindAlias(std::string_view text, bool foldCase) {
  if (FAliasVersion != FVocabulary.Version()) RebuildAliases();
  return foldCase ? FFoldedAliases.Find(text) : FExactAliases.Find(text);
}

// ---- one token ----

TTokenKind TgdStringParser::TakeAlias(const TAliasEntry& alias) {
  FTokenStr = alias.key;
  return alias.kind;
}

TTokenKind TgdStringParser::TakeWord(std::string_view word) {
  if (const TAliasEntry* alias = FindAlias(word, true)) return TakeAlias(*alias);
  FTokenStr.assign(word);
  return tkIdent;
}

inline TTokenKind TgdStringParser::ScanSymbolRun(int32_t start, int32_t& pos, int32_t limit) {
  const char* s = FText.data();
  auto at = [s](int32_t p) { return static_cast<unsigned char>(s[p - 1]); };
  if (FAliasVersion != FVocabulary.Version()) RebuildAliases();
  // The run is read up to one byte past the longest alias: a run that
  // reaches that length is longer than every alias, so it is no alias.
  const int32_t longest = static_cast<int32_t>(FExactAliases.LongestAlias());
  while (pos <= limit && pos - start <= longest && SymbolCharSet.test(at(pos))) ++pos;
  const std::string_view run(s + start - 1, pos - start);
  const TAliasEntry* alias =
      static_cast<int32_t>(run.size()) <= longest ? FindAlias(run, false) : nullptr;
  if (alias) {
    const TTokenKind kind = TakeAlias(*alias);
    if (kind != tkComment) return kind;
    // The comment runs to the end of its line (or to the limit).
    const int32_t from = pos;
    while (pos <= limit && at(pos) != '\r' && at(pos) != '\n') ++pos;
    FTokenStr.append(s + from - 1, pos - from);
    return kind;
  }
  // Runs that are no alias: only the first byte is retried.
  pos = start + 1;
  if (run.size() > 1 && (alias = FindAlias(run.substr(0, 1), false))) return TakeAlias(*alias);
  FTokenStr.assign(1, run[0]);
  return tkSymbol;
}

TTokenKind TgdStringParser::ScanToken(int32_t& pos, int32_t limit) {
  const char* s = FText.data();
  auto at = [s](int32_t p) { return static_cast<unsigned char>(s[p - 1]); };

  for (;;) {  // repeats only after a skipped comment
    FTokenStr.clear();
    FWideTokenStr.clear();
    SkipBlanks(pos, limit);
    if (pos > limit) return tkEOF;

    const int32_t start = pos;
    unsigned char b = at(pos);

    // Double-byte identifier, continuing with identifier characters and
    // further double-byte characters.
    if (pos < limit && Is(b, kLead)) {
      pos += 2;
      for (;;) {
        if (pos <= limit && Is(at(pos), kIdentChar))
          pos += 1;
        else if (pos < limit && Is(at(pos), kLead))
          pos += 2;
        else
          break;
      }
      return TakeWord(std::string_view(s + start - 1, pos - start));
    }

    if (b == '#' || b == '\'') return ScanStringLiteral(pos, limit);

    if (b == '$') {
      ++pos;
      while (pos <= limit && Is(at(pos), kHexDigit)) ++pos;
      FTokenStr.assign(s + start - 1, pos - start);
      return tkInt;
    }

    if (Is(b, kDigit)) {
      TTokenKind kind = tkInt;
      ++pos;
      while (pos <= limit && Is(at(pos), kDigit)) ++pos;
      while (pos <= limit) {
        unsigned char c = at(pos);
        if (c != '.' && c != 'E' && c != 'e' && !Is(c, kDigit)) break;
        ++pos;
        if ((c == 'E' || c == 'e') && pos <= limit) {
          unsigned char sign = at(pos);
          if (sign == '+' || sign == '-' || Is(sign, kDigit)) ++pos;
        }
        kind = tkFloat;
      }
      FTokenStr.assign(s + start - 1, pos - start);
      return kind;
    }

    if (Is(b, kIdentStart)) {
      ++pos;
      while (pos <= limit && Is(at(pos), kIdentChar)) ++pos;
      return TakeWord(std::string_view(s + start - 1, pos - start));
    }

    if (SymbolCharSet.test(b)) {
      ++pos;
      const TTokenKind kind = ScanSymbolRun(start, pos, limit);
      if (kind != tkComment || !FIgnoreComment) return kind;
      continue;  // scan again after the comment
    }

    ++pos;
    FTokenStr.assign(1, static_cast<char>(b));
    return tkUnKnown;
  }
}

// ---- string literals ----

TTokenKind TgdStringParser::ScanStringLiteral(int32_t& pos, int32_t limit) {
  const char* s = FText.data();
  auto at = [s](int32_t p) { return static_cast<unsigned char>(s[p - 1]); };
  const int32_t start = pos;

  // First pass: where the literal ends, and whether it is wide.
  bool wide = false;
  int32_t p = start;
  for (;;) {
    if (p <= limit && at(p) == '#') {
      ++p;
      uint64_t code = 0;
      while (p <= limit && Is(at(p), kDigit)) {
        code = std::min(code * 10 + (at(p) - '0'), kCodeSaturation);
        ++p;
      }
      if (code > kMaxNarrowCode) wide = true;
    } else if (p <= limit && at(p) == '\'') {
      ++p;
      for (;;) {
        if (p > limit) break;  // open at the limit: the literal ends there
        unsigned char c = at(p);
        if (c == 0 || c == '\r' || c == '\n') {
          pos = p;
          ParseError(MessageText(TMsgId::kScanBadString));
        }
        ++p;
        if (c == '\'') {
          if (p <= limit && at(p) == '\'')
            ++p;
          else
            break;
        }
      }
    } else {
      break;
    }
  }
  const int32_t end = p;

  // Second pass: the text.
  p = start;
  std::string part;  // a quoted part with its quotes undoubled (wide literals)
  while (p < end) {
    if (at(p) == '#') {
      ++p;
      uint32_t code = 0;
      while (p < end && Is(at(p), kDigit)) {
        code = (code * 10 + (at(p) - '0')) & 0xFFFF;
        ++p;
      }
      if (wide)
        FWideTokenStr += static_cast<char16_t>(code);
      else
        FTokenStr += static_cast<char>(code);
      continue;
    }
    ++p;  // the opening quote
    std::string& out = wide ? part : FTokenStr;
    if (wide) part.clear();
    while (p < end) {
      unsigned char c = at(p++);
      if (c == '\'') {
        if (p < end && at(p) == '\'') {
          ++p;  // a doubled quote stands for one
        } else {
          break;
        }
      }
      out += static_cast<char>(c);
    }
    if (wide) AppendWidePart(part);
  }
  pos = end;
  return wide ? tkWStr : tkStr;
}

void TgdStringParser::AppendWidePart(std::string_view part) {
  try {
    FWideTokenStr += lv::cp950::ToUtf16(part);
    return;
  } catch (const lv::EEncodingError&) {
  }
  // Bytes that are no code page 950 character keep their own value as the
  // UTF-16 unit; every character that decodes is decoded.
  size_t i = 0;
  while (i < part.size()) {
    size_t n =
        lv::cp950::IsLeadByte(static_cast<unsigned char>(part[i])) && i + 1 < part.size() ? 2 : 1;
    try {
      FWideTokenStr += lv::cp950::ToUtf16(part.substr(i, n));
      i += n;
    } catch (const lv::EEncodingError&) {
      FWideTokenStr += static_cast<char16_t>(static_cast<unsigned char>(part[i]));
      i += 1;
    }
  }
}
