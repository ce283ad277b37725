#include "forms/drive_entries.h"

static char LowerLetter(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

std::string DriveEntryText(const DriveInfo& drive)
{
    std::string text(1, LowerLetter(drive.letter));
    text += ':';
    if (!drive.label.empty()) text += " [" + drive.label + "]";
    return text;
}

std::vector<DriveInfo> DrivesOfMask(unsigned long mask)
{
    std::vector<DriveInfo> drives;
    for (int i = 0; i < 26; ++i)
        if (mask & (1ul << i)) drives.push_back({(char)('a' + i), ""});
    return drives;
}

int FindDrive(const std::vector<DriveInfo>& drives, char letter)
{
    char wanted = LowerLetter(letter);
    for (size_t i = 0; i < drives.size(); ++i)
        if (LowerLetter(drives[i].letter) == wanted) return (int)i;
    return -1;
}

int DriveToSelect(const std::vector<DriveInfo>& drives, char keep, char fallback)
{
    if (drives.empty()) return -1;
    int found = keep ? FindDrive(drives, keep) : -1;
    if (found < 0 && fallback) found = FindDrive(drives, fallback);
    return found < 0 ? 0 : found;
}
