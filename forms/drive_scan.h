#pragma once
#include <vector>

#include "forms/drive_entries.h"

// The drives of the machine now, in letter order, with their volume labels.
std::vector<DriveInfo> ReadMachineDrives();

// The process's current drive letter, lower case, or 0 (a UNC directory).
char CurrentDriveLetter();
