#pragma once
#include <vector>

#include "forms/drive_entries.h"

// The drives of the machine now, in letter order, each with its kind and,
// unless it is a network drive, its volume label and, when describe is
// given, its state. No "insert a disk" box comes up for an empty slot.
std::vector<DriveInfo> ReadMachineDrives(DriveStateDescriber describe);

// Reads one drive's label and state again, as ReadMachineDrives does.
void ReadDriveDetails(DriveInfo& drive, DriveStateDescriber describe);

// Reads the states of drives already read, without their labels again.
void ReadDriveStates(std::vector<DriveInfo>& drives, DriveStateDescriber describe);

// The kind of the drive of that letter now, as the list reads it.
DriveKind ReadDriveKind(char letter);

// The process's current drive letter, lower case, or 0 (a UNC directory).
char CurrentDriveLetter();
