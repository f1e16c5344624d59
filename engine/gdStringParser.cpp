// The token scanner: TgdStringParser.
//
// In this file, in order: the vocabularies (token kind names, the default
// symbol characters, the 27 default alias rows, the byte classes), the
// scanner's set-up (constructor, InitParser), the token stepping operations
// (NextToken, PreviewNextToken, Back, QuickSkip), the blank skipper and the
// error, the alias lookups, the scanning step (ParseString with its memo,
// ScanToken, string literals), and the line map (CalcLineEndList,
// PosAtLine).
//
// Every scan reads the joined text FText, built once per InitParser. The
// interpreter scans the same positions over and over (loop bodies, routine
// bodies), so ParseString replays a remembered scan of a position while
// nothing it depends on has changed; a replay copies no text. Aliases are
// looked up through a hash index of the token table, rebuilt when the
// table changes. No token allocates beyond its text.
#include "engine/gdStringParser.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/cp950.h"
#include "platform/exception.h"

namespace {

// ---- vocabularies ----

// The names of the TTokenKind values, by ordinal.
constexpr std::array<const char*, kTokenKindCount> kTokenKindNames = {
    "tkEOF",   "tkIdent", "tkSymbol", "tkStr",    "tkInt",   "tkFloat", "tkWStr",    "tkRelOp",
    "tkMulOp", "tkAddOp", "tkNot",    "tkAssign", "tkBegin", "tkEnd",   "tkComment", "tkUnKnown",
};

// The bytes that make up operator and punctuation runs.
constexpr std::string_view kDefaultSymbolChars = "()*+,-./:;<=>{}";

// One default row of the token alias table (alias as UTF-8 source text).
struct DefaultTokenRow {
  const char* alias;
  TTokenKind kind;
  const char* key;
};

// The rows the constructor appends, in this order.
constexpr DefaultTokenRow kDefaultTokenRows[] = {
    {"+", tkAddOp, "+"},     {"-", tkAddOp, "-"},         {"OR", tkAddOp, "OR"},
    {"或", tkAddOp, "OR"},   {"XOR", tkAddOp, "XOR"},     {"*", tkMulOp, "*"},
    {"/", tkMulOp, "/"},     {"DIV", tkMulOp, "DIV"},     {"MOD", tkMulOp, "MOD"},
    {"AND", tkMulOp, "AND"}, {"且", tkMulOp, "AND"},      {"SHL", tkMulOp, "SHL"},
    {"SHR", tkMulOp, "SHR"}, {">", tkRelOp, ">"},         {"<", tkRelOp, "<"},
    {"=", tkRelOp, "="},     {"<>", tkRelOp, "<>"},       {">=", tkRelOp, ">="},
    {"<=", tkRelOp, "<="},   {"NOT", tkNot, "NOT"},       {"非", tkNot, "NOT"},
    {":=", tkAssign, ":="},  {"begin", tkBegin, "BEGIN"}, {"開始", tkBegin, "BEGIN"},
    {"end", tkEnd, "END"},   {"結束", tkEnd, "END"},      {"//", tkComment, "//"},
};
static_assert(std::size(kDefaultTokenRows) == 27);

// Columns of the token alias table, in the order the constructor adds them
// (a table loaded from a file must have the same fields).
constexpr int kAliasField = 0;
constexpr int kKindField = 1;
constexpr int kKeyField = 2;
// Longest alias and key a row may hold, in bytes.
constexpr int kTokenFieldSize = 40;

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

// Capacity the token history strings start with: beyond what a string
// holds in place, so that they live on the heap and move cheaply.
constexpr size_t kHistoryCapacity = 32;

// A "#" code larger than this makes the literal wide.
constexpr uint32_t kMaxNarrowCode = 127;
// "#" codes are kept modulo 2^16 (one UTF-16 unit); digits beyond this value
// cannot make a code narrow again, so the running value stops growing here.
constexpr uint64_t kCodeSaturation = uint64_t{1} << 40;

}  // namespace

const char* TokenKindName(int kind) {
  if (kind < 0 || kind >= kTokenKindCount) return "";
  return kTokenKindNames[kind];
}

// ---- set-up ----

