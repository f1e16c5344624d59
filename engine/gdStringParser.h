// The token scanner of unit gdInterpreter.
//
// TgdStringParser is the list of source lines and cuts their text into
// tokens on demand. Positions are 1-based byte positions into the lines
// joined with CR LF after every line (the joined text is built once per
// InitParser, not per token). Operator words, block words and the comment
// mark are data: the token alias table TokenTable (columns TokenAlias,
// TokenKind, TokenKey; index on TokenAlias) and the symbol character set;
// edits to either take effect with the next token.
//
// Wide string literals (those with a "#" code above 127) decode their
// quoted parts from code page 950; CurrTokenStr holds their text in code
// page 950 with "?" for each character code page 950 cannot hold.
//
// Three things keep the per-token cost low (the interpreter re-scans loop
// and routine bodies on every pass): the aliases are read through a hash
// index of the table; the outcome of a scan is remembered per start
// position and replayed while the text, the limit and the vocabulary (the
// table, the symbol set, IgnoreComment; see gdVocabulary.h) stay the same
// (gdScanMemo.h); and while the interpreter runs,
// the token history (CurrTokenStr and the two before it) is kept as
// references to remembered scans and written out as text only when the run
// ends or someone else may look (see TDeferredHistory). The interpreter
// keeps what it learnt about a token with its remembered scan (a tag) and
// in arrays by the token text's id (TextIds), so a replayed token needs no
// lookup of its text.
//
// In this file: TTokenKind and its names, the scanner class, the deferred
// history guard, then the scanner's inline stepping operations.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gdAliasIndex.h"
#include "engine/gdScanMemo.h"
#include "engine/gdTextIds.h"
#include "engine/gdVocabulary.h"
#include "platform/stringlist.h"
#include "platform/table.h"

// The ordinals are stored in the token alias table, so the order is fixed.
enum TTokenKind : int32_t {
  tkEOF = 0,
  tkIdent,
  tkSymbol,
  tkStr,
  tkInt,
  tkFloat,
  tkWStr,
  tkRelOp,
  tkMulOp,
  tkAddOp,
  tkNot,
  tkAssign,
  tkBegin,
  tkEnd,
  tkComment,
  tkUnKnown,
};
constexpr int kTokenKindCount = tkUnKnown + 1;  // the last kind stays last

// "tkEOF" .. "tkUnKnown"; "" outside the range.
const char* TokenKindName(int kind);

// The set of the 256 byte values that make up operator runs.
using TSymbolCharSet = std::bitset<256>;

class TgdStringParser : public lv::StringList {
 public:
  TgdStringParser();
  ~TgdStringParser() override;

  // Replaces the lines with those of `text`; positions, row and column to 1;
  // the scan limit is the length of `text` itself; clears the token history.
  void InitParser(std::string_view text);
  // Keeps the lines; positions, row and column to 1; the limit is the length
  // of the joined text. The token history stays.
  void InitParser();

  TTokenKind NextToken();
  TTokenKind PreviewNextToken();
  void Back() {
    FNextPos = FCurrPos;
    FCurrPos = FPrevPos;
  }
  void QuickSkip() {
    FPrevPos = FCurrPos;
    FCurrPos = FNextPos;
  }
  // The scanning step: reads from `pos` (1-based) up to `limit`, leaves
  // `pos` just after the token and sets TokenStr / WideTokenStr.
  TTokenKind ParseString(int32_t& pos, int32_t limit);
  void SetIgnoreComment(bool value) {
    if (value == FIgnoreComment) return;
    FIgnoreComment = value;
    VocabularyChanged();
  }
  void CalcLineEndList();
  // 0-based index of the line holding position `pos`; -1 with no lines.
  int32_t PosAtLine(int32_t pos) const;

