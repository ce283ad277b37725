/*
 * Turns UTF-16 units into WTF-8 and back without losing lone surrogates. Both ways join or split
 * surrogate pairs by arithmetic and leave the rest to the UTF-8 helpers, and the way back refuses
 * a pair written as two halves, so each name has just one byte form.
 */
#include "text/wtf8.h"

#include <cstdint>

#include "text/utf8.h"

namespace {

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The three bytes of a surrogate's value at bytes[i] (ED A0..BF 80..BF).
bool SurrogateAt(const std::string& bytes, std::size_t i, std::uint32_t* unit) {
  if (i + 2 >= bytes.size() || (unsigned char)bytes[i] != 0xED) return false;
  unsigned char second = (unsigned char)bytes[i + 1], third = (unsigned char)bytes[i + 2];
  if (second < 0xA0 || second > 0xBF || third < 0x80 || third > 0xBF) return false;
  *unit = Utf8CodePoint(bytes, i, 3);
  return true;
}

}  // namespace

std::string Wtf8FromUtf16(const std::u16string& units) {
  std::string bytes;
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t unit = units[i];
    if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      AppendUtf8(&bytes, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
      ++i;
    } else {
      AppendUtf8(&bytes, unit);  // a lone surrogate too: its value's three bytes
    }
  }
  return bytes;
}

// On false, *units keeps what was decoded before the bad bytes.
bool Utf16FromWtf8(const std::string& bytes, std::u16string* units) {
  units->clear();
  bool afterHigh = false;  // the last unit was a lone high surrogate
  for (std::size_t i = 0, bad; i < bytes.size();) {
    std::uint32_t unit;
    // Tried first, because Utf8SequenceLength rejects surrogates and would end the conversion.
    if (SurrogateAt(bytes, i, &unit)) {
      if (afterHigh && IsLowSurrogate(unit)) return false;  // a pair has its four-byte form
      units->push_back((char16_t)unit);
      afterHigh = IsHighSurrogate(unit);
      i += 3;
      continue;
    }
    std::size_t length = Utf8SequenceLength(bytes, i, &bad);
    if (length == 0) return false;
    std::uint32_t code = Utf8CodePoint(bytes, i, length);
    if (code >= 0x10000) {
      units->push_back((char16_t)(0xD800 + ((code - 0x10000) >> 10)));
      units->push_back((char16_t)(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units->push_back((char16_t)code);
    }
    // A character in between separates the halves, so a later low surrogate is a lone one again.
    afterHigh = false;
    i += length;
  }
  return true;
}
