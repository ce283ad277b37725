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

#include <vector>

#include "fileio/file_layer.h"

// How a name from outside the listing (a shortcut's argument, Autorun.inf,
// Con) is found in it.
enum ListedMatch {
  LM_NOT_LISTED,  // no entry reads as that name
  LM_FOUND,       // the entry spelled exactly so, or else the one entry that folds to it
  LM_AMBIGUOUS    // several fold to it and none is spelled exactly so: which one is meant is not known
};
// Looks name up in entries, among those that wanted accepts (all when null).
ListedMatch FindListed(const std::vector<DirEntry>& entries, const std::string& name,
                       bool (*wanted)(const DirEntry& entry), const DirEntry** found);