  int32_t CurrPos() const { return FCurrPos; }
  void SetCurrPos(int32_t p) { FCurrPos = p; }
  int32_t PrevPos() const { return FPrevPos; }
  void SetPrevPos(int32_t p) { FPrevPos = p; }
  int32_t NextPos() const { return FNextPos; }
  void SetNextPos(int32_t p) { FNextPos = p; }
  int32_t Col() const { return FCol; }
  int32_t Row() const { return FRow; }
  const std::string& TokenStr() const { return FLastScan->text; }
  const std::u16string& WideTokenStr() const { return FLastScan->wide; }
  bool IgnoreComment() const { return FIgnoreComment; }
  // The joined text the positions refer to.
  const std::string& JoinedText() const { return FText; }
  // A wide token text in code page 950, as CurrTokenStr holds it: every
  // character code page 950 cannot hold (an unpaired surrogate, a character
  // outside Big5) becomes "?"; the others convert exactly.
  static std::string WideToCodePage(std::u16string_view wide);

  // ---- services for the interpreter ----
  // The id of TokenStr in TextIds(), remembered with the scan so that a
  // replayed token costs no lookup.
  int32_t TokenTextId();
  // The ids of token texts (and of any text the interpreter looks up).
  TTextIds& TextIds() { return FTextIds; }
  // A pointer the interpreter attaches to the remembered scan of the latest
  // token, just after asking for its TokenTextId: it reads back while the
  // scan stays remembered and the text ids are not given out afresh, null
  // otherwise.
  void* TokenTag() const {
    return FLastScan->textIdEpoch == FTextIds.Epoch() ? FLastScan->tag : nullptr;
  }
  void SetTokenTag(void* tag) { FLastScan->tag = tag; }

