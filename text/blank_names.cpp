#include "text/blank_names.h"

#include <cstdint>

#include "text/utf8.h"

namespace {

struct CodeRange {
  std::uint32_t first, last;
};

// Characters that show nothing, from the Unicode Character Database (15.0): the
// general categories Zs, Zl, Zp, Cc and Cf (UnicodeData.txt), with the
// default-ignorable code points (DerivedCoreProperties.txt,
// Default_Ignorable_Code_Point) and the blanks drawn as empty cells, the
// Hangul fillers and the braille blank. Left out are the Cf characters that
// are drawn as signs: U+0600-0605, U+06DD, U+070F, U+0890-0891, U+08E2,
// U+110BD and U+110CD.
const CodeRange INVISIBLE_RANGES[] = {
    {0x0000, 0x0020},    // controls, space
    {0x007F, 0x00A0},    // delete, C1 controls, no-break space
    {0x00AD, 0x00AD},    // soft hyphen
    {0x034F, 0x034F},    // combining grapheme joiner
    {0x061C, 0x061C},    // Arabic letter mark
    {0x115F, 0x1160},    // Hangul choseong and jungseong fillers
    {0x1680, 0x1680},    // Ogham space mark
    {0x17B4, 0x17B5},    // Khmer inherent vowels
    {0x180B, 0x180F},    // Mongolian variation selectors, vowel separator
    {0x2000, 0x200F},    // en quad to hair space, zero-width space and joiners, marks
    {0x2028, 0x202F},    // line and paragraph separators, embeddings, narrow no-break space
    {0x205F, 0x206F},    // medium mathematical space, word joiner, invisible operators, isolates
    {0x2800, 0x2800},    // braille pattern blank
    {0x3000, 0x3000},    // ideographic space
    {0x3164, 0x3164},    // Hangul filler
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFEFF, 0xFEFF},    // zero-width no-break space
    {0xFFA0, 0xFFA0},    // halfwidth Hangul filler
    {0xFFF0, 0xFFFB},    // unassigned ignorables, interlinear annotation controls
    {0x13430, 0x1343F},  // Egyptian hieroglyph format controls
    {0x1BCA0, 0x1BCA3},  // shorthand format controls
    {0x1D173, 0x1D17A},  // musical symbol format controls
    {0xE0000, 0xE0FFF},  // tags, variation selectors supplement
};

bool IsInvisible(std::uint32_t code) {
  for (const CodeRange& range : INVISIBLE_RANGES) {
    if (code >= range.first && code <= range.last) return true;
  }
  return false;
}

const std::uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

// The code point at text[*i], moving *i past it; an ill-formed sequence
// reads as U+FFFD.
std::uint32_t NextCodePoint(const std::string& text, std::size_t* i) {
  std::size_t bad;
  std::size_t length = Utf8SequenceLength(text, *i, &bad);
  if (length == 0) {
    *i += bad;
    return REPLACEMENT_CHARACTER;
  }
  std::uint32_t code = Utf8CodePoint(text, *i, length);
  *i += length;
  return code;
}

}  // namespace

bool HasNoVisibleCharacter(const std::string& utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    if (!IsInvisible(NextCodePoint(utf8, &i))) return false;
  }
  return true;
}

std::string CodePointsOf(const std::string& utf8) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    std::uint32_t code = NextCodePoint(utf8, &i);
    std::string digits;
    for (; code != 0 || digits.size() < 4; code >>= 4) digits.insert(digits.begin(), HEX[code & 0xF]);
    out += (out.empty() ? "U+" : " U+") + digits;
  }
  return out;
}
