// The two interpreters of the differential suite and how they are
// compared: a side is an interpreter with the standard library and
// recording dialogs; a pair is a side on the caching path and one on the
// reference path (SetReferencePath), set up alike, that make each pass
// together and then compare everything a host can see. Disagreements
// are reported with the case, the settings, what was injected, the facts
// that differ and the numbered script.
//
// In this file, in order: the settings drawn from a seed, Side, Pass,
// Pair, Disagreements, CompareScript.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/gdInterpreter.h"
#include "runtime/fake_dialogs.h"
#include "runtime/gdSupportFuns.h"
#include "script_generator.h"

namespace lvtest {

// The interpreter properties both sides of a pair share.
struct Settings {
  bool completeBooleanEval = false;
  bool autoCreate = false;
  bool autoNullConvert = true;
};

// Drawn from the seed, so that a case is reproduced by its seed alone.
Settings SettingsOf(uint32_t seed);
std::string DescribeSettings(const Settings& s);

// An interpreter with the standard library attached, as the other engine
// suites attach it, and dialogs that record what they show.
struct Side {
  Side(bool reference, const Settings& s);
  // The interpreter goes first and takes the library's entries with it
  // (the library only learns it is gone), which costs less than taking
  // them out one by one.
  Side(const Side&) = delete;
  Side& operator=(const Side&) = delete;

  lvrt::FakeDialogs dialogs;  // answers as closing would; records each dialog
  TgdStdFuns library;         // the standard routines, bound to `dialogs`
  TgdInterpreter interp;
};

enum class Pass : uint8_t { Check, Run };

struct Pair {
  explicit Pair(const Settings& s) : settings(s), caching(false, s), reference(true, s) {}

  // Both sides: apply `edit` (a change of the vocabulary or the values).
  void Edit(const std::function<void(TgdInterpreter&)>& edit) {
    edit(caching.interp);
    edit(reference.interp);
  }

  // Puts the script (UTF-8) into both sides and makes the pass; what
  // differs afterwards, "" when nothing does. `ok` gets the caching side's
  // outcome.
  std::string Step(const std::string& script, Pass pass, bool* ok = nullptr);
  // Step for a script already in code page 950 (bytes UTF-8 cannot say).
  std::string StepText(const std::string& text, Pass pass, bool* ok = nullptr);

  Settings settings;  // both sides' settings
  Side caching;       // the normal path
  Side reference;     // the plain path
};

// Collects the disagreements of one test: the first few in full (the
// case, settings, what was injected, the step, the differences, the
// script), the others counted; the count is reported when the collector
// ends.
class Disagreements {
 public:
  ~Disagreements();

  // Records the outcome of one step of the case `who` ("seed 1000
  // (EnglishWords)"); true when the sides agreed.
  bool Agree(const std::string& diff, const std::string& who, const Settings& settings,
             const GeneratedScript& script, const std::string& step);

 private:
  int count_ = 0;  // disagreeing scripts so far
};

// How the caching side's check and first run of a script ended.
struct Outcomes {
  bool checkOk = false;
  bool runOk = false;
};

// A check, a run and a second run (warm caches) of one script through a
// pair, compared after each; stops at the first disagreement. True when
// all agree; `outcomes`, when given, gets how the check and the run ended.
bool CompareScript(Pair& pair, const GeneratedScript& script, const std::string& who,
                   Disagreements& log, Outcomes* outcomes = nullptr);

}  // namespace lvtest
