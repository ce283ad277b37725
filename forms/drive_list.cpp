// Drive list: a superclass of the system combo box as a drop-down list of
// the machine's drives, each entry beginning with its letter and a colon,
// then its label, kind and the state that the application describes.
#include <string>
#include <vector>

#include "text/win_text.h"
#include "forms/context_menu.h"
#include "forms/controls.h"
#include "forms/drive_scan.h"
#include "forms/superclass.h"

#define PROP_DRIVE_LIST "QDRIVELIST"  // drive list: its DriveListState

// What a drive list knows beyond its entries' texts.
struct DriveListState {
    DriveStateDescriber describe;
    std::vector<DriveInfo> drives;  // one per entry, in the entries' order
    const MenuItemDef* menu;
    int menuCount;
};

static WNDPROC SystemComboBoxProc;

const int DroppedItemCount = 8;

const int ComboEdgeWidth = 2;  // the sunken edge that the combo box draws inside itself
const int ListItemMargin = 4;  // text inset of a list item on each side, with room to spare
const int ListBorderWidth = 1;

static DriveListState* StateOf(HWND driveList)
{
    DriveListState* state = (DriveListState*)GetPropA(driveList, PROP_DRIVE_LIST);
    if (!state) {
        state = new DriveListState{nullptr, {}, nullptr, 0};
        SetPropA(driveList, PROP_DRIVE_LIST, (HANDLE)state);
    }
    return state;
}

static void FreeDriveListState(HWND driveList)
{
    delete (DriveListState*)RemovePropA(driveList, PROP_DRIVE_LIST);
}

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

// Shift+F10 and the menu key open the context menu here, not through the
// default handling, which differs between systems and would open it twice.
static bool IsContextMenuKey(UINT message, WPARAM key)
{
    if (message == WM_SYSKEYDOWN) return key == VK_F10 && GetKeyState(VK_SHIFT) < 0;
    return message == WM_KEYUP && key == VK_APPS;
}

static void ShowDriveMenu(HWND driveList, LPARAM lParam)
{
    DriveListState* state = StateOf(driveList);
    if (state->menuCount > 0)
        ShowContextMenu(driveList, state->menu, state->menuCount, ContextMenuPoint(driveList, lParam));
}

static LRESULT CALLBACK DriveListProc(HWND driveList, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsContextMenuKey(message, wParam)) {
        ShowDriveMenu(driveList, -1);
        return 0;
    }
    switch (message) {
    case WM_SYSKEYDOWN:
        if (!IsListSystemKey(wParam)) return DefWindowProcA(driveList, message, wParam, lParam);
        break;
    case WM_CONTEXTMENU:
        ShowDriveMenu(driveList, lParam);
        return 0;
    case WM_PAINT: {
        LRESULT result = CallWindowProcA(SystemComboBoxProc, driveList, message, wParam, lParam);
        CoverOwnEdge(driveList);
        return result;
    }
    case WM_NCDESTROY:
        FreeDriveListState(driveList);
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

char DriveList_CurrentLetter(HWND driveList)
{
    char text[4] = "";
    GetWindowTextA(driveList, text, sizeof text);
    return text[1] == ':' ? text[0] : 0;
}

// The opened list is as wide as its longest entry; the closed box may cut it.
static void FitDroppedWidth(HWND driveList, const std::vector<DriveInfo>& drives)
{
    HDC dc = GetDC(driveList);
    HGDIOBJ oldFont = SelectObject(dc, (HFONT)SendMessageA(driveList, WM_GETFONT, 0, 0));
    int widest = 0;
    for (const DriveInfo& drive : drives) {
        std::wstring text = WideFromUtf8(DriveEntryText(drive));
        SIZE size = {};
        GetTextExtentPoint32W(dc, text.c_str(), (int)text.size(), &size);
        if (size.cx > widest) widest = size.cx;
    }
    SelectObject(dc, oldFont);
    ReleaseDC(driveList, dc);
    int width = widest + 2 * (ListItemMargin + ListBorderWidth);
    if ((int)drives.size() > DroppedItemCount) width += GetSystemMetrics(SM_CXVSCROLL);
    SendMessageA(driveList, CB_SETDROPPEDWIDTH, width, 0);
}

// Puts the entries of the drives read into the list and selects one.
static void ShowDrives(HWND driveList, int selected)
{
    const std::vector<DriveInfo>& drives = StateOf(driveList)->drives;
    SendMessageA(driveList, WM_SETREDRAW, FALSE, 0);
    SendMessageA(driveList, CB_RESETCONTENT, 0, 0);
    for (const DriveInfo& drive : drives)
        SendMessageA(driveList, CB_ADDSTRING, 0, (LPARAM)AnsiFromUtf8(DriveEntryText(drive)).c_str());
    SendMessageA(driveList, CB_SETCURSEL, selected, 0);
    SendMessageA(driveList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(driveList, nullptr, TRUE);
    FitDroppedWidth(driveList, drives);
}

static void FillDriveList(HWND driveList, char keep)
{
    DriveListState* state = StateOf(driveList);
    state->drives = ReadMachineDrives(state->describe);
    ShowDrives(driveList, DriveToSelect(state->drives, keep, CurrentDriveLetter()));
}

void DriveList_Refresh(HWND driveList)
{
    FillDriveList(driveList, DriveList_CurrentLetter(driveList));
}

void DriveList_RefreshDrive(HWND driveList, char letter)
{
    DriveListState* state = StateOf(driveList);
    int index = FindDrive(state->drives, letter);
    if (index < 0) return;
    ReadDriveDetails(state->drives[index], state->describe);
    ShowDrives(driveList, (int)SendMessageA(driveList, CB_GETCURSEL, 0, 0));
}

bool DriveList_SelectDrive(HWND driveList, char letter)
{
    int index = FindDrive(StateOf(driveList)->drives, letter);
    if (index < 0) return false;
    SendMessageA(driveList, CB_SETCURSEL, index, 0);
    return true;
}

void DriveList_SelectStartDrive(HWND driveList)
{
    SendMessageA(driveList, CB_SETCURSEL, DriveToSelect(StateOf(driveList)->drives, 0, CurrentDriveLetter()), 0);
}

void DriveList_SetDescriber(HWND driveList, DriveStateDescriber describe)
{
    DriveListState* state = StateOf(driveList);
    state->describe = describe;
    ReadDriveStates(state->drives, describe);
    ShowDrives(driveList, (int)SendMessageA(driveList, CB_GETCURSEL, 0, 0));
}

void DriveList_SetContextMenu(HWND driveList, const MenuItemDef* items, int count)
{
    DriveListState* state = StateOf(driveList);
    state->menu = items;
    state->menuCount = count;
}

// The combo box drops WS_EX_CLIENTEDGE when it is created; the style is put
// back, then the closed list is given the height of the form's layout.
void FitDriveListFrame(HWND driveList, int heightPixels)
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
