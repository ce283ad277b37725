// Undoing what the shortcut worm did to a root: hidden entries shown again,
// decoy shortcuts deleted, the files they start shown and reported but
// never deleted or changed otherwise. A link is never changed: hidden links
// of the root are reported (findings.links), and nothing inside a linked
// folder is looked at.
#pragma once
#include <string>
#include <vector>

#include "repair/worm_findings.h"
#include "fileio/file_layer.h"

enum RepairResult {
  RP_REPAIRED,  // something was shown again or deleted (or would be, in a dry run)
  RP_CLEAN,     // no hidden entry and no decoy was found: nothing changed
  RP_FAILED     // the root could not be read, its file system keeps no hidden and system marks
                // (findings.unmarkedFileSystem: nothing changed), or a step failed; what went
                // before it stays done
};

struct RepairOutcome {
  RepairResult result;
  FileResult cause;                     // for RP_FAILED
  std::string failedPath;              // for RP_FAILED after the inspection: the step's path below the root
  WormFindings findings;               // what the inspection found
  std::vector<std::string> shownAgain; // paths below the root whose hidden and system marks went
  std::vector<std::string> deleted;    // decoys deleted
  std::vector<std::string> blankNamed; // entries of the root shown again whose names show nothing
  // The bound on shortcuts read cut the inspection short: the decoys found
  // were deleted and the hidden entries left hidden, so that the next run
  // finds the rest beside them; run the repair again to finish it.
  bool unfinished = false;
};

// root: "L:" for a drive, or a directory path without a closing slash.
// Deletes every decoy, then clears hidden and system (other attributes stay)
// of every hidden entry and payload; stops at the first failing step (an
// entry that the file layer finds a link is no failure: it joins
// findings.links, unchanged). Names
// are kept, blank ones too: the outcome lists those for the owner. A dry
// run changes nothing and fills the outcome with what would be done.
RepairOutcome RepairRoot(const std::string& root, bool dryRun);

// A path below the root as the user reads it: "k:\\x.vbs".
std::string DisplayPath(const std::string& root, const std::string& relative);
