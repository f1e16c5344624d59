// The symbol character set: "檢視" lists it one character per line in code
// order, "變更" replaces it with the memo's characters.
#include <QPlainTextEdit>

#include "workbench/WorkbenchTesting.h"

namespace wbtest {
namespace {

class SymbolsTest : public WorkbenchTest {
 protected:
  QPlainTextEdit* Memo() { return Find<QPlainTextEdit>("mSymbolCharSet"); }
  TSymbolCharSet& Set() { return Engine().StringParser.SymbolCharSet; }
};

TEST_F(SymbolsTest, ViewListsTheFifteenShippedSymbolsInCodeOrder) {
  Memo()->setPlainText("old text");
  Click("Button1");
  EXPECT_EQ(Memo()->toPlainText().split('\n'), QStringList({"(", ")", "*", "+", ",", "-", ".", "/",
                                                            ":", ";", "<", "=", ">", "{", "}"}));
}

TEST_F(SymbolsTest, ChangeReplacesTheSetAndViewShowsIt) {
  Memo()->setPlainText("+\n-\n[\n \n");
  Click("Button2");
  EXPECT_EQ(Set().count(), 4u);
  EXPECT_TRUE(Set().test('['));
  EXPECT_TRUE(Set().test(' '));  // blanks count
  EXPECT_FALSE(Set().test('\n'));
  Memo()->clear();
  Click("Button1");
  EXPECT_EQ(Memo()->toPlainText().split('\n'), QStringList({" ", "+", "-", "["}));

  // The changed set is the scanner's from the next scan on: ";" is now an
  // unknown character, so the sample no longer checks.
  Click("BitBtn3");
  EXPECT_EQ(prompter.messages.last(), U("!!語法檢查失敗!!"));
}

TEST_F(SymbolsTest, ACharacterCodePage950CannotHoldLeavesTheSetAsItWas) {
  const TSymbolCharSet before = Set();
  Memo()->setPlainText(U("+\n😀"));
  Click("Button2");
  EXPECT_EQ(prompter.errors.size(), 1);
  EXPECT_TRUE(prompter.errors.value(0).contains(U("😀")) ||
              prompter.errors.value(0).contains("1F600"))
      << prompter.errors.value(0).toStdString();
  EXPECT_EQ(Set(), before);
}

TEST_F(SymbolsTest, CharactersAboveTheSingleByteRangeGoInAsTheirBytes) {
  Memo()->setPlainText(U("+甲"));
  Click("Button2");
  EXPECT_TRUE(Set().test('+'));
  EXPECT_TRUE(Set().test(0xA5));  // 甲 is A5 D2 in code page 950
  EXPECT_TRUE(Set().test(0xD2));
  EXPECT_EQ(Set().count(), 3u);
}

}  // namespace
}  // namespace wbtest
