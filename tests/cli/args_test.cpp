// Tests of the command line parser of the lorvane tool.
#include "cli/args.h"

#include <gtest/gtest.h>

namespace {

using lv::cli::Encoding;
using lv::cli::ParseArgs;

// The words passed leave out the program name, so "run" is the command and "x.txt" its only
// operand. With no option given, each remaining field shows the value it has before parsing
// changes it.
TEST(CliArgs, DefaultsAreTheWorkbenchs) {
  auto p = ParseArgs({"run", "x.txt"});
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.options.command, "run");
  EXPECT_EQ(p.options.operands, std::vector<std::string>{"x.txt"});
  EXPECT_TRUE(p.options.autoCreate);
  EXPECT_FALSE(p.options.completeBooleanEval);
  EXPECT_TRUE(p.options.autoNullConvert);
  EXPECT_EQ(p.options.encoding, Encoding::Auto);
  EXPECT_FALSE(p.options.hasInlineText);
}

TEST(CliArgs, OptionsAnywhereAfterTheCommand) {
  // "1+2" is a bare word, but -e takes it as its value, which is why the operands stay empty
  // below. The two --no- options switch off what is on by default, and --complete-boolean-eval
  // switches on what is off.
  auto p = ParseArgs({"check", "--no-auto-create", "-e", "1+2", "--complete-boolean-eval",
                      "--no-auto-null-convert", "--encoding", "cp950"});
  ASSERT_TRUE(p.ok) << p.error;
  const auto& o = p.options;
  EXPECT_EQ(o.command, "check");
  EXPECT_FALSE(o.autoCreate);
  EXPECT_TRUE(o.completeBooleanEval);
  EXPECT_FALSE(o.autoNullConvert);
  EXPECT_EQ(o.encoding, Encoding::Cp950);
  EXPECT_TRUE(o.hasInlineText);
  EXPECT_EQ(o.inlineText, "1+2");
  EXPECT_TRUE(o.operands.empty());

  // An option may also come before the command and carry its value after "=". A lone "-" is an
  // operand. "--" is dropped and ends the options, so "--weird-name" becomes an operand instead of
  // an unknown option.
  auto q = ParseArgs({"--encoding=utf8", "tokens", "-", "--", "--weird-name"});
  ASSERT_TRUE(q.ok) << q.error;
  EXPECT_EQ(q.options.encoding, Encoding::Utf8);
  EXPECT_EQ(q.options.command, "tokens");
  // The parentheses around the vector keep the preprocessor from taking the comma inside the
  // braces as a separator of macro arguments.
  EXPECT_EQ(q.options.operands, (std::vector<std::string>{"-", "--weird-name"}));
  // -e takes the next word whatever it looks like.
  auto r = ParseArgs({"run", "-e", "-1"});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.options.inlineText, "-1");
}

TEST(CliArgs, TableFiles) {
  auto none = ParseArgs({"dict"});
  ASSERT_TRUE(none.ok);
  // A table option that was not given tests false, which sets it apart from one holding a file
  // name.
  EXPECT_FALSE(none.options.tokenTable);
  EXPECT_FALSE(none.options.identTable);

  // Only the first "=" separates name and value: "--ident-table=i=1.cds" gives "i=1.cds". "t.cds"
  // belongs to --token-table, so "run" is still the first free word and becomes the command.
  auto p = ParseArgs({"--token-table", "t.cds", "run", "--ident-table=i=1.cds", "x.txt"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.tokenTable, "t.cds");
  EXPECT_EQ(p.options.identTable, "i=1.cds");
  EXPECT_EQ(p.options.command, "run");
  EXPECT_EQ(p.options.operands, std::vector<std::string>{"x.txt"});
  // The value is the next word whatever it looks like.
  auto q = ParseArgs({"tokens", "--ident-table", "-", "-e", "1"});
  ASSERT_TRUE(q.ok) << q.error;
  EXPECT_EQ(q.options.identTable, "-");
  EXPECT_TRUE(q.options.operands.empty());
}

// The rows pin distinctions that are easily lost: a missing value and an empty one
// ("--ident-table=") give different messages, a repeat is caught even when the two forms are
// mixed, and "--token-table-x" shows that names match whole, not by prefix.
TEST(CliArgs, Errors) {
  struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"run", "--bogus"}, "unknown option --bogus"},
      {{"run", "-e"}, "option -e needs a value"},
      {{"run", "--encoding"}, "option --encoding needs a value"},
      {{"run", "--encoding", "latin1"}, "unknown encoding \"latin1\" (auto, utf8 or cp950)"},
      {{"run", "-e", "1", "-e", "2"}, "option -e given twice"},
      {{"run", "--token-table"}, "option --token-table needs a value"},
      {{"dict", "--ident-table="}, "option --ident-table needs a file name"},
      {{"run", "--ident-table", "a", "--ident-table=b"}, "option --ident-table given twice"},
      {{"run", "--token-table-x", "a"}, "unknown option --token-table-x"},
  };
  for (const auto& c : cases) {
    auto p = ParseArgs(c.args);
    EXPECT_FALSE(p.ok);
    // The parser's message is bare; the program name in front and the hint at --help seen in the
    // binary's output are no part of it.
    EXPECT_EQ(p.error, c.error);
  }
}

// The first three calls have no command at all. The tests read just the flag and leave p.ok open.
TEST(CliArgs, HelpAndVersion) {
  EXPECT_TRUE(ParseArgs({"--help"}).options.help);
  EXPECT_TRUE(ParseArgs({"-h"}).options.help);
  EXPECT_TRUE(ParseArgs({"--version"}).options.version);
  EXPECT_TRUE(ParseArgs({"run", "--help"}).options.help);
}

}  // namespace
