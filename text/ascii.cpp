/*
 * Lowers and compares text byte by byte, changing only A to Z, so bytes of multi-byte characters
 * must match exactly.
 */
#include "text/ascii.h"

std::string AsciiLowered(const std::string& text) {
  std::string lowered;
  for (char c : text) lowered += AsciiLower(c);
  return lowered;
}

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}
