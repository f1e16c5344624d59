// The two interpreters of the differential suite and how they are
// compared (see differential_pair.h).
//
// In this file, in order: the limits of a report, the settings, Side, the
// observation of a pass (every fact but the identifier table as a line;
// the table compared in place), the differences of two observations,
// Pair::Step, the report of a disagreement, CompareScript.
#include "differential_pair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <sstream>
#include <vector>

#include "platform/variant_ops.h"
#include "script_fixture.h"

namespace lvtest {
namespace {

// Disagreeing scripts reported in full per test; the rest are counted,
// so that one broken path does not bury the first reports.
constexpr int kMaxReports = 3;
// Differing observation lines shown per report.
constexpr int kMaxDiffLines = 4;

}  // namespace

// ---- settings ----

Settings SettingsOf(uint32_t seed) {
  std::mt19937 rng(seed ^ 0x9e3779b9u);
  Settings s;
  s.completeBooleanEval = rng() % 2 == 0;
  s.autoCreate = rng() % 3 == 0;
  s.autoNullConvert = rng() % 4 != 0;
  return s;
}

std::string DescribeSettings(const Settings& s) {
  std::ostringstream out;
  out << "CompleteBooleanEval=" << s.completeBooleanEval << " AutoCreateVariabe=" << s.autoCreate
      << " AutoNullConvert=" << s.autoNullConvert;
  return out.str();
}

Side::Side(bool reference, const Settings& s) {
  library.SetDialogs(&dialogs);
  interp.SetSupportFuncs(&library);
  interp.SetCompleteBooleanEval(s.completeBooleanEval);
  interp.SetAutoCreateVariabe(s.autoCreate);
  interp.SetAutoNullConvert(s.autoNullConvert);
  interp.SetReferencePath(reference);
}

namespace {

// ---- the observation ----

// A text on one line: line breaks written as \r and \n. Texts stay in
// code page 950 (comparing them needs no conversion); a report shows them
// in UTF-8.
std::string OneLine(const std::string& text) {
  if (text.find_first_of("\r\n") == std::string::npos) return text;
  std::string out;
  for (char c : text) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// A value as "Kind:text". A wide string is shown through the scanner's
// code page form ("?" for what code page 950 cannot hold, such as a lone
// surrogate, whose text form the value library refuses) and its UTF-16
// units, so that two values that read alike still differ here.
std::string ValueText(const lv::Variant& v) {
  std::string text;
  if (v.Kind() == lv::VarKind::WideString) {
    text = OneLine(TgdStringParser::WideToCodePage(v.RawWide())) + " [";
    for (char16_t unit : v.RawWide()) text += " " + std::to_string(unit);
    text += " ]";
  } else {
    text = OneLine(lv::VarToText(v));
  }
  return std::string(lv::VarKindName(v.Kind())) + ":" + text;
}

std::string FieldText(const lv::Table& t, int row, int field) {
  if (t.IsNull(row, field)) return "<null>";
  if (t.Field(field).type == lv::FieldType::Integer) return std::to_string(t.IntAt(row, field));
  return OneLine(t.StringAt(row, field));
}

std::string RowText(const lv::Table& t, int row) {
  if (row >= t.RowCount()) return "identifier row " + std::to_string(row) + ": (none)";
  std::string line = "identifier row " + std::to_string(row) + ":";
  for (int f = 0; f < t.FieldCount(); ++f) line += " | " + FieldText(t, row, f);
  return line;
}

// Everything a host can see after a pass but the identifier table (which
// is compared in place, see TableFacts), one fact a line (code page 950;
// the dialogs in the UTF-8 the stand-in records). The dialogs shown are
// taken out of the side's record.
std::vector<std::string> Observe(Side& side, bool ok) {
  const TgdInterpreter& in = side.interp;
  const TgdStringParser& sp = in.StringParser;
  std::vector<std::string> out;
  out.push_back("ok: " + std::to_string(ok));
  out.push_back("report: " + OneLine(in.ErrorMessage));
  out.push_back("CurrPos: " + std::to_string(sp.CurrPos()));
  out.push_back("Row, Col: " + std::to_string(sp.Row()) + ", " + std::to_string(sp.Col()));
  out.push_back("CurrTokenStr: " + OneLine(sp.CurrTokenStr));
  out.push_back("PCurrTokenStr: " + OneLine(sp.PCurrTokenStr));
  out.push_back("PPCurrTokenStr: " + OneLine(sp.PPCurrTokenStr));
  for (const auto& e : in.FVariables)
    out.push_back("variable " + OneLine(e.str) + " = " + (e.obj ? ValueText(*e.obj) : "<none>"));
  out.push_back("identifier rows: " + std::to_string(in.IdentTable.RowCount()));
  for (const auto& e : in.DefineFuncList) {
    std::string line = "routine " + OneLine(e.str);
    if (const TProcObj* p = e.obj.get()) {
      line += " ParamCount=" + std::to_string(p->ParamCount) +
              " ProcPos=" + std::to_string(p->ProcPos) + " items:";
      for (int i = 0; i < p->ParamStruct->GetCount(); ++i) {
        const TCommandItem* item = p->ParamStruct->GetItem(i);
        line += " " + std::to_string(item->Code) + "/" + OneLine(item->Msg) + "=" +
                ValueText(item->Value);
      }
    }
    out.push_back(line);
  }
  for (const std::string& shown : side.dialogs.shown) out.push_back("dialog: " + Cp(shown));
  side.dialogs.shown.clear();
  return out;
}

// ---- differences ----

// A fact of an observation in UTF-8 for a report; bytes that are no code
// page 950 text (half a character cut by Copy) as \xNN.
std::string Shown(const std::string& fact) {
  try {
    return U8(fact);
  } catch (const std::exception&) {
    std::string out;
    for (unsigned char c : fact) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      if (c < 0x80)
        out += static_cast<char>(c);
      else
        out += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    }
    return out;
  }
}

// The rows of two identifier tables that differ (all fields compared), as
// facts of each side in step: none when the tables agree. Comparing the
// values in place spares writing out a hundred and more rows per pass.
void TableFacts(const lv::Table& caching, const lv::Table& reference, std::vector<std::string>& c,
                std::vector<std::string>& r) {
  const int rows = std::max(caching.RowCount(), reference.RowCount());
  for (int row = 0; row < rows && static_cast<int>(c.size()) < kMaxDiffLines; ++row) {
    bool same = row < caching.RowCount() && row < reference.RowCount();
    for (int f = 0; same && f < caching.FieldCount(); ++f)
      same = caching.Value(row, f) == reference.Value(row, f);
    if (same) continue;
    c.push_back(RowText(caching, row));
    r.push_back(RowText(reference, row));
  }
}

// What differs between two observations, "" when nothing does.
std::string Difference(const std::vector<std::string>& caching,
                       const std::vector<std::string>& reference) {
  std::ostringstream out;
  int shown = 0;
  const size_t n = std::max(caching.size(), reference.size());
  for (size_t i = 0; i < n && shown < kMaxDiffLines; ++i) {
    const std::string c = i < caching.size() ? caching[i] : "(nothing)";
    const std::string r = i < reference.size() ? reference[i] : "(nothing)";
    if (c == r) continue;
    out << "  caching:   " << Shown(c) << "\n  reference: " << Shown(r) << "\n";
    ++shown;
  }
  return out.str();
}

}  // namespace

std::string Pair::Step(const std::string& script, Pass pass, bool* ok) {
  return StepText(Cp(script), pass, ok);
}

std::string Pair::StepText(const std::string& text, Pass pass, bool* ok) {
  auto once = [&](Side& side) {
    side.interp.SetSource(text);
    const bool passed = pass == Pass::Check ? side.interp.SyntaxCheck() : side.interp.Run();
    return Observe(side, passed);
  };
  std::vector<std::string> c = once(caching);
  std::vector<std::string> r = once(reference);
  if (ok) *ok = c.front() == "ok: 1";
  std::vector<std::string> rowsC, rowsR;
  TableFacts(caching.interp.IdentTable, reference.interp.IdentTable, rowsC, rowsR);
  c.insert(c.end(), rowsC.begin(), rowsC.end());
  r.insert(r.end(), rowsR.begin(), rowsR.end());
  return Difference(c, r);
}

// ---- reporting ----

namespace {

// The script with its lines numbered from 0, as reports number them.
std::string Numbered(const std::string& script) {
  std::ostringstream out;
  std::istringstream in(script);
  int row = 0;
  for (std::string line; std::getline(in, line); ++row)
    out << (row < 10 ? "   " : "  ") << row << "| " << line << "\n";
  return out.str();
}

}  // namespace

Disagreements::~Disagreements() {
  if (count_ > kMaxReports)
    ADD_FAILURE() << count_ - kMaxReports << " more scripts disagree (not shown)";
}

bool Disagreements::Agree(const std::string& diff, const std::string& who, const Settings& settings,
                          const GeneratedScript& script, const std::string& step) {
  if (diff.empty()) return true;
  if (++count_ <= kMaxReports)
    ADD_FAILURE() << who << ": the caching and the reference path disagree after " << step
                  << "\nsettings: " << DescribeSettings(settings)
                  << "\ninjected: " << (script.fault.empty() ? "nothing" : script.fault) << "\n"
                  << diff << "script:\n"
                  << Numbered(script.text);
  return false;
}

bool CompareScript(Pair& pair, const GeneratedScript& script, const std::string& who,
                   Disagreements& log, Outcomes* outcomes) {
  const struct {
    Pass pass;
    const char* step;
  } steps[] = {{Pass::Check, "SyntaxCheck"}, {Pass::Run, "Run"}, {Pass::Run, "a second Run"}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    bool ok = false;
    const std::string diff = pair.Step(script.text, steps[i].pass, &ok);
    if (outcomes && i < 2) (i == 0 ? outcomes->checkOk : outcomes->runOk) = ok;
    if (!log.Agree(diff, who, pair.settings, script, steps[i].step)) return false;
  }
  return true;
}

}  // namespace lvtest
