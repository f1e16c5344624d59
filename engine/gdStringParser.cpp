// The token scanner: TgdStringParser.
//
// In this file, in order: the vocabularies (token kind names, the default
// symbol characters, the 27 default alias rows), the scanner's set-up
// (constructor, InitParser), the token stepping operations when nothing can
// be replayed (NextToken with and without the deferred history,
// PreviewNextToken), the deferred history, the memo (ScanAndRemember and
// its new generations; the memo itself is in gdScanMemo.h), the token text ids, and the line map
// (CalcLineEndList, PosAtLine). The scanning step itself and the alias lookups are in
// gdScanToken.cpp, the replay of remembered scans inline in the header.
//
// The interpreter scans the same positions over and over (loop bodies,
// routine bodies), so ParseString replays a remembered scan of a position
// while nothing it depends on has changed; a replay copies no text. Aliases
// are looked up through a hash index of the token table, rebuilt when the
// table changes. No token allocates beyond its text.
#include "engine/gdStringParser.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/cp950.h"
#include "platform/exception.h"

namespace {

// ---- vocabularies ----

// The names of the TTokenKind values. Order matters: entry i names the kind
// with ordinal i.
constexpr const char* kTokenKindNames[] = {
    "tkEOF",   "tkIdent", "tkSymbol", "tkStr",    "tkInt",   "tkFloat", "tkWStr",    "tkRelOp",
    "tkMulOp", "tkAddOp", "tkNot",    "tkAssign", "tkBegin", "tkEnd",   "tkComment", "tkUnKnown",
};
static_assert(std::size(kTokenKindNames) == kTokenKindCount);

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

// Longest alias and key a row may hold, in bytes.
constexpr int kTokenFieldSize = 40;

// Capacity the token history strings start with: beyond what a string
// holds in place, so that they live on the heap and move cheaply.
constexpr size_t kHistoryCapacity = 32;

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
  FTableObserver = TokenTable.AddObserver([this] { VocabularyChanged(); });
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
  FMemo.Invalidate();
  FCurrPos = FRow = FCol = 1;
  FStrLen = static_cast<int32_t>(text.size());
  // The history starts empty: what was still deferred is dropped with it.
  FHistoryCount = 0;
  for (const TScanMemo*& entry : FHistory) entry = nullptr;
  CurrTokenStr.clear();
  PCurrTokenStr.clear();
  PPCurrTokenStr.clear();
  CalcLineEndList();
}

void TgdStringParser::InitParser() {
  FText = Text();
  FMemo.Invalidate();
  FCurrPos = FRow = FCol = 1;
  FStrLen = static_cast<int32_t>(FText.size());
  CalcLineEndList();
}

// ---- stepping without a replay ----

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

TTokenKind TgdStringParser::NextTokenEager() {
  // The history moves by moving buffers (a moved-from heap string keeps the
  // buffer it was given in exchange); only the new text is copied.
  FlushHistory();
  PPCurrTokenStr = std::move(PCurrTokenStr);
  PCurrTokenStr = std::move(CurrTokenStr);
  FPrevPos = FCurrPos;
  TTokenKind kind = ParseString(FCurrPos, FStrLen);
  FCol += FCurrPos - FPrevPos;
  const TScanMemo& scan = *FLastScan;
  if (!scan.text.empty())
    CurrTokenStr = scan.text;
  else if (!scan.wide.empty())
    CurrTokenStr = WideToCodePage(scan.wide);
  else
    CurrTokenStr.clear();
  return kind;
}

TTokenKind TgdStringParser::NextTokenSlow() {
  if (!FDeferHistory) return NextTokenEager();
  FPrevPos = FCurrPos;
  int32_t limit = FStrLen;
  TTokenKind kind;
  if (TScanMemo* m = MemoHit(FCurrPos, limit)) {
    kind = Replay(*m, FCurrPos);
  } else {
    // A scan that fails still shifts the history, with an empty text for
    // itself.
    try {
      kind = ScanAndRemember(FCurrPos, limit);
    } catch (...) {
      PushHistory(nullptr);
      throw;
    }
  }
  FCol += FCurrPos - FPrevPos;
  PushHistory(FLastScan);
  Trust();
  return kind;
}

