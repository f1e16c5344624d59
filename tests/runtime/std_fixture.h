// The shared fixture of the routine library suites: a TgdStdFuns
// registered into a routine list, a constant list and an identifier table
// built as the interpreter builds its own, and a way to call a registered
// routine the way the call machinery does (a fresh argument list copied
// from the descriptor's template, values stored normalised), with results
// and errors described as one UTF-8 string for tables of cases.
//
// In this file: value helpers, the identifier table, the call outcome and
// StdFunsTest.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/table.h"
#include "platform/variant.h"
#include "runtime/gdProcObj.h"
#include "runtime/gdSupportFuns.h"
#include "runtime/gdVarStructs.h"

namespace lvrt {

// UTF-8 to code page 950 and back.
std::string Cp(std::string_view utf8);
std::string U8(std::string_view cp950);

// Script values: a text literal (a wide string once stored), numbers,
// Null, a date-time and a currency.
lv::Variant T(std::string_view utf8);
lv::Variant I(int32_t v);
lv::Variant L(int64_t v);
lv::Variant D(double v);
lv::Variant Nul();
lv::Variant Dt(double days);
lv::Variant Cur(int64_t scaled);

// A value as "Kind:text" in UTF-8, the kind by its classic name
// ("Int64:3", "Double:0.5", "Word:1899", "String:ab", "Null:").
std::string Describe(const lv::Variant& v);

// Identifier-table field sizes: those the interpreter declares.
constexpr int kNameSize = 80;
constexpr int kCommentSize = 500;
// Builds the identifier table's four fields and its index.
void MakeIdentTable(lv::Table& table);

// One identifier row as "alias|kind|key|comment" in UTF-8.
std::string RowText(const lv::Table& table, int row);
// Every row of the table in that form, in table order.
std::vector<std::string> Rows(const lv::Table& table);

// One call of a table of cases: the routine, its arguments and the
// expected outcome (Describe() of the value, or "! " and the message).
struct RoutineCase {
  const char* routine;
  std::vector<lv::Variant> args;
  const char* expected;
};

class StdFunsTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Checks every case's outcome, naming the call when one differs.
  void Expect(const std::vector<RoutineCase>& cases) {
    for (const RoutineCase& c : cases) {
      std::string args;
      for (const lv::Variant& a : c.args) args += Describe(a) + " ";
      EXPECT_EQ(Outcome(c.routine, c.args), c.expected) << c.routine << "(" << args << ")";
    }
  }

  // Calls the routine `key` (code page 950 is not needed: keys are ASCII)
  // with the arguments, as a script call would; returns its value. Fails
  // the test when the routine is not registered.
  lv::Variant Call(std::string_view key, const std::vector<lv::Variant>& args);
  // The call's outcome: Describe(value), or "! " + the error message in
  // UTF-8 (for a procedure, "done" on success).
  std::string Outcome(std::string_view key, const std::vector<lv::Variant>& args);

  TgdStdFuns lib;         // the library under test
  TProcList funcs;        // the routine list it registers into
  TVarStringList consts;  // the constant list it registers into
  lv::Table ident;        // the identifier table it registers into
};

}  // namespace lvrt
