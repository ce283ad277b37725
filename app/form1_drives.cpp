// Form1's drive list beyond the choice of a drive: each entry's state, the
// drives that are plugged in or pulled out, and the list's context menu.
#include <string>

#include "app/background_repair.h"
#include "app/form1.h"
#include "app/form1_auto.h"
#include "app/form1_ending.h"
#include "app/form1_log.h"
#include "app/form1_settings.h"
#include "app/form1_tray.h"
#include "app/texts.h"
#include "app/window_events.h"
#include "app/window_lines.h"
#include "forms/controls.h"
#include "forms/start_program.h"
#include "immunity/root_state.h"
#include "immunity/unimmunize.h"
#include "repair/worm_repair.h"
#include "rootwatch/root_watch.h"
#include "text/ascii.h"


// While a repair runs, what would change a stick under it waits; 解除免疫
// also while the administrator has turned removal off.
static bool NoRepairRunning()
{
    return !RepairRunning();
}

static bool RemovalAllowed()
{
    return !RepairRunning() && !RemovalTurnedOff();
}

// Its texts are the window's language's, set when the list is.
static MenuItemDef Drive1Menu[] = {
    {nullptr, RemoveImmunity_Click, RemovalAllowed},
    {nullptr, OpenDrive_Click},
    {nullptr, RepairHidden_Click, NoRepairRunning},
};
static const WindowText Drive1MenuTexts[] = {WT_REMOVE_IMMUNITY_ITEM, WT_OPEN_DRIVE_ITEM, WT_REPAIR_HIDDEN_ITEM};
const int Drive1MenuCount = sizeof Drive1Menu / sizeof Drive1Menu[0];

static std::string RootOf(char letter)
{
    return std::string(1, letter) + ":";
}

std::string DescribeDriveState(char letter)
{
    return DriveStateText(ReadRootState(RootOf(letter)));
}

void InitDrive1()
{
    for (int i = 0; i < Drive1MenuCount; ++i) Drive1Menu[i].text = Text(Drive1MenuTexts[i]);
    DriveList_SetContextMenu(Drive1, Drive1Menu, Drive1MenuCount);
    DriveList_SetDescriber(Drive1, DescribeDriveState);
}

// The drive that arrived last in letter order and is listed becomes current.
static void SelectArrivedDrive(const std::string& letters)
{
    for (auto letter = letters.rbegin(); letter != letters.rend(); ++letter)
        if (DriveList_SelectDrive(Drive1, *letter)) return;
}

// What every repair back from its thread ends with, after its lines: its
// event, the drive's entry read again, and the button back once no repair
// runs or waits.
static void FinishRepair(char letter, const RepairOutcome& outcome)
{
    ReportDriveEvent(letter, RepairEventOf(std::string(1, letter), outcome));
    DriveList_RefreshDrive(Drive1, letter);
    EnableWindow(Command1, !RepairRunning());
}

static void Form1_RepairEnded(char letter, const RepairOutcome& outcome)
{
    std::string lines = RepairLines(std::string(1, letter), outcome);
    LogAndNotify(lines);
    FinishRepair(letter, outcome);
}

// The repair runs on a thread of its own; the button waits for it. None
// starts once the session ends: the next start inspects the stick again.
static void StartRepair(char letter, RepairEndedEvent onEnded)
{
    if (SessionEnding()) return;
    if (!StartBackgroundRepair(letter, onEnded)) {
        AppendToLog(FailureLine(FE_IO));
        return;
    }
    EnableWindow(Command1, FALSE);
}

void RepairListedDrive(char letter)
{
    StartRepair(letter, Form1_RepairEnded);
}

// The warning that a repair after it follows, by drive.
static std::string WarningBefore[26];

