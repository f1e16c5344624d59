// End-to-end tests of the lorvane binary: each case runs the built program
// as its own process (cli_process.h) and checks the exit status and what it
// printed.
//
// In order: --help / --version and usage errors, run, check, tokens,
// encodings, the sample's functions, standard input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_process.h"
#include "platform/cp950.h"

namespace {

using lv::cp950::Lit;
using lvclitest::Lorvane;
using lvclitest::Outcome;
using lvclitest::ReportAfterPlace;

// ---- --help, --version, usage errors ----

TEST_F(Lorvane, HelpAndVersion) {
  Outcome h = Run({"--help"});
  EXPECT_EQ(h.status, 0);
  for (const char* word :
       {"lorvane run", "lorvane check", "lorvane tokens", "lorvane dict", "--version",
        "--no-auto-create", "--complete-boolean-eval", "--no-auto-null-convert",
        "--encoding auto|utf8|cp950", "--token-table FILE", "--ident-table FILE", "MessageBox",
        "InputBox", "ShowMessage"})
    EXPECT_NE(h.out.find(word), std::string::npos) << word;
  EXPECT_EQ(h.err, "");
  Outcome v = Run({"--version"});
  EXPECT_EQ(v.status, 0);
  // The whole output is compared, so a new version number has to be entered here too.
  EXPECT_EQ(v.out, "lorvane 0.5\n");
}

// Status 2 stands for a command line or an input file the tool cannot use. A script that fails to
// parse or run gives status 1, as the failure tests below expect.
TEST_F(Lorvane, UsageErrorsExitTwo) {
  struct {
    std::vector<std::string> args;
    std::string errStart;  // what standard error begins with
  } cases[] = {
      {{}, "Usage:"},
      {{"frobnicate", "x"}, "lorvane: unknown command \"frobnicate\""},
      {{"run", "--bogus", "x"}, "lorvane: unknown option --bogus"},
      {{"run"}, "lorvane run: missing FILE or -e TEXT"},
      {{"check", "a", "b"}, "lorvane check: more than one FILE"},
      {{"run", "-e", "1", "x.txt"}, "lorvane: give either FILE or -e TEXT, not both"},
      {{"run", "/nonexistent/script.txt"},
       "lorvane: cannot read /nonexistent/script.txt: No such file or directory"},
      {{"tokens", "/"}, "lorvane: cannot read /: Is a directory"},
      {{"run", "--encoding", "ebcdic", "-e", "1"}, "lorvane: unknown encoding \"ebcdic\""},
  };
  for (const auto& c : cases) {
    Outcome o = Run(c.args);
    EXPECT_EQ(o.status, 2) << c.errStart;
    // rfind from position 0 can match only at the start, so this is a "begins with" test. What
    // follows the first words, such as further help, is left open.
    EXPECT_EQ(o.err.rfind(c.errStart, 0), 0u) << o.err;
    EXPECT_EQ(o.out, "") << c.errStart;
  }
}

// ---- run ----

TEST_F(Lorvane, RunPrintsResult) {
  struct {
    const char* script;
    const char* out;
  } cases[] = {
      {"1+2", "3\n"},
      {"begin result := 6 * 7; end", "42\n"},
      {"開始\n  結果 := 'a' + 'b';\n結束", "ab\n"},
      {"begin x := 1; end", "\n"},          // result never assigned
      {"'a'#13#10'b'#13'c'", "a\nb\nc\n"},  // line breaks print as LF
      {"'價格'#8364", "價格€\n"},
      {"// only a comment", "\n"},
  };
  // Each expected output ends in the line feed that follows the result, so a script that leaves
  // result unset still prints one empty line. In the line break row #13#10 gives one LF and the
  // single #13 another.
  for (const auto& c : cases) {
    Outcome o = Run({"run", "-e", c.script});
    EXPECT_EQ(o.status, 0) << c.script << "\n" << o.err;
    EXPECT_EQ(o.out, c.out) << c.script;
    EXPECT_EQ(o.err, "") << c.script;
  }
}

TEST_F(Lorvane, RunFailureReportsOnStandardError) {
  Outcome o = Run({"run", "-e", "1+2;"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(ReportAfterPlace(o.err), "於 0列: 1+2;\n錯  誤: 運算式結尾不正確(;)\n");

  // The open string is on the second line. The report calls that row 1, while the scanner's
  // message, whose second number counts lines from 1, says 2. The quoted source line comes out
  // without its CR.
  std::string file = File("bad.txt", "begin\r\n  x := 'open\r\nend\r\n");
  Outcome s = Run({"run", file});
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(ReportAfterPlace(s.err, file),
            "於 1列:   x := 'open\n錯  誤: 解析文字時,在7行2,列發生錯誤:無效的字串常數\n");
}

// The first line names the place the way compilers do, LINE and COL from 1
// and COL in characters: the last character read before the stop.
TEST_F(Lorvane, FailureFirstNamesFileLineAndColumn) {
  // 甲 shows that columns count characters, not bytes. In "  y := 甲 +;" the semicolon is character
  // 11 but would be byte 12 in code page 950, and the UTF-8 file and the code page 950 file must
  // both report 11. In the scan script the unread line is 12 characters long, hence 3:12.
  const std::string third = "開始\n  x := 1;\n  y := 甲 +;\n結束\n";
  const std::string scan = "begin\n  x := 1;\n  甲 := 'open\nend\n";
  struct {
    std::string command;
    std::string file;   // "" for -e TEXT, "-" for standard input
    std::string bytes;  // the script
    std::string place;  // the first line, FILE left out
    int reportRow;      // the row the interpreter's report names
  } cases[] = {
      {"run", "third.lvs", third, ":3:11: 錯誤: 運算式語法錯誤(使用錯誤的符號';')", 2},
      {"check", "third.lvs", third, ":3:11: 錯誤: 運算式語法錯誤(使用錯誤的符號';')", 2},
      {"run", "big5.txt", Lit(third), ":3:11: 錯誤: 運算式語法錯誤(使用錯誤的符號';')", 2},
      {"run", "", "1+2;", ":1:3: 錯誤: 運算式結尾不正確(;)", 0},
      {"check", "-", "1 +\n\n  (2;", ":3:5: 錯誤: 運算式語法錯誤(缺少對稱的右括號')':';')", 2},
      // The scanner's error stops at the end of the line it could not read.
      {"run", "scan.lvs", scan, ":3:12: 錯誤: 解析文字時,在8行3,列發生錯誤:無效的字串常數", 2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{c.command};
    std::string name = c.file;
    // An empty file field stands for -e TEXT. The script then goes in as an argument and the place
    // line is expected to name it "-", the same as for standard input.
    if (c.file.empty()) {
      args.insert(args.end(), {"-e", c.bytes});
      name = "-";
    } else if (c.file != "-") {
      name = File(c.file, c.bytes);
    }
    // For a real file this is the path File returned, for standard input the "-" itself. With -e
    // there must be no file argument, since giving both is a usage error.
    if (!c.file.empty()) args.push_back(name);
    Outcome o = Run(args, c.file == "-" ? c.bytes : "");
    EXPECT_EQ(o.status, 1) << c.file << " " << c.bytes;
    const std::string firstLine = o.err.substr(0, o.err.find('\n'));
    EXPECT_EQ(firstLine, name + c.place) << c.bytes;
    const std::string row = " " + std::to_string(c.reportRow) + "列: ";
    // A find result of 0 means the report starts with this row. Only the row is checked here, as
    // the message was already compared in the first line.
    EXPECT_EQ(ReportAfterPlace(o.err, name).find("於" + row), 0u) << o.err;
  }
}

TEST_F(Lorvane, OptionsReachTheInterpreter) {
  // The rows pair a default with the option that turns it off, on the same script. 1 div 0 is
  // reached only under complete evaluation, so the failure proves both sides ran. Null + 1 gives 1
  // when Null counts as 0; without the conversion the result is Null, which prints as an empty
  // line and is no error.
  struct {
    const char* option;  // "" for the defaults
    const char* script;
    int status;
    const char* out;
  } cases[] = {
      // An undeclared name is created while auto-create is on (the default).
      {"", "begin y := 5; result := y; end", 0, "5\n"},
      {"--no-auto-create", "begin y := 5; result := y; end", 1, ""},
      // Short-circuit evaluation unless complete evaluation is asked for.
      {"", "False and (1 div 0 = 0)", 0, "False\n"},
      {"--complete-boolean-eval", "False and (1 div 0 = 0)", 1, ""},
      // Null operands are converted unless asked not to.
      {"", "Null + 1", 0, "1\n"},
      {"--no-auto-null-convert", "Null + 1", 0, "\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"run"};
    // The defaults row must add nothing, because an empty string would still reach the program as
    // an argument.
    if (*c.option) args.push_back(c.option);
    args.insert(args.end(), {"-e", c.script});
    Outcome o = Run(args);
    EXPECT_EQ(o.status, c.status) << c.option << " " << c.script << "\n" << o.err;
    EXPECT_EQ(o.out, c.out) << c.option << " " << c.script;
    // Failing rows are checked up to the error label only; the wording of the message is left
    // open.
    if (c.status == 1) {
      EXPECT_EQ(ReportAfterPlace(o.err).rfind("於 0列: " + std::string(c.script) + "\n錯  誤: ", 0),
                0u)
          << o.err;
    }
  }
}

// ---- check ----

TEST_F(Lorvane, CheckSucceedsOrReports) {
  // A check prints its success line and not the script's result, which would be 1 here.
  Outcome ok = Run({"check", "-e", "開始 結果 := 1; 結束"});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out, "語法檢查成功\n");
  Outcome bad = Run({"check", "-e", "begin result := 1;"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(ReportAfterPlace(bad.err),
            "於 0列: begin result := 1;\n錯  誤: 陳述區塊不完整，Begin無法找到對應的End\n");
}

// ---- tokens ----

TEST_F(Lorvane, TokensListing) {
  std::string file = File("t.txt", "x := '價'; // note\n開始 y<>1.5 結束\n'a'#8364 $1F [");
  Outcome o = Run({"tokens", file});
  EXPECT_EQ(o.status, 0) << o.err;
  // Keywords are listed under their English names whichever language the script used, so 開始 shows
  // as BEGIN. 'a'#8364 is joined into one wide string, $1F keeps its spelling, and the unknown [
  // is listed without making the run fail.
  EXPECT_EQ(o.out,
            "tkIdent    -> x\n"
            "tkAssign   -> :=\n"
            "tkStr      -> 價\n"
            "tkSymbol   -> ;\n"
            "tkComment  -> // note\n"
            "tkBegin    -> BEGIN\n"
            "tkIdent    -> y\n"
            "tkRelOp    -> <>\n"
            "tkFloat    -> 1.5\n"
            "tkEnd      -> END\n"
            "tkWStr     -> a€\n"
            "tkInt      -> $1F\n"
            "tkUnKnown  -> [\n");
  EXPECT_EQ(o.err, "");
}

TEST_F(Lorvane, TokensScannerErrorAfterTheTokensBeforeIt) {
  // Tokens read before the error are still printed. The listing stops there, so c on the last line
  // never appears, and standard error holds the scanner's message alone, with no place line.
  Outcome o = Run({"tokens", "-e", "a b\n'open\nc"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "tkIdent    -> a\ntkIdent    -> b\n");
  EXPECT_EQ(o.err, "解析文字時,在1行2,列發生錯誤:無效的字串常數\n");
}

// ---- encodings ----

TEST_F(Lorvane, ScriptEncodings) {
  // The rows hold the same program in different bytes and must all print the same UTF-8 line. The
  // last one also has CR LF line ends and no line end after the final word.
  const std::string script = "開始\n  結果 := '價格' + '元';\n結束\n";
  struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> options;
  } cases[] = {
      {"utf8.txt", script, {}},
      {"bom.txt", "\xEF\xBB\xBF" + script, {}},
      {"big5.txt", Lit(script), {}},
      {"big5b.txt", Lit(script), {"--encoding", "cp950"}},
      {"utf8b.txt", "\xEF\xBB\xBF" + script, {"--encoding", "utf8"}},
      {"crlf.txt", Lit("開始\r\n  結果 := '價格' + '元';\r\n結束"), {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"run"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(File(c.name, c.bytes));
    Outcome o = Run(args);
    EXPECT_EQ(o.status, 0) << c.name << "\n" << o.err;
    EXPECT_EQ(o.out, "價格元\n") << c.name;
  }
}

TEST_F(Lorvane, UnconvertibleCharacterNamesItsLine) {
  std::string file = File("snow.txt", "begin\n  result := 'snow';\n  x := '☃';\nend\n");
  Outcome o = Run({"run", file});
  // The text could not be decoded, so this is status 2 and the message has the tool's own prefix
  // instead of an interpreter report.
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "lorvane: " + file +
                       ": line 3: the character \"☃\" (U+2603) cannot be written in code page "
                       "950\n");
  // Auto accepts code page 950 bytes, as the test above shows. Naming utf8 rules that out, and 價
  // on the second line then fails as malformed UTF-8.
  Outcome bad = Run({"check", "--encoding", "utf8", File("big5.txt", Lit("x\r\n價"))});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("line 2: the bytes are not valid UTF-8"), std::string::npos) << bad.err;
}

// The four functions of the workbench's sample script as shipped (some
// lines end in a blank), called from a main block that packs their four
// results into one number.
const char kSampleFunctions[] = R"(定義函數  連加到N_1(N:整數):整數;  //For 迴圈版本
定義變數 i :整數;
開始
   從  i := 1 遞增到 N 做 結果 := 結果 + i;
結束;

定義函數 連加到N_2(N:整數):整數;  //While 迴圈版本
開始 
   成立條件 N > 0 做
   開始 
       結果 :=  結果 + N;  N := N -1;
   結束;
結束;

定義函數 連加到N_3(N:整數):整數; //Repeat 迴圈版本
開始 
    重複 
       結果 :=  結果 + N; N := N -1;
   直到 N = 0;
結束;

定義函數 連加到N_4(N:整數):整數; //遞回版本
開始 
   若 N = 1 則 結果 :=  1 否則  結果 :=  N + 連加到N_4( N -1);
結束;

開始 
  結果 := 連加到N_1(10) * 1000000 + 連加到N_2(10) * 10000 + 連加到N_3(10) * 100 + 連加到N_4(10);
結束
)";

TEST_F(Lorvane, ShippedSampleFunctionsInBothEncodings) {
  for (const std::string& bytes : {std::string(kSampleFunctions), Lit(kSampleFunctions)}) {
    std::string file = File("sample.txt", bytes);
    Outcome r = Run({"run", file});
    EXPECT_EQ(r.status, 0) << r.err;
    // Each function sums 1 to 10 and gives 55, and the factors 1000000, 10000, 100 and 1 give each
    // its own two digits: 55 55 55 55. A wrong pair of digits therefore points to its function.
    // Three of them add to 結果 without setting it first, so a call must also start with a fresh
    // result.
    EXPECT_EQ(r.out, "55555555\n");
    Outcome c = Run({"check", file});
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(c.out, "語法檢查成功\n");
  }
}

// ---- standard input ----

TEST_F(Lorvane, DashReadsStandardInput) {
  Outcome o = Run({"run", "-"}, "begin result := 10 * 10; end\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "100\n");
  // Standard input goes through the same detection as a file: the two bytes of 非 in code page 950
  // are recognised without an option.
  Outcome t = Run({"tokens", "-"}, Lit("非"));
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.out, "tkNot      -> NOT\n");
}

}  // namespace
