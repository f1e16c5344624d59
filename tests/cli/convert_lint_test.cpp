// The convert and lint commands end to end: the shipped sample to English
// runs to the same four lines and comes back byte for byte; the output
// keeps the input's encoding, byte order mark and line breaks; a refusal
// writes nothing; lint is silent on the shipped tables and names 若 for an
// identifier table with a second meaning of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_process.h"
#include "engine/gdInterpreter.h"
#include "platform/cp950.h"
#include "runtime/gdSupportFuns.h"

namespace {

using lv::cp950::Lit;
using lvclitest::Lorvane;
using lvclitest::Outcome;
using lvclitest::ReadFile;

const std::string kSampleFile = LORVANE_TEST_DATA "/sample.txt";

TEST_F(Lorvane, ConvertTheSampleToEnglishAndBack) {
  Outcome en = Run({"convert", "--to", "en", kSampleFile});
  ASSERT_EQ(en.status, 0) << en.err;
  EXPECT_EQ(en.err, "");
  EXPECT_EQ(en.out.rfind("function  連加到N_1(N:Integer):Integer;  //For 迴圈版本\n", 0), 0u);
  const std::string enFile = File("english.txt", en.out);

  Outcome ran = Run({"run", enFile});
  Outcome shipped = Run({"run", kSampleFile});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, shipped.out);
  EXPECT_NE(ran.out.find("遞回版的1+2+3...+n的結果為:55\n"), std::string::npos);

  Outcome zh = Run({"convert", "--to", "zh", enFile});
  ASSERT_EQ(zh.status, 0) << zh.err;
  EXPECT_EQ(zh.out, ReadFile(kSampleFile));
}

// The output is in the input's encoding, byte for byte around the words.
TEST_F(Lorvane, ConvertKeepsEncodingAndLineBreaks) {
  struct {
    std::string input;
    std::vector<std::string> options;
    std::string output;
  } cases[] = {
      {"若 x 則\r\n  y := '若'\r\n", {}, "if x then\r\n  y := '若'\r\n"},
      {"\xEF\xBB\xBF開始 結束\n",
       {},
       "\xEF\xBB\xBF"
       "begin end\n"},
      {Lit("開始 x := '結束' 結束"), {}, "begin x := '" + Lit("結束") + "' end"},
      {Lit("開始 結束"), {"--encoding", "cp950"}, "begin end"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"convert", "--to", "en"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(File("in.txt", c.input));
    Outcome o = Run(args);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, c.output);
  }
  Outcome e = Run({"convert", "--to=zh", "-e", "begin result := 1 end"});
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.out, "開始 結果 := 1 結束");
}

TEST_F(Lorvane, ConvertRefusalsAndUsage) {
  struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"convert", "--to", "zh", "-e", "x := 7 div 2"},
       1,
       "lorvane convert: -e: 第1列的「div」沒有中文別名，無法轉換\n"},
      {{"convert", "-e", "1"}, 2, "lorvane convert: missing --to en|zh (see lorvane --help)\n"},
      {{"convert", "--to", "fr", "-e", "1"},
       2,
       "lorvane: unknown keyword language \"fr\" (en or zh) (see lorvane --help)\n"},
      {{"convert", "--to", "en"},
       2,
       "lorvane convert: missing FILE or -e TEXT (see lorvane --help)\n"},
  };
  for (const auto& c : cases) {
    Outcome o = Run(c.args);
    EXPECT_EQ(o.status, c.status) << c.err;
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, c.err);
  }
}

// A token table the user gave an alias for div converts div, both ways.
TEST_F(Lorvane, ConvertWithAnEditedTable) {
  TgdInterpreter interpreter;
  interpreter.StringParser.TokenTable.Append({Lit("整除"), static_cast<int32_t>(tkMulOp), "DIV"});
  const std::string file = PathOf("tokens.cds");
  interpreter.StringParser.TokenTable.SaveToFile(file);
  Outcome zh = Run({"convert", "--to", "zh", "--token-table", file, "-e", "x := 7 div 2"});
  EXPECT_EQ(zh.status, 0) << zh.err;
  EXPECT_EQ(zh.out, "x := 7 整除 2");
  Outcome en = Run({"convert", "--to", "en", "--token-table", file, "-e", "x := 7 整除 2"});
  EXPECT_EQ(en.out, "x := 7 DIV 2");
}

TEST_F(Lorvane, LintTheTables) {
  Outcome clean = Run({"lint"});
  EXPECT_EQ(clean.status, 0) << clean.out;
  EXPECT_EQ(clean.out, "");
  EXPECT_EQ(clean.err, "");

  // The shipped identifier table with a row 若 / idKeyWord / while.
  TgdStdFuns library;
  TgdInterpreter interpreter;
  interpreter.SetSupportFuncs(&library);
  interpreter.IdentTable.Append({Lit("若"), static_cast<int32_t>(idKeyWord), "while"});
  const std::string file = PathOf("idents.cds");
  interpreter.IdentTable.SaveToFile(file);
  interpreter.SetSupportFuncs(nullptr);

  Outcome broken = Run({"lint", "--ident-table", file});
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.out.rfind("若: 識別字總表第", 0), 0u) << broken.out;
  EXPECT_NE(broken.out.find("(idKeyWord if、idKeyWord while)\n"), std::string::npos);
  EXPECT_EQ(std::count(broken.out.begin(), broken.out.end(), '\n'), 1);

  Outcome usage = Run({"lint", "x.txt"});
  EXPECT_EQ(usage.status, 2);
}

TEST_F(Lorvane, HelpNamesConvertAndLint) {
  Outcome h = Run({"--help"});
  for (const char* word : {"lorvane convert --to en|zh", "lorvane lint", "--to en|zh"})
    EXPECT_NE(h.out.find(word), std::string::npos) << word;
}

}  // namespace
