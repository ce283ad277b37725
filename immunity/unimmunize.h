// Undoing an immunity: removes exactly what immunizing made, and refuses
// when anything else is inside.
#pragma once
#include <string>

#include "fileio/file_layer.h"

enum RemoveResult {
  RR_REMOVED,        // the page, Con and Autorun.inf are gone
  RR_NOT_IMMUNIZED,  // no Autorun.inf directory: nothing changed
  RR_FOREIGN,        // something immunizing did not make is inside: nothing removed
  RR_FAILED          // a file step failed; what went before it stays removed
};

struct RemoveOutcome {
  RemoveResult result;
  FileResult cause;          // for RR_FAILED
  std::string foreignPath;  // for RR_FOREIGN: the first entry found that is not ours
};

// root: "L:" for a drive, or a directory path without a closing slash.
RemoveOutcome RemoveImmunity(const std::string& root);
