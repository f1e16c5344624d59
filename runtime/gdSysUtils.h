// Unit gdSysUtils: the text routines that take apart the grammar mark-up of
// identifier comments ("<#" form ";" form ... "#>" description).
#pragma once

#include <bitset>
#include <string>

#include "platform/stringlist.h"

// A set of single-byte characters.
using TCharSet = std::bitset<256>;

// 1-based position of the first byte of `s` in `delimiters`; 0 when none.
int SplitPos(const std::string& s, const TCharSet& delimiters);
// Appends the pieces of `s` between delimiters to `list`, each only when the
// list (by its own comparison) does not hold it yet; a trailing delimiter
// adds nothing, an empty piece before or between delimiters is kept.
void AddDistinctSplitString(std::string s, const TCharSet& delimiters, lv::StringList& list);
// Cuts the first block `startTag` ... `endTag` out of `s` and returns its
// inside ("" and `s` unchanged without a start tag). Raises
// "'<#'和'#>'並沒有成對出現" (with the tags given) when the end tag does not
// follow the start tag; `s` is then unchanged.
std::string GetAndRemoveTagInfo(std::string& s, const std::string& startTag,
                                const std::string& endTag);
