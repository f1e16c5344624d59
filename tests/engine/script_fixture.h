// The shared fixture of the engine suites: an interpreter that runs UTF-8
// scripts and reports results, variables and errors in UTF-8.
//
// In this file: the text helpers, the outcome of a script, and ScriptTest.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/gdInterpreter.h"
#include "platform/variant.h"

namespace lvtest {

// UTF-8 to code page 950 and back.
std::string Cp(std::string_view utf8);
std::string U8(std::string_view cp950);

// A value as "Kind:text", the kind by its classic name ("Integer:5",
// "Int64:3", "Double:3.5", "OleStr:ab", "Boolean:True", "Null:").
std::string Describe(const lv::Variant& v);

// One script of a table of cases and what it gives: "= Kind:text" of
// `result`, or the error message.
struct ScriptCase {
  const char* script;    // UTF-8
  const char* expected;  // UTF-8
};

class ScriptTest : public ::testing::Test {
 protected:
  // Runs every case, naming the script when its outcome differs.
  void ExpectAll(const std::vector<ScriptCase>& cases) {
    for (const ScriptCase& c : cases) EXPECT_EQ(Outcome(c.script), c.expected) << c.script;
  }

  // The workbench's defaults are set by each test that needs them; these
  // are the component's own (auto-create off, complete evaluation off,
  // Null conversion on).
  TgdInterpreter interp;

  // Puts the UTF-8 script into Source and runs / checks it.
  bool Run(std::string_view script);
  bool Check(std::string_view script);

  // The variable `name` (UTF-8) described, "" when Variables refuses it.
  std::string Var(std::string_view name);
  // `result` described.
  std::string Result() { return Var("result"); }
  // The text form of `result` in UTF-8.
  std::string ResultText();

  // The report of the last failure in UTF-8, whole.
  std::string Report() const;
  // Its message part (after "錯  誤: ", without the line break).
  std::string Message() const;
  // Its 0-based line number, -2 when there is no report.
  int ReportRow() const;

  // Runs the script and returns "= " + Describe(result) on success, or the
  // message of the report on failure: one string for tables of cases.
  std::string Outcome(std::string_view script);
  // The same for a syntax check: "ok" or the message.
  std::string CheckOutcome(std::string_view script);
};

}  // namespace lvtest
