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
// Two things keep the per-token cost low (the interpreter re-scans loop and
// routine bodies on every pass): the aliases are read through a hash index
// of the table, and the outcome of a scan is remembered per start position
// and replayed while the text, the table, the symbol set, the limit and
// IgnoreComment stay the same.
//
// In this file: TTokenKind and its names, then the scanner class.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gdAliasIndex.h"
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
constexpr int kTokenKindCount = 16;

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
  void Back();
  void QuickSkip();
  // The scanning step: reads from `pos` (1-based) up to `limit`, leaves
  // `pos` just after the token and sets TokenStr / WideTokenStr.
  TTokenKind ParseString(int32_t& pos, int32_t limit);
  void SetIgnoreComment(bool value) { FIgnoreComment = value; }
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
  const std::string& TokenStr() const { return *FTokenText; }
  const std::u16string& WideTokenStr() const { return *FWideText; }
  bool IgnoreComment() const { return FIgnoreComment; }
  // The joined text the positions refer to.
  const std::string& JoinedText() const { return FText; }
  // A wide token text in code page 950, as CurrTokenStr holds it: every
  // character code page 950 cannot hold (an unpaired surrogate, a character
  // outside Big5) becomes "?"; the others convert exactly.
  static std::string WideToCodePage(std::u16string_view wide);

  TSymbolCharSet SymbolCharSet;         // the symbol characters
  lv::Table TokenTable;                 // the token alias table, owned
  std::vector<int32_t> LineEndPosList;  // per line, the position of the last byte of its break
  std::string CurrTokenStr;             // text of the token of the latest NextToken
  std::string PCurrTokenStr;            // the one before it
  std::string PPCurrTokenStr;           // the one before that

 private:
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
  // The scanning step proper, without the memo.
  TTokenKind ScanToken(int32_t& pos, int32_t limit);

  // The scan memo. Loops and routine calls scan the same positions again
  // and again; a scan's outcome depends only on its start, the limit, the
  // text, the token table, the symbol set and IgnoreComment, so it is kept
  // per start position and replayed while those stay the same.
  struct TScanMemo {
    uint32_t generation = 0;  // valid when equal to FMemoGeneration
    int32_t start = 0;        // the position the scan started at
    int32_t end = 0;          // where it left the position
    TTokenKind kind = tkEOF;  // what it returned
    int32_t lineFeeds = 0;    // line feeds the blank skipping passed
    int32_t afterLastLf = 0;  // the position just after the last of them
    std::string text;         // TokenStr
    std::u16string wide;      // WideTokenStr
  };
  // Slots of the memo (direct-mapped by start position): covers loop bodies
  // and routines of a few thousand bytes without two starts sharing a slot.
  static constexpr size_t kMemoSlots = 4096;
  // A fresh scan, remembered in `slot` (kept out of ParseString, whose
  // replay path stays small).
  [[gnu::noinline]] TTokenKind ScanAndRemember(int32_t& pos, int32_t limit, TScanMemo& slot);
  // Starts a new memo generation for a changed limit, symbol set or
  // IgnoreComment, and records them.
  void NewMemoSettings(int32_t limit);
  void InvalidateMemo();

  int32_t FRow = 0;              // row counter: 1 after InitParser, +1 per LF skipped
  int32_t FCol = 0;              // column counter: 1 after InitParser and after every LF
  int32_t FStrLen = 0;           // scan limit: the last position that may be read
  int32_t FCurrPos = 0;          // where the next scan starts
  int32_t FPrevPos = 0;          // where the last NextToken scan started (moved past LFs skipped)
  int32_t FNextPos = 0;          // just after the token of the last PreviewNextToken (or Back)
  std::string FTokenStr;         // text of the last token scanned afresh (key for aliased tokens)
  std::u16string FWideTokenStr;  // text of the last tkWStr token scanned afresh
  bool FIgnoreComment = true;    // skip comments while scanning
  std::string FText;             // the lines joined with CR LF, rebuilt by InitParser
  TAliasIndex FExactAliases{false};  // alias bytes -> first matching row (symbol runs)
  TAliasIndex FFoldedAliases{true};  // alias, ASCII letters folded -> first matching row (words)
  bool FAliasesValid = false;        // the two indexes agree with TokenTable
  int FTableObserver = 0;            // our change observer on TokenTable
  std::vector<TScanMemo> FMemo;      // the scan memo, kMemoSlots entries once used
  uint32_t FMemoGeneration = 1;      // entries of other generations are stale
  TSymbolCharSet FMemoSymbols;       // the symbol set the current generation scanned with
  int32_t FMemoLimit = -1;           // the limit it scanned with
  bool FMemoIgnoreComment = true;    // the IgnoreComment it scanned with
  // TokenStr / WideTokenStr: FTokenStr / FWideTokenStr after a fresh scan,
  // the memo's copy after a replayed one (so a replay copies no text).
  const std::string* FTokenText = &FTokenStr;
  const std::u16string* FWideText = &FWideTokenStr;
};
