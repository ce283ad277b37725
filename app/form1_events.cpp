// Form1's event handlers.
#include <string>

#include "app/form1.h"
#include "app/form1_commands.h"
#include "app/form1_layout.h"
#include "app/form1_log.h"
#include "app/form1_settings.h"
#include "app/immunize_drive.h"
#include "app/texts.h"
#include "forms/controls.h"
#include "forms/message_box.h"
#include "forms/start_program.h"
#include "skin/entry.h"

const int CheckBoxChecked = 1;

// The first character of the current entry, as the list gives it ("c: [...]").
static std::string SelectedDriveLetter()
{
    char text[2] = "";
    GetWindowTextA(Drive1, text, sizeof text);
    return std::string(text);
}

// The one hand-over to the skin engine; its result is not needed. The
// benchmark's plain build (QUELLIBOR_NO_SKIN) leaves it out. Then the
// settings, read before the window is first shown, and their menu items.
void Form_Load(HWND)
{
#ifndef QUELLIBOR_NO_SKIN
    SkinWindow(Form1);
#endif
    InitSettings();
    AppendSystemMenuCommands();
}

void ImmunizeListedDrive(char letter, bool forced)
{
    EventReport event;
    LogAndNotify(ImmunizeDrive(std::string(1, letter), forced, &event));
    ReportDriveEvent(letter, event);
    DriveList_RefreshDrive(Drive1, letter);
}

void Command1_Click()
{
    std::string letter = SelectedDriveLetter();
    if (letter.empty()) return;  // no drive in the list: no path to build
    ImmunizeListedDrive(letter[0], CheckBox_GetValue(Check1) == CheckBoxChecked);
}

void Com123()
{
    StartProgram(WindowsFolderProgram(EXPLORER_PROGRAM), DISTRIBUTOR_URL, ShowNormal);
}

void Label1_Click() { Com123(); }
void Label2_Click() { Com123(); }
void Label3_Click() { Com123(); }

void Label6_Click()
{
    ShowMessageBox(Form1, Text(WT_ABOUT_TEXT), Text(WT_ABOUT_TITLE));
}

void Label7_Click()
{
    DriveList_Refresh(Drive1);
    AppendToLog(LogLine(WT_DRIVES_REFRESHED));
}

void Label7_MouseDown(int, int, int, int)
{
    Label_SetForeColor(Form1, Label7, Label7PressedColor);
}

void Label7_MouseUp(int, int, int, int)
{
    Label_SetForeColor(Form1, Label7, Label7RestColor);
}
