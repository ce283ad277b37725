// The page that immunizing writes into Con, and how a file on a medium
// compares with it: reading a root and undoing an immunity go by the same
// comparison.
#pragma once
#include <string>

#include "fileio/file_layer.h"

enum PageState {
  PS_NOT_READ,   // not looked at: only the state was asked for, or Con could not be listed
  PS_WHOLE,      // the page as immunizing writes it
  PS_MISSING,    // Con holds no page
  PS_CUT_SHORT,  // the start of the page (also an empty file), as a run cut off leaves it
  PS_OTHER,      // something else under its name: other bytes, a longer file, a directory
  PS_LINK        // a link under its name: never read or written through
};

// The listed file in folder: PS_WHOLE, PS_CUT_SHORT, PS_LINK for a link,
// or PS_OTHER (also when it cannot be read, or is longer than the page).
PageState ComparePage(const FileLayer& files, FolderHandle folder, const DirEntry& entry);
