// What the interpreter remembers of its lookups between one token and the
// next: the answers per token text (TNameInfo, by the text's id), where the
// latest classification left the name, and the locals' learnt positions.
// Engine-internal: the interpreter holds one (FLookup); the parsers reach
// it through the inline routines at the end of this file.
//
// The answers are keyed on the vocabulary version (gdVocabulary.h, which
// also lists every other key): each records the version it was learnt at
// and holds while that equals the scanner's Vocabulary().Current(). The
// table itself is indexed by text ids and so belongs to one text-id epoch.
//
// In this file, in order: TgdLookupCache, then the inline routines of
// TgdInterpreter that read it (IdentKey, TokenInfo).
#pragma once

#include <cstdint>
#include <string>

#include "engine/gdInterpreter.h"
#include "engine/gdNameInfo.h"
#include "engine/gdStringParser.h"
#include "runtime/gdVarStructs.h"

class TgdLookupCache {
 public:
  TgdLookupCache() = default;
  TgdLookupCache(const TgdLookupCache&) = delete;  // IdentKey may point into Name
  TgdLookupCache& operator=(const TgdLookupCache&) = delete;

  // ---- the answers per text id ----
  // What was learnt about each token text, by its id in the scanner's
  // TextIds() (and through the tag the scanner keeps with a remembered
  // token): the identifier table's answer (also that it has no row), the
  // routine, the keyword rows, the local position, a literal's value.
  TNameInfoTable Names;
  uint32_t NamesEpoch = 0;     // the TextIds epoch Names belongs to
  int32_t ResultId = -1;       // the id of "result" in that epoch
  int32_t ResultAliasId = -1;  // the id of "結果" in that epoch

  // The entry of the token just read or previewed, by its text's id (and
  // tagged with it), when the tag was not there.
  [[gnu::noinline]] TNameInfo& TokenInfoSlow(TgdStringParser& parser);
  // The entry of a text id of the current epoch (SyncTextIds first).
  TNameInfo& NameInfo(TgdStringParser& parser, int32_t id);
  // Keeps Names in step with the scanner's ids: when those were given out
  // afresh, everything learnt under the old ones is dropped.
  void SyncTextIds(TgdStringParser& parser) {
    if (parser.TextIds().Epoch() != NamesEpoch) ResyncTextIds(parser);
  }
  [[gnu::noinline]] void ResyncTextIds(TgdStringParser& parser);

  // ---- the latest classification ----
  // The identifier being classified, reused from token to token so that
  // reading a name allocates nothing once warm. Valid only until the next
  // identifier is read: its users take what they need from it at once.
  std::string Name;
  // Where IdentKey() is: Name, an entry's key or capitalised text, or a
  // text of TextIds().
  const std::string* IdentKey = &Name;

  // ---- the locals ----
  // The script routine whose call LocalVariables holds, null for any other
  // list (a built-in's arguments, a body being checked or declared), whose
  // names are always searched; and the items its call's list starts with
  // (parameters, declared locals, the function's result), before any
  // auto-created local. Every call of a routine starts with the same
  // items, so a local's position is learnt once (TNameInfo::localAt).
  const TProcObj* LocalsOwner = nullptr;
  int LocalsBase = 0;
  // The position of the name of `info` among `locals` (the first item of
  // that name), -1 when there is none; `current` is the vocabulary's
  // Current(), `version` its Version().
  inline int LocalIndex(TNameInfo& info, const TCommandList& locals, uint64_t current,
                        uint64_t version);
  [[gnu::noinline]] int LocalIndexSlow(TNameInfo& info, const TCommandList& locals,
                                       uint64_t version);

  int IdentObserver = 0;  // the vocabulary's change notice on IdentTable
  // Counts the names whose meaning another pass over the same text may not
  // find again: a name created, or found among locals that not every call
  // of the routine has (auto-created ones, or a list no routine owns).
  // Text read while it stays the same reads the same next time.
  uint64_t VolatileNames = 0;
};

inline int TgdLookupCache::LocalIndex(TNameInfo& info, const TCommandList& locals, uint64_t current,
                                      uint64_t version) {
  if (info.localOwner == LocalsOwner && info.localStamp == current && LocalsOwner) {
    // The position learnt for this routine: still the name's item when no
    // auto-created local moved it (those come after the fixed items).
    if (info.localAt < 0) {
      if (locals.GetCount() == LocalsBase) return -1;
    } else if (const TCommandItem* item = locals.GetItem(info.localAt);
               item && TCommandList::SameName(item->Msg, *info.text)) {
      return info.localAt;
    }
  }
  return LocalIndexSlow(info, locals, version);
}

inline const std::string& TgdInterpreter::IdentKey() const {
  return *FLookup->IdentKey;
}

inline TNameInfo& TgdInterpreter::TokenInfo() {
  if (void* tag = StringParser.TokenTag()) return *static_cast<TNameInfo*>(tag);
  return FLookup->TokenInfoSlow(StringParser);
}

inline bool TgdInterpreter::IsKeyword(TKeyword key) {
  if (StringParser.NextToken() != tkIdent) return false;
  TNameInfo& info = TokenInfo();
  if (info.keywordStamp != StringParser.Vocabulary().Current()) LearnKeywordBits(info);
  return (info.keywordBits >> key) & 1u;
}
