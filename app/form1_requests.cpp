#include "app/form1_requests.h"

#include <string>

#include "app/form1.h"
#include "app/form1_log.h"
#include "app/form1_tray.h"
#include "app/texts.h"
#include "forms/controls.h"
#include "forms/drive_scan.h"

void PostWindowRequest(WindowCommand command, char drive)
{
    PostMessageW(Form1, WINDOW_REQUEST_MESSAGE, (WPARAM)command, (LPARAM)drive);
}

// Why a command is not done on a drive of that kind; nullptr when it is.
static const char* RefusalFor(DriveKind kind)
{
    switch (kind) {
    case UnknownDrive:
        return NO_SUCH_DRIVE_TEXT;
    case NetworkDrive:
        return NETWORK_REFUSED_TEXT;
    case CdRomDrive:
        return CDROM_REFUSED_TEXT;
    default:
        return nullptr;
    }
}

// A drive that came without a notice (mapped meanwhile) is listed first.
static bool MakeCurrent(char drive)
{
    if (DriveList_SelectDrive(Drive1, drive)) return true;
    DriveList_Refresh(Drive1);
    return DriveList_SelectDrive(Drive1, drive);
}

static void RunOnDrive(WindowCommand command, char drive)
{
    const char* refusal = RefusalFor(ReadDriveKind(drive));
    if (!refusal && !MakeCurrent(drive)) refusal = NO_SUCH_DRIVE_TEXT;
    if (refusal) {
        LogAndNotify(std::string(1, drive) + refusal + LOG_LINE_END);
        return;
    }
    if (command == IMMUNIZE_DRIVE)
        ImmunizeListedDrive(drive, false);  // as the button, 强制免疫 or not
    else
        RepairListedDrive(drive);
}

void RunWindowRequest(WindowCommand command, char drive)
{
    bool behindIcon = TrayIconShown() && !IsWindowVisible(Form1);
    if (command == SHOW_WINDOW || !behindIcon) RestoreForm1();
    switch (command) {
    case IMMUNIZE_DRIVE:
    case REPAIR_DRIVE:
        RunOnDrive(command, drive);
        break;
    case MALFORMED_COMMAND:
        LogAndNotify(MALFORMED_COMMAND_LINE);
        break;
    default:
        break;
    }
}
