// Drive discovery: what status lists without targets, and what
// --all-removable and watch take.
#pragma once
#include <vector>

#include "cli/target.h"

enum DriveChoice {
  EVERY_DRIVE,       // Windows: every drive letter in use; Linux: as below
  REMOVABLE_DRIVES,  // removable drives with a medium; Linux: file systems
                     // mounted from removable or USB block devices
};

std::vector<Target> DiscoverDrives(DriveChoice choice);
