// The detail of each event, its fourth string, worded here once for both
// programs: in English whatever language the user's interface speaks (the
// message table words the rest in the reader's), on one line, a drive as
// "E:", and a list of files cut to its first ones ("..., E:\\d9.lnk and
// 990 more") so that every event stays far within what the log takes.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "immunity/immunize.h"
#include "repair/worm_repair.h"

const std::size_t MOST_FILES_LISTED = 10;

// Where the paths of a detail lie: the root as the user reads it ("E:", or
// a command line's directory) and the separator of its parts.
struct ShownRoot {
  std::string root;
  char separator;
};

// A drive's root as the events show it: "E:" for 'e'.
ShownRoot DriveRoot(char letter);
// "E:\\Photos\\x.vbs" for "Photos/x.vbs": every '/' as the root's separator.
std::string ShownPath(const ShownRoot& root, const std::string& relative);

// The first MOST_FILES_LISTED paths joined by ", ", then " and N more".
std::string FilesDetail(const std::vector<std::string>& paths);
// A failed file step in English ("disk write-protected").
std::string CauseDetail(FileError cause);

// Events 2 and 4: why immunizing failed or was skipped.
std::string ImmunizeDetail(const ImmunizeOutcome& outcome, const ShownRoot& root);
// Events 11 and 12: the counts and suspicious files, or why it failed.
std::string RepairDetail(const RepairOutcome& outcome, const ShownRoot& root);
// Events 10 and 13: the files the decoys start, or the decoys when they
// start none.
std::string SuspiciousFilesDetail(const WormFindings& findings, const ShownRoot& root);
