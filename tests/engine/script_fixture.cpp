// The shared fixture of the engine suites.
#include "script_fixture.h"

#include "platform/cp950.h"
#include "platform/variant_ops.h"

namespace lvtest {

// Lets tests speak UTF-8 to an interpreter that is fed code page 950. Run and Check convert the
// script and hand it over; Var and ResultText read values back, while Message and ReportRow pick
// apart the text of Report. Outcome and CheckOutcome join these steps into one comparable string.
std::string Cp(std::string_view utf8) {
  return lv::cp950::FromUtf8(utf8);
}
std::string U8(std::string_view cp950) {
  return lv::cp950::ToUtf8(cp950);
}

std::string Describe(const lv::Variant& v) {
  return std::string(lv::VarKindName(v.Kind())) + ":" + U8(lv::VarToText(v));
}

bool ScriptTest::Run(std::string_view script) {
  interp.SetSource(Cp(script));
  return interp.Run();
}

bool ScriptTest::Check(std::string_view script) {
  interp.SetSource(Cp(script));
  return interp.SyntaxCheck();
}

std::string ScriptTest::Var(std::string_view name) {
  try {
    return Describe(interp.GetVariables(Cp(name)));
  } catch (const lv::Exception&) {
    // An lv::Exception becomes an empty string, so a test can compare the answer instead of
    // catching; ResultText lets it through.
    return "";
  }
}

std::string ScriptTest::ResultText() {
  return U8(lv::VarToText(interp.GetVariables("result")));
}

std::string ScriptTest::Report() const {
  return U8(interp.ErrorMessage);
}

std::string ScriptTest::Message() const {
  const std::string report = Report();
  const std::string mark = "錯  誤: ";
  const size_t at = report.find(mark);
  if (at == std::string::npos) return "";
  std::string msg = report.substr(at + mark.size());
  // Drops one trailing CR LF only; earlier line breaks stay in the message.
  if (msg.size() >= 2 && msg.compare(msg.size() - 2, 2, "\r\n") == 0) msg.resize(msg.size() - 2);
  return msg;
}

int ScriptTest::ReportRow() const {
  const std::string report = Report();
  const std::string head = "於";
  if (report.compare(0, head.size(), head) != 0) return -2;
  // stoi stops at the first non-digit after the number, so the rest of the report does no harm.
  return std::stoi(report.substr(head.size()));
}

std::string ScriptTest::Outcome(std::string_view script) {
  if (Run(script)) return "= " + Result();
  return Message();
}

std::string ScriptTest::CheckOutcome(std::string_view script) {
  if (Check(script)) return "ok";
  return Message();
}

}  // namespace lvtest
