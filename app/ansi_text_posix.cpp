// Hosts have no ANSI code page: UTF-8 when the bytes are valid UTF-8,
// otherwise Latin-1, which maps every byte to one character.
#include "app/ansi_text.h"

namespace {

// Length of the valid UTF-8 sequence at bytes[i], 0 when there is none.
std::size_t Utf8SequenceLength(const unsigned char* bytes, std::size_t count, std::size_t i) {
  unsigned char lead = bytes[i];
  std::size_t length;
  unsigned long value;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) { length = 2; value = lead & 0x1F; }
  else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; value = lead & 0x0F; }
  else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; value = lead & 0x07; }
  else return 0;
  if (count - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((bytes[i + k] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (bytes[i + k] & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
      (value >= 0xD800 && value <= 0xDFFF))
    return 0;
  return length;
}

bool IsUtf8(const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count;) {
    std::size_t length = Utf8SequenceLength(bytes, count, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace

std::string AnsiToUtf8(const char* bytes, std::size_t count) {
  const unsigned char* data = (const unsigned char*)bytes;
  if (IsUtf8(data, count)) return std::string(bytes, count);
  std::string utf8;
  for (std::size_t i = 0; i < count; ++i) {
    if (data[i] < 0x80) {
      utf8 += (char)data[i];
    } else {
      utf8 += (char)(0xC0 | (data[i] >> 6));
      utf8 += (char)(0x80 | (data[i] & 0x3F));
    }
  }
  return utf8;
}
