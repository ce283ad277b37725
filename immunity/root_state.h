// What an immunized root looks like, read back: the one place that tells a
// drive's or a directory's protection, for the window and the command line.
#pragma once
#include <string>
#include <vector>

#include "fileio/file_layer.h"
#include "immunity/immunity_page.h"

// Links are never followed: a link named Autorun.inf is in the way like a
// file, and a link named Con or like the page is content that immunizing
// did not make.
enum RootState {
  RS_IMMUNIZED,      // Autorun.inf is a directory holding the directory Con
  RS_PARTIAL,        // Autorun.inf is a directory without the directory Con
  RS_AUTORUN_FILE,   // Autorun.inf is a file, or a link
  RS_NOT_IMMUNIZED,  // nothing named Autorun.inf
  RS_UNREADABLE,     // the root cannot be listed
  RS_STATE_COUNT
};

// What stands under the name Con inside an Autorun.inf directory.
enum InnerKind {
  IK_NONE,       // nothing: a half-made tree that immunizing completes
  IK_DIRECTORY,  // the directory Con
  IK_FILE,       // a file: the tree cannot be completed
  IK_LINK        // a link: the tree cannot be completed, and it is not followed
};

struct RootReading {
  RootState state = RS_NOT_IMMUNIZED;
  FileResult cause;          // why the root is unreadable; FE_OK otherwise
  std::string autorunName;  // the name found for Autorun.inf, in its own case
  bool autorunLink = false; // that entry is a link
  InnerKind inner = IK_NONE; // under the name Con, for an Autorun.inf directory
  std::string innerName;    // the name found for the directory Con, in its own case
  // Every file that Windows reads as Autorun.inf: a case-sensitive file
  // system may hold several, and an Autorun.inf directory beside them.
  std::vector<std::string> autorunFiles;
  PageState page = PS_NOT_READ; // the page in Con, read by ReadRootWithPage only
  std::string pageName;     // the name found for the page, in its own case
};

// root: "L:" for a drive, or a directory path without a closing slash.
// autorunEntries, when given, receives the listing of the Autorun.inf
// directory that the reading made (none when there is no such directory).
RootReading ReadRoot(const std::string& root, std::vector<DirEntry>* autorunEntries = nullptr);
inline RootState ReadRootState(const std::string& root) { return ReadRoot(root).state; }
// The reading, and for an immunized root also the page: one more listing
// (of Con) and a read of the page. The state stays immunized whatever the
// page is: the directories are what protects.
RootReading ReadRootWithPage(const std::string& root);
