/*
 * Words the drive list's entries and decides which one to select, working only on values passed in
 * and on the current table of kind words. A letter mask becomes letters, and these become drives
 * of unknown kind.
 */
#include "forms/drive_entries.h"

#include "text/ascii.h"


static const char* const KindTexts[DriveKindCount] = {
    /* UnknownDrive   */ "",
    /* RemovableDrive */ "可移动磁盘",
    /* FixedDrive     */ "本地磁盘",
    /* NetworkDrive   */ "网络驱动器",
    /* CdRomDrive     */ "光驱",
    /* RamDisk        */ "内存盘",
};

// One table serves all lists. Replacing it does not change entries already built.
static const char* const* KindWords = KindTexts;

void SetDriveKindWords(const char* const words[DriveKindCount])
{
    KindWords = words;
}

const char* DriveKindText(DriveKind kind)
{
    if (kind < UnknownDrive || kind > RamDisk) return "";
    return KindWords[kind];
}

bool DriveIsRead(DriveKind kind)
{
    return kind != NetworkDrive;
}

static void AppendWord(std::string& text, const std::string& word)
{
    if (!word.empty()) text += " " + word;
}

// A fixed drive 'C' labelled "Data" with no state gives "c: [Data] 本地磁盘"; empty parts add no
// space.
std::string DriveEntryText(const DriveInfo& drive)
{
    std::string text(1, AsciiLower(drive.letter));
    text += ':';
    if (!drive.label.empty()) text += " [" + drive.label + "]";
    AppendWord(text, DriveKindText(drive.kind));
    AppendWord(text, drive.state);
    return text;
}

std::vector<DriveInfo> DrivesOfMask(unsigned long mask)
{
    std::vector<DriveInfo> drives;
    for (char letter : LettersOfMask(mask)) drives.push_back({letter, "", UnknownDrive, ""});
    return drives;
}

std::string LettersOfMask(unsigned long mask)
{
    std::string letters;
    // Mask 5 has bits 0 and 2 set and gives "ac".
    for (int i = 0; i < DriveLetterCount; ++i)
        if (mask & (1ul << i)) letters += (char)('a' + i);
    return letters;
}

int FindDrive(const std::vector<DriveInfo>& drives, char letter)
{
    char wanted = AsciiLower(letter);
    for (size_t i = 0; i < drives.size(); ++i)
        if (AsciiLower(drives[i].letter) == wanted) return (int)i;
    return -1;
}

// A letter of 0 means no preference. For drives c and d, keep 'e' with fallback 'd' gives 1; with
// fallback 0 it gives 0.
int DriveToSelect(const std::vector<DriveInfo>& drives, char keep, char fallback)
{
    if (drives.empty()) return -1;
    int found = keep ? FindDrive(drives, keep) : -1;
    if (found < 0 && fallback) found = FindDrive(drives, fallback);
    return found < 0 ? 0 : found;
}