  // ---- steps taken again at once (a statement read again) ----
  // A remembered scan; it still holds while its entry keeps the key.
  struct TScanRef {
    const TScanMemo* scan = nullptr;
    uint64_t key = 0;
  };
  // The history entries a retaking writes: as many as a flush writes out.
  static constexpr int kRetakenPushes = 3;
  // Where a run of steps (NextToken, PreviewNextToken, Back) starts.
  struct TStepsMark {
    int32_t row, col, curr;  // Row(), Col(), CurrPos()
    int32_t prev, next;      // PrevPos(), NextPos()
    uint64_t pushes;         // the history's count
    uint64_t writes;         // the history's write-outs
  };
  // A position the steps did not set: retaking them leaves it as it is.
  static constexpr int32_t kUnsetPos = INT32_MIN;
  // Where the steps from a mark left the scanner: the lines passed and the
  // end column (or, no line passed, the columns moved), the positions, the
  // latest token and the history entries the steps pushed (the newest
  // kRetakenPushes at most), oldest first.
  struct TStepsTaken {
    int32_t from = 0;                      // CurrPos() at the mark
    int32_t rows = 0, col = 0;             // lines passed; the end column, or columns moved
    int32_t curr = 0, prev = 0, next = 0;  // CurrPos(), PrevPos(), NextPos() at the end
    TScanRef last;                         // the latest token at the end
    int32_t pushes = kRetakenPushes;       // entries of `pushed` in use
    TScanRef pushed[kRetakenPushes];       // the newest history entries, oldest first
  };
  TStepsMark MarkSteps() const {
    return {FRow, FCol, FCurrPos, FPrevPos, FNextPos, FHistoryCount, FHistoryWrites};
  }
  // Records the steps since `mark`; false when they cannot be taken again
  // at once (fewer than kRetakenPushes NextTokens since the mark, or the
  // history written out meanwhile; a token that was not remembered).
  bool RecordSteps(const TStepsMark& mark, TStepsTaken& out) const;
  // A mark for steps that may take any number of NextTokens and may leave
  // PrevPos or NextPos as they found them (a span between two calls of an
  // expression): both are set aside until RecordSpan.
  TStepsMark MarkSpan() {
    const TStepsMark mark = MarkSteps();
    FPrevPos = FNextPos = kUnsetPos;
    return mark;
  }
  // Records the steps since MarkSpan (a position they did not set as
  // kUnsetPos, and put back); false when the history was written out
  // meanwhile, a position was read before the steps set it, or the latest
  // token was not remembered.
  bool RecordSpan(const TStepsMark& mark, TStepsTaken& out);
  // The steps `a` then `b` as one (retaking it leaves the scanner as
  // retaking both in turn); false when `b` does not start where `a` ends.
  static bool ComposeSteps(const TStepsTaken& a, const TStepsTaken& b, TStepsTaken& out);
  // Whether recorded steps can be taken again from here: the same start,
  // stepping trusting the memo generation they were made in, every scan
  // they refer to still remembered.
  bool CanRetake(const TStepsTaken& steps) const {
    if (FCurrPos != steps.from || !FMemo.Trusts(steps.last.key)) return false;
    bool holds = steps.last.scan->key == steps.last.key;
    for (int32_t i = 0; i < steps.pushes; ++i)
      holds &= steps.pushed[i].scan->key == steps.pushed[i].key;
    return holds;
  }
  // CanRetake for steps whose scans are known to be still remembered (no
  // entry overwritten since they were recorded; see MemoOverwrites).
  bool CanRetakeKept(const TStepsTaken& steps) const {
    return FCurrPos == steps.from && FMemo.Trusts(steps.last.key);
  }
  // Entries of the memo overwritten by another scan so far: while it stays
  // the same, every remembered scan recorded steps refer to still holds.
  uint64_t MemoOverwrites() const { return FMemoOverwrites; }
  // Leaves the scanner as taking the recorded steps again would.
  [[gnu::always_inline]] void RetakeSteps(const TStepsTaken& steps) {
    FCol = steps.rows > 0 ? steps.col : FCol + steps.col;
    FRow += steps.rows;
    FCurrPos = steps.curr;
    if (steps.prev != kUnsetPos) FPrevPos = steps.prev;
    if (steps.next != kUnsetPos) FNextPos = steps.next;
    FLastScan = const_cast<TScanMemo*>(steps.last.scan);
    if (steps.pushes == kRetakenPushes) {
      // The common case, as one write per entry.
      static_assert(kRetakenPushes == 3);
      const uint64_t count = FHistoryCount;
      FHistory[(count + 1) & kHistoryMask] = steps.pushed[0].scan;
      FHistory[(count + 2) & kHistoryMask] = steps.pushed[1].scan;
      FHistory[(count + 3) & kHistoryMask] = steps.pushed[2].scan;
      FHistoryCount = count + 3;
      return;
    }
    for (int32_t i = 0; i < steps.pushes; ++i) PushHistory(steps.pushed[i].scan);
  }
  // Everything stepping changes (not the history texts): an evaluation
  // that has to be read again from its start puts it back.
  struct TStepState {
    int32_t row, col, curr, prev, next;
    TScanMemo* last;
    const TScanMemo* ring[4];
    uint64_t pushes;
  };
  TStepState SaveSteps() const {
    return {FRow,
            FCol,
            FCurrPos,
            FPrevPos,
            FNextPos,
            FLastScan,
            {FHistory[0], FHistory[1], FHistory[2], FHistory[3]},
            FHistoryCount};
  }
  void RestoreSteps(const TStepState& s) {
    FRow = s.row;
    FCol = s.col;
    FCurrPos = s.curr;
    FPrevPos = s.prev;
    FNextPos = s.next;
    FLastScan = s.last;
    for (int i = 0; i < 4; ++i) FHistory[i] = s.ring[i];
    FHistoryCount = s.pushes;
  }
  // Times the deferred history was written out so far.
  uint64_t HistoryWrites() const { return FHistoryWrites; }
  // Whether NextToken defers the history texts (a run or check, outside
  // built-in routines).
  bool DefersHistory() const { return FDeferHistory; }
  // The memo generation (gdScanMemo.h): a new text, limit or vocabulary
  // starts another.
  uint64_t MemoGeneration() const { return FMemo.Key(0); }
  // The vocabulary version (gdVocabulary.h) the scanner's and the
  // interpreter's caches key on.
  const TgdVocabulary& Vocabulary() const { return FVocabulary; }
  // Something that decides what words mean changed: every cache keyed on
  // the vocabulary is void from now on.
  void VocabularyChanged() {
    FVocabulary.Bump();
    FMemo.Distrust();
  }
  // On: every token is scanned afresh, nothing remembered is replayed (see
  // TgdInterpreter::SetReferencePath).
  void SetReferencePath(bool on) {
    FVocabulary.SetReference(on);
    VocabularyChanged();
  }
  bool ReferencePath() const { return FVocabulary.Reference(); }
  // Writes the deferred token history into CurrTokenStr, PCurrTokenStr and
  // PPCurrTokenStr (see TDeferredHistory).
  void FlushHistory() {
    if (FHistoryCount > 0) WriteHistory();
  }

