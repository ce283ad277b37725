// Entries of the drive list: each begins with the lower-case drive letter
// and a colon, which is all the immunize command reads from it; the volume
// label, the drive's kind and its state follow.
#pragma once
#include <string>
#include <vector>

const int DriveLetterCount = 26;  // a: to z:

enum DriveKind { UnknownDrive, RemovableDrive, FixedDrive, NetworkDrive, CdRomDrive, RamDisk };
const int DriveKindCount = RamDisk + 1;

struct DriveInfo {
    char letter;        // 'a' to 'z'
    std::string label;  // volume label, UTF-8, may be empty
    DriveKind kind;
    std::string state;  // UTF-8 words on the drive's protection, may be empty
};

// Words on a drive's protection for its entry (UTF-8, "" for none); the
// application gives them, the list knows nothing of what they mean.
typedef std::string (*DriveStateDescriber)(char letter);

// The kind in words, "" for a kind the system does not know.
const char* DriveKindText(DriveKind kind);
// The words of each kind in the application's language (Simplified Chinese
// until it says); the table must outlive the lists.
void SetDriveKindWords(const char* const words[DriveKindCount]);

// Whether the drive's label and state are read: a network drive may take
// seconds to answer, so its letter and kind are enough.
bool DriveIsRead(DriveKind kind);

// UTF-8: "c:", then " [label]", the kind and the state, each when known.
std::string DriveEntryText(const DriveInfo& drive);

// The drives of a letter mask (bit 0 = a:), in letter order, without labels.
std::vector<DriveInfo> DrivesOfMask(unsigned long mask);

// Position of the drive with that letter (either case), or -1.
int FindDrive(const std::vector<DriveInfo>& drives, char letter);

// The drive to select after a reading: the one kept if it is still there,
// else the fallback, else the first; -1 for no drives.
int DriveToSelect(const std::vector<DriveInfo>& drives, char keep, char fallback);

// The letters of a unit mask (bit 0 = a:), in letter order, lower case;
// bits past z are no drives.
std::string LettersOfMask(unsigned long mask);