// The repair right after a warning, back from its thread: its lines (a
// failure with the drive first) and event, and a balloon of its first line
// under the warning, so that a balloon that takes the warning's place
// still tells both.
static void Form1_RepairAfterWarningEnded(char letter, const RepairOutcome& outcome)
{
    std::string lines = AutoRepairLines(std::string(1, letter), outcome);
    AppendToLog(lines);
    std::string firstLine = lines.substr(0, lines.find(LOG_LINE_END));
    if (TrayIconShown())
        ShowTrayBalloon(WarningBefore[letter - 'a'] + LOG_LINE_END + firstLine, WARNING_BALLOON);
    FinishRepair(letter, outcome);
}

// A stick that came with the worm's pattern, or (the alarm) one seen clean
// since it was plugged in that turned into it: the warning's lines, its
// event, a balloon of the icon when it is there, and the repair at once
// where the policy (else automatic immunizing) asks for it.
void Form1_WormSighted(char letter, Sighting sighting, const WormFindings& findings)
{
    std::string drive(1, letter);
    bool here = sighting == SIGHTED_HERE;
    std::string warning = here ? WormCaughtWarning(drive) : ArrivedInfectedWarning(drive);
    AppendToLog(here ? WormCaughtLines(drive, findings) : ArrivedInfectedLines(drive, findings));
    ReportDriveEvent(letter, SightingEvent(drive, sighting, findings));
    if (TrayIconShown()) ShowTrayBalloon(warning, WARNING_BALLOON);
    if (!RepairsAfterAlarm()) return;
    WarningBefore[letter - 'a'] = warning;
    StartRepair(letter, Form1_RepairAfterWarningEnded);
}

void StartWatchingRoots()
{
    StartRootWatch(Form1_WormSighted);
}

void WatchPresentRoots()
{
    WatchRoots(ALL_DRIVE_LETTERS);  // nothing when the watch could not start
}

// Nothing is started on a stick once the session ends.
void Form_DeviceChange(VolumeChange change, unsigned long unitMask)
{
    if (SessionEnding()) return;
    if (change == VolumeRemoved) ForgetRoots(unitMask);
    std::string letters = LettersOfMask(unitMask);
    char current = DriveList_CurrentLetter(Drive1);
    WindowText text = change == VolumeArrived ? WT_DRIVE_ARRIVED : WT_DRIVE_REMOVED;
    // A stick is protected first, its line logged with the drive's own.
    for (char letter : letters) {
        EventReport event{NO_EVENT, std::string()};
        std::string outcome = change == VolumeArrived ? AutoImmunizeArrived(letter, &event) : std::string();
        AppendToLog(LogLine(text, {std::string(1, letter)}) + outcome);
        NotifyWhileHidden(outcome);
        ReportDriveEvent(letter, event);
    }
    // Then its root is inspected, on the watch's thread, while the list,
    // read again, shows it as it now stands.
    if (change == VolumeArrived) WatchRoots(unitMask);
    DriveList_Refresh(Drive1);
    if (change == VolumeArrived)
        SelectArrivedDrive(letters);
    else if (current && letters.find(AsciiLower(current)) != std::string::npos)
        DriveList_SelectStartDrive(Drive1);
}

void RemoveImmunity_Click()
{
    char letter = DriveList_CurrentLetter(Drive1);
    if (!letter || RemovalTurnedOff()) return;  // no drive in the list, or greyed
    RemoveOutcome outcome = RemoveImmunity(RootOf(letter));
    AppendToLog(RemoveImmunityLine(std::string(1, letter), outcome));
    ReportDriveEvent(letter, RemoveImmunityEvent(outcome));
    DriveList_RefreshDrive(Drive1, letter);
}

void OpenDrive_Click()
{
    char letter = DriveList_CurrentLetter(Drive1);
    if (letter) StartProgram(WindowsFolderProgram(EXPLORER_PROGRAM), RootOf(letter) + "\\", ShowNormal);
}

void RepairHidden_Click()
{
    char letter = DriveList_CurrentLetter(Drive1);
    if (letter) RepairListedDrive(letter);  // else no drive in the list
}
