#include "app/form1_tray.h"

#include "app/form1.h"
#include "app/resource_ids.h"
#include "app/texts.h"
#include "system/system_library.h"
#include "text/win_text.h"

// shell32 is loaded from the system folder when the icon is first wanted:
// with the option off the program never loads it.
static BOOL WINAPI SystemNotifyIcon(DWORD message, PNOTIFYICONDATAW data)
{
    typedef BOOL(WINAPI * NotifyIconFunction)(DWORD, PNOTIFYICONDATAW);
    static HMODULE shell32 = LoadSystemLibrary("shell32.dll");
    static NotifyIconFunction call =
        shell32 ? (NotifyIconFunction)(void*)GetProcAddress(shell32, "Shell_NotifyIconW") : nullptr;
    return call ? call(message, data) : FALSE;
}

BOOL(WINAPI* NotifyIconCall)(DWORD message, PNOTIFYICONDATAW data) = SystemNotifyIcon;

static HICON TrayIcon;      // the icon's image while it is wanted
static bool IconAdded;      // the notification area holds it

static NOTIFYICONDATAW IconData(UINT flags)
{
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = Form1;
    data.uID = TRAY_ICON_ID;
    data.uFlags = flags;
    return data;
}

// Copies UTF-8 text into a fixed field of NOTIFYICONDATAW, cut to fit.
template <size_t N>
static void CopyText(wchar_t (&field)[N], const std::string& textUtf8)
{
    std::wstring text = WideFromUtf8(textUtf8);
    size_t length = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(field, length);
    field[length] = L'\0';
}

// Version 4: a left click comes as NIN_SELECT, Enter or space on the icon
// as NIN_KEYSELECT, a right click, Shift+F10 or the menu key as WM_CONTEXTMENU.
static void AddIcon()
{
    NOTIFYICONDATAW data = IconData(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    data.uCallbackMessage = TRAY_CALLBACK_MESSAGE;
    data.hIcon = TrayIcon;
    CopyText(data.szTip, Text(WT_TRAY_TOOLTIP));
    IconAdded = NotifyIconCall(NIM_ADD, &data) != FALSE;
    data.uVersion = NOTIFYICON_VERSION_4;
    if (IconAdded) NotifyIconCall(NIM_SETVERSION, &data);
}

void ShowTrayIcon()
{
    if (TrayIcon) return;
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(Form1, GWLP_HINSTANCE);
    TrayIcon = (HICON)LoadImageA(instance, MAKEINTRESOURCEA(APP_ICON_ID), IMAGE_ICON,
                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0);
    AddIcon();
}

void RemoveTrayIcon()
{
    if (!TrayIcon) return;
    NOTIFYICONDATAW data = IconData(0);
    NotifyIconCall(NIM_DELETE, &data);
    DestroyIcon(TrayIcon);
    TrayIcon = nullptr;
    IconAdded = false;
}

bool TrayIconShown()
{
    return IconAdded;
}

void OnTaskbarCreated()
{
    if (TrayIcon) AddIcon();
}

// Wine draws a balloon's lines in the Song face's bitmaps a little wider
// than it measured them (at 96 dpi about a pixel for every ten characters),
// which cut off their last character or two: each line, and the title, ends
// in blanks enough for that, unseen where the balloon is wide enough.
std::string WithRoomAtTheEnd(const std::string& lines)
{
    std::string out;
    for (size_t start = 0;;) {
        size_t end = lines.find("\r\n", start);
        std::string line = lines.substr(start, end == std::string::npos ? end : end - start);
        size_t characters = 0;
        for (unsigned char c : line) characters += (c & 0xC0) != 0x80;  // the lead bytes of UTF-8
        out += line + std::string(2 + characters / 16, ' ');
        if (end == std::string::npos) return out;
        out += "\r\n";
        start = end + 2;
    }
}

void ShowTrayBalloon(const std::string& linesUtf8, BalloonIcon icon)
{
    if (!IconAdded) return;
    NOTIFYICONDATAW data = IconData(NIF_INFO);
    std::string text = linesUtf8;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    CopyText(data.szInfo, WithRoomAtTheEnd(text));
    CopyText(data.szInfoTitle, WithRoomAtTheEnd(Text(WT_BALLOON_TITLE)));
    data.dwInfoFlags = icon == WARNING_BALLOON ? NIIF_WARNING : NIIF_INFO;
    NotifyIconCall(NIM_MODIFY, &data);
}

void HideForm1ToTray()
{
    ShowWindow(Form1, SW_HIDE);
}

void RestoreForm1()
{
    ShowWindow(Form1, IsIconic(Form1) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(Form1);
}
