#include "forms/drive_scan.h"

#include <windows.h>

const int DriveLetterCount = 26;
const DWORD LabelBufferSize = MAX_PATH + 1;

// Every letter is asked: under Wine GetLogicalDrives keeps the drives that
// were there when Wine started, while GetDriveType sees a drive mapped or
// removed since, as it does on Windows.
static unsigned long ProbeDriveMask()
{
    unsigned long mask = 0;
    for (int i = 0; i < DriveLetterCount; ++i) {
        char root[] = {(char)('A' + i), ':', '\\', '\0'};
        if (GetDriveTypeA(root) != DRIVE_NO_ROOT_DIR) mask |= 1ul << i;
    }
    return mask;
}

static std::string VolumeLabel(char letter)
{
    char root[] = {letter, ':', '\\', '\0'};
    // A network drive may take seconds to answer; its letter is enough.
    if (GetDriveTypeA(root) == DRIVE_REMOTE) return std::string();
    char label[LabelBufferSize] = "";
    if (!GetVolumeInformationA(root, label, LabelBufferSize, nullptr, nullptr, nullptr, nullptr, 0))
        return std::string();
    return label;
}

std::vector<DriveInfo> ReadMachineDrives()
{
    // No "insert a disk" box for an empty floppy or card reader.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    std::vector<DriveInfo> drives = DrivesOfMask(ProbeDriveMask());
    for (DriveInfo& drive : drives) drive.label = VolumeLabel(drive.letter);
    SetErrorMode(oldMode);
    return drives;
}

char CurrentDriveLetter()
{
    char directory[MAX_PATH + 1] = "";
    DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    if (length < 2 || length > MAX_PATH || directory[1] != ':') return 0;
    char letter = directory[0];
    if (letter >= 'A' && letter <= 'Z') letter = (char)(letter - 'A' + 'a');
    return (letter >= 'a' && letter <= 'z') ? letter : 0;
}
