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
  FileResult cause;          // why the root is unreadable, or (immunized) why its page could not be read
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
RootReading ReadRoot(const std::string& root);
inline RootState ReadRootState(const std::string& root) { return ReadRoot(root).state; }
// The reading, and for an immunized root also the page: one more listing
// (of Con) and a read of the page. The state stays immunized whatever the
// page is: the directories are what protects.
RootReading ReadRootWithPage(const std::string& root);

// A root read for an operation that acts on what it read: the root and the
// folders of the tree stay open, with their listings, so that every step
// after acts on exactly the entries that were read, relative to their
// folders. Names meet the listings by the one rule of fileio/file_names.h:
// two directories that differ only in case, neither spelled Autorun.inf
// (or Con), leave the root unreadable with FE_AMBIGUOUS.
struct OpenedRoot {
  explicit OpenedRoot(const FileLayer& files) : files(files), root(files), autorun(files), inner(files) {}
  const FileLayer& files;
  OpenFolder root, autorun, inner;  // autorun and inner only when the reading found them as directories
  std::vector<DirEntry> rootEntries, autorunEntries, innerEntries;
  DirEntry autorunEntry{std::string(), false, 0}, innerEntry{std::string(), false, 0},
      pageEntry{std::string(), false, 0};
  std::vector<DirEntry> autorunFiles;  // every non-directory entry that reads as Autorun.inf
  RootReading reading;
};
// Opens and reads root into opened (whose layer it uses); withPage reads
// the page too.
void OpenAndReadRoot(const std::string& root, bool withPage, OpenedRoot* opened);
