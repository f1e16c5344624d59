// Random scripts for the differential suite: each one is a function of its
// seed and options alone, so a failing case is reproduced by its seed.
//
// A script declares typed globals, up to five routines (an integer and a
// string function with value parameters and locals, a procedure with a
// var parameter, a bounded recursive function, a function without
// parameters) and a main block of assignments, if/else, while, for
// to/downto, repeat/until and blocks over integer, floating-point, string
// and Boolean expressions (Null among the operands) with every operator
// class, built-in routines and dialogs. Every loop is bounded. A few
// scripts are one expression without a block. Optionally one syntax fault
// and / or one run-time fault is placed at a random spot, which may or may
// not be reached when the script runs.
//
// In this file: the keyword language, where a syntax fault goes, the
// options, the generated script, GenerateScript.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace lvtest {

// Which spelling the words of a script take: the English words, the
// shipped Traditional Chinese aliases (English where a word has none), or
// either, chosen word by word.
enum class ScriptLanguage : uint8_t { English, Chinese, Mixed };

// Where a syntax fault (a dropped or a stray token, an unknown name, a
// lost end) goes: nowhere; among the declarations and routine bodies
// before the main block (read by the declaration pass, a body run only
// when called); or in the main block, the part that runs, possibly after
// statements that ran already. An expression script is all main block.
enum class FaultPart : uint8_t { None, BeforeMain, MainBlock };

struct GeneratorOptions {
  ScriptLanguage language = ScriptLanguage::Mixed;
  FaultPart syntaxFault = FaultPart::None;
  bool runtimeFault = false;  // place one run-time fault (division by zero, a type clash)
  // Spellings that replace a word in every language, by its English form
  // in lower case ("begin" -> "anfang"): for scripts written against an
  // edited vocabulary. UTF-8.
  std::map<std::string, std::string> respell;
};

struct GeneratedScript {
  std::string text;   // UTF-8, lines separated by "\n"
  std::string fault;  // what was injected and where; "" for none
};

GeneratedScript GenerateScript(uint32_t seed, const GeneratorOptions& options);

}  // namespace lvtest
