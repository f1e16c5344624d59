// The caching path against the plain one: every script runs through two
// interpreters set up alike, one remembering scans and lookups as it
// normally does and one re-reading everything (SetReferencePath), and both
// must leave the same observable state after a syntax check and after
// each run: the outcome and report, the scanner position and token
// history, every global variable, the identifier table, the script
// routines and the dialogs shown, in order (differential_pair.h).
//
// In this file, in order: generated scripts by kind, vocabulary edits
// between runs, host edits between runs of one script, many scripts
// through one pair, and the check that the comparison sees each kind of
// difference.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "differential_pair.h"
#include "script_fixture.h"
#include "script_generator.h"

namespace lvtest {
namespace {

// ---- generated scripts ----

// How a generated case is named in a report.
std::string SeedCase(uint32_t seed, const std::string& what) {
  return "seed " + std::to_string(seed) + " (" + what + ")";
}

// The share (percent) of scripts whose first run passes lies in
// [min, max]: clean scripts mostly run through, faulty ones mostly stop; a
// generator that drifts into nothing but errors, or into faults that never
// bite, fails here.
struct PassingShare {
  int min;
  int max;
};

struct ScriptKind {
  const char* name;  // also the test's name
  GeneratorOptions options;
  uint32_t firstSeed;
  int count;
  PassingShare passing;
  // Some scripts pass their run but not their check: the fault stands
  // where a run never reads (the body of a routine it does not call).
  bool someOnlyTheCheckFinds;
};

GeneratorOptions Options(ScriptLanguage language, FaultPart syntaxFault, bool runtimeFault) {
  return {language, syntaxFault, runtimeFault, {}};
}

using enum ScriptLanguage;
using enum FaultPart;

const ScriptKind kScriptKinds[] = {
    {"EnglishWords", Options(English, None, false), 1000, 30, {60, 100}, false},
    {"ChineseAliases", Options(Chinese, None, false), 2000, 30, {60, 100}, false},
    {"BothLanguagesMixed", Options(Mixed, None, false), 3000, 30, {60, 100}, false},
    {"ASyntaxFaultBeforeTheMainBlock", Options(Mixed, BeforeMain, false), 4000, 30, {0, 60}, true},
    {"ASyntaxFaultInTheMainBlock", Options(Mixed, MainBlock, false), 4500, 30, {0, 60}, false},
    {"ARunTimeFault", Options(Mixed, None, true), 5000, 30, {0, 75}, false},
    {"ASyntaxAndARunTimeFault", Options(Chinese, MainBlock, true), 6000, 30, {0, 60}, false},
};

void PrintTo(const ScriptKind& kind, std::ostream* os) {
  *os << kind.name;
}

class GeneratedScripts : public ::testing::TestWithParam<ScriptKind> {};

TEST_P(GeneratedScripts, LeaveTheSameStateOnBothPaths) {
  const ScriptKind& kind = GetParam();
  Disagreements log;
  int passing = 0, onlyTheCheckFinds = 0;
  for (int i = 0; i < kind.count; ++i) {
    const uint32_t seed = kind.firstSeed + static_cast<uint32_t>(i);
    Pair pair(SettingsOf(seed));
    Outcomes ended;
    CompareScript(pair, GenerateScript(seed, kind.options), SeedCase(seed, kind.name), log, &ended);
    passing += ended.runOk;
    onlyTheCheckFinds += ended.runOk && !ended.checkOk;
  }
  const int percent = passing * 100 / kind.count;
  EXPECT_GE(percent, kind.passing.min);
  EXPECT_LE(percent, kind.passing.max);
  if (kind.someOnlyTheCheckFinds) {
    EXPECT_GT(onlyTheCheckFinds, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Differential, GeneratedScripts, ::testing::ValuesIn(kScriptKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- vocabulary edits ----

// The row of `table` whose alias column (the first) holds `alias` (UTF-8)
// and whose kind column (the second) holds `kind`; -1 when none does.
int RowOf(const lv::Table& table, std::string_view alias, int32_t kind) {
  const std::string text = Cp(alias);
  for (int row = 0; row < table.RowCount(); ++row)
    if (table.StringAt(row, 0) == text && table.IntAt(row, 1) == kind) return row;
  return -1;
}

void SetAlias(lv::Table& table, std::string_view from, int32_t kind, std::string_view to) {
  const int row = RowOf(table, from, kind);
  ASSERT_GE(row, 0) << from;
  table.SetValue(row, 0, Cp(to));
}

void AddToken(TgdInterpreter& in, std::string_view alias, TTokenKind kind, std::string_view key) {
  in.StringParser.TokenTable.Append({Cp(alias), int32_t{kind}, Cp(key)});
}

struct VocabularyEdit {
  const char* name;  // also the test's name
  uint32_t firstSeed;
  void (*apply)(TgdInterpreter&);              // done alike on both sides
  std::map<std::string, std::string> respell;  // how the script after the edit writes words
};

const VocabularyEdit kVocabularyEdits[] = {
    {"TokenAliasesAddedForBeginAndEnd",
     7000,
     [](TgdInterpreter& in) {
       AddToken(in, "anfang", tkBegin, "BEGIN");
       AddToken(in, "完", tkEnd, "END");
     },
     {{"begin", "anfang"}, {"end", "完"}}},
    {"TokenAliasesAddedForOrAndNot",
     7100,
     [](TgdInterpreter& in) {
       AddToken(in, "oder", tkAddOp, "OR");
       AddToken(in, "und", tkMulOp, "AND");
       AddToken(in, "不是", tkNot, "NOT");
     },
     {{"or", "oder"}, {"and", "und"}, {"not", "不是"}}},
    {"IdentifierAliasesAddedForIfThenWhileDo",
     7200,
     [](TgdInterpreter& in) {
       for (auto [alias, key] :
            {std::pair{"wenn", "if"}, {"那麼", "then"}, {"solange", "while"}, {"tue", "do"}})
         in.IdentTable.Append({Cp(alias), int32_t{idKeyWord}, Cp(key)});
     },
     {{"if", "wenn"}, {"then", "那麼"}, {"while", "solange"}, {"do", "tue"}}},
    {"TheAliasesOfThenChanged",
     7300,
     [](TgdInterpreter& in) {
       SetAlias(in.IdentTable, "則", idKeyWord, "就");
       SetAlias(in.IdentTable, "then", idKeyWord, "thenn");
     },
     {{"then", "就"}}},
    {"TheAliasesOfABuiltInRoutineChanged",
     7400,
     [](TgdInterpreter& in) {
       SetAlias(in.IdentTable, "轉大寫", idFunction, "大寫化");
       SetAlias(in.IdentTable, "UpperCase", idFunction, "Upcase");
     },
     {{"uppercase", "大寫化"}}},
    {"SymbolCharactersAddedWithAliasesOfAndAndNot",
     7500,
     [](TgdInterpreter& in) {
       in.StringParser.SymbolCharSet.set('&');
       in.StringParser.SymbolCharSet.set('!');
       AddToken(in, "&&", tkMulOp, "AND");
       AddToken(in, "!", tkNot, "NOT");
     },
     {{"and", "&&"}, {"not", "!"}}},
    {"TheChineseAliasOfBeginRemoved",
     7600,
     [](TgdInterpreter& in) {
       const int row = RowOf(in.StringParser.TokenTable, "開始", tkBegin);
       ASSERT_GE(row, 0);
       in.StringParser.TokenTable.DeleteRow(row);
     },
     {}},
    {"TheHostDropsTheValuesOfTwoConstants",
     7700,
     [](TgdInterpreter& in) {
       // Only the value lists change, not the identifier table: the rows
       // go when a script next names them.
       for (const char* name : {"MB_YesNo", "idOk"}) {
         int index = 0;
         ASSERT_TRUE(in.FConsts.Find(name, index)) << name;
         in.FConsts.Delete(index);
       }
     },
     {}},
    {"NoneButTheNextScriptRedefinesTheRoutines", 7800, [](TgdInterpreter&) {}, {}},
};

void PrintTo(const VocabularyEdit& edit, std::ostream* os) {
  *os << edit.name;
}

// Scripts per edit, and the distance between the seed of the script run
// before the edit and that of the script run after it.
constexpr int kScriptsPerEdit = 5;
constexpr uint32_t kAfterSeedOffset = 50000;

class VocabularyEdits : public ::testing::TestWithParam<VocabularyEdit> {};

// A script, the edit on both sides, a script written in the edited
// vocabulary, and the first script once more.
TEST_P(VocabularyEdits, BetweenRunsActAlikeOnBothPaths) {
  const VocabularyEdit& edit = GetParam();
  Disagreements log;
  const uint32_t firstSeed = edit.firstSeed;
  int editUsed = 0;  // passing scripts after the edit that use a word it respelt
  for (uint32_t seed = firstSeed; seed < firstSeed + kScriptsPerEdit; ++seed) {
    Pair pair(SettingsOf(seed));
    const GeneratedScript before = GenerateScript(seed, Options(Mixed, None, false));
    const GeneratedScript after =
        GenerateScript(seed + kAfterSeedOffset, {Mixed, None, false, edit.respell});
    const std::string name = edit.name;
    if (!CompareScript(pair, before, SeedCase(seed, name + ", before the edit"), log)) continue;
    pair.Edit(edit.apply);
    Outcomes ended;
    if (!CompareScript(pair, after, SeedCase(seed + kAfterSeedOffset, name + ", after the edit"),
                       log, &ended))
      continue;
    for (const auto& [word, spelling] : edit.respell)
      if (ended.runOk && after.text.find(" " + spelling + " ") != std::string::npos) {
        ++editUsed;
        break;
      }
    CompareScript(pair, before, SeedCase(seed, name + ", the first script again after the edit"),
                  log);
  }
  // The edit took effect and the generator wrote in it.
  if (!edit.respell.empty()) {
    EXPECT_GT(editUsed, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Differential, VocabularyEdits, ::testing::ValuesIn(kVocabularyEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- host edits between runs of one script ----

TEST(Differential, HostEditsBetweenRunsOfOneScriptActAlikeOnBothPaths) {
  // The same script before and after the host changes something under it;
  // scripts that declare nothing, so that no clean-up of declarations
  // happens to void what either path remembered.
  const struct {
    const char* name;
    const char* script;  // UTF-8
    void (*edit)(TgdInterpreter&);
  } cases[] = {
      {"a constant's value dropped", "MB_YesNo + idOk * 2",
       [](TgdInterpreter& in) {
         int index = 0;
         ASSERT_TRUE(in.FConsts.Find("idOk", index));
         in.FConsts.Delete(index);
       }},
      {"result set by the host", "result + 1",
       [](TgdInterpreter& in) { in.SetVariables("result", lv::Variant(int32_t{41})); }},
      {"a global added by the host", "結果 + 數",
       [](TgdInterpreter& in) {
         in.FVariables.AddVariant(Cp("數"), lv::Variant(int32_t{7}));
         in.IdentTable.Append({Cp("數"), int32_t{idVariable}, Cp("數")});
       }},
      {"a routine's alias changed", "轉大寫('ab') + UpperCase('cd')",
       [](TgdInterpreter& in) { SetAlias(in.IdentTable, "轉大寫", idFunction, "大寫"); }},
      {"a block word's alias removed", "開始 結果 := 1 結束",
       [](TgdInterpreter& in) {
         in.StringParser.TokenTable.DeleteRow(RowOf(in.StringParser.TokenTable, "結束", tkEnd));
       }},
      {"an operator's alias repointed", "begin result := (2 或 4) 且 6 end",
       [](TgdInterpreter& in) {
         in.StringParser.TokenTable.SetValue(RowOf(in.StringParser.TokenTable, "或", tkAddOp), 2,
                                             Cp("XOR"));
       }},
      {"a symbol character dropped", "begin result := 3 * (1 + 2) end",
       [](TgdInterpreter& in) { in.StringParser.SymbolCharSet.reset('+'); }},
      {"the settings changed", "begin result := (Null + 1) * 2; result := True or (1 / 0) end",
       [](TgdInterpreter& in) {
         in.SetAutoNullConvert(!in.AutoNullConvert());
         in.SetCompleteBooleanEval(!in.CompleteBooleanEval());
       }},
  };
  Disagreements log;
  for (const auto& c : cases) {
    Pair pair(Settings{});
    const GeneratedScript script{c.script, ""};
    const std::string who = std::string("host edit '") + c.name + "'";
    if (!CompareScript(pair, script, who + ", before it", log)) continue;
    pair.Edit(c.edit);
    CompareScript(pair, script, who + ", after it", log);
  }
}

// ---- one pair, many scripts ----

// Statements read without being run (the branch not taken, a loop body
// that does not run), read again on every turn or call: where they leave
// the scanner shows in the rows of a later error and in the history at the
// end; names created while reading them must be created as before.
TEST(Differential, StatementsReadAgainWithoutRunningActAlikeOnBothPaths) {
  const struct {
    const char* name;
    bool autoCreate;
    const char* script;  // UTF-8
  } cases[] = {
      {"a skipped branch over lines, then an error", false,
       "var i, x, y: Integer;\nbegin\n  for i := 1 to 3 do\n  begin\n    if i > 9 then\n"
       "      x := 1\n      ;\n    y := 1 div (i - 2)\n  end\nend"},
      {"the history after skipped branches", false,
       "var i, x: Integer;\nbegin\n  i := 0;\n  while i < 3 do\n  begin\n    i := i + 1;\n"
       "    if i < 0 then x := i * 2 else x := i\n  end;\n  if x > 9 then x := 0\nend"},
      {"recursion", false,
       "function fib(n: Integer): Integer;\nbegin\n  if n < 2 then result := n\n"
       "  else result := fib(n - 1) + fib(n - 2)\nend;\nbegin\n  result := fib(12)\nend"},
      {"names created in skipped branches", true,
       "function f(n: Integer): Integer;\nbegin\n  if n > 0 then z := n else w := 2;\n"
       "  if n > 5 then q := w + 1;\n  result := n + z\nend;\n"
       "begin\n  result := f(1) + f(0) + f(2);\n  if result < 0 then g := 1\nend"},
      {"nested skipped statements and a loop that never runs", false,
       "var i, x: Integer;\nbegin\n  for i := 1 to 4 do\n  begin\n    if i > 2 then\n"
       "      if i > 3 then x := x + 100 else x := x + 10\n    else\n"
       "      while i > 8 do x := UpperCase('a');\n    x := x + 1\n  end;\n  result := x\nend"},
      {"routine bodies ending in each shape of statement, then an error", false,
       "function g(n: Integer): Integer;\nbegin\n  result := 0;\n  begin\n"
       "    if n mod 2 = 0 then result := n + 1;\n    if n mod 3 = 0 then\n      result := n\n"
       "    else\n      result := result + 2\n  end\nend;\n"
       "function h(n: Integer): Integer;\nbegin\n  result := 0;\n"
       "  if n mod 2 = 1 then result := n\nend;\n"
       "var i, x: Integer;\nbegin\n  for i := 1 to 8 do x := x + g(i) + h(i);\n"
       "  x := x div (i - 8)\nend"},
      {"a routine's last assignment cut short after a call, on one line", false,
       "function h(n: Integer): Integer; begin result := n mod 3 end; "
       "var i, x, b: Integer; procedure g(n: Integer); begin b := (h(n) > 0) or (n > 100) end; "
       "begin for i := 1 to 8 do begin g(i); if b then x := x + 1 end; x := x div (i - 8) end"},
      {"a skipped branch just before the end", false,
       "var i, x: Integer;\nbegin\n  for i := 1 to 3 do if i > 5 then\n    x := 1\nend"},
      {"a skipped branch with a grammar error", false,
       "var i, x: Integer;\nbegin\n  for i := 1 to 2 do if i > 5 then x := (1 + ;\nend"},
  };
  Disagreements log;
  for (const auto& c : cases) {
    Settings settings;
    settings.autoCreate = c.autoCreate;
    Pair pair(settings);
    CompareScript(pair, GeneratedScript{c.script, ""},
                  std::string("skipped statements '") + c.name + "'", log);
  }
}

TEST(Differential, ATextThatCannotBeStoredFailsWhereTheParserFailsIt) {
  // Storing a text converts it to its wide form, which a byte sequence
  // code page 950 does not have fails: in a compiled body, in an if's then
  // branch taken with the if (g), in an assignment taken on its own (h,
  // behind a condition with a call) and in a value with a call (k: the
  // second byte of 我), after calls that stored well.
  const std::string routines =
      "function g(n: Integer): String;\nbegin\n"
      "  if n > 3 then result := 'a\x81 b' else result := 'ok'\nend;\n"
      "function one(n: Integer): Integer;\nbegin\n  result := n\nend;\n"
      "function h(n: Integer): String;\nbegin\n  result := 'ok';\n"
      "  if one(n) > 3 then\n    result := 'a\x81 b'\nend;\n"
      "function k(t: String; n: Integer): String;\nbegin\n  result := Copy(t, 7 - n, 1)\nend;\n"
      "var i: Integer; s, w: String;\n";
  for (const char* call : {"g(i)", "h(i)", "k(w, i)"}) {
    const std::string text =
        routines + "begin\n  w := #25105 + 'ab';\n  for i := 1 to 6 do s := " + call + "\nend";
    Pair pair(Settings{});
    bool ok = true;
    EXPECT_EQ(pair.StepText(text, Pass::Run, &ok), "") << call;
    EXPECT_FALSE(ok);
  }
}

TEST(Differential, OnePairRunningManyScriptsInTurnStaysInStep) {
  // Scripts in turn through the same two interpreters: what one script
  // left learnt (names, routines, positions, variables of other types
  // under the same names) must not leak into the next on either path.
  constexpr int kScripts = 40;
  constexpr uint32_t kFirstSeed = 9000;
  Disagreements log;
  Pair pair(SettingsOf(kFirstSeed));
  for (int i = 0; i < kScripts; ++i) {
    const uint32_t seed = kFirstSeed + static_cast<uint32_t>(i);
    // Languages, fault parts and run-time faults in turn, out of phase.
    const GeneratorOptions options{static_cast<ScriptLanguage>(i % 3),
                                   static_cast<FaultPart>(i % 4 == 3 ? 0 : i % 4),
                                   i % 5 == 2,
                                   {}};
    if (!CompareScript(pair, GenerateScript(seed, options),
                       SeedCase(seed, "one pair, script " + std::to_string(i)), log))
      break;  // the pair is out of step from here on
  }
}

// ---- the comparison itself ----

TEST(Differential, TheComparisonSeesEachKindOfDifference) {
  // Two sides made to differ in one respect: the comparison names it.
  const struct {
    const char* what;
    const char* script;
    std::function<void(Side&)> skew;  // applied to the reference side only
    const char* expected;             // in the reported difference
  } cases[] = {
      {"a value", "begin result := Null + 1 end",
       [](Side& s) { s.interp.SetAutoNullConvert(false); }, "variable result"},
      {"the outcome and report", "begin zz := 1 end",
       [](Side& s) { s.interp.SetAutoCreateVariabe(true); }, "report:"},
      {"an identifier row", "begin result := 1 end",
       [](Side& s) {
         s.interp.IdentTable.Append({Cp("多"), int32_t{idConst}, Cp("T")});
       },
       "identifier row"},
      {"the token history", "begin result := result end",
       [](Side& s) {
         s.interp.StringParser.TokenTable.Append({Cp("result"), int32_t{tkIdent}, Cp("RESULT")});
       },
       "PCurrTokenStr"},
      {"a dialog", "begin ShowMessage('a') end",
       [](Side& s) { s.dialogs.shown.push_back("ShowMessage(b)"); }, "dialog: "},
  };
  for (const auto& c : cases) {
    Pair pair(Settings{});
    c.skew(pair.reference);
    const std::string diff = pair.Step(c.script, Pass::Run);
    EXPECT_NE(diff.find(c.expected), std::string::npos) << c.what << ":\n" << diff;
  }
  // And sides alike agree, also in a pass that fails.
  Pair pair(Settings{});
  EXPECT_TRUE(pair.reference.interp.ReferencePath());
  EXPECT_FALSE(pair.caching.interp.ReferencePath());
  EXPECT_EQ(pair.Step("begin result := 1 div 0 end", Pass::Run), "");
  EXPECT_EQ(pair.Step("begin result := 1 end end", Pass::Check), "");
}

}  // namespace
}  // namespace lvtest