  TSymbolCharSet SymbolCharSet;         // the symbol characters
  lv::Table TokenTable;                 // the token alias table, owned
  std::vector<int32_t> LineEndPosList;  // per line, the position of the last byte of its break
  std::string CurrTokenStr;             // text of the token of the latest NextToken
  std::string PCurrTokenStr;            // the one before it
  std::string PPCurrTokenStr;           // the one before that

 private:
  friend class TDeferredHistory;

  void SkipBlanks(int32_t& pos);
  // The blank skipper with the limit of the scan in progress.
  void SkipBlanks(int32_t& pos, int32_t limit);
  [[noreturn]] void ParseError(const std::string& msg);
  // The string literal starting at `pos` (a "#" or a quote), both passes.
  TTokenKind ScanStringLiteral(int32_t& pos, int32_t limit);
  // Appends a quoted part (quotes already undoubled) to FWideTokenStr,
  // decoded from code page 950.
  void AppendWidePart(std::string_view part);

  // The alias index of TokenTable (exact and folded) for the per-token
  // lookups; rebuilt on the first lookup after any change of the table.
  // Null when `text` matches no alias.
  const TAliasEntry* FindAlias(std::string_view text, bool foldCase);
  void RebuildAliases();
  // Takes an alias's kind and key as the token.
  TTokenKind TakeAlias(const TAliasEntry& alias);
  // An identifier's text: its alias's kind and key, or tkIdent as typed.
  TTokenKind TakeWord(std::string_view word);
  // The symbol run starting at `start` (a symbol character), `pos` just
  // after its first byte.
  TTokenKind ScanSymbolRun(int32_t start, int32_t& pos, int32_t limit);
  // The scanning step proper, without the memo.
  TTokenKind ScanToken(int32_t& pos, int32_t limit);

  // The memo slot that replays a scan from `pos` up to `limit`, or null.
  // Clamps `pos` and `limit` to the text first, as every scan does, and
  // starts a new generation when the settings have changed, so that after
  // a miss the memo's settings are the current ones.
  TScanMemo* MemoHit(int32_t& pos, int32_t& limit);
  // After a step whose scan found the memo's settings current (MemoHit
  // makes them so): while the history is deferred, they are trusted from
  // then on, so that NextToken and PreviewNextToken (whose limit is
  // FStrLen) replay without comparing them. Never on the reference path.
  void Trust() {
    if (FDeferHistory && !FVocabulary.Reference()) FMemo.Trust();
  }
  // The settings may have changed: stepping compares them again.
  void Distrust() { FMemo.Distrust(); }
  // Replays a remembered scan: the token text, the line feeds passed, the
  // position after the token.
  TTokenKind Replay(TScanMemo& m, int32_t& pos);
  // A fresh scan, remembered in its slot; `pos` and `limit` already clamped
  // and the memo's settings current (MemoHit missed).
  [[gnu::noinline]] TTokenKind ScanAndRemember(int32_t& pos, int32_t limit);
  // NextToken and PreviewNextToken when the step is not a plain replay.
  [[gnu::noinline]] TTokenKind NextTokenEager();
  [[gnu::noinline]] TTokenKind NextTokenSlow();
  [[gnu::noinline]] TTokenKind PreviewSlow();
  // Starts a new memo generation for a changed limit or vocabulary, and
  // records them; an edited symbol set is noticed here as a change of the
  // vocabulary.
  void NewMemoSettings(int32_t limit);
  [[gnu::noinline]] int32_t InternTokenText();

