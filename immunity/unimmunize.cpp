// Undo in three steps: the page, then Con, then Autorun.inf, each through
// the folder it was listed in. Everything is checked before the first step,
// so a refusal removes nothing; a link anywhere in the tree (Con, the page)
// is content that immunizing did not make.
#include "immunity/unimmunize.h"

#include <vector>

#include "fileio/file_names.h"
#include "immunity/immunity_names.h"
#include "immunity/immunity_page.h"
#include "immunity/root_state.h"

namespace {

RemoveOutcome Outcome(RemoveResult result, FileResult cause = FE_OK,
                      const std::string& foreign = std::string()) {
  return RemoveOutcome{result, cause, foreign};
}

}  // namespace

RemoveOutcome RemoveImmunity(const std::string& root) {
  const FileLayer& files = ActiveFileLayer();
  OpenedRoot opened(files);
  OpenAndReadRoot(root, false, &opened);
  const RootReading& reading = opened.reading;
  if (reading.state == RS_UNREADABLE) return Outcome(RR_FAILED, reading.cause);
  if (reading.state != RS_IMMUNIZED && reading.state != RS_PARTIAL) return Outcome(RR_NOT_IMMUNIZED);

  std::string autorun = root + "/" + reading.autorunName;
  for (const DirEntry& entry : opened.autorunEntries) {
    if (reading.innerName.empty() || entry.name != reading.innerName)
      return Outcome(RR_FOREIGN, FE_OK, autorun + "/" + entry.name);
  }

  std::string inner = autorun + "/" + reading.innerName;
  const DirEntry* page = nullptr;
  FileResult cause;
  if (!reading.innerName.empty()) {
    cause = files.openFolder(opened.autorun.get(), opened.innerEntry, opened.inner.Receive());
    if (cause == FE_OK) cause = files.listFolder(opened.inner.get(), &opened.innerEntries);
    if (cause != FE_OK) return Outcome(RR_FAILED, cause);
    for (const DirEntry& entry : opened.innerEntries) {
      // Ours is the page as immunizing writes it, or the start of it, as a
      // run that was cut off leaves it.
      PageState state = entry.isDirectory || entry.isLink || page || !SameFileName(entry.name, IMMUNE_PAGE_NAME)
                            ? PS_OTHER
                            : ComparePage(files, opened.inner.get(), entry);
      if (state != PS_WHOLE && state != PS_CUT_SHORT) return Outcome(RR_FOREIGN, FE_OK, inner + "/" + entry.name);
      page = &entry;
    }
  }

  if (page && (cause = files.deleteFile(opened.inner.get(), *page)) != FE_OK) return Outcome(RR_FAILED, cause);
  opened.inner.Close();
  if (!reading.innerName.empty() && (cause = files.removeFolder(opened.autorun.get(), opened.innerEntry)) != FE_OK)
    return Outcome(RR_FAILED, cause);
  opened.autorun.Close();
  if ((cause = files.removeFolder(opened.root.get(), opened.autorunEntry)) != FE_OK) return Outcome(RR_FAILED, cause);
  return Outcome(RR_REMOVED);
}