TgdStringParser::TgdStringParser() {
  // Heap buffers from the start: moving one heap string into another
  // exchanges pointers, where moving short in-place strings copies bytes.
  CurrTokenStr.reserve(kHistoryCapacity);
  PCurrTokenStr.reserve(kHistoryCapacity);
  PPCurrTokenStr.reserve(kHistoryCapacity);
  FTableObserver = TokenTable.AddObserver([this] {
    FAliasesValid = false;
    InvalidateMemo();
  });
  for (char c : kDefaultSymbolChars) SymbolCharSet.set(static_cast<unsigned char>(c));
  TokenTable.AddField({"TokenAlias", lv::FieldType::String, kTokenFieldSize, true});
  TokenTable.AddField({"TokenKind", lv::FieldType::Integer, 0, true});
  TokenTable.AddField({"TokenKey", lv::FieldType::String, kTokenFieldSize, true});
  TokenTable.SetIndexFields("TokenAlias");
  for (const DefaultTokenRow& row : kDefaultTokenRows) {
    TokenTable.Append(
        {lv::cp950::Lit(row.alias), static_cast<int32_t>(row.kind), lv::cp950::Lit(row.key)});
  }
}

TgdStringParser::~TgdStringParser() {
  TokenTable.RemoveObserver(FTableObserver);
}

void TgdStringParser::InitParser(std::string_view text) {
  SetText(text);
  FText = Text();
  InvalidateMemo();
  FCurrPos = FRow = FCol = 1;
  FStrLen = static_cast<int32_t>(text.size());
  CurrTokenStr.clear();
  PCurrTokenStr.clear();
  PPCurrTokenStr.clear();
  CalcLineEndList();
}

void TgdStringParser::InitParser() {
  FText = Text();
  InvalidateMemo();
  FCurrPos = FRow = FCol = 1;
  FStrLen = static_cast<int32_t>(FText.size());
  CalcLineEndList();
}

// ---- stepping ----

// The text of a wide token in code page 950. A character that code page 950
// cannot hold (an unpaired surrogate, a character outside Big5) becomes "?",
// as the platform's wide-to-ANSI conversion does with its default character;
// every other character converts exactly.
std::string TgdStringParser::WideToCodePage(std::u16string_view wide) {
  try {
    return lv::cp950::FromUtf16(wide);
  } catch (const lv::EEncodingError&) {
  }
  std::string out;
  size_t i = 0;
  while (i < wide.size()) {
    size_t n = 1;
    char16_t u = wide[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
        wide[i + 1] <= 0xDFFF)
      n = 2;
    try {
      out += lv::cp950::FromUtf16(wide.substr(i, n));
    } catch (const lv::EEncodingError&) {
      out += '?';
    }
    i += n;
  }
  return out;
}

TTokenKind TgdStringParser::NextToken() {
  // The history moves by moving buffers (a moved-from heap string keeps the
  // buffer it was given in exchange); only the new text is copied.
  PPCurrTokenStr = std::move(PCurrTokenStr);
  PCurrTokenStr = std::move(CurrTokenStr);
  FPrevPos = FCurrPos;
  TTokenKind kind = ParseString(FCurrPos, FStrLen);
  FCol += FCurrPos - FPrevPos;
  if (!FTokenText->empty())
    CurrTokenStr = *FTokenText;
  else if (!FWideText->empty())
    CurrTokenStr = WideToCodePage(*FWideText);
  else
    CurrTokenStr.clear();
  return kind;
}

TTokenKind TgdStringParser::PreviewNextToken() {
  int32_t pos = FCurrPos;
  const int32_t row = FRow, col = FCol;
  // Row and Col are put back also when the scan raises.
  struct Restore {
    TgdStringParser& p;
    int32_t row, col;
    ~Restore() {
      p.FRow = row;
      p.FCol = col;
    }
  } restore{*this, row, col};
  TTokenKind kind = ParseString(pos, FStrLen);
  FNextPos = pos;
  return kind;
}

void TgdStringParser::Back() {
  FNextPos = FCurrPos;
  FCurrPos = FPrevPos;
}

void TgdStringParser::QuickSkip() {
  FPrevPos = FCurrPos;
  FCurrPos = FNextPos;
}

// ---- the scanning step ----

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
  static const std::string kAt = lv::cp950::Lit("解析文字時,在");
  static const std::string kColumn = lv::cp950::Lit("行");
  static const std::string kRow = lv::cp950::Lit(",列發生錯誤:");
  throw lv::Exception(kAt + std::to_string(FCol) + kColumn + std::to_string(FRow) + kRow + msg);
}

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
  FAliasesValid = true;
}

const TAliasEntry* TgdStringParser::FindAlias(std::string_view text, bool foldCase) {
  if (!FAliasesValid) RebuildAliases();
  return foldCase ? FFoldedAliases.Find(text) : FExactAliases.Find(text);
}

TTokenKind TgdStringParser::TakeAlias(const TAliasEntry& alias) {
  FTokenStr = alias.key;
  return alias.kind;
}

