// The form's child controls: each kind is a superclass of a system control
// under a class name of its own, with one window procedure.
#pragma once
#include <windows.h>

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

// Re-reads the machine's drives, keeping the current drive when it is still there.
void DriveList_Refresh(HWND driveList);

// Per kind: registers the window class once; returns its name.
const char* RegisterCheckBoxClass();
const char* RegisterTextBoxClass();
const char* RegisterCommandButtonClass();
const char* RegisterDriveListClass();

// Per kind: what follows the creation of one control.
void InitTextBox(HWND textBox);
void InitDriveList(HWND driveList, int heightPixels);
int DriveListDroppedHeight(int heightPixels);  // height to create it with
