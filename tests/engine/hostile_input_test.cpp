// Scripts written to exhaust the machine or the report: each ends in an
// ordinary report, quickly, and leaves the interpreter whole. A text a
// script builds is bounded in size; running out of memory is reported in
// the engine's words; a name too long for the identifier table is refused
// before anything of it exists; a report repeats at most the start of a
// long line.
#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <string>

#include "platform/variant.h"
#include "runtime/fake_dialogs.h"
#include "runtime/gdSupportFuns.h"
#include "script_fixture.h"
#include "test_library.h"

namespace lvtest {
namespace {

std::string Repeat(std::string_view s, int n) {
  std::string out;
  out.reserve(s.size() * n);
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string kTextTooLong =
    "字串長度超過上限(" + std::to_string(lv::kMaxTextBytes) + "位元組)";

class HostileInput : public ScriptTest {
 protected:
  void SetUp() override {
    lib.SetDialogs(&dialogs);
    interp.SetSupportFuncs(&lib);
  }
  void TearDown() override { interp.SetSupportFuncs(nullptr); }

  // Runs the script and expects it to fail within a loose time bound.
  std::string FailsQuickly(const std::string& script) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Run(script));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    return Message();
  }

  TgdStdFuns lib;
  lvrt::FakeDialogs dialogs;
};

TEST_F(HostileInput, DoublingTextEndsAtTheBound) {
  EXPECT_EQ(FailsQuickly("var s: String; begin s := 'ab'; while 1 = 1 do s := s + s; end"),
            kTextTooLong);
  interp.SetAutoCreateVariabe(true);
  EXPECT_EQ(FailsQuickly("begin s := 'ab'; while 1 = 1 do s := s + s; end"), kTextTooLong);
  EXPECT_EQ(Outcome("1 + 1"), "= Int64:2");
}

TEST_F(HostileInput, FormatWithAHugeTotalEndsAtTheBound) {
  // Each specifier stays within its field limit; the total does not.
  const std::string script =
      "begin result := Pos('x', Format('" + Repeat("%0:65536d", 5000) + "', 1)) end";
  const std::string message = FailsQuickly(script);
  EXPECT_EQ(message, "運算式語法錯誤(第2個參數語法錯誤(" + kTextTooLong + "))");
  // Below the bound the same form works.
  EXPECT_EQ(Outcome("Pos('1', Format('" + Repeat("%0:4d", 3) + "', 1))"), "= Integer:4");
}

TEST_F(HostileInput, OutOfMemoryIsReportedInTheEnginesWords) {
  TestLibrary greedy({{"Greedy",
                       "",
                       true,
                       0,
                       {},
                       [](TCommandList&) -> lv::Variant { throw std::bad_alloc(); },
                       nullptr}});
  interp.SetSupportFuncs(&greedy);
  EXPECT_FALSE(Run("begin result := 1 + Greedy end"));
  EXPECT_EQ(Message(), "記憶體不足");
  EXPECT_EQ(ReportRow(), 0);
  interp.SetSupportFuncs(nullptr);
}

TEST_F(HostileInput, NameLongerThanTheTableHoldsIsRefusedEverywhere) {
  interp.SetAutoCreateVariabe(true);
  const std::string longName(81, 'a');
  const std::string head = "識別字過長(超過80位元組): " + std::string(80, 'A') + "…";
  const int rowsBefore = interp.IdentTable.RowCount();
  const int variablesBefore = interp.FVariables.Count();
  EXPECT_EQ(Outcome("begin " + longName + " := 1 end"), head);
  EXPECT_EQ(interp.IdentTable.RowCount(), rowsBefore);
  EXPECT_EQ(interp.FVariables.Count(), variablesBefore);  // no value without its row
  EXPECT_EQ(Var(Repeat("A", 81)), "");                    // nothing was created
  // Inside a routine, as a declared global, local or parameter, as a
  // routine's name: the same refusal, with the name as written.
  const std::string asWritten = "識別字過長(超過80位元組): " + std::string(80, 'a') + "…";
  EXPECT_EQ(Outcome("procedure p; begin " + longName + " := 1 end; begin p end"), head);
  EXPECT_EQ(Outcome("var " + longName + ": Integer; begin end"), asWritten);
  EXPECT_EQ(Outcome("var ok, " + longName + ": Integer; begin end"), asWritten);
  EXPECT_EQ(Var("ok"), "");  // refused before any name of the list was made
  EXPECT_EQ(Outcome("procedure p(" + longName + ": Integer); begin end; begin end"), asWritten);
  EXPECT_EQ(Outcome("procedure " + longName + "; begin end; begin end"), asWritten);
  // The start is cut at a character boundary.
  EXPECT_EQ(Outcome("begin " + Repeat("字", 41) + " := 1 end"),
            "識別字過長(超過80位元組): " + Repeat("字", 40) + "…");
  // Exactly 80 bytes is fine; nothing is left behind by the refusals.
  EXPECT_EQ(Outcome("begin " + std::string(80, 'c') + " := 1; result := 2 end"), "= Integer:2");
  interp.ClearScriptDefine();
  EXPECT_EQ(interp.IdentTable.RowCount(), rowsBefore);
  EXPECT_EQ(interp.FVariables.Count(), variablesBefore);
}

TEST_F(HostileInput, ReportCutsALongLine) {
  // The offending line is repeated up to 500 bytes, never inside a
  // double-byte character, then "…"; shorter lines exactly as they are.
  struct Case {
    std::string line;
    std::string shown;
  } cases[] = {
      {"begin x := 1 end", "begin x := 1 end"},
      {"begin " + Repeat("y := 1; ", 61) + "xx end",  // 500 bytes
       "begin " + Repeat("y := 1; ", 61) + "xx end"},
      {"begin " + Repeat("y := 1; ", 200000) + "x end",
       ("begin " + Repeat("y := 1; ", 200000)).substr(0, 500) + "…"},
      {"begin " + std::string(493, ' ') + "'字' x end", "begin " + std::string(493, ' ') + "'…"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Run(c.line));
    EXPECT_EQ(Report(), "於 0列: " + c.shown + "\r\n錯  誤: " + Message() + "\r\n")
        << c.line.size();
  }
}

}  // namespace
}  // namespace lvtest
