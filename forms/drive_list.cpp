// Drive list: a superclass of the system combo box as a drop-down list of
// the machine's drives, each entry beginning with its letter and a colon.
#include "forms/controls.h"
#include "forms/drive_scan.h"
#include "forms/superclass.h"

static WNDPROC SystemComboBoxProc;

const int DroppedItemCount = 8;

const int ComboEdgeWidth = 2;  // the sunken edge that the combo box draws inside itself

// The list's border is its client edge, as for a text box (and the skin's
// flat frame follows it); the combo box's own edge inside it is covered.
static void CoverOwnEdge(HWND driveList)
{
    HDC dc = GetDC(driveList);
    RECT ring;
    GetClientRect(driveList, &ring);
    HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
    for (int i = 0; i < ComboEdgeWidth; ++i) {
        FrameRect(dc, &ring, window);
        InflateRect(&ring, -1, -1);
    }
    ReleaseDC(driveList, dc);
}

// Alt+Up and Alt+Down open and close the list; other system keys (Alt+F4)
// go to the default handling, which Wine's combo box would swallow.
static bool IsListSystemKey(WPARAM key)
{
    return key == VK_UP || key == VK_DOWN;
}

static LRESULT CALLBACK DriveListProc(HWND driveList, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSKEYDOWN:
        if (!IsListSystemKey(wParam)) return DefWindowProcA(driveList, message, wParam, lParam);
        break;
    case WM_PAINT: {
        LRESULT result = CallWindowProcA(SystemComboBoxProc, driveList, message, wParam, lParam);
        CoverOwnEdge(driveList);
        return result;
    }
    case WM_NCDESTROY:
        FreeControlState(driveList);
        break;
    }
    return CallWindowProcA(SystemComboBoxProc, driveList, message, wParam, lParam);
}

const char* RegisterDriveListClass()
{
    if (!SystemComboBoxProc)
        SystemComboBoxProc = RegisterSuperclass("COMBOBOX", DRIVE_LIST_CLASS_NAME, DriveListProc);
    return DRIVE_LIST_CLASS_NAME;
}

static char SelectedDriveLetter(HWND driveList)
{
    char text[4] = "";
    GetWindowTextA(driveList, text, sizeof text);
    return text[1] == ':' ? text[0] : 0;
}

static void FillDriveList(HWND driveList, char keep)
{
    std::vector<DriveInfo> drives = ReadMachineDrives();
    SendMessageA(driveList, WM_SETREDRAW, FALSE, 0);
    SendMessageA(driveList, CB_RESETCONTENT, 0, 0);
    for (const DriveInfo& drive : drives)
        SendMessageA(driveList, CB_ADDSTRING, 0, (LPARAM)DriveEntryText(drive).c_str());
    SendMessageA(driveList, CB_SETCURSEL, DriveToSelect(drives, keep, CurrentDriveLetter()), 0);
    SendMessageA(driveList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(driveList, nullptr, TRUE);
}

void DriveList_Refresh(HWND driveList)
{
    FillDriveList(driveList, SelectedDriveLetter(driveList));
}

// The combo box drops WS_EX_CLIENTEDGE when it is created; the style is put
// back, then the closed list is given the height of the form's layout.
static void FitDriveListFrame(HWND driveList, int heightPixels)
{
    LONG exStyle = GetWindowLongA(driveList, GWL_EXSTYLE);
    if (!(exStyle & WS_EX_CLIENTEDGE)) {
        SetWindowLongA(driveList, GWL_EXSTYLE, exStyle | WS_EX_CLIENTEDGE);
        SetWindowPos(driveList, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    RECT rect;
    GetWindowRect(driveList, &rect);
    int fieldHeight = (int)SendMessageA(driveList, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
    int wanted = fieldHeight + heightPixels - (rect.bottom - rect.top);
    if (wanted > 0 && wanted != fieldHeight) SendMessageA(driveList, CB_SETITEMHEIGHT, (WPARAM)-1, wanted);
}

void InitDriveList(HWND driveList, int heightPixels)
{
    FitDriveListFrame(driveList, heightPixels);
    FillDriveList(driveList, CurrentDriveLetter());
}

int DriveListDroppedHeight(int heightPixels)
{
    return heightPixels * (DroppedItemCount + 1);
}
