// Undo in three steps: the page, then Con, then Autorun.inf. Everything is
// checked before the first step, so a refusal removes nothing; a link
// anywhere in the tree (Con, the page) is content that immunizing did not make.
#include "immunity/unimmunize.h"

#include <vector>

#include "fileio/file_names.h"
#include "immunity/immunity_names.h"
#include "immunity/immunity_page.h"
#include "immunity/root_state.h"

namespace {

// Ours is the page as immunizing writes it, or the start of it, as a run
// that was cut off leaves it.
bool IsOurPage(const FileLayer& files, const std::string& path) {
  PageState page = ComparePage(files, path);
  return page == PS_WHOLE || page == PS_CUT_SHORT;
}

RemoveOutcome Outcome(RemoveResult result, FileResult cause = FE_OK,
                      const std::string& foreign = std::string()) {
  return RemoveOutcome{result, cause, foreign};
}

}  // namespace

RemoveOutcome RemoveImmunity(const std::string& root) {
  const FileLayer& files = ActiveFileLayer();
  std::vector<DirEntry> entries;  // of Autorun.inf, as the reading found them
  RootReading reading = ReadRoot(root, &entries);
  if (reading.state == RS_UNREADABLE) return Outcome(RR_FAILED, reading.cause);
  if (reading.state != RS_IMMUNIZED && reading.state != RS_PARTIAL)
    return Outcome(RR_NOT_IMMUNIZED);

  std::string autorun = root + "/" + reading.autorunName;
  for (const DirEntry& entry : entries) {
    if (entry.name != reading.innerName || reading.innerName.empty())
      return Outcome(RR_FOREIGN, FE_OK, autorun + "/" + entry.name);
  }

  std::string inner = autorun + "/" + reading.innerName;
  std::string page;
  FileResult cause;
  if (!reading.innerName.empty()) {
    cause = files.listDirectory(inner + "/", &entries);
    if (cause != FE_OK) return Outcome(RR_FAILED, cause);
    for (const DirEntry& entry : entries) {
      std::string path = inner + "/" + entry.name;
      if (entry.isDirectory || entry.isLink || !page.empty() || !SameFileName(entry.name, IMMUNE_PAGE_NAME) ||
          !IsOurPage(files, path))
        return Outcome(RR_FOREIGN, FE_OK, path);
      page = path;
    }
  }

  if (!page.empty() && (cause = files.deleteFile(page)) != FE_OK) return Outcome(RR_FAILED, cause);
  if (!reading.innerName.empty() && (cause = files.removeDirectory(inner)) != FE_OK)
    return Outcome(RR_FAILED, cause);
  if ((cause = files.removeDirectory(autorun)) != FE_OK) return Outcome(RR_FAILED, cause);
  return Outcome(RR_REMOVED);
}
