// Entries of the drive list: each begins with the lower-case drive letter
// and a colon, which is all the immunize command reads from it.
#pragma once
#include <string>
#include <vector>

struct DriveInfo {
    char letter;        // 'a' to 'z'
    std::string label;  // volume label in the process's ANSI code page, may be empty
};

// "c:" or "c: [label]".
std::string DriveEntryText(const DriveInfo& drive);

// The drives of a letter mask (bit 0 = a:), in letter order, without labels.
std::vector<DriveInfo> DrivesOfMask(unsigned long mask);

// Position of the drive with that letter (either case), or -1.
int FindDrive(const std::vector<DriveInfo>& drives, char letter);

// The drive to select after a reading: the one kept if it is still there,
// else the fallback, else the first; -1 for no drives.
int DriveToSelect(const std::vector<DriveInfo>& drives, char keep, char fallback);
