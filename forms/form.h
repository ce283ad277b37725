// A form: a top-level window with caption, system menu and minimize box,
// sizable without a maximize box, centred on the screen when first shown.
// It paints its windowless labels and dispatches its controls' events.
#pragma once
#include <windows.h>

#include "forms/font.h"

// Class name by which the skin engine recognises a form.
#define FORM_CLASS_NAME "ThunderRT6FormDC"

typedef void (*LoadEvent)(HWND form);

// A volume announced by the system (WM_DEVICECHANGE): unitMask has bit 0
// for a:, at least one bit set, none past z:.
enum VolumeChange { VolumeArrived, VolumeRemoved };
typedef void (*VolumeChangeEvent)(VolumeChange change, unsigned long unitMask);

// Any message of the form, offered to the application before the toolkit
// handles it (system menu commands, notification icon messages). Returns
// true when it used the message up, with the answer in *result.
typedef bool (*FormMessageEvent)(HWND form, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

struct FormDef {
    const char* caption;     // UTF-8
    int clientWidthTwips;
    int clientHeightTwips;
    int iconResourceId;      // icon group in the executable
    FontDef font;            // for the form and every control without its own
    LoadEvent onLoad;        // raised once, before the form is first shown; may be null
    VolumeChangeEvent onDeviceChange;  // volumes that arrived or went; may be null
    FormMessageEvent onMessage;        // may be null
};

// Creates the form hidden; add its controls and labels, then Form_Show.
HWND Form_Create(HINSTANCE instance, const FormDef& def);

// Raises the load event (the first time only) and centres the form on the
// screen, leaving it hidden.
void Form_Prepare(HWND form);

// Prepares the form, then shows it normally.
void Form_Show(HWND form);

// Runs the message loop until the form is destroyed; returns the exit code.
int Form_RunMessageLoop(HWND form);

// Handles the form's keys that no control handles itself: Tab and Shift+Tab
// move the focus in tab order, Alt+key presses the control of that access key.
// Returns true when the message was used up.
bool Form_TranslateKey(HWND form, const MSG& message);

// The form's own font, which controls without a font of their own use.
HFONT Form_GetFont(HWND form);

// The DPI that the form is laid out at: its monitor's when it was made,
// then the one of each WM_DPICHANGED.
int Form_GetDpi(HWND form);

// The control that gets the focus when the form is activated.
HWND Form_FirstFocus(HWND form);
