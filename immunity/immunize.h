// Immunizing a root: occupying the name Autorun.inf with a directory, with a
// directory Con and a small page inside it. One operation for every front
// end; its options choose the rules, its outcome tells what was found, what
// was done and where a failure stopped it.
#pragma once
#include <string>

#include "fileio/file_layer.h"
#include "immunity/root_state.h"

struct ImmunizeOptions {
  // Read the root first: an immunized root stays as it is unless its page
  // is missing or cut short (then the page is written whole; a page that is
  // a link stays as it is), a half-made tree (Autorun.inf without Con) is
  // completed, one with a file or link named Con fails (FE_EXISTS, FE_LINK)
  // without a change, an Autorun.inf file or link refuses the run unless
  // deleteAutorunFiles. Without it the tree is made outright and the run
  // fails where the name Autorun.inf is taken.
  bool readFirst;
  // With readFirst: delete every file that Windows reads as Autorun.inf
  // (every case variant on a case-sensitive file system; a link itself,
  // never its target) and immunize.
  bool deleteAutorunFiles;
  // Only delete the file Autorun.inf (also a read-only, hidden or system
  // one, or a link, never its target); make nothing.
  bool deleteOnly;
};

enum ImmunizeResult {
  IR_IMMUNIZED,          // the tree was made, or completed (also just its page), whole
  IR_ALREADY_IMMUNIZED,  // read first and found immunized: nothing changed
  IR_AUTORUN_FILE,       // read first and refused: an Autorun.inf file is in the way
  IR_FILE_DELETED,       // deleteOnly: the file Autorun.inf is gone
  IR_FAILED              // a step failed; what the steps before it made stays
};

// The step of a run, for telling where a failure stopped it.
enum ImmunizeStep {
  IS_READING_ROOT,
  IS_DELETING_AUTORUN_FILE,
  IS_MAKING_AUTORUN,  // nothing of the tree is made yet
  IS_MAKING_INNER,    // Autorun.inf is there, Con is not
  IS_OPENING_PAGE,    // Con is there, the page is not
  IS_WRITING_PAGE     // the page is there, cut short
};

struct ImmunizeOutcome {
  ImmunizeResult result;
  RootReading found;          // the root as read first, page included (readFirst only)
  bool completed;             // a half-made tree, or its page, was completed
  bool deletedAutorunFiles;   // files named Autorun.inf were deleted first (also when a later one failed)
  FileResult cause;            // for IR_FAILED
  ImmunizeStep failedStep;    // for IR_FAILED
};

// What a run that reads first refuses unless deleteAutorunFiles: any file
// that Windows reads as Autorun.inf, also one beside an Autorun.inf directory.
inline bool AutorunFileInTheWay(const RootReading& reading) { return !reading.autorunFiles.empty(); }

// root: "L:" for a drive, or a directory path without a closing slash.
ImmunizeOutcome ImmunizeRoot(const std::string& root, const ImmunizeOptions& options);

// The steps of a run, for tests that build a tree: makes root/Autorun.inf/Con/
// and its page, stopping at the first failing step and leaving what was
// made before it.
FileResult WriteImmunity(const std::string& root);
