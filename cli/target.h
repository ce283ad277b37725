// A target as typed, resolved to the root that the immunize core takes.
#pragma once
#include <string>

#include "cli/cli_texts.h"

struct Target {
  std::string shown;  // "E:" for a drive, a directory path as given
  std::string label;  // what begins its line: "E" for a drive, else as shown
  std::string root;   // "e:" for a drive, else a path without closing slash
  CliText problem;    // why the target cannot be used; TX_COUNT when it can
};

// A drive letter in any typed form (Windows), or a directory path.
Target ResolveTarget(const std::string& typed);
// A directory found by drive discovery, shown as its path.
Target DirectoryTarget(const std::string& path);
// The last failure of the file layer was a name too long for the system.
bool LastFailureWasPathTooLong();
