// The form's child controls: each kind is a superclass of a system control
// under a class name of its own, with one window procedure.
#pragma once
#include <windows.h>

#include "forms/context_menu.h"
#include "forms/drive_entries.h"
#include "forms/events.h"
#include "forms/font.h"

// Names by which the skin engine tells a command button from other windows;
// the check box is kept out of its button names on purpose.
#define CHECK_BOX_CLASS_NAME      "ThunderRT6CheckBox"
#define TEXT_BOX_CLASS_NAME       "ThunderRT6TextBox"
#define COMMAND_BUTTON_CLASS_NAME "ThunderRT6CommandButton"
#define DRIVE_LIST_CLASS_NAME     "ThunderRT6DriveListBox"

enum ControlKind {
    CheckBoxKind,       // two-state check box, starts clear
    TextBoxKind,        // multi-line, vertical scroll bar, no length limit
    CommandButtonKind,  // push button; Enter presses it while it has the focus
    DriveListKind,      // drop-down list of the machine's drives
};

struct ControlDef {
    ControlKind kind;
    int id;                  // never IDOK or IDCANCEL
    int left, top;           // twips from the client area's top-left corner
    int width, height;       // twips
    const char* text;        // UTF-8; "&" marks the access key
    int tabIndex;
    const FontDef* font;     // null: the form's font
    ClickEvent onClick;      // may be null
};

HWND Control_Create(HWND form, const ControlDef& def);

// Check box value: 0 clear, 1 checked, 2 greyed.
int CheckBox_GetValue(HWND checkBox);

// Text box. Appends text (in the process's code page) at the end without
// rewriting what is there, so that a line costs the same in a long text.
// The view follows the end while it shows the last line; one that the user
// scrolled up stays where it is, and so does a selection the user made (a
// bare caret goes to the end).
void TextBox_Append(HWND textBox, const char* text);

// Drive list. Re-reads the machine's drives, keeping the current drive
// when it is still there.
void DriveList_Refresh(HWND driveList);
// Reads one drive's label and state again; its entry changes in place and
// stays selected if it was.
void DriveList_RefreshDrive(HWND driveList, char letter);
// The current entry's letter as the list shows it, or 0 for an empty list.
char DriveList_CurrentLetter(HWND driveList);
// Makes the listed drive of that letter (either case) current; false when
// it is not listed.
bool DriveList_SelectDrive(HWND driveList, char letter);
// Makes current the drive that the list starts at: the process's current
// drive, else the first.
void DriveList_SelectStartDrive(HWND driveList);
// Installs what words each drive's state, then reads the listed drives' states.
void DriveList_SetDescriber(HWND driveList, DriveStateDescriber describe);
// The items of the list's context menu (right click, Shift+F10, menu key);
// the table must outlive the list.
void DriveList_SetContextMenu(HWND driveList, const MenuItemDef* items, int count);

// Per kind: registers the window class once; returns its name.
const char* RegisterCheckBoxClass();
const char* RegisterTextBoxClass();
const char* RegisterCommandButtonClass();
const char* RegisterDriveListClass();

// Per kind: what follows the creation of one control.
void InitTextBox(HWND textBox);
void InitDriveList(HWND driveList, int heightPixels);
int DriveListDroppedHeight(int heightPixels);  // height to create it with
// Gives the closed list the height of the layout, after a new font or DPI.
void FitDriveListFrame(HWND driveList, int heightPixels);
