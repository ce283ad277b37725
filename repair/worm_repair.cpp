// Decoys first, attributes after: a repair cut short by a failing step
// leaves every entry it did not show still hidden and every decoy it did
// not delete still beside its hidden entry, so that the next repair finds
// and finishes both. (Shown first, an entry would no longer mark its
// decoy as one.)
#include "repair/worm_repair.h"

#include <set>

#include "fileio/file_names.h"
#include "repair/stick_walk.h"
#include "text/blank_names.h"

namespace {

// What SetFileAttributes accepts; the others (directory, reparse point,
// compressed ...) are reported by the listing but cannot be set.
// Besides read-only, hidden and system: archive, normal, temporary, offline
// and not content-indexed.
const std::uint32_t SETTABLE_ATTRIBUTES = ATTRIBUTE_READ_ONLY | ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM |
                                          0x20 | 0x80 | 0x100 | 0x1000 | 0x2000;

// The hidden entries, then the payloads that are not among them; a decoy
// that was hidden too is gone by then.
std::vector<RootItem> ItemsToShow(const WormFindings& findings) {
  std::set<std::string> taken;  // paths as listed: the decoys, then each item as it is taken
  for (const RootItem& decoy : findings.decoys) taken.insert(decoy.path);
  std::vector<RootItem> items;
  for (const std::vector<RootItem>* list : {&findings.hidden, &findings.payloads}) {
    for (const RootItem& item : *list) {
      if (taken.insert(item.path).second) items.push_back(item);
    }
  }
  return items;
}

// The entries of the root shown again that look nameless.
void ListBlankNamed(RepairOutcome* outcome) {
  for (const std::string& path : outcome->shownAgain) {
    if (path.find('/') == std::string::npos && HasNoVisibleCharacter(path))
      outcome->blankNamed.push_back(path);
  }
}

void Fail(RepairOutcome* outcome, FileResult cause, const std::string& path) {
  ListBlankNamed(outcome);
  outcome->result = RP_FAILED;
  outcome->cause = cause;
  outcome->failedPath = path;
}

// The open folder of an item, where the walk reached it.
FolderHandle FolderOf(const StickWalk& walk, const RootItem& item) {
  auto folder = walk.folders.find(item.folder);
  return folder == walk.folders.end() ? NO_FOLDER : folder->second.handle;
}

}  // namespace

RepairOutcome RepairRoot(const std::string& root, bool dryRun) {
  StickWalk walk(ActiveFileLayer());
  const FileLayer& files = walk.files;
  RepairOutcome outcome{RP_CLEAN, FE_OK, std::string(), WormFindings(), {}, {}, {}};
  outcome.findings.cause = OpenStick(root, &walk);
  if (outcome.findings.cause != FE_OK) {
    Fail(&outcome, outcome.findings.cause, "");
    return outcome;
  }
  outcome.findings = InspectStick(&walk);
  if (!outcome.findings.unmarkedFileSystem.empty()) {
    Fail(&outcome, FE_OK, "");
    return outcome;
  }
  if (outcome.findings.hidden.empty() && outcome.findings.decoys.empty()) return outcome;  // links told as found

  for (const RootItem& decoy : outcome.findings.decoys) {
    FileResult cause = dryRun ? FileResult() : files.deleteFile(FolderOf(walk, decoy), decoy.entry);
    if (cause != FE_OK) {
      Fail(&outcome, cause, decoy.path);
      return outcome;
    }
    outcome.deleted.push_back(decoy.path);
  }
  // Shortcuts left unread stand beside the hidden entries still: shown now,
  // those entries would no longer mark them as decoys. The next run reads
  // them, and the run that reads them all shows the entries again.
  if ((outcome.findings.limits & LIMIT_SHORTCUTS) && !outcome.deleted.empty()) {
    outcome.unfinished = true;
    outcome.result = RP_REPAIRED;
    return outcome;
  }
  for (const RootItem& item : ItemsToShow(outcome.findings)) {
    std::uint32_t shown = item.attributes & SETTABLE_ATTRIBUTES & ~(ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM);
    FileResult cause = dryRun ? FileResult() : files.setAttributes(FolderOf(walk, item), item.entry, shown);
    if (cause == FE_LINK) {  // a link that the listing did not tell
      outcome.findings.links.push_back(item);
      continue;
    }
    if (cause != FE_OK) {
      Fail(&outcome, cause, item.path);
      return outcome;
    }
    outcome.shownAgain.push_back(item.path);
  }
  ListBlankNamed(&outcome);
  outcome.result = RP_REPAIRED;
  return outcome;
}

std::string DisplayPath(const std::string& root, const std::string& relative) {
  std::string path = root + "\\" + relative;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}
