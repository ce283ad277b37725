/*
 * Measures, decodes, checks and writes UTF-8. Utf8SequenceLength does all the checking;
 * Utf8CodePoint trusts the length it is given, so measuring comes first.
 */
#include "text/utf8.h"

std::size_t Utf8SequenceLength(const std::string& text, std::size_t i, std::size_t* bad) {
  unsigned char c = (unsigned char)text[i];
  std::size_t length;
  unsigned int low = 0x80, high = 0xBF;  // range of the second byte
  *bad = 1;
  if (c < 0x80) return 1;
  // C0 and C1 are left out, as they could only begin overlong forms.
  if (c >= 0xC2 && c <= 0xDF) length = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    // The second byte's range shuts out overlong forms after E0 and F0, surrogates after ED, and
    // values past U+10FFFF after F4.
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Each accepted byte extends *bad: E2 82 41 returns 0 with *bad at 2, so the caller resumes at
  // 41.
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= text.size()) return 0;
    unsigned char next = (unsigned char)text[i + k];
    if (next < (k == 1 ? low : 0x80u) || next > (k == 1 ? high : 0xBFu)) return 0;
    *bad = k + 1;
  }
  return length;
}

std::uint32_t Utf8CodePoint(const std::string& text, std::size_t i, std::size_t length) {
  // Indexed by length, it strips the lead byte's marker bits: E2 82 AC gives 2, then 0x82, then
  // 0x20AC.
  static const unsigned char LEAD_MASK[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  std::uint32_t code = (unsigned char)text[i] & LEAD_MASK[length];
  for (std::size_t k = 1; k < length; ++k) code = (code << 6) | ((unsigned char)text[i + k] & 0x3Fu);
  return code;
}

bool IsValidUtf8(const std::string& text) {
  for (std::size_t i = 0, bad; i < text.size();) {
    std::size_t length = Utf8SequenceLength(text, i, &bad);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Surrogate values aren't refused but take the three-byte branch, which the WTF-8 code relies on.
void AppendUtf8(std::string* out, std::uint32_t code) {
  if (code < 0x80) {
    *out += (char)code;
  } else if (code < 0x800) {
    *out += (char)(0xC0 | (code >> 6));
    *out += (char)(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += (char)(0xE0 | (code >> 12));
    *out += (char)(0x80 | ((code >> 6) & 0x3F));
    *out += (char)(0x80 | (code & 0x3F));
  } else {
    *out += (char)(0xF0 | (code >> 18));
    *out += (char)(0x80 | ((code >> 12) & 0x3F));
    *out += (char)(0x80 | ((code >> 6) & 0x3F));
    *out += (char)(0x80 | (code & 0x3F));
  }
}