  // The deferred history: the remembered scans of the latest NextTokens
  // (null for a scan that failed, whose text is empty) that are not yet
  // written into the history texts, in a ring of four entries.
  void PushHistory(const TScanMemo* m) { FHistory[++FHistoryCount & kHistoryMask] = m; }
  // The entry pushed `back` pushes before the newest (0: the newest).
  const TScanMemo* Pushed(uint64_t back) const {
    return FHistory[(FHistoryCount - back) & kHistoryMask];
  }
  [[gnu::noinline]] void WriteHistory();
  // True when a pending history entry refers to `m` (which is about to be
  // overwritten).
  bool HistoryRefers(const TScanMemo& m) const;
  // Writes into `to` CurrTokenStr's text for a scan: its TokenStr, or its
  // wide text in code page 950; empty for a failed scan.
  static void AssignHistoryText(std::string& to, const TScanMemo* m);

  int32_t FRow = 0;              // row counter: 1 after InitParser, +1 per LF skipped
  int32_t FCol = 0;              // column counter: 1 after InitParser and after every LF
  int32_t FStrLen = 0;           // scan limit: the last position that may be read
  int32_t FCurrPos = 0;          // where the next scan starts
  int32_t FPrevPos = 0;          // where the last NextToken scan started (moved past LFs skipped)
  int32_t FNextPos = 0;          // just after the token of the last PreviewNextToken (or Back)
  std::string FTokenStr;         // text of the token being scanned afresh (key for aliased tokens)
  std::u16string FWideTokenStr;  // text of the tkWStr token being scanned afresh
  bool FIgnoreComment = true;    // skip comments while scanning
  std::string FText;             // the lines joined with CR LF, rebuilt by InitParser
  TAliasIndex FExactAliases{false};  // alias bytes -> first matching row (symbol runs)
  TAliasIndex FFoldedAliases{true};  // alias, ASCII letters folded -> first matching row (words)
  uint64_t FAliasVersion = 0;  // the vocabulary version the two indexes were built at; 0: none
  int FTableObserver = 0;      // our change observer on TokenTable
  TgdVocabulary FVocabulary;   // the vocabulary version of this scanner and its interpreter
  // The scan memo (gdScanMemo.h). Trusted only while the history is
  // deferred (a run or check, outside built-in routines); trust is given up
  // at every change of the settings the scanner sees and whenever deferral
  // starts, pauses or ends.
  TgdScanMemo FMemo;
  uint64_t FMemoOverwrites = 0;  // valid entries overwritten by another scan, ever
  // What TokenStr / WideTokenStr show after a scan that failed (and before
  // the first scan): the text the failed scan had gathered.
  TScanMemo FFailedScan;
  // The memo entry of the latest scan (FFailedScan after a failed one):
  // TokenStr and WideTokenStr are its texts, so a replay copies no text.
  TScanMemo* FLastScan = &FFailedScan;
  TTextIds FTextIds;  // ids of token texts
  // The history ring: four entries, the newest at FHistoryCount.
  static constexpr uint64_t kHistoryMask = 3;
  // History texts written out per flush at most: CurrTokenStr and the two
  // before it.
  static constexpr uint64_t kHistoryDepth = 3;
  bool FDeferHistory = false;         // NextToken defers the history texts
  const TScanMemo* FHistory[4] = {};  // the deferred entries (ring)
  uint64_t FHistoryCount = 0;         // NextTokens deferred since the last flush
  uint64_t FHistoryWrites = 0;        // flushes that wrote entries out, ever
};

