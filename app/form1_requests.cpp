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

// Why a command is not done on a drive of that kind; NO_WINDOW_TEXT when it is.
static WindowText RefusalFor(DriveKind kind)
{
    switch (kind) {
    case UnknownDrive:
        return WT_NO_SUCH_DRIVE;
    case NetworkDrive:
        return WT_NETWORK_REFUSED;
    case CdRomDrive:
        return WT_CDROM_REFUSED;
    default:
        return NO_WINDOW_TEXT;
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
    WindowText refusal = RefusalFor(ReadDriveKind(drive));
    if (refusal == NO_WINDOW_TEXT && !MakeCurrent(drive)) refusal = WT_NO_SUCH_DRIVE;
    if (refusal != NO_WINDOW_TEXT) {
        LogAndNotify(LogLine(refusal, {std::string(1, drive)}));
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
        LogAndNotify(LogLine(WT_MALFORMED_COMMAND));
        break;
    default:
        break;
    }
}
