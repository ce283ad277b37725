#include "app/form1.h"

#include "app/background_repair.h"
#include "app/form1_auto.h"
#include "app/form1_ending.h"
#include "app/form1_layout.h"
#include "app/form1_requests.h"
#include "app/form1_settings.h"
#include "app/form1_tray.h"
#include "rootwatch/root_watch.h"

// How long the window's end waits for a repair under way (what it did stays
// done, and the next repair finishes it) and for the root watch to stop.
const DWORD RepairEndWaitMs = 10000;
const DWORD RootWatchEndWaitMs = 5000;

HWND Form1;
HWND Check1, Text1, Command1, Drive1;
LabelId Label1 = -1, Label2 = -1, Label3 = -1, Label4 = -1, Label5 = -1, Label6 = -1, Label7 = -1;

static HWND* const ControlHandles[Form1ControlCount] = {&Check1, &Text1, &Command1, &Drive1};
static LabelId* const LabelIds[Form1LabelCount] = {&Label7, &Label6, &Label5, &Label4,
                                                   &Label3, &Label2, &Label1};

HWND CreateForm1(HINSTANCE instance)
{
    Form1 = Form_Create(instance, Form1Design());
    if (!Form1) return nullptr;
    for (int i = 0; i < Form1ControlCount; ++i) *ControlHandles[i] = Control_Create(Form1, Form1ControlDesign(i));
    for (int i = 0; i < Form1LabelCount; ++i) *LabelIds[i] = Label_Create(Form1, Form1LabelDesign(i));
    InitDrive1();
    return Form1;
}

int RunQuellibor(HINSTANCE instance, const WindowArguments& arguments)
{
    bool trayStart = arguments.tray && arguments.command == SHOW_WINDOW;
    if (!CreateForm1(instance)) return 1;
    StartedInTray = trayStart;
    RegisterRestart(trayStart, arguments.language);
    Form_Prepare(Form1);
    // The watch's thread is up before the window shows; the sticks present
    // are protected first, and their roots inspected and watched after.
    StartWatchingRoots();
    // An icon that the notification area cannot take yet comes with TaskbarCreated.
    if (!trayStart) Form_Show(Form1);
    ImmunizePresentSticks();
    WatchPresentRoots();
    if (arguments.command != SHOW_WINDOW) PostWindowRequest(arguments.command, arguments.drive);
    int exitCode = Form_RunMessageLoop(Form1);
    RemoveTrayIcon();  // the window is gone: its icon goes with it
    // At the session's end the repair had its time already (app/form1_ending.h).
    bool repairEnded = EndBackgroundRepairs(SessionEnding() ? 0 : RepairEndWaitMs);
    // A thread still at work would meet the run time's end half-way: the
    // process ends at once instead.
    if (!StopRootWatch(RootWatchEndWaitMs) || !repairEnded) TerminateProcess(GetCurrentProcess(), (UINT)exitCode);
    return exitCode;
}