TTokenKind TgdStringParser::PreviewSlow() {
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
  Trust();
  return kind;
}

// ---- the deferred history ----

void TgdStringParser::AssignHistoryText(std::string& to, const TScanMemo* m) {
  if (m && !m->text.empty()) {
    to.assign(m->text);  // in the text's own buffer: no allocation once warm
  } else if (m && !m->wide.empty()) {
    to = WideToCodePage(m->wide);
  } else {
    to.clear();
  }
}

void TgdStringParser::WriteHistory() {
  // As the eager NextToken would have shifted them in: the texts that stay
  // move down by the number pending, the newest pending ones fill the rest
  // (oldest first), each written into the buffer it lands in.
  const uint64_t pending = std::min(FHistoryCount, kHistoryDepth);
  std::string* const slots[kHistoryDepth] = {&PPCurrTokenStr, &PCurrTokenStr, &CurrTokenStr};
  for (uint64_t k = 0; k + pending < kHistoryDepth; ++k) slots[k]->swap(*slots[k + pending]);
  for (uint64_t j = 0; j < pending; ++j)
    AssignHistoryText(*slots[kHistoryDepth - 1 - j], Pushed(j));
  FHistoryCount = 0;
  ++FHistoryWrites;
  for (const TScanMemo*& entry : FHistory) entry = nullptr;
}

bool TgdStringParser::RecordSteps(const TStepsMark& mark, TStepsTaken& out) const {
  static_assert(static_cast<uint64_t>(kRetakenPushes) == kHistoryDepth);
  // A flush meanwhile restarts the count: then only as many pushes after it
  // as a flush writes make the ring's newest entries all the steps' own.
  if (FHistoryCount < mark.pushes || FHistoryCount - mark.pushes < kHistoryDepth) return false;
  if (FLastScan->key == 0) return false;
  out.from = mark.curr;
  out.rows = FRow - mark.row;
  out.col = out.rows > 0 ? FCol : FCol - mark.col;
  out.curr = FCurrPos;
  out.prev = FPrevPos;
  out.next = FNextPos;
  out.last = {FLastScan, FLastScan->key};
  for (uint64_t j = 0; j < kHistoryDepth; ++j) {
    const TScanMemo* m = Pushed(kHistoryDepth - 1 - j);
    if (!m || m->key == 0) return false;
    out.pushed[j] = {m, m->key};
  }
  return true;
}

bool TgdStringParser::RecordSpan(const TStepsMark& mark, TStepsTaken& out) {
  out.prev = FPrevPos;
  out.next = FNextPos;
  if (FPrevPos == kUnsetPos) FPrevPos = mark.prev;
  if (FNextPos == kUnsetPos) FNextPos = mark.next;
  if (FHistoryWrites != mark.writes || FHistoryCount < mark.pushes) return false;
  // A step that read a set-aside position moved the scanner below the text.
  if (FCurrPos < 1 || FLastScan->key == 0) return false;
  out.from = mark.curr;
  out.rows = FRow - mark.row;
  out.col = out.rows > 0 ? FCol : FCol - mark.col;
  out.curr = FCurrPos;
  out.last = {FLastScan, FLastScan->key};
  const uint64_t pushes = std::min(FHistoryCount - mark.pushes, kHistoryDepth);
  out.pushes = static_cast<int32_t>(pushes);
  for (uint64_t j = 0; j < pushes; ++j) {
    const TScanMemo* m = Pushed(pushes - 1 - j);
    if (!m || m->key == 0) return false;
    out.pushed[j] = {m, m->key};
  }
  return true;
}

