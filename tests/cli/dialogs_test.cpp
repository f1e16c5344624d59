// The terminal dialogs of the lorvane tool: the answers a typed line gives
// a message box, the three dialogs on string streams, and the dialogs in
// the binary with a scripted standard input.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/message_answers.h"
#include "cli/terminal_dialogs.h"
#include "cli_process.h"
#include "platform/cp950.h"
#include "platform/exception.h"

namespace {

using lv::cli::AnswerFor;
using lv::cli::TerminalDialogs;
using lv::cp950::Lit;
using lvclitest::Lorvane;
using lvclitest::Outcome;
using lvclitest::ReportAfterPlace;

// The flags of the button sets, and two flags that are no set of their own.
constexpr int32_t kOk = 0, kOkCancel = 1, kAbortRetryIgnore = 2, kYesNoCancel = 3, kYesNo = 4,
                  kRetryCancel = 5, kUnknownSet = 9;
constexpr int32_t kIconQuestion = 0x20, kDefButton2 = 0x100;

// ---- the answer a line gives ----

TEST(CliMessageAnswers, NumbersAndWordsOfTheSetOtherwiseTheFirstButton) {
  struct {
    int32_t flags;
    std::optional<std::string_view> line;  // nullopt: end of input
    int32_t answer;
  } cases[] = {
      // Each set's first button for end of input, an empty line and an
      // answer of another set.
      {kOk, std::nullopt, 1},
      {kOk, "", 1},
      {kOk, "cancel", 1},
      {kOkCancel, std::nullopt, 1},
      {kOkCancel, "2", 2},
      {kOkCancel, "CANCEL", 2},
      {kOkCancel, "yes", 1},
      {kAbortRetryIgnore, std::nullopt, 3},
      {kAbortRetryIgnore, "retry", 4},
      {kAbortRetryIgnore, "Ignore", 5},
      {kAbortRetryIgnore, "1", 3},  // idOk is no button of this set
      {kYesNoCancel, std::nullopt, 6},
      {kYesNoCancel, "no", 7},
      {kYesNoCancel, "cancel", 2},
      {kYesNoCancel, "3", 6},
      {kYesNo, std::nullopt, 6},
      {kYesNo, "7", 7},
      {kYesNo, "nO", 7},
      {kYesNo, "cancel", 6},
      {kRetryCancel, std::nullopt, 4},
      {kRetryCancel, "cancel", 2},
      {kRetryCancel, "abort", 4},
      // Blanks and tabs around the answer do not count; inside they do.
      {kYesNo, "  no\t", 7},
      {kYesNo, "n o", 6},
      // Numbers: one digit 1 to 7 only.
      {kYesNo, "07", 6},
      {kYesNo, "0", 6},
      {kYesNo, "8", 6},
      {kYesNo, "-7", 6},
      {kYesNo, "no!", 6},
      {kYesNo, "nope", 6},
      {kYesNo, "\xE5\x90\xA6", 6},  // 否: the words are English
      {kYesNo, "\xFF", 6},          // not UTF-8: just another answer
      // Icon and default-button bits do not change the set; an unknown set
      // shows OK alone.
      {kYesNo | kIconQuestion | kDefButton2, "no", 7},
      {kYesNo | kIconQuestion | kDefButton2, std::nullopt, 6},
      {kUnknownSet, "yes", 1},
      {kUnknownSet, "ok", 1},
      {-1, "ok", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AnswerFor(c.flags, c.line), c.answer)
        << "flags " << c.flags << " line " << (c.line ? std::string(*c.line) : "<eof>");
}

// ---- the dialogs on string streams ----

TEST(CliTerminalDialogs, PrintAndReadInTurn) {
  std::istringstream in("no\r\n  甲乙 \r\n\nlast line without a break");
  std::ostringstream out;
  TerminalDialogs dialogs(&in, out);
  dialogs.ShowMessage(Lit("第一行\r\n第二行"));
  EXPECT_EQ(dialogs.MessageBox(Lit("要繼續嗎?"), Lit("標題"), kYesNo), 7);
  EXPECT_EQ(dialogs.InputBox(Lit("標題"), Lit("請輸入"), Lit("預設")), Lit("  甲乙 "));
  EXPECT_EQ(dialogs.InputBox("c", "empty", "d"), "");  // an empty line is an answer
  EXPECT_EQ(dialogs.InputBox("c", "p", "d"), "last line without a break");
  // From here on: end of input.
  EXPECT_EQ(dialogs.InputBox("c", "p", Lit("預設")), Lit("預設"));
  EXPECT_EQ(dialogs.MessageBox("m", "c", kRetryCancel), 4);
  EXPECT_FALSE(dialogs.InputRejected());
  // The caption is not printed; texts print as UTF-8 with LF breaks.
  EXPECT_EQ(out.str(), "第一行\n第二行\n要繼續嗎?\n請輸入\nempty\np\np\nm\n");
}

TEST(CliTerminalDialogs, AByteOrderMarkOnlyAtTheStartOfTheInputIsDropped) {
  std::istringstream in(
      "\xEF\xBB\xBFno\n\xEF\xBB\xBF"
      "cancel\n");
  std::ostringstream out;
  TerminalDialogs dialogs(&in, out);
  EXPECT_EQ(dialogs.MessageBox("m", "c", kYesNo), 7);
  EXPECT_EQ(dialogs.MessageBox("m", "c", kOkCancel), 1);  // a mark inside: no word
  std::istringstream in2("\xEF\xBB\xBF\xE7\x94\xB2\n\xEF\xBB\xBFx\n");
  TerminalDialogs dialogs2(&in2, out);
  EXPECT_EQ(dialogs2.InputBox("c", "p", "d"), Lit("甲"));
  EXPECT_THROW(dialogs2.InputBox("c", "p", "d"), lv::Exception);  // U+FEFF inside the text
}

TEST(CliTerminalDialogs, WithoutInputEveryDialogSeesEndOfInput) {
  std::ostringstream out;
  TerminalDialogs dialogs(nullptr, out);
  EXPECT_EQ(dialogs.MessageBox("m", "c", kAbortRetryIgnore), 3);
  EXPECT_EQ(dialogs.InputBox("c", "p", "d"), "d");
  EXPECT_EQ(out.str(), "m\np\n");
}

TEST(CliTerminalDialogs, InputBoxRefusesLinesItCannotPassOn) {
  struct {
    std::string input;
    std::string message;
  } cases[] = {
      {"ok\n\xE2\x98\x83 snow\n",
       "standard input line 2: the character U+2603 cannot be written in code page 950"},
      {"\xB6\x7D\xA9\x6C\n", "standard input line 1: the bytes are not valid UTF-8"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    std::ostringstream out;
    TerminalDialogs dialogs(&in, out);
    if (c.input.starts_with("ok")) {
      EXPECT_EQ(dialogs.InputBox("c", "p", "d"), "ok");
    }
    try {
      dialogs.InputBox("c", "p", "d");
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const lv::Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_TRUE(dialogs.InputRejected());
  }
}

// ---- the dialogs in the binary ----

TEST_F(Lorvane, DialogsAnswerFromStandardInput) {
  struct {
    const char* script;
    std::string input;
    std::string out;
  } cases[] = {
      {"begin 顯示訊息('哈囉'); ShowMessage(1 + 1); end", "", "哈囉\n2\n\n"},
      {"訊息視窗('要繼續嗎?', '問題', MB_YesNo)", "No\n", "要繼續嗎?\n7\n"},
      {"MessageBox('m', 'c', MB_YesNoCancel) = idCancel", "cancel\n", "m\nTrue\n"},
      {"MessageBox('m', 'c', MB_OkCancel)", "2\n", "m\n2\n"},
      {"MessageBox('m', 'c', MB_AbortRetryIgnore)", "yes\n", "m\n3\n"},  // not of the set
      {"MessageBox('m', 'c', MB_RetryCancel)", "", "m\n4\n"},            // end of input
      {"MessageBox('m', 'c', MB_Ok)", "7\n", "m\n1\n"},
      {"輸入視窗('標題', '請輸入', '預設') + '|'", "甲 乙\r\n", "請輸入\n甲 乙|\n"},
      {"InputBox('c', 'p', '預設')", "", "p\n預設\n"},
      // Two dialogs read two lines, in order; the third sees end of input.
      {"begin result := InputBox('c', 'a', '') + MessageBox('m', 'c', MB_YesNo) + "
       "InputBox('c', 'b', 'z'); end",
       "x\nno\n", "a\nm\nb\nx7z\n"},
  };
  for (const auto& c : cases) {
    Outcome o = Run({"run", "-e", c.script}, c.input);
    EXPECT_EQ(o.status, 0) << c.script << "\n" << o.err;
    EXPECT_EQ(o.out, c.out) << c.script;
    EXPECT_EQ(o.err, "") << c.script;
  }
}

TEST_F(Lorvane, DialogsOfAScriptFromStandardInputSeeEndOfInput) {
  Outcome o = Run({"run", "-"},
                  "begin result := InputBox('c', 'p', 'dflt') + "
                  "MessageBox('m', 'c', MB_YesNo); end\nno\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "p\nm\ndflt6\n");
}

TEST_F(Lorvane, CheckRunsTheDialogsOfInitialValues) {
  Outcome o =
      Run({"check", "-e", "var s: String = InputBox('c', 'p', 'd'); begin result := s; end"},
          "typed\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.out, "p\n語法檢查成功\n");
}

TEST_F(Lorvane, WhatTheDialogsPrintedStaysWhenTheRunFails) {
  Outcome o = Run({"run", "-e", "begin ShowMessage('before'); result := 1 div 0; end"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "before\n");
  EXPECT_EQ(ReportAfterPlace(o.err),
            "於 0列: begin ShowMessage('before'); result := 1 div 0; end\n"
            "錯  誤: 計算過程中導致除0計算\n");
}

TEST_F(Lorvane, AnInputLineThatCannotBeTakenIsAnInputError) {
  struct {
    std::string input;
    std::string message;
  } cases[] = {
      {"☃\n", "standard input line 1: the character U+2603 cannot be written in code page 950"},
      {Lit("中文\n"), "standard input line 1: the bytes are not valid UTF-8"},
  };
  for (const auto& c : cases) {
    Outcome o = Run({"run", "-e", "InputBox('c', 'p', 'd')"}, c.input);
    EXPECT_EQ(o.status, 2) << c.message;
    EXPECT_EQ(o.out, "p\n");
    EXPECT_EQ(ReportAfterPlace(o.err),
              "於 0列: InputBox('c', 'p', 'd')\n錯  誤: " + c.message + "\n");
  }
}

}  // namespace
