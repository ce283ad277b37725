/*
 * Reads the machine's drives: each letter is probed for its type, then label and state are filled
 * in where DriveIsRead allows. The public functions that read labels or states set a quiet error
 * mode first and put the old one back afterwards; the helpers with Quietly in their names rely on
 * that. A null describer leaves the states empty.
 */
#include "forms/drive_scan.h"

#include "text/win_text.h"

#include <windows.h>
#include "text/ascii.h"

const DWORD LabelBufferSize = MAX_PATH + 1;
// No "insert a disk" box for an empty floppy or card reader.
const UINT QuietErrorMode = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;

struct TypeKind {
    UINT type;
    DriveKind kind;
};

static const TypeKind TypeKinds[] = {
    {DRIVE_REMOVABLE, RemovableDrive}, {DRIVE_FIXED, FixedDrive}, {DRIVE_REMOTE, NetworkDrive},
    {DRIVE_CDROM, CdRomDrive},         {DRIVE_RAMDISK, RamDisk},
};

static DriveKind KindOfType(UINT type)
{
    for (const TypeKind& entry : TypeKinds)
        if (entry.type == type) return entry.kind;
    // A type outside the table, such as DRIVE_UNKNOWN, ends up here.
    return UnknownDrive;
}

DriveKind ReadDriveKind(char letter)
{
    char root[] = {letter, ':', '\\', '\0'};
    return KindOfType(GetDriveTypeA(root));
}

// Every letter is asked: under Wine GetLogicalDrives keeps the drives that
// were there when Wine started, while GetDriveType sees a drive mapped or
// removed since, as it does on Windows.
static std::vector<DriveInfo> ProbeDrives()
{
    std::vector<DriveInfo> drives;
    for (int i = 0; i < DriveLetterCount; ++i) {
        char root[] = {(char)('A' + i), ':', '\\', '\0'};
        UINT type = GetDriveTypeA(root);
        // Only a letter without a root is dropped; a drive of unknown type stays in the list.
        if (type != DRIVE_NO_ROOT_DIR) drives.push_back({(char)('a' + i), "", KindOfType(type), ""});
    }
    return drives;
}

static std::string VolumeLabel(char letter)
{
    wchar_t root[] = {(wchar_t)letter, L':', L'\\', L'\0'};
    wchar_t label[LabelBufferSize] = L"";
    // Fails for an empty slot or an unformatted volume, which then simply has no label.
    if (!GetVolumeInformationW(root, label, LabelBufferSize, nullptr, nullptr, nullptr, nullptr, 0))
        return std::string();
    return Utf8FromWide(label);
}

static void ReadStateQuietly(DriveInfo& drive, DriveStateDescriber describe)
{
    // A drive that is not read gets an empty state, so no earlier words linger.
    drive.state = describe && DriveIsRead(drive.kind) ? describe(drive.letter) : std::string();
}

static void ReadDetailsQuietly(DriveInfo& drive, DriveStateDescriber describe)
{
    drive.label = DriveIsRead(drive.kind) ? VolumeLabel(drive.letter) : std::string();
    ReadStateQuietly(drive, describe);
}

// The kind is not read again: the one from the last full reading decides whether the drive is
// touched.
void ReadDriveDetails(DriveInfo& drive, DriveStateDescriber describe)
{
    // The error mode belongs to the whole process, so it is changed only for the reading. The
    // describer runs under it too.
    UINT oldMode = SetErrorMode(QuietErrorMode);
    ReadDetailsQuietly(drive, describe);
    SetErrorMode(oldMode);
}

void ReadDriveStates(std::vector<DriveInfo>& drives, DriveStateDescriber describe)
{
    UINT oldMode = SetErrorMode(QuietErrorMode);
    for (DriveInfo& drive : drives) ReadStateQuietly(drive, describe);
    SetErrorMode(oldMode);
}

std::vector<DriveInfo> ReadMachineDrives(DriveStateDescriber describe)
{
    UINT oldMode = SetErrorMode(QuietErrorMode);
    std::vector<DriveInfo> drives = ProbeDrives();
    for (DriveInfo& drive : drives) ReadDetailsQuietly(drive, describe);
    SetErrorMode(oldMode);
    return drives;
}

char CurrentDriveLetter()
{
    char directory[MAX_PATH + 1] = "";
    DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    // Length is 0 on failure and the size needed when the buffer is too small. A path such as
    // \\server\share has no colon in second place and gives 0.
    if (length < 2 || length > MAX_PATH || directory[1] != ':') return 0;
    return IsAsciiLetter(directory[0]) ? AsciiLower(directory[0]) : 0;
}
