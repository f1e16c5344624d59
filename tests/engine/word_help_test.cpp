// Tests of the editor's word services: completion across the two keyword
// languages (CompletionAt) and the explanation of a word (ExplainWord,
// ExplainWordAt) against the grammar dictionary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gdInterpreter.h"
#include "engine/gdWordHelp.h"
#include "fake_tree_view.h"
#include "platform/cp950.h"
#include "runtime/gdSupportFuns.h"
#include "sample_script.h"

namespace {

using lv::cp950::Lit;
using Strings = std::vector<std::string>;

class WordHelp : public ::testing::Test {
 protected:
  WordHelp() { interp.SetSupportFuncs(&library); }
  ~WordHelp() override { interp.SetSupportFuncs(nullptr); }

  // The completion at the end of `utf8` (the caret after its last byte).
  TCompletion Complete(const std::string& utf8) {
    const std::string text = Lit(utf8);
    return CompletionAt(interp, text, text.size());
  }
  // "alias (other) kind -> insert" for each item, in UTF-8.
  static Strings Items(const TCompletion& c) {
    Strings out;
    for (const TCompletionItem& i : c.items)
      out.push_back(U8(i.alias) + " (" + U8(i.otherAlias) + ") " + std::to_string(i.kind) + " -> " +
                    U8(i.insert));
    return out;
  }