// While one lives, NextToken keeps the token history as references to
// remembered scans instead of copying every token's text; the texts are
// written out when it ends (also by an error), and whenever a remembered
// scan the history refers to is about to be reused. The interpreter holds
// one for the length of a run or check, and pauses it (Pause) while control
// is outside the engine, in a built-in routine, so that what the routine
// may read of the scanner is up to date.
//
// While a deferral runs (outside its pauses) the stepping operations take
// the symbol set as unchanged since the deferral started or last resumed:
// they compare it only then, not on every step. Every other setting the
// scanner sees (IgnoreComment, the token table, InitParser) is noticed as
// it changes. So the symbol set may be edited before a deferral, after it,
// or inside a pause, which is where code outside the engine runs.
class TDeferredHistory {
 public:
  explicit TDeferredHistory(TgdStringParser& parser) : parser_(parser), was_(parser.FDeferHistory) {
    parser_.FDeferHistory = true;
    parser_.Distrust();
  }
  ~TDeferredHistory() {
    parser_.FlushHistory();
    parser_.FDeferHistory = was_;
    parser_.Distrust();
  }
  TDeferredHistory(const TDeferredHistory&) = delete;
  TDeferredHistory& operator=(const TDeferredHistory&) = delete;

  // The history written out and deferral off for the life of the object.
  class Pause {
   public:
    explicit Pause(TgdStringParser& parser) : parser_(parser), was_(parser.FDeferHistory) {
      parser_.FlushHistory();
      parser_.FDeferHistory = false;
      parser_.Distrust();
    }
    ~Pause() {
      parser_.FDeferHistory = was_;
      parser_.Distrust();
    }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    TgdStringParser& parser_;  // the scanner whose deferral is paused
    bool was_;                 // whether it deferred before
  };

 private:
  TgdStringParser& parser_;  // the scanner whose history is deferred
  bool was_;                 // whether it deferred before (nested guards)
};

// ---- inline stepping: the replay of remembered scans ----

inline TScanMemo* TgdStringParser::MemoHit(int32_t& pos, int32_t& limit) {
  // Never read outside the joined text, whatever limit or position a
  // caller hands in.
  const int32_t textLength = static_cast<int32_t>(FText.size());
  if (limit > textLength) limit = textLength;
  if (pos < 1) pos = 1;
  if (!FMemo.Matches(limit, FVocabulary.Current(), SymbolCharSet)) {
    NewMemoSettings(limit);
    return nullptr;
  }
  return FMemo.Hit(pos);
}

inline TTokenKind TgdStringParser::Replay(TScanMemo& m, int32_t& pos) {
  FLastScan = &m;
  if (m.lineFeeds > 0) {
    FRow += m.lineFeeds;
    FCol = 1;
    FPrevPos = m.afterLastLf;
  }
  pos = m.end;
  return m.kind;
}

inline TTokenKind TgdStringParser::ParseString(int32_t& pos, int32_t limit) {
  if (TScanMemo* m = MemoHit(pos, limit)) return Replay(*m, pos);
  return ScanAndRemember(pos, limit);
}

// A position below 1 matches no entry (every entry starts at 1 or more), so
// stepping from one takes the slow path, which moves it to 1.
inline TTokenKind TgdStringParser::NextToken() {
  TScanMemo* m = FMemo.StepHit(FCurrPos);  // trusted settings imply a deferred history
  if (!m) return NextTokenSlow();
  FPrevPos = FCurrPos;
  const TTokenKind kind = Replay(*m, FCurrPos);
  FCol += FCurrPos - FPrevPos;
  PushHistory(m);
  return kind;
}

inline TTokenKind TgdStringParser::PreviewNextToken() {
  TScanMemo* m = FMemo.StepHit(FCurrPos);
  if (!m) return PreviewSlow();
  // Row and Col come back to where they were; only PrevPos keeps the move
  // past line feeds.
  FLastScan = m;
  if (m->lineFeeds > 0) FPrevPos = m->afterLastLf;
  FNextPos = m->end;
  return m->kind;
}

inline int32_t TgdStringParser::TokenTextId() {
  if (FLastScan->textId >= 0 && FLastScan->textIdEpoch == FTextIds.Epoch())
    return FLastScan->textId;
  return InternTokenText();
}
