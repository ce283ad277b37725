// Names as Windows keeps them, carried as WTF-8 from the listing to the
// change: a lone surrogate comes back unchanged and never merges with
// U+FFFD, which the system would take for another name.
#include <string>

#include "gtest/gtest.h"
#include "text/wtf8.h"

namespace {

TEST(Wtf8Names, EveryUnitSequenceGoesThereAndBackUnchanged) {
  const std::u16string names[] = {
      u"plain", u"\u5DE5\u4F5C\u6587\u6863", u"\U0001F4C1 photos",  // a pair: one four-byte sequence
      std::u16string(u"x") + (char16_t)0xD800 + u"y",                // lone high surrogate
      std::u16string(u"x") + (char16_t)0xDC00,                       // lone low surrogate
      std::u16string(1, (char16_t)0xDBFF) + (char16_t)0xDBFF,        // two high ones: no pair
      std::u16string(1, (char16_t)0xDC00) + (char16_t)0xD800,        // low before high: no pair
      u"x\uFFFDy",
  };
  for (const std::u16string& name : names) {
    std::u16string back;
    ASSERT_TRUE(Utf16FromWtf8(Wtf8FromUtf16(name), &back));
    EXPECT_EQ(back, name);
  }
  // Distinct names stay distinct; a well-formed one is plain UTF-8.
  EXPECT_NE(Wtf8FromUtf16(names[3]), Wtf8FromUtf16(names[7]));
  EXPECT_EQ(Wtf8FromUtf16(names[3]), "x\xED\xA0\x80y");
  EXPECT_EQ(Wtf8FromUtf16(names[2]), "\xF0\x9F\x93\x81 photos");
}

TEST(Wtf8Names, BytesThatAreNoNameAreRefused) {
  std::u16string units;
  for (const char* bytes : {"\xFF", "x\xC3", "\xC0\xAF", "\xF4\x90\x80\x80",
                            "\xED\xA0\xBD\xED\xB3\x81"})  // a pair written as two halves
    EXPECT_FALSE(Utf16FromWtf8(bytes, &units)) << bytes;
}

}  // namespace
