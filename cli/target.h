// A target as typed, resolved to the root that the immunize core takes.
#pragma once
#include <string>

#include "cli/cli_texts.h"
#include "fileio/file_layer.h"

struct Target {
  std::string shown;  // "E:" for a drive, a directory path as given
  std::string label;  // what begins its line: "E" for a drive, else as shown
  std::string root;   // "e:" for a drive, else a path without closing slash
  CliText problem;    // known before any file is touched (a path too long);
                      // TX_COUNT when none
};

// A drive letter in any typed form (Windows), or a directory path.
Target ResolveTarget(const std::string& typed);
// A directory found by drive discovery, shown as its path.
Target DirectoryTarget(const std::string& path);
// Why a target whose root could not be read is no usable directory (it is
// missing, or a file); TX_COUNT when it is one and the core's cause tells.
// Asked only after a failure, so that a good target costs no extra call.
CliText DiagnoseTarget(const Target& target);
// The file layer failed because a name was too long for the system.
bool IsPathTooLong(const FileResult& failure);