bool TgdStringParser::ComposeSteps(const TStepsTaken& a, const TStepsTaken& b, TStepsTaken& out) {
  if (b.from != a.curr) return false;
  TStepsTaken both;
  both.from = a.from;
  both.rows = a.rows + b.rows;
  // A line passed in `b` sets the column; else `b`'s columns add to `a`'s
  // end column (a line passed in `a`) or to its columns moved.
  both.col = b.rows > 0 ? b.col : a.col + b.col;
  both.curr = b.curr;
  both.prev = b.prev != kUnsetPos ? b.prev : a.prev;
  both.next = b.next != kUnsetPos ? b.next : a.next;
  both.last = b.last;
  // The newest entries: all of `b`'s, then `a`'s newest before them.
  const int32_t fromA = std::min(a.pushes, kRetakenPushes - b.pushes);
  both.pushes = fromA + b.pushes;
  for (int32_t i = 0; i < fromA; ++i) both.pushed[i] = a.pushed[a.pushes - fromA + i];
  for (int32_t i = 0; i < b.pushes; ++i) both.pushed[fromA + i] = b.pushed[i];
  out = both;
  return true;
}

bool TgdStringParser::HistoryRefers(const TScanMemo& m) const {
  const uint64_t pending = std::min(FHistoryCount, kHistoryDepth);
  for (uint64_t i = 0; i < pending; ++i)
    if (Pushed(i) == &m) return true;
  return false;
}

// ---- the memo ----

void TgdStringParser::NewMemoSettings(int32_t limit) {
  // The symbol set is a field anyone may edit: an edit shows here first.
  if (SymbolCharSet != FMemo.Symbols()) VocabularyChanged();
  FMemo.Renew(limit, FVocabulary.Version(), SymbolCharSet);
}

TTokenKind TgdStringParser::ScanAndRemember(int32_t& pos, int32_t limit) {
  TScanMemo& m = FMemo.Slot(pos);
  const int32_t start = pos, row = FRow;
  TTokenKind kind;
  try {
    kind = ScanToken(pos, limit);  // an error leaves the slot as it was
  } catch (...) {
    FFailedScan.text = FTokenStr;
    FFailedScan.wide = FWideTokenStr;
    FFailedScan.textId = -1;
    FFailedScan.textIdEpoch = 0;
    FFailedScan.tag = nullptr;
    FLastScan = &FFailedScan;
    throw;
  }
  if (HistoryRefers(m)) WriteHistory();  // the slot's old text is still owed
  // Only an entry of this generation can be referred to by recorded steps
  // that still hold.
  if ((m.key >> 32) == (FMemo.Key(0) >> 32)) ++FMemoOverwrites;
  m.key = 0;  // not valid until completely written
  m.text = FTokenStr;
  if (!FWideTokenStr.empty() || !m.wide.empty()) m.wide = FWideTokenStr;
  m.end = pos;
  m.kind = kind;
  m.lineFeeds = FRow - row;
  m.afterLastLf = FPrevPos;
  m.textId = -1;
  m.textIdEpoch = 0;
  m.tag = nullptr;
  m.key = FMemo.Key(start);
  FLastScan = &m;
  return kind;
}

// ---- token text ids ----

int32_t TgdStringParser::InternTokenText() {
  const int32_t id = FTextIds.Intern(FLastScan->text);
  FLastScan->textId = id;
  FLastScan->textIdEpoch = FTextIds.Epoch();
  return id;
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

// The line ends rise, so the first one at or after `pos` is found by
// halving (a debugger asks this at every statement).
int32_t TgdStringParser::PosAtLine(int32_t pos) const {
  const int32_t count = static_cast<int32_t>(LineEndPosList.size());
  if (count <= 1) return count - 1;
  const auto last = LineEndPosList.begin() + (count - 1);
  return static_cast<int32_t>(std::lower_bound(LineEndPosList.begin(), last, pos) -
                              LineEndPosList.begin());
}
