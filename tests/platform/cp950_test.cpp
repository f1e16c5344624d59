// Code page 950 text services: lead bytes, casing that never touches the
// second byte of a double-byte character, comparison, search, and the
// conversions to and from UTF-8 / UTF-16 with their errors.
#include "platform/cp950.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/exception.h"

namespace {

using namespace lv::cp950;

// Double-byte characters whose second byte is an ASCII letter or a
// backslash: a byte-wise fold or search would corrupt them.
const std::string kYi = "\xA4\x41";              // 乙
const std::string kWu = "\xA4\x61";              // 兀
const std::string kShi = "\xA9\x6C";             // 始
const std::string kNao = "\xA9\x4C";             // 呶
const std::string kJieGuo = "\xB5\xB2\xAA\x47";  // 結果
const std::string kXu = "\xB3\x5C";              // 許

// The message of the EEncodingError that `f` throws ("" when none).
template <class F>
std::string EncodingErrorOf(F f) {
  try {
    f();
  } catch (const lv::EEncodingError& e) {
    return e.Message();
  }
  return "";
}

TEST(Cp950LeadByte, Range) {
  struct Case {
    unsigned char b;
    bool lead;
  };
  const Case cases[] = {{0x00, false}, {0x41, false}, {0x7F, false}, {0x80, false},
                        {0x81, true},  {0xA4, true},  {0xFE, true},  {0xFF, false}};
  for (const Case& c : cases) EXPECT_EQ(IsLeadByte(c.b), c.lead) << int(c.b);
}

TEST(Cp950Casing, FoldsSingleByteLettersOnly) {
  struct Case {
    std::string in, upper, lower;
  };
  const Case cases[] = {
      {"abcXYZ_09 @", "ABCXYZ_09 @", "abcxyz_09 @"},
      {kYi, kYi, kYi},
      {kWu, kWu, kWu},
      {kShi, kShi, kShi},  // a byte-wise upper case would give 呶
      {kNao, kNao, kNao},  // a byte-wise lower case would give 始
      {kJieGuo, kJieGuo, kJieGuo},
      {"x" + kWu + "y" + kYi + "Z", "X" + kWu + "Y" + kYi + "Z", "x" + kWu + "y" + kYi + "z"},
      {"\xA2\xCF", "\xA2\xCF", "\xA2\xCF"},  // full-width A is no ASCII letter
      {"a\xA4", "A\xA4", "a\xA4"},           // a lone lead byte at the end stays
      {"\x80"
       "a\xFF"
       "b",
       "\x80"
       "A\xFF"
       "B",
       "\x80"
       "a\xFF"
       "b"},  // 0x80, 0xFF lead nothing
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperCase(c.in), c.upper) << c.in;
    EXPECT_EQ(LowerCase(c.in), c.lower) << c.in;
    std::string upper = c.in, lower = c.in;
    UpperCaseInPlace(upper);
    LowerCaseInPlace(lower);
    EXPECT_EQ(upper, c.upper) << c.in;
    EXPECT_EQ(lower, c.lower) << c.in;
  }
}

TEST(Cp950Ascii, ChangesWidthOnlyForAsciiTexts) {
  // ASCII texts change width unit by unit, as the conversions would; any
  // byte or unit from 0x80 up refuses, wherever it stands.
  struct Case {
    std::string bytes;
    bool ascii;
  };
  const Case cases[] = {
      {"", true},       {"item12", true},   {std::string("a\0b", 3), true},
      {"\x7F", true},  {"\x80", false},   {kYi, false},
      {"ab" + kWu, false}, {kYi + "ab", false}, {"\xFF", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAscii(c.bytes), c.ascii) << c.bytes;
    std::u16string wide;
    EXPECT_EQ(WidenAscii(c.bytes, wide), c.ascii) << c.bytes;
    if (!c.ascii) continue;
    EXPECT_EQ(wide, ToUtf16(c.bytes)) << c.bytes;
    std::string narrow = "left over";
    EXPECT_TRUE(NarrowAscii(wide, narrow)) << c.bytes;
    EXPECT_EQ(narrow, c.bytes);
  }
  // Longer texts are read eight bytes at a time: a high byte anywhere,
  // inside a word or in the bytes after the last one, is found.
  for (size_t length = 1; length <= 20; ++length) {
    EXPECT_TRUE(IsAscii(std::string(length, 'a'))) << length;
    for (size_t at = 0; at < length; ++at) {
      std::string text(length, 'a');
      text[at] = '\x80';
      EXPECT_FALSE(IsAscii(text)) << length << " " << at;
    }
  }
  std::string out;
  for (const std::u16string& w : {std::u16string(u"\u0080"), std::u16string(u"ab\u4E59"),
                                  std::u16string(u"\u4E59ab"), std::u16string(u"\uFF41")})
    EXPECT_FALSE(NarrowAscii(w, out));
}

