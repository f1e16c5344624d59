// The library's text routines through their registered descriptors: Copy,
// Delete, Pos, UpperCase, LowerCase (bytes of code page 950, double-byte
// characters left whole) and Format with its argument-count error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp950.h"
#include "std_fixture.h"

namespace lvrt {
namespace {

using TextTest = StdFunsTest;

const char* const kNullToInteger = "! Could not convert variant of type (Null) into type (Integer)";

TEST_F(TextTest, CopyTakesBytesFromIndexAtMostCount) {
  Expect({
      {"Copy", {T("abcdef"), I(2), I(3)}, "String:bcd"},
      {"Copy", {T("abc"), I(0), I(2)}, "String:ab"},  // an index below 1 counts as 1
      {"Copy", {T("abc"), I(-5), I(2)}, "String:ab"},
      {"Copy", {T("abc"), I(5), I(1)}, "String:"},  // beyond the end
      {"Copy", {T("abc"), I(4), I(1)}, "String:"},
      {"Copy", {T("abc"), I(3), I(1)}, "String:c"},
      {"Copy", {T("abc"), I(2), I(10)}, "String:bc"},  // fewer bytes remain
      {"Copy", {T("abcdef"), I(2), I(2147483647)}, "String:bcdef"},
      {"Copy", {T("abc"), I(2147483647), I(2147483647)}, "String:"},
      {"Copy", {T("abc"), I(2), I(0)}, "String:"},
      {"Copy", {T("abc"), I(2), I(-1)}, "String:"},
      {"Copy", {T(""), I(1), I(1)}, "String:"},
      {"Copy", {T("甲乙"), I(1), I(2)}, "String:甲"},  // a double-byte character counts two
      {"Copy", {T("甲乙"), I(3), I(2)}, "String:乙"},
      {"Copy", {I(12345), I(2), I(2)}, "String:23"},   // the text form of a number
      {"Copy", {Nul(), I(1), I(2)}, "String:"},        // Null is the empty text
      {"Copy", {T("abc"), D(1.5), I(1)}, "String:b"},  // 1.5 rounds to 2
      {"Copy", {T("abc"), Nul(), I(1)}, kNullToInteger},
      {"Copy", {T("abc"), I(1), Nul()}, kNullToInteger},
      {"Copy",
       {T("abc"), D(3e9), I(1)},
       "! Overflow while converting variant of type (Double) into type (Integer)"},
  });
}

TEST_F(TextTest, DeleteRemovesBytesOrLeavesTheTextAsItIs) {
  Expect({
      {"Delete", {T("abcdef"), I(2), I(3)}, "String:aef"},
      {"Delete", {T("abc"), I(0), I(1)}, "String:abc"},  // an index below 1 deletes nothing
      {"Delete", {T("abc"), I(4), I(1)}, "String:abc"},
      {"Delete", {T("abc"), I(1), I(0)}, "String:abc"},
      {"Delete", {T("abc"), I(1), I(-2)}, "String:abc"},
      {"Delete", {T("abc"), I(2), I(2147483647)}, "String:a"},
      {"Delete", {T("abc"), I(3), I(5)}, "String:ab"},
      {"Delete", {T("甲乙"), I(3), I(2)}, "String:甲"},
      {"Delete", {T(""), I(1), I(1)}, "String:"},
      {"Delete", {Nul(), I(1), I(1)}, "String:"},
      {"Delete", {T("abc"), Nul(), I(1)}, kNullToInteger},
  });
}

TEST_F(TextTest, PosFindsTextOnlyWhereACharacterStarts) {
  Expect({
      {"Pos", {T("cd"), T("abcdef")}, "Integer:3"},
      {"Pos", {T("b"), T("abcb")}, "Integer:2"},
      {"Pos", {T("x"), T("abc")}, "Integer:0"},
      {"Pos", {T(""), T("abc")}, "Integer:0"},
      {"Pos", {T("abc"), T("")}, "Integer:0"},
      {"Pos", {T("abcd"), T("abc")}, "Integer:0"},
      // The second byte of 乙 is 'A' (41): only the 'A' of its own stands.
      {"Pos", {T("A"), T("乙A")}, "Integer:3"},
      {"Pos", {T("A"), T("乙")}, "Integer:0"},
      {"Pos", {T("乙"), T("甲乙")}, "Integer:3"},
      {"Pos", {I(5), T("x5")}, "Integer:2"},
      {"Pos", {Nul(), T("abc")}, "Integer:0"},
  });
}

TEST_F(TextTest, CasingChangesSingleByteLettersOnly) {
  Expect({
      {"UpperCase", {T("abcXYZ 1;")}, "String:ABCXYZ 1;"},
      {"LowerCase", {T("abcXYZ 1;")}, "String:abcxyz 1;"},
      // 字 is A6 72 ('r'), 兀 is A4 61 ('a'), 乙 is A4 41 ('A'): the second
      // bytes stay as they are.
      {"UpperCase", {T("字兀a")}, "String:字兀A"},
      {"LowerCase", {T("乙A")}, "String:乙a"},
      {"UpperCase", {T("")}, "String:"},
      {"UpperCase", {Nul()}, "String:"},
      {"LowerCase", {D(1.5)}, "String:1.5"},
  });
}

TEST_F(TextTest, TextsReadInPlaceAgreeWithConvertedTexts) {
  // A narrow ASCII argument is stored as its own bytes and read in place; a
  // wide one is converted first. Each case, with its texts given either way
  // (and mixed), gives the same outcome. 乙 is A4 41 ('A'), 兀 is A4 61
  // ('a'), 字 is A6 72 ('r'): their second bytes are never folded or found.
  struct Case {
    const char* routine;
    std::vector<const char*> texts;  // the text arguments, UTF-8
    std::vector<int32_t> numbers;    // the integer arguments after them
    const char* expected;
  };
  const Case cases[] = {
      {"UpperCase", {"item12"}, {}, "String:ITEM12"},
      {"UpperCase", {"a乙b兀字"}, {}, "String:A乙B兀字"},
      {"UpperCase", {"兀a"}, {}, "String:兀A"},
      {"LowerCase", {"ITEM"}, {}, "String:item"},
      {"LowerCase", {"乙A兀"}, {}, "String:乙a兀"},
      {"Pos", {"EM", "ITEM7"}, {}, "Integer:3"},
      {"Pos", {"t", "tem"}, {}, "Integer:1"},
      {"Pos", {"A", "乙A"}, {}, "Integer:3"},
      {"Pos", {"a", "兀"}, {}, "Integer:0"},
      {"Pos", {"r", "字"}, {}, "Integer:0"},
      {"Pos", {"乙", "abc"}, {}, "Integer:0"},
      {"Pos", {"", "abc"}, {}, "Integer:0"},
      {"Copy", {"ITEM12"}, {2, 3}, "String:TEM"},
      {"Copy", {"ab"}, {2, 9}, "String:b"},
      {"Copy", {"ab"}, {3, 1}, "String:"},
      {"Copy", {"a乙b"}, {2, 2}, "String:乙"},
      {"Copy", {"a乙b"}, {4, 1}, "String:b"},
  };
  auto wide = [](const char* utf8) {
    return lv::Variant::FromWide(lv::cp950::ToUtf16(Cp(utf8)));
  };
  for (const Case& c : cases) {
    // Bit k of `form` chooses the narrow or the wide form of text k.
    for (unsigned form = 0; form < (1u << c.texts.size()); ++form) {
      std::vector<lv::Variant> args;
      for (size_t k = 0; k < c.texts.size(); ++k)
        args.push_back((form >> k) & 1 ? wide(c.texts[k]) : T(c.texts[k]));
      for (int32_t n : c.numbers) args.push_back(I(n));
      EXPECT_EQ(Outcome(c.routine, args), c.expected) << c.routine << " " << c.texts[0] << " form "
                                                      << form;
    }
  }
}

TEST_F(TextTest, FormatHandsTheRestOfTheArgumentsToFormatVariant) {
  Expect({
      {"Format", {T("%d 元"), I(5)}, "String:5 元"},
      {"Format", {T("%s 和 %s"), T("甲"), T("乙")}, "String:甲 和 乙"},
      {"Format", {T("%.2f"), D(2.675)}, "String:2.68"},
      {"Format", {T("%5d|"), I(42)}, "String:   42|"},
      {"Format", {T("x"), I(1)}, "String:x"},  // no piece takes the argument
      {"Format", {I(7), I(1)}, "String:7"},    // the format text is a text form
      {"Format", {T("%s")}, "!  Format 函數至少需傳入兩個參數"},
      {"Format", {T("%s %s"), T("a")}, "! Variant or safe array index out of bounds"},
      {"Format", {T("%d"), T("a")}, "! Format '%d' invalid or incompatible with argument"},
  });
}

TEST_F(TextTest, FormatWithoutAnyArgumentFailsWithTheSameMessage) {
  // The call machinery always hands Format at least one argument; an empty
  // list is refused just the same.
  TCommandList none;
  TProcObj* format = funcs.FindProc("Format");
  ASSERT_NE(format, nullptr);
  try {
    format->FuncAddr(none);
    ADD_FAILURE() << "no error";
  } catch (const lv::Exception& e) {
    EXPECT_EQ(U8(e.Message()), " Format 函數至少需傳入兩個參數");
  }
}

}  // namespace
}  // namespace lvrt
