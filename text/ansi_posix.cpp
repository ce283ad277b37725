// Hosts have no ANSI code page: UTF-8 when the bytes are valid UTF-8,
// otherwise Latin-1, which maps every byte to one character.
#include "text/ansi.h"

#include "text/utf8.h"

std::string Utf8FromAnsi(const std::string& ansi) {
  if (IsValidUtf8(ansi)) return ansi;
  std::string utf8;
  for (unsigned char c : ansi) AppendUtf8(&utf8, c);
  return utf8;
}