TTokenKind TgdStringParser::TakeWord(std::string_view word) {
  if (const TAliasEntry* alias = FindAlias(word, true)) return TakeAlias(*alias);
  FTokenStr.assign(word);
  return tkIdent;
}

void TgdStringParser::InvalidateMemo() {
  if (++FMemoGeneration == 0) {  // wrapped: no old entry may look current
    for (TScanMemo& m : FMemo) m.generation = 0;
    FMemoGeneration = 1;
  }
}

void TgdStringParser::NewMemoSettings(int32_t limit) {
  InvalidateMemo();
  FMemoLimit = limit;
  FMemoIgnoreComment = FIgnoreComment;
  FMemoSymbols = SymbolCharSet;
}

TTokenKind TgdStringParser::ParseString(int32_t& pos, int32_t limit) {
  // Never read outside the joined text, whatever limit or position a
  // caller hands in.
  limit = std::min(limit, static_cast<int32_t>(FText.size()));
  if (pos < 1) pos = 1;
  if (limit != FMemoLimit || FIgnoreComment != FMemoIgnoreComment ||
      std::memcmp(&SymbolCharSet, &FMemoSymbols, sizeof SymbolCharSet) != 0)
    NewMemoSettings(limit);
  if (FMemo.empty()) FMemo.resize(kMemoSlots);
  TScanMemo& m = FMemo[static_cast<uint32_t>(pos) & (kMemoSlots - 1)];
  if (m.generation == FMemoGeneration && m.start == pos) {
    FTokenText = &m.text;
    FWideText = &m.wide;
    if (m.lineFeeds > 0) {
      FRow += m.lineFeeds;
      FCol = 1;
      FPrevPos = m.afterLastLf;
    }
    pos = m.end;
    return m.kind;
  }
  return ScanAndRemember(pos, limit, m);
}

TTokenKind TgdStringParser::ScanAndRemember(int32_t& pos, int32_t limit, TScanMemo& m) {
  const int32_t start = pos, row = FRow;
  FTokenText = &FTokenStr;
  FWideText = &FWideTokenStr;
  TTokenKind kind = ScanToken(pos, limit);  // an error leaves the slot as it was
  m.generation = 0;                         // not valid until completely written
  m.text = FTokenStr;
  if (!FWideTokenStr.empty() || !m.wide.empty()) m.wide = FWideTokenStr;
  m.start = start;
  m.end = pos;
  m.kind = kind;
  m.lineFeeds = FRow - row;
  m.afterLastLf = FPrevPos;
  m.generation = FMemoGeneration;
  return kind;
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
      while (pos <= limit && SymbolCharSet.test(at(pos))) ++pos;
      std::string_view run(s + start - 1, pos - start);
      const TAliasEntry* alias = FindAlias(run, false);
      if (alias) {
        TTokenKind kind = TakeAlias(*alias);
        if (kind != tkComment) return kind;
        // The comment runs to the end of its line (or to the limit).
        int32_t from = pos;
        while (pos <= limit && at(pos) != '\r' && at(pos) != '\n') ++pos;
        FTokenStr.append(s + from - 1, pos - from);
        if (!FIgnoreComment) return kind;
        continue;  // scan again after the comment
      }
      // Runs that are no alias: only the first byte is retried.
      pos = start + 1;
      if (run.size() > 1 && (alias = FindAlias(run.substr(0, 1), false))) return TakeAlias(*alias);
      FTokenStr.assign(1, static_cast<char>(b));
      return tkSymbol;
    }

    ++pos;
    FTokenStr.assign(1, static_cast<char>(b));
    return tkUnKnown;
  }
}

TTokenKind TgdStringParser::ScanStringLiteral(int32_t& pos, int32_t limit) {
  static const std::string kInvalidString = lv::cp950::Lit("無效的字串常數");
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
          ParseError(kInvalidString);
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

// ---- the line map ----

void TgdStringParser::CalcLineEndList() {
  LineEndPosList.clear();
  const int32_t len = static_cast<int32_t>(FText.size());
  auto isBreak = [this](int32_t i) {
    char c = FText[i - 1];
    return c == '\r' || c == '\n';
  };
  int32_t i = 1;
  while (i < len) {
    if (isBreak(i)) {
      if (isBreak(i + 1)) ++i;
      LineEndPosList.push_back(i);
    }
    ++i;
  }
}

int32_t TgdStringParser::PosAtLine(int32_t pos) const {
  const int32_t count = static_cast<int32_t>(LineEndPosList.size());
  for (int32_t i = 0; i < count - 1; ++i)
    if (LineEndPosList[i] >= pos) return i;
  return count - 1;
}