  TgdStdFuns library;
  TgdInterpreter interp;
};

TEST_F(WordHelp, CompletionOffersEitherLanguageInTheScriptsOwn) {
  struct {
    const char* script;  // the caret at its end
    Strings items;
  } cases[] = {
      // A Chinese script: words are offered and inserted in Chinese.
      {"開始\n  若 x 則 y := 1;\n  if", {"若 (if) 0 -> 若"}},
      {"開始 結束;\n顯示", {"顯示訊息 (ShowMessage) 5 -> 顯示訊息(Message)"}},
      {"開始 結束;\nSqr", {"平方 (Sqr) 4 -> 平方(X)", "平方根 (Sqrt) 4 -> 平方根(X)"}},
      {"開始 結束;\nmb_y", {"MB_YesNo () 1 -> MB_YesNo", "MB_YesNoCancel () 1 -> MB_YesNoCancel"}},
      // An English script: in English, also when typed in Chinese.
      {"begin\n  if x then y := 1;\n  顯示", {"ShowMessage (顯示訊息) 5 -> ShowMessage(Message)"}},
      {"begin end;\nres", {"result (結果) 2 -> result"}},
      {"begin x := 格式", {"Format (格式化) 4 -> Format(P1,P2,...)"}},
      // Words written alike in both languages do not make a script English.
      {"x := MB_Ok + Null + 真;\n現在", {"現在時間 (GetDate) 4 -> 現在時間"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Items(Complete(c.script)), c.items) << c.script;
}

TEST_F(WordHelp, CompletionOffersTheScriptsOwnNames) {
  const std::string sample = sample::Text();
  // The sample's functions with their parameters, after the word being
  // typed.
  TCompletion c = Complete(sample + "連加到");
  EXPECT_EQ(c.language, TKeywordLanguage::Chinese);
  EXPECT_EQ(U8(c.prefix), "連加到");
  EXPECT_EQ(c.prefixStart, Lit(sample).size());
  EXPECT_EQ(Items(c),
            (Strings{"連加到N_1 () 6 -> 連加到N_1(N)", "連加到N_2 () 6 -> 連加到N_2(N)",
                     "連加到N_3 () 6 -> 連加到N_3(N)", "連加到N_4 () 6 -> 連加到N_4(N)"}));
  // Declared variables and parameters, and names used without a
  // declaration; the word being typed is not offered as a name.
  EXPECT_EQ(Items(Complete("定義變數 總數: 整數;\n定義程序 印(總計, 總和: 字串);\n開始 結束;\n"
                           "開始 總額 := 1; 總")),
            (Strings{"總數 () 2 -> 總數", "總計 () 2 -> 總計", "總和 () 2 -> 總和",
                     "總額 () 2 -> 總額"}));
  EXPECT_EQ(Items(Complete("begin procx; end;\nproc")),
            (Strings{"procedure (定義程序) 0 -> procedure", "procx () 2 -> procx"}));
}

TEST_F(WordHelp, CompletionWithoutAPrefixOffersEveryWord) {
  const TCompletion c = Complete("開始 結束; ");
  EXPECT_EQ(c.prefix, "");
  // One item per word: if has two aliases and is offered once.
  int ifs = 0;
  for (const TCompletionItem& i : c.items) ifs += U8(i.alias) == "若";
  EXPECT_EQ(ifs, 1);
  EXPECT_GT(c.items.size(), 60u);
}

// Every entry of the dictionary is what ExplainWord gives for its alias.
TEST_F(WordHelp, ExplanationIsTheDictionarysEntry) {
  FakeTreeView tree;
  interp.CreateGrammarDictionary(tree);
  int entries = 0;
  for (const auto& category : tree.roots) {
    for (const auto& node : category->Children()) {
      const TWordExplanation e = ExplainWord(interp, node->Text());
      const Strings data = DataStrings(*node);
      ASSERT_TRUE(e.found) << U8(node->Text());
      EXPECT_EQ(e.entry, node->Text());
      EXPECT_EQ(U8(e.description), data.front()) << U8(node->Text());
      Strings lines;
      for (const std::string& l : e.lines) lines.push_back(U8(l));
      EXPECT_EQ(lines, Strings(data.begin() + 1, data.end())) << U8(node->Text());
      ++entries;
    }
  }
  EXPECT_GT(entries, 60);
}

TEST_F(WordHelp, ExplanationOfAnyAlias) {
  struct {
    const char* word;
    const char* entry;  // "" when the word has none
    Strings lines;
  } cases[] = {
      {"if",
       "若",
       {"if <判斷式> then <陳述1> else <陳述2>", "若 <判斷式> 則 <陳述1> [否則 <陳述2>]"}},
      {"IF",
       "若",
       {"if <判斷式> then <陳述1> else <陳述2>", "若 <判斷式> 則 <陳述1> [否則 <陳述2>]"}},
      {"ShowMessage", "顯示訊息", {"ShowMessage(Message)", "顯示訊息(Message)"}},
      {"OleVariant", "可變", {"OleVariant", "Variant", "可變", "新可變"}},
      {"var", "定義變數", {"var", "定義變數"}},
      {"then", "", {}},       // no alias of then is documented
      {"連加到N_1", "", {}},  // a name of the script's own
  };
  for (const auto& c : cases) {
    const TWordExplanation e = ExplainWord(interp, Lit(c.word));
    EXPECT_EQ(e.found, *c.entry != '\0') << c.word;
    EXPECT_EQ(U8(e.entry), c.entry) << c.word;
    Strings lines;
    for (const std::string& l : e.lines) lines.push_back(U8(l));
    EXPECT_EQ(lines, c.lines) << c.word;
  }
  const TWordExplanation show = ExplainWord(interp, "ShowMessage");
  EXPECT_EQ(show.kind, idProcedure);
  EXPECT_EQ(U8(show.description), "在畫面上顯示message資訊");
}

TEST_F(WordHelp, ExplanationOfTheWordAtAnOffset) {
  const std::string text = Lit(sample::Text());
  const size_t at = text.find(Lit("若 N = 1"));
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(U8(ExplainWordAt(interp, text, at).entry), "若");
  EXPECT_EQ(U8(ExplainWordAt(interp, text, at + 1).entry), "若");  // the second byte of 若
  EXPECT_FALSE(ExplainWordAt(interp, text, at + 2).found);         // the blank after it
  EXPECT_FALSE(ExplainWordAt(interp, text, text.find("N_1")).found);
  // A word in a string or a comment is no word of the script.
  EXPECT_FALSE(ExplainWordAt(interp, Lit("x := '若'"), 6).found);
}

}  // namespace