TEST(Cp950Compare, FoldsLettersButNotSecondBytes) {
  struct Case {
    std::string a, b;
    int sign;
  };
  const Case cases[] = {
      {"abc", "ABC", 0},
      {"result", "RESULT", 0},
      {"Round", "rOUND", 0},
      {kYi, kWu, -1},   // 乙 and 兀 are different identifiers
      {kShi, kNao, 1},  // and so are 始 and 呶
      {kYi + "x", kYi + "X", 0},
      {"x" + kWu, "X" + kYi, 1},
      {"a", "B", -1},
      {"_", "a", 1},  // letters compare as capitals
      {"ab", "abc", -1},
      {"", "", 0},
      {"", "a", -1},
      {kJieGuo, "result", 1},  // double-byte text after ASCII
      {"\xA4\x40", "\xA4\x41", -1},
  };
  for (const Case& c : cases) {
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sign(CompareText(c.a, c.b)), c.sign) << c.a << " / " << c.b;
    EXPECT_EQ(sign(CompareText(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
    EXPECT_EQ(SameText(c.a, c.b), c.sign == 0) << c.a << " / " << c.b;
    // The order is the byte order of the upper-cased texts.
    EXPECT_EQ(sign(UpperCase(c.a).compare(UpperCase(c.b))), c.sign) << c.a << " / " << c.b;
  }
}

TEST(Cp950Compare, StartsText) {
  struct Case {
    std::string prefix, s;
    bool starts;
  };
  const Case cases[] = {
      {"", "abc", true},        {"AB", "abc", true},     {"abcd", "abc", false},
      {kYi, kYi + "a", true},   {kWu, kYi + "a", false}, {"\xA4", kYi, false},  // half a character
      {kJieGuo, kJieGuo, true},
  };
  for (const Case& c : cases) EXPECT_EQ(StartsText(c.prefix, c.s), c.starts) << c.prefix;
}

TEST(Cp950Pos, FindsOnlyAtCharacterBoundaries) {
  struct Case {
    std::string sub, s;
    int from, pos;
  };
  const Case cases[] = {
      {"A", kYi, 1, 0},  // the A is 乙's second byte
      {"A", kYi + "A", 1, 3},
      {"l", kShi + "l", 1, 3},
      {"\\", kXu, 1, 0},  // 許 ends in a backslash byte
      {"\\", kXu + "\\", 1, 3},
      {"\x41\xA4", kYi + kWu, 1, 0},  // straddles two characters
      {"\xAA\x47", kJieGuo, 1, 3},
      {"\xB5\xB2", kJieGuo, 1, 1},
      {"bc", "abcbc", 1, 2},
      {"bc", "abcbc", 3, 4},
      {"bc", "abcbc", 5, 0},
      {"bc", "abcbc", 0, 2},  // before the start counts as the start
      {"a", "A", 1, 0},       // exact, letter case counts
      {"", "abc", 1, 0},
      {"a", "", 1, 0},
      {"abcd", "abc", 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Pos(c.sub, c.s, c.from), c.pos) << c.sub << " in " << c.s;
}

// ---- conversions ----

struct Pair {
  const char* utf8;
  std::string cp950;
};

const Pair kPairs[] = {
    {"結果", kJieGuo},
    {"連加到N_1",
     "\xB3\x73\xA5\x5B\xA8\xEC"
     "N_1"},
    {"顯示訊息", "\xC5\xE3\xA5\xDC\xB0\x54\xAE\xA7"},
    {"€", "\xA3\xE1"},
    {"乙兀", kYi + kWu},
    {"始呶", kShi + kNao},
    {"許", kXu},
    {"　", "\xA1\x40"},  // full-width space
    {"“若”", "\xA1\xA7\xAD\x59\xA1\xA8"},
    {"\xC2\x80", "\x80"},  // U+0080 is the single byte 0x80
    {"plain ASCII", "plain ASCII"},
    {"", ""},
};

TEST(Cp950Convert, KnownCharacters) {
  for (const Pair& p : kPairs) {
    EXPECT_EQ(FromUtf8(p.utf8), p.cp950) << p.utf8;
    EXPECT_EQ(ToUtf8(p.cp950), p.utf8) << p.utf8;
    std::u16string wide = Utf8ToUtf16(p.utf8);
    EXPECT_EQ(ToUtf16(p.cp950), wide) << p.utf8;
    EXPECT_EQ(FromUtf16(wide), p.cp950) << p.utf8;
    EXPECT_EQ(Utf16ToUtf8(wide), p.utf8) << p.utf8;
  }
  EXPECT_EQ(ToUtf16(kJieGuo), u"結果");
  EXPECT_EQ(FromUtf16(u"€"), "\xA3\xE1");
  EXPECT_EQ(Lit("結果"), kJieGuo);
}

// The system's own Chinese texts (messages, vocabulary, mark-up) must go to
// code page 950 and come back unchanged.
TEST(Cp950Convert, SystemTextsRoundTrip) {
  const char* texts[] = {
      "解析文字時,在",
      "行",
      ",列發生錯誤:",
      "無效的字串常數",
      "陳述區塊不完整，Begin無法找到對應的End",
      "於%2d列: %s",
      "錯  誤: %s",
      "變數[%s]不存在",
      "運算式結尾不正確(%s)",
      "代表常數 布林(Boolean)值真",
      "代表常數 未指定",
      "內定變數，代表於整個Script執行結果或自訂函數的傳回值。",
      "<#while <判斷式> do <陳述>;成立條件 <判斷式> 做 "
      "<陳述>#>迴圈控制語法，當<判斷式>成立時重複執行<陳述>內容。",
      "<#for <變數> := <初值> to <終值> do <陳述>;從 <變數> := <初值> 遞增到 <終值> 做 <陳述> "
      "#>迴圈控制語法，迴圈控制變數將從<初值> 遞增/遞減到<終值>為止。",
      "若 <判斷式> 則 <陳述1> [否則 <陳述2>]",
      "幣別型態，此型態可表示四位小數，可避免小數表示誤差",
      "定義變數區段後面必須接程式區段(begin .. end)或定義函數/程序區段",
      "必須為指派符號':=',而不是'%s'",
      "取至第n幾位(n為負數時表取自小數第n位)",
      "符號、語法元素表",
      "求X的4捨6入5逢偶",
      "取s字串的子字串",
      "常數",
      "變數",
      "物件",
      "函數",
      "程序",
      "基本型態",
      "類別型態",
      "語法保留字",
      "開始",
      "結束",
      "或",
      "且",
      "非",
      "新細明體",
      "若 N = 1 則 結果 := 1",
      "ScriptDefine",
  };
  for (const char* t : texts) {
    std::string bytes = FromUtf8(t);
    EXPECT_EQ(ToUtf8(bytes), t);
    EXPECT_EQ(FromUtf16(ToUtf16(bytes)), bytes) << t;
  }
}

TEST(Cp950Convert, LongTextsGrowTheBuffer) {
  // 0x80 becomes two UTF-8 bytes, more than the first guess of the output.
  std::string in(5000, '\x80');
  std::string expect;
  for (int i = 0; i < 5000; ++i) expect += "\xC2\x80";
  EXPECT_EQ(ToUtf8(in), expect);
  std::string big;
  for (int i = 0; i < 3000; ++i) big += "結果€a";
  EXPECT_EQ(ToUtf8(FromUtf8(big)), big);
}

// A character that code page 950 cannot hold is an error naming it and its
// position; nothing is dropped or replaced.
TEST(Cp950Convert, UnconvertibleCharacterIsNamed) {
  struct Case {
    const char* utf8;
    const char* name;
    const char* index;
  };
  const Case cases[] = {
      {"ab\xF0\x9F\x98\x80"
       "c",
       "U+1F600", "character 3"},
      {"結果é", "U+00E9", "character 3"},
      {"x−1", "U+2212", "character 2"},
      {"\xEE\x80\x80", "U+E000", "character 1"},
  };
  for (const Case& c : cases) {
    std::string m = EncodingErrorOf([&] { FromUtf8(c.utf8); });
    EXPECT_NE(m.find(c.name), std::string::npos) << m;
    EXPECT_NE(m.find(c.index), std::string::npos) << m;
    m = EncodingErrorOf([&] { FromUtf16(Utf8ToUtf16(c.utf8)); });
    EXPECT_NE(m.find(c.name), std::string::npos) << m;
    EXPECT_NE(m.find(c.index), std::string::npos) << m;
  }
}

TEST(Cp950Convert, InvalidUtf8IsNamedInHex) {
  struct Case {
    std::string in;
    const char* bytes;
    const char* at;
  };
  const Case cases[] = {
      {"a\xFF", "FF", "byte 2"},
      {"ab\xE7\xB5", "E7 B5", "byte 3"},       // cut short at the end
      {"\xED\xA0\x80", "ED A0 80", "byte 1"},  // an encoded surrogate
      {"x\xC0\x80", "C0", "byte 2"},           // overlong
      {"\xE7\xB5"
       "a",
       "E7 B5", "byte 1"},  // cut short before more text
  };
  for (const Case& c : cases) {
    for (int which = 0; which < 2; ++which) {
      std::string m = which == 0 ? EncodingErrorOf([&] { FromUtf8(c.in); })
                                 : EncodingErrorOf([&] { Utf8ToUtf16(c.in); });
      EXPECT_NE(m.find(c.bytes), std::string::npos) << m;
      EXPECT_NE(m.find(c.at), std::string::npos) << m;
    }
  }
}

TEST(Cp950Convert, InvalidCp950IsNamedInHex) {
  struct Case {
    std::string in;
    const char* bytes;
    const char* at;
  };
  const Case cases[] = {
      {"ab\xFF", "FF", "byte 3"},
      {kJieGuo + "\xA4", "A4", "byte 5"},  // a lead byte without its second byte
      {"\xA4\x20", "A4 20", "byte 1"},     // a blank is no second byte
      {"x\x81\x40", "81 40", "byte 2"},    // unassigned
  };
  for (const Case& c : cases) {
    for (int which = 0; which < 2; ++which) {
      std::string m = which == 0 ? EncodingErrorOf([&] { ToUtf8(c.in); })
                                 : EncodingErrorOf([&] { ToUtf16(c.in); });
      EXPECT_NE(m.find(c.bytes), std::string::npos) << m;
      EXPECT_NE(m.find(c.at), std::string::npos) << m;
    }
  }
}

TEST(Cp950Convert, LoneSurrogateIsNamed) {
  struct Case {
    std::u16string in;
    const char* name;
    const char* at;
  };
  const Case cases[] = {
      {std::u16string(u"a") + char16_t(0xD800), "U+D800", "unit 2"},
      {std::u16string(1, char16_t(0xDC00)) + u"b", "U+DC00", "unit 1"},
      {std::u16string(u"ab") + char16_t(0xD83D) + u"c", "U+D83D", "unit 3"},
  };
  for (const Case& c : cases) {
    for (int which = 0; which < 2; ++which) {
      std::string m = which == 0 ? EncodingErrorOf([&] { FromUtf16(c.in); })
                                 : EncodingErrorOf([&] { Utf16ToUtf8(c.in); });
      EXPECT_NE(m.find(c.name), std::string::npos) << m;
      EXPECT_NE(m.find(c.at), std::string::npos) << m;
    }
  }
}

TEST(Cp950Convert, UnicodeBetweenUtf8AndUtf16) {
  const char* texts[] = {"a", "é", "€", "結果", "\xF0\x9F\x98\x80", "x\xF4\x8F\xBF\xBFy"};
  for (const char* t : texts) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(t)), t);
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{char16_t(0xD83D), char16_t(0xDE00)}));
}

// Each thread keeps its own conversion state.
TEST(Cp950Convert, ThreadsConvertAtTheSameTime) {
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < 300; ++i) {
        std::string s = "顯示訊息" + std::to_string(i * (t + 1)) + "結果€";
        if (ToUtf8(FromUtf8(s)) != s) ++failures[t];
        if (FromUtf16(ToUtf16(FromUtf8(s))) != FromUtf8(s)) ++failures[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
