// Reads a root's protection from one listing of the root and, when there is
// an Autorun.inf directory, one of that directory.
#include "immunity/root_state.h"

#include <vector>

#include "fileio/file_names.h"
#include "immunity/immunity_names.h"

namespace {

// The first match wins. The result points into entries, so it holds only while that vector is
// unchanged.
const DirEntry* FindEntry(const std::vector<DirEntry>& entries, const char* name,
                          bool wantDirectory) {
  for (const DirEntry& entry : entries) {
    if (entry.isDirectory == wantDirectory && SameFileName(entry.name, name)) return &entry;
  }
  return nullptr;
}

}  // namespace

RootReading ReadRoot(const std::string& root, std::vector<DirEntry>* autorunEntries) {
  const FileLayer& files = ActiveFileLayer();
  std::vector<DirEntry> ownListing;
  std::vector<DirEntry>& inside = autorunEntries ? *autorunEntries : ownListing;
  // Cleared before anything can fail, so an early return never leaves the caller with an older
  // listing.
  inside.clear();
  RootReading reading;
  std::vector<DirEntry> entries;
  FileResult cause = files.listDirectory(root + "/", &entries);
  if (cause != FE_OK) {
    reading.state = RS_UNREADABLE;
    reading.cause = cause;
    return reading;
  }
  for (const DirEntry& entry : entries) {
    // Gathered before the directory is looked for, so these names are reported even when the state
    // turns out to be RS_IMMUNIZED.
    if (!entry.isDirectory && SameFileName(entry.name, IMMUNE_AUTORUN_NAME))
      reading.autorunFiles.push_back(entry.name);
  }
  // A case-sensitive file system may hold both; the directory tells more.
  // A link is never a directory here: it is in the way like a file.
  const DirEntry* autorun = FindEntry(entries, IMMUNE_AUTORUN_NAME, true);
  if (!autorun) autorun = FindEntry(entries, IMMUNE_AUTORUN_NAME, false);
  if (!autorun) return reading;
  reading.autorunName = autorun->name;
  reading.autorunLink = autorun->isLink;
  if (!autorun->isDirectory) {
    reading.state = RS_AUTORUN_FILE;
    return reading;
  }
  // The name goes in as it was listed, since a case-sensitive file system would not find it under
  // another spelling.
  cause = files.listDirectory(root + "/" + autorun->name + "/", &inside);
  if (cause != FE_OK) {
    // The same state as for a root that cannot be listed, but here autorunName is already set.
    reading.state = RS_UNREADABLE;
    reading.cause = cause;
    return reading;
  }
  const DirEntry* inner = FindEntry(inside, IMMUNE_INNER_NAME, true);
  // Only a directory named Con counts. A file or link of that name still gives RS_PARTIAL, and
  // reading.inner tells it from an empty place.
  reading.state = inner ? RS_IMMUNIZED : RS_PARTIAL;
  if (inner) {
    reading.innerName = inner->name;
    reading.inner = IK_DIRECTORY;
  } else if ((inner = FindEntry(inside, IMMUNE_INNER_NAME, false))) {
    reading.inner = inner->isLink ? IK_LINK : IK_FILE;
  }
  return reading;
}

RootReading ReadRootWithPage(const std::string& root) {
  RootReading reading = ReadRoot(root);
  if (reading.state != RS_IMMUNIZED) return reading;
  const FileLayer& files = ActiveFileLayer();
  std::string inner = root + "/" + reading.autorunName + "/" + reading.innerName + "/";
  std::vector<DirEntry> entries;
  if (files.listDirectory(inner, &entries) != FE_OK) return reading;
  // Set only once Con has been listed: a failed listing leaves PS_NOT_READ, so an unreadable Con
  // is not taken for one without a page.
  reading.page = PS_MISSING;
  for (const DirEntry& entry : entries) {
    if (!SameFileName(entry.name, IMMUNE_PAGE_NAME)) continue;
    reading.pageName = entry.name;
    // The link test comes first, so neither a link nor a directory is passed to ComparePage.
    reading.page = entry.isLink ? PS_LINK
                   : entry.isDirectory ? PS_OTHER
                   : ComparePage(files, inner + entry.name);
    break;
  }
  return reading;
}
