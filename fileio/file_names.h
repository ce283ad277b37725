// Names and drive letters as Windows reads them, whatever the file system here.
#pragma once
#include <string>

#include "text/ascii.h"

// Names compare as Windows compares them: without regard to ASCII case.
inline bool SameFileName(const std::string& a, const std::string& b) {
  return SameIgnoringAsciiCase(a, b);
}
// The name in the one case that SameFileName compares in, for keys and sorting.
inline std::string FoldedName(const std::string& name) { return AsciiLowered(name); }

// Only a single ASCII letter makes a drive path; anything else would name
// some other place (a relative path, a device, a longer path).
inline bool IsDriveLetter(const std::string& letter) {
  return letter.size() == 1 && IsAsciiLetter(letter[0]);
}
