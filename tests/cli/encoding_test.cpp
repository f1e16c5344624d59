// Tests of the command line tool's text handling: encoding names, UTF-8
// validation, decoding a script to code page 950 and printable text.
#include "cli/encoding.h"

#include <gtest/gtest.h>

#include "platform/cp950.h"

namespace {

using lv::cli::DecodeScript;
using lv::cli::Encoding;
using lv::cp950::Lit;

TEST(CliEncoding, Names) {
  struct {
    const char* name;
    bool ok;
    Encoding expected;
  } cases[] = {{"auto", true, Encoding::Auto},  {"utf8", true, Encoding::Utf8},
               {"UTF-8", true, Encoding::Utf8}, {"cp950", true, Encoding::Cp950},
               {"big5", true, Encoding::Cp950}, {"latin1", false, Encoding::Auto},
               {"", false, Encoding::Auto}};
  for (const auto& c : cases) {
    // The Auto in a rejected row is filler: expected is compared only where the name was accepted,
    // so what a failed parse leaves in e is not checked.
    Encoding e = Encoding::Auto;
    EXPECT_EQ(lv::cli::ParseEncodingName(c.name, e), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(e, c.expected) << c.name;
    }
  }
}

// The malformed rows break different rules. C0 AF would decode to 2F, which fits in one byte; ED
// A0 80 to U+D800; F4 90 80 80 to U+110000. E9 announces three bytes and gets two, and 80 is a
// continuation byte with no lead byte before it.
TEST(CliEncoding, Utf8Validation) {
  struct {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ascii", true},
      {"開始 €", true},
      {"\xF0\x9F\x98\x80", true},   // U+1F600
      {"\xC0\xAF", false},          // overlong "/"
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xE9\x96", false},          // cut short
      {Lit("開始"), false},         // code page 950 bytes
      {"\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(lv::cli::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

// Under Auto the same words must come out alike from UTF-8 and from code page 950 bytes, and a
// leading byte order mark must leave no trace in the text.
TEST(CliEncoding, DecodesByEncoding) {
  struct {
    const char* name;
    std::string bytes;
    Encoding encoding;
    std::string text;  // expected code page 950
  } cases[] = {
      {"UTF-8", "開始 結束", Encoding::Auto, Lit("開始 結束")},
      {"UTF-8 with BOM", "\xEF\xBB\xBF開始", Encoding::Auto, Lit("開始")},
      {"BOM under utf8",
       "\xEF\xBB\xBF"
       "x",
       Encoding::Utf8, "x"},
      {"code page 950 found by auto", Lit("開始 結束"), Encoding::Auto, Lit("開始 結束")},
      {"code page 950 named", Lit("價格"), Encoding::Cp950, Lit("價格")},
      {"ASCII", "x := 1", Encoding::Auto, "x := 1"},
  };
  for (const auto& c : cases) {
    auto d = DecodeScript(c.bytes, c.encoding);
    ASSERT_TRUE(d.ok) << c.name << ": " << d.error;
    EXPECT_EQ(d.text, c.text) << c.name;
  }
}

TEST(CliEncoding, FailuresNameTheLineAndTheCharacter) {
  struct {
    std::string bytes;
    Encoding encoding;
    std::string error;
  } cases[] = {
      {"a\r\nb\nx := '☃';", Encoding::Auto,
       "line 3: the character \"☃\" (U+2603) cannot be written in code page 950"},
      {"\xEF\xBB\xBF😀", Encoding::Utf8,
       "line 1: the character \"😀\" (U+1F600) cannot be written in code page 950"},
      {"a\rb\r\xC3\xA9", Encoding::Auto,
       "line 3: the character \"é\" (U+00E9) cannot be written in code page 950"},
      {"ok\n\xFF", Encoding::Utf8, "line 2: the bytes are not valid UTF-8"},
  };
  for (const auto& c : cases) {
    auto d = DecodeScript(c.bytes, c.encoding);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, c.error);
  }
}

TEST(CliEncoding, PrintableTextIsUtf8WithLineFeeds) {
  EXPECT_EQ(lv::cli::PrintableText(Lit("於 0列: x\r\n錯  誤: y\r\n")), "於 0列: x\n錯  誤: y\n");
  // CR, CR LF and CR again give three line feeds, so the empty line between b and c stays.
  EXPECT_EQ(lv::cli::PrintableText(std::string_view("a\rb\r\n\rc\n")), "a\nb\n\nc\n");
  // Bytes that are no character print as U+FFFD, the rest converts.
  EXPECT_EQ(lv::cli::PrintableText(Lit("價") + "\xFF\r" + "\xA4"), "價\xEF\xBF\xBD\n\xEF\xBF\xBD");
  EXPECT_EQ(lv::cli::PrintableText(u"a\r\n\u20AC"), "a\n€");
  EXPECT_EQ(lv::cli::PrintableText(std::u16string(1, char16_t(0xD800)) + u"\r"), "\xEF\xBF\xBD\n");
}

}  // namespace
