/*
 * Immunizes removable drives automatically, either one that has just arrived or those present at
 * start, while AutoImmunizeOn is set. Both paths meet in ImmunizeDriveOfKind. An arrival's line
 * and event go back to the caller, whereas the start path logs and reports them itself and needs
 * Drive1 to exist already.
 */
#include "app/form1_auto.h"

#include <windows.h>

#include "app/auto_immunize.h"
#include "app/form1.h"
#include "app/form1_log.h"
#include "app/form1_settings.h"
#include "forms/controls.h"
#include "forms/drive_scan.h"

// No "insert a disk" box for an empty card-reader slot.
const UINT QuietErrorMode = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;

static std::string ImmunizeDriveOfKind(char letter, DriveKind kind, EventReport* event)
{
    std::string driveLetter(1, letter);
    return AutoImmunizeDrive(driveLetter, driveLetter + ":", kind, event);
}

std::string AutoImmunizeArrived(char letter, EventReport* event)
{
    *event = EventReport{NO_EVENT, std::string()};
    return AutoImmunizeOn ? ImmunizeDriveOfKind(letter, ReadDriveKind(letter), event) : std::string();
}

static bool HasMedium(char letter)
{
    char root[] = {letter, ':', '\\', '\0'};
    UINT oldMode = SetErrorMode(QuietErrorMode);
    // Reading the root's attributes fails when the slot holds no medium.
    bool present = GetFileAttributesA(root) != INVALID_FILE_ATTRIBUTES;
    SetErrorMode(oldMode);
    return present;
}

void ImmunizePresentSticks()
{
    if (!AutoImmunizeOn) return;
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        DriveKind kind = ReadDriveKind(letter);
        // The kind is tested first, so drives of other kinds are not probed for a medium.
        if (!IsAutoImmunized(kind) || !HasMedium(letter)) continue;
        EventReport event;
        LogAndNotify(ImmunizeDriveOfKind(letter, kind, &event));
        ReportDriveEvent(letter, event);
        // Comes after the immunizing, so that the entry shows the state it left.
        DriveList_RefreshDrive(Drive1, letter);
    }
}
