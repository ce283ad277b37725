/*
 * Turns the outcomes of immunizing and repairing into one English string. Relative paths go
 * through Shown, which completes each against the root, and then through FilesDetail, which joins
 * and cuts them; the function for each kind of outcome puts its phrases around that list. Nothing
 * is kept between calls, so their order does not matter.
 */
#include "admin/event_details.h"

#include "text/ascii.h"

namespace {

const char LIST_JOIN[] = ", ";
const char PART_JOIN[] = "; ";

// Zero takes the plural form: 1 gives "1 shortcut", 0 gives "0 shortcuts".
std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::vector<std::string> Shown(const ShownRoot& root, const std::vector<std::string>& relative) {
  std::vector<std::string> paths;
  for (const std::string& path : relative) paths.push_back(ShownPath(root, path));
  return paths;
}

std::vector<std::string> Shown(const ShownRoot& root, const std::vector<RootItem>& items) {
  std::vector<std::string> paths;
  for (const RootItem& item : items) paths.push_back(ShownPath(root, item.path));
  return paths;
}

}  // namespace

ShownRoot DriveRoot(char letter) {
  return ShownRoot{std::string(1, AsciiUpper(letter)) + ":", '\\'};
}

std::string ShownPath(const ShownRoot& root, const std::string& relative) {
  // The separator is added even for an empty relative path, so root "E:" alone becomes "E:\\". The
  // loop below runs over the root too, so a '/' inside the root is also replaced.
  std::string path = root.root + root.separator + relative;
  for (char& c : path) {
    if (c == '/') c = root.separator;
  }
  return path;
}

std::string FilesDetail(const std::vector<std::string>& paths) {
  std::string listed;
  for (std::size_t i = 0; i < paths.size() && i < MOST_FILES_LISTED; ++i)
    listed += (i ? LIST_JOIN : "") + paths[i];
  // With 12 paths the loop lists indexes 0 to 9 and this adds " and 2 more"; with exactly 10
  // nothing is added, and no paths give "".
  if (paths.size() > MOST_FILES_LISTED) listed += " and " + std::to_string(paths.size() - MOST_FILES_LISTED) + " more";
  return listed;
}

std::string CauseDetail(FileError cause) {
  return FileErrorTextIn(ENGLISH, cause);
}

std::string ImmunizeDetail(const ImmunizeOutcome& outcome, const ShownRoot& root) {
  if (outcome.result != IR_AUTORUN_FILE) return CauseDetail(outcome.cause);
  std::string detail = "an Autorun.inf file is in the way";
  if (outcome.found.autorunFiles.empty()) return detail;
  return detail + ": " + FilesDetail(Shown(root, outcome.found.autorunFiles));
}

std::string RepairDetail(const RepairOutcome& outcome, const ShownRoot& root) {
  if (outcome.result == RP_FAILED) {
    // Checked before the cause, because the named file system tells more than the error's general
    // text.
    if (!outcome.findings.unmarkedFileSystem.empty())
      return "cannot read hidden and system marks on " + outcome.findings.unmarkedFileSystem + ", nothing changed";
    std::string detail = CauseDetail(outcome.cause);
    return outcome.failedPath.empty() ? detail : detail + ": " + ShownPath(root, outcome.failedPath);
  }
  // Each result other than RP_FAILED is worded here, so a repair that changed nothing reads as two
  // zero counts.
  std::string detail = Counted(outcome.shownAgain.size(), "hidden entry", "hidden entries") + " shown again, " +
                       Counted(outcome.deleted.size(), "shortcut", "shortcuts") + " deleted";
  if (!outcome.findings.payloads.empty())
    detail += PART_JOIN + std::string("suspicious files: ") + FilesDetail(Shown(root, outcome.findings.payloads));
  if (outcome.findings.limits) detail += PART_JOIN + std::string("the stick was read in part");
  if (outcome.unfinished) detail += PART_JOIN + std::string("not finished: run the repair again");
  return detail;
}

std::string SuspiciousFilesDetail(const WormFindings& findings, const ShownRoot& root) {
  return FilesDetail(Shown(root, findings.payloads.empty() ? findings.decoys : findings.payloads));
}
