// Reads a root's protection from one listing of the root and, when there is
// an Autorun.inf directory, one of that directory (and of Con for the page),
// each folder opened from the one it was listed in.
#include "immunity/root_state.h"

#include <algorithm>

#include "fileio/file_names.h"
#include "immunity/immunity_names.h"

namespace {

bool IsFolder(const DirEntry& entry) { return entry.isDirectory && !entry.isLink; }
bool IsNoFolder(const DirEntry& entry) { return !IsFolder(entry); }

void Unreadable(OpenedRoot* opened, FileResult cause) {
  opened->reading.state = RS_UNREADABLE;
  opened->reading.cause = cause;
}

// The page inside the open Con, by the name rule.
FileResult ReadPage(OpenedRoot* opened) {
  RootReading& reading = opened->reading;
  FileResult cause = opened->files.listFolder(opened->inner.get(), &opened->innerEntries);
  if (cause != FE_OK) return cause;
  const DirEntry* page;
  ListedMatch match = FindListed(opened->innerEntries, IMMUNE_PAGE_NAME, nullptr, &page);
  reading.page = match == LM_NOT_LISTED ? PS_MISSING : PS_OTHER;
  if (match != LM_FOUND) return FE_OK;
  opened->pageEntry = *page;
  reading.pageName = page->name;
  reading.page = page->isLink        ? PS_LINK
                 : page->isDirectory ? PS_OTHER
                                     : ComparePage(opened->files, opened->inner.get(), *page);
  return FE_OK;
}

}  // namespace

void OpenAndReadRoot(const std::string& root, bool withPage, OpenedRoot* opened) {
  const FileLayer& files = opened->files;
  RootReading& reading = opened->reading;
  reading = RootReading();
  FileResult cause = files.openRoot(root, opened->root.Receive());
  if (cause == FE_OK) cause = files.listFolder(opened->root.get(), &opened->rootEntries);
  if (cause != FE_OK) return Unreadable(opened, cause);
  for (const DirEntry& entry : opened->rootEntries) {
    if (IsNoFolder(entry) && SameFileName(entry.name, IMMUNE_AUTORUN_NAME)) {
      opened->autorunFiles.push_back(entry);
      reading.autorunFiles.push_back(entry.name);
    }
  }
  // Told in the order of their names, not in the file system's own (a hash
  // on ext4, the newest first on tmpfs).
  std::sort(reading.autorunFiles.begin(), reading.autorunFiles.end());
  // A case-sensitive file system may hold a directory and files of the
  // name; the directory tells more. A link is never a directory here: it is
  // in the way like a file.
  const DirEntry* autorun;
  ListedMatch match = FindListed(opened->rootEntries, IMMUNE_AUTORUN_NAME, IsFolder, &autorun);
  if (match == LM_AMBIGUOUS) return Unreadable(opened, FileResult(FE_AMBIGUOUS));
  if (match == LM_NOT_LISTED) {
    if (opened->autorunFiles.empty()) return;
    FindListed(opened->autorunFiles, IMMUNE_AUTORUN_NAME, nullptr, &autorun);
    if (!autorun) autorun = &opened->autorunFiles.front();
    opened->autorunEntry = *autorun;
    reading.autorunName = autorun->name;
    reading.autorunLink = autorun->isLink;
    reading.state = RS_AUTORUN_FILE;
    return;
  }
  opened->autorunEntry = *autorun;
  reading.autorunName = autorun->name;
  cause = files.openFolder(opened->root.get(), *autorun, opened->autorun.Receive());
  if (cause == FE_OK) cause = files.listFolder(opened->autorun.get(), &opened->autorunEntries);
  if (cause != FE_OK) return Unreadable(opened, cause);
  const DirEntry* inner;
  match = FindListed(opened->autorunEntries, IMMUNE_INNER_NAME, IsFolder, &inner);
  if (match == LM_AMBIGUOUS) return Unreadable(opened, FileResult(FE_AMBIGUOUS));
  reading.state = match == LM_FOUND ? RS_IMMUNIZED : RS_PARTIAL;
  if (match == LM_FOUND) {
    opened->innerEntry = *inner;
    reading.innerName = inner->name;
    reading.inner = IK_DIRECTORY;
    if (!withPage) return;
    // Con not read: the state stands (the directories are what protects),
    // and the cause tells why the page is not known.
    cause = files.openFolder(opened->autorun.get(), *inner, opened->inner.Receive());
    if (cause == FE_OK) cause = ReadPage(opened);
    reading.cause = cause;
  } else if (FindListed(opened->autorunEntries, IMMUNE_INNER_NAME, nullptr, &inner) != LM_NOT_LISTED) {
    reading.inner = inner && inner->isLink ? IK_LINK : IK_FILE;
  }
}

RootReading ReadRoot(const std::string& root) {
  OpenedRoot opened(ActiveFileLayer());
  OpenAndReadRoot(root, false, &opened);
  return opened.reading;
}

RootReading ReadRootWithPage(const std::string& root) {
  OpenedRoot opened(ActiveFileLayer());
  OpenAndReadRoot(root, true, &opened);
  return opened.reading;
}
