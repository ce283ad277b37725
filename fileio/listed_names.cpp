// The one rule by which a name from outside meets a listing.
#include "fileio/file_names.h"

ListedMatch FindListed(const std::vector<DirEntry>& entries, const std::string& name,
                       bool (*wanted)(const DirEntry& entry), const DirEntry** found) {
  const DirEntry* folded = nullptr;
  std::size_t foldedCount = 0;
  for (const DirEntry& entry : entries) {
    if (wanted && !wanted(entry)) continue;
    // An exact spelling wins at once, even after folded matches were counted, so it is never
    // ambiguous.
    if (entry.name == name) {
      *found = &entry;
      return LM_FOUND;
    }
    if (SameFileName(entry.name, name)) {
      folded = &entry;
      ++foldedCount;
    }
  }
  *found = foldedCount == 1 ? folded : nullptr;
  // With "A.txt" and "a.TXT" listed, asking for "a.txt" counts 2: LM_AMBIGUOUS, and *found is
  // null.
  return foldedCount == 0 ? LM_NOT_LISTED : foldedCount == 1 ? LM_FOUND : LM_AMBIGUOUS;
}
