// Reads the running Quellibor window from outside, as a user's tools would:
// window texts, rectangles, styles, check state, list entries, focus and
// any message box it shows. Prints one JSON object (texts in UTF-8).
//
//   probe state RUN         the window, its controls, focus, message box, tooltips
//   probe close RUN         asks the window to close (WM_CLOSE)
//   probe resize RUN W H    gives the window a new outer size
//   probe clipboard RUN T   puts the text T on the clipboard, for a paste
//   probe device RUN EVENT LETTERS
//                           sends WM_DEVICECHANGE with a volume notice for
//                           the letters ("-" for none): EVENT is arrive,
//                           remove, query (DBT_DEVICEQUERYREMOVE) or a
//                           malformed form: null (no data), short (a header
//                           shorter than a volume notice), port (another
//                           device type); nodes is DBT_DEVNODES_CHANGED.
//                           Prints the window's answer as {"result":N}.
//   probe tray RUN          the window's notification icon (also without a
//                           window): whether the
//                           notification area holds it, the icons that Wine's
//                           tray shows and the tray's visible tooltips and
//                           balloons with their texts
//   probe notify RUN EVENT  what the notification area sends the window for
//                           its icon: select, keyselect (Enter or space on
//                           the icon) or contextmenu (Shift+F10, menu key)
//   probe tray-lost RUN     takes the window's icon out of the notification
//                           area, as an Explorer that ended loses it
//   probe taskbar-created RUN
//                           broadcasts TaskbarCreated, as a new Explorer does
//   probe launch RUN MS     starts the command line in the environment's
//                           PROBE_COMMAND_LINE as Explorer starts a verb's
//                           command (CreateProcessW with the whole line) and
//                           waits up to MS milliseconds for it to end:
//                           prints {"exit":N}, N -1 when it still runs
//   probe verb RUN VERB PATH
//                           runs a verb of PATH through ShellExecuteExW, as
//                           Explorer's context menu does; prints {"ok":B}
//   probe query-end RUN     asks the window whether the session may end, as
//                           the Restart Manager does (WM_QUERYENDSESSION,
//                           ENDSESSION_CLOSEAPP): prints {"answer":N}
//   probe end-session RUN yes|no closeapp|logoff
//                           tells the window that the session ends, or (no)
//                           that its end was cancelled (WM_ENDSESSION);
//                           prints {"sent":B,"ms":N}, N the time it took
//   probe end-while-busy RUN
//                           waits for the window's button to be disabled (a
//                           repair under way), then at once as query-end and
//                           end-session yes closeapp: prints
//                           {"busy":B,"answer":N,"sent":B,"ms":N}
//   probe restart RUN       the window's process's restart settings
//                           (GetApplicationRestartSettings): prints
//                           {"hr":N,"line":"...","flags":N}
//
// RUN is the name of the folder that the tested copy of Quellibor.exe runs
// from: only windows of that copy count, not those of another run.
#include <windows.h>
#include <dbt.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

const UINT ReplyTimeoutMs = 2000;

static std::string Utf8(const std::wstring& wide)
{
    if (wide.empty()) return std::string();
    int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    std::string text(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), &text[0], length, nullptr, nullptr);
    return text;
}

static std::string Json(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') { out += '\\'; out += (char)c; }
        else if (c < 0x20) { char buf[8]; snprintf(buf, sizeof buf, "\\u%04x", c); out += buf; }
        else out += (char)c;
    }
    return out + "\"";
}

static std::string Json(long long value) { return std::to_string(value); }

static std::string Json(const RECT& r)
{
    return "[" + Json(r.left) + "," + Json(r.top) + "," + Json(r.right) + "," + Json(r.bottom) + "]";
}

static LRESULT Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, ReplyTimeoutMs, &result);
    return (LRESULT)result;
}

// WM_GETTEXT is marshalled across processes; GetWindowText would give only
// the caption that the system keeps, not an edit control's text.
static std::string TextOf(HWND window)
{
    int length = (int)Ask(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(length + 1, L'\0');
    length = (int)Ask(window, WM_GETTEXT, length + 1, (LPARAM)&text[0]);
    text.resize(length > 0 ? length : 0);
    return Utf8(text);
}

static std::string ClassOf(HWND window)
{
    wchar_t name[256] = L"";
    GetClassNameW(window, name, 256);
    return Utf8(name);
}

static std::string ProcessImageOf(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return std::string();
    wchar_t path[MAX_PATH] = L"";
    DWORD size = MAX_PATH;
    QueryFullProcessImageNameW(process, 0, path, &size);
    CloseHandle(process);
    return Utf8(path);
}

static bool EndsWithNoCase(const std::string& text, const std::string& tail)
{
    if (text.size() < tail.size()) return false;
    return _stricmp(text.c_str() + text.size() - tail.size(), tail.c_str()) == 0;
}

static std::string RunFolder;

static bool IsOfTheRun(const std::string& image)
{
    return EndsWithNoCase(image, "\\Quellibor.exe") && image.find("\\" + RunFolder + "\\") != std::string::npos;
}

struct Search {
    std::string className;
    std::vector<HWND> found;
};

static BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param)
{
    Search* search = (Search*)param;
    if (ClassOf(window) == search->className && IsOfTheRun(ProcessImageOf(window)))
        search->found.push_back(window);
    return TRUE;
}

static std::vector<HWND> QuelliborWindows(const char* className)
{
    Search search = {className, {}};
    EnumWindows(CollectTopLevel, (LPARAM)&search);
    return search.found;
}

static HWND FindForm()
{
    std::vector<HWND> forms = QuelliborWindows("ThunderRT6FormDC");
    return forms.empty() ? nullptr : forms[0];
}

static RECT ScreenRectOf(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return rect;
}

static RECT ClientScreenRectOf(HWND window)
{
    RECT rect;
    GetClientRect(window, &rect);
    MapWindowPoints(window, nullptr, (POINT*)&rect, 2);
    return rect;
}

static std::string WindowFields(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return "\"hwnd\":" + Json((long long)(INT_PTR)window) + ",\"class\":" + Json(ClassOf(window)) +
           ",\"text\":" + Json(TextOf(window)) + ",\"id\":" + Json((long long)GetDlgCtrlID(window)) +
           ",\"style\":" + Json((long long)(DWORD)GetWindowLongW(window, GWL_STYLE)) +
           ",\"exstyle\":" + Json((long long)(DWORD)GetWindowLongW(window, GWL_EXSTYLE)) +
           ",\"rect\":" + Json(ScreenRectOf(window)) + ",\"client\":" + Json(ClientScreenRectOf(window)) +
           ",\"visible\":" + Json((long long)(IsWindowVisible(window) ? 1 : 0)) +
           ",\"enabled\":" + Json((long long)(IsWindowEnabled(window) ? 1 : 0)) +
           ",\"pid\":" + Json((long long)pid);
}

static std::string ListEntries(HWND combo)
{
    std::string out = "[";
    int count = (int)Ask(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        int length = (int)Ask(combo, CB_GETLBTEXTLEN, i, 0);
        std::wstring entry(length + 1, L'\0');
        length = (int)Ask(combo, CB_GETLBTEXT, i, (LPARAM)&entry[0]);
        entry.resize(length > 0 ? length : 0);
        out += (i ? "," : "") + Json(Utf8(entry));
    }
    return out + "]";
}

// Which lines a text box shows: the first visible one, how many there are,
// and how many fit (its formatting rectangle over the height of a line,
// from the positions of two characters a line apart).
static std::string TextBoxView(HWND textBox)
{
    int first = (int)Ask(textBox, EM_GETFIRSTVISIBLELINE, 0, 0);
    int count = (int)Ask(textBox, EM_GETLINECOUNT, 0, 0);
    int fit = 0;
    LRESULT top = Ask(textBox, EM_POSFROMCHAR, Ask(textBox, EM_LINEINDEX, 0, 0), 0);
    LRESULT next = Ask(textBox, EM_POSFROMCHAR, Ask(textBox, EM_LINEINDEX, 1, 0), 0);
    int lineHeight = (short)HIWORD(next) - (short)HIWORD(top);
    RECT client;
    GetClientRect(textBox, &client);
    if (count > 1 && lineHeight > 0) fit = (client.bottom - client.top) / lineHeight;
    return ",\"firstVisible\":" + Json((long long)first) + ",\"lineCount\":" + Json((long long)count) +
           ",\"linesInView\":" + Json((long long)fit);
}

static std::string ControlFields(HWND control)
{
    std::string fields = WindowFields(control);
    std::string cls = ClassOf(control);
    if (cls == "ThunderRT6CheckBox" || cls == "ThunderRT6CommandButton")
        fields += ",\"check\":" + Json((long long)Ask(control, BM_GETCHECK, 0, 0));
    if (cls == "ThunderRT6TextBox")
        fields += ",\"limit\":" + Json((long long)(DWORD)Ask(control, EM_GETLIMITTEXT, 0, 0)) + TextBoxView(control);
    if (cls == "ThunderRT6DriveListBox")
        fields += ",\"entries\":" + ListEntries(control) +
                  ",\"selected\":" + Json((long long)(int)Ask(control, CB_GETCURSEL, 0, 0)) +
                  ",\"dropped\":" + Json((long long)Ask(control, CB_GETDROPPEDSTATE, 0, 0)) +
                  ",\"droppedWidth\":" + Json((long long)Ask(control, CB_GETDROPPEDWIDTH, 0, 0));
    return fields;
}

static BOOL CALLBACK CollectChild(HWND window, LPARAM param)
{
    ((std::vector<HWND>*)param)->push_back(window);
    return TRUE;
}

static std::vector<HWND> ChildrenOf(HWND window)
{
    std::vector<HWND> children;
    EnumChildWindows(window, CollectChild, (LPARAM)&children);
    return children;
}

static std::string ChildList(HWND window, bool asControls)
{
    std::string out = "[";
    bool first = true;
    for (HWND child : ChildrenOf(window)) {
        if (GetParent(child) != window) continue;
        out += (first ? "{" : ",{") + (asControls ? ControlFields(child) : WindowFields(child)) + "}";
        first = false;
    }
    return out + "]";
}

static std::string MessageBoxes()
{
    std::string out = "[";
    bool first = true;
    for (HWND box : QuelliborWindows("#32770")) {
        if (!IsWindowVisible(box)) continue;
        out += (first ? "{" : ",{") + WindowFields(box) +
               ",\"owner\":" + Json((long long)(INT_PTR)GetWindow(box, GW_OWNER)) +
               ",\"children\":" + ChildList(box, false) + "}";
        first = false;
    }
    return out + "]";
}

static std::string ToolTips()
{
    std::string out = "[";
    bool first = true;
    for (HWND tip : QuelliborWindows("tooltips_class32")) {
        out += (first ? "{" : ",{") + WindowFields(tip) + "}";
        first = false;
    }
    return out + "]";
}

// Open popup menus (their items cannot be read from another process).
static std::string Menus()
{
    std::string out = "[";
    bool first = true;
    for (HWND menu : QuelliborWindows("#32768")) {
        if (!IsWindowVisible(menu)) continue;
        out += (first ? "{" : ",{") + WindowFields(menu) + "}";
        first = false;
    }
    return out + "]";
}

static std::string FocusFields(HWND form)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info);
    return "\"focus\":" + Json((long long)(INT_PTR)info.hwndFocus) +
           ",\"active\":" + Json((long long)(INT_PTR)info.hwndActive) +
           ",\"capture\":" + Json((long long)(INT_PTR)info.hwndCapture);
}

static int PrintState()
{
    HWND form = FindForm();
    if (!form) {
        printf("{\"form\":null,\"boxes\":%s}\n", MessageBoxes().c_str());
        return 0;
    }
    std::string out = "{\"form\":{" + WindowFields(form) + "},\"controls\":" + ChildList(form, true) +
                      "," + FocusFields(form) + ",\"boxes\":" + MessageBoxes() +
                      ",\"tooltips\":" + ToolTips() + ",\"menus\":" + Menus() +
                      ",\"screen\":[" + Json((long long)GetSystemMetrics(SM_CXSCREEN)) + "," +
                      Json((long long)GetSystemMetrics(SM_CYSCREEN)) + "]}";
    printf("%s\n", out.c_str());
    return 0;
}

// The text comes from the wide command line: the ANSI one would lose what
// the probe's code page cannot hold.
static int PutOnClipboard(int argumentIndex)
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count <= argumentIndex) return 2;
    std::wstring text = arguments[argumentIndex];
    LocalFree(arguments);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    if (!OpenClipboard(nullptr)) return 1;
    EmptyClipboard();
    bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return placed ? 0 : 1;
}

static unsigned long UnitMask(const char* letters)
{
    unsigned long mask = 0;
    for (const char* c = letters; *c; ++c)
        if (*c >= 'a' && *c <= 'z') mask |= 1ul << (*c - 'a');
    return mask;
}

struct DeviceEvent {
    const char* name;
    WPARAM event;
    DWORD size;        // of the data sent; 0 sends none
    DWORD deviceType;
};

static const DeviceEvent DeviceEvents[] = {
    {"arrive", DBT_DEVICEARRIVAL, sizeof(DEV_BROADCAST_VOLUME), DBT_DEVTYP_VOLUME},
    {"remove", DBT_DEVICEREMOVECOMPLETE, sizeof(DEV_BROADCAST_VOLUME), DBT_DEVTYP_VOLUME},
    {"query", DBT_DEVICEQUERYREMOVE, sizeof(DEV_BROADCAST_VOLUME), DBT_DEVTYP_VOLUME},
    {"nodes", DBT_DEVNODES_CHANGED, 0, 0},
    {"null", DBT_DEVICEARRIVAL, 0, 0},
    {"short", DBT_DEVICEARRIVAL, sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_VOLUME},
    {"port", DBT_DEVICEARRIVAL, sizeof(DEV_BROADCAST_VOLUME), DBT_DEVTYP_PORT},
};

static int SendDeviceChange(HWND form, const char* name, const char* letters)
{
    for (const DeviceEvent& e : DeviceEvents) {
        if (strcmp(e.name, name) != 0) continue;
        DEV_BROADCAST_VOLUME volume = {};
        volume.dbcv_size = e.size;
        volume.dbcv_devicetype = e.deviceType;
        volume.dbcv_unitmask = UnitMask(letters);
        DWORD_PTR result = 0;
        LRESULT sent = SendMessageTimeoutW(form, WM_DEVICECHANGE, e.event, e.size ? (LPARAM)&volume : 0,
                                           SMTO_ABORTIFHUNG, ReplyTimeoutMs, &result);
        printf("{\"sent\":%d,\"result\":%ld}\n", sent ? 1 : 0, (long)result);
        return sent ? 0 : 1;
    }
    fprintf(stderr, "probe: unknown device event %s\n", name);
    return 2;
}

// The icon as the program adds it: its number among the window's and the
// message that its events come in (version 4: the event in the low word).
const UINT TrayIconId = 1;
const UINT TrayCallbackMessage = WM_APP + 1;
const char WineTrayClass[] = "__winex11_standalone_tray";
const char WineTrayIconClass[] = "__winex11_tray_icon";

static NOTIFYICONDATAW IconOf(HWND form)
{
    NOTIFYICONDATAW data = {};
    data.cbSize = sizeof data;
    data.hWnd = form;
    data.uID = TrayIconId;
    return data;
}

static BOOL CALLBACK CollectTrayIcon(HWND window, LPARAM param)
{
    if (ClassOf(window) == WineTrayIconClass && IsWindowVisible(window)) ((std::vector<HWND>*)param)->push_back(window);
    return TRUE;
}

struct TipSearch {
    DWORD process;
    std::string out;
};

static BOOL CALLBACK CollectTrayTip(HWND window, LPARAM param)
{
    TipSearch* search = (TipSearch*)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == search->process && ClassOf(window) == "tooltips_class32" && IsWindowVisible(window))
        search->out += std::string(search->out.empty() ? "{" : ",{") + WindowFields(window) + "}";
    return TRUE;
}

// A modification that changes nothing succeeds only for an icon that the
// notification area holds.
static int PrintTray(HWND form)
{
    NOTIFYICONDATAW data = IconOf(form);
    bool held = form && Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
    HWND tray = FindWindowA(WineTrayClass, nullptr);
    std::vector<HWND> icons;
    TipSearch tips = {0, ""};
    if (tray) {
        EnumChildWindows(tray, CollectTrayIcon, (LPARAM)&icons);
        GetWindowThreadProcessId(tray, &tips.process);
        EnumWindows(CollectTrayTip, (LPARAM)&tips);
    }
    std::string out = "{\"icon\":" + Json((long long)(held ? 1 : 0)) + ",\"icons\":[";
    for (size_t i = 0; i < icons.size(); ++i) out += (i ? "," : "") + Json(ScreenRectOf(icons[i]));
    out += "],\"tips\":[" + tips.out + "]}";
    printf("%s\n", out.c_str());
    return 0;
}

struct TrayEvent {
    const char* name;
    UINT event;
};

static const TrayEvent TrayEvents[] = {
    {"select", NIN_SELECT}, {"keyselect", NIN_KEYSELECT}, {"contextmenu", WM_CONTEXTMENU},
};

// The anchor is the icon's centre when Wine's tray shows one.
static int NotifyForm(HWND form, const char* name)
{
    POINT anchor = {0, 0};
    HWND tray = FindWindowA(WineTrayClass, nullptr);
    std::vector<HWND> icons;
    if (tray) EnumChildWindows(tray, CollectTrayIcon, (LPARAM)&icons);
    if (!icons.empty()) {
        RECT r = ScreenRectOf(icons[0]);
        anchor = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    for (const TrayEvent& e : TrayEvents) {
        if (strcmp(e.name, name) != 0) continue;
        return PostMessageW(form, TrayCallbackMessage, MAKEWPARAM(anchor.x, anchor.y), MAKELPARAM(e.event, TrayIconId))
                   ? 0 : 1;
    }
    fprintf(stderr, "probe: unknown tray event %s\n", name);
    return 2;
}

static int Launch(DWORD waitMs)
{
    wchar_t line[4096] = L"";
    if (!GetEnvironmentVariableW(L"PROBE_COMMAND_LINE", line, 4096)) return 2;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        fprintf(stderr, "probe: CreateProcessW failed: %lu\n", GetLastError());
        return 1;
    }
    DWORD exitCode = (DWORD)-1;
    if (WaitForSingleObject(started.hProcess, waitMs) == WAIT_OBJECT_0) GetExitCodeProcess(started.hProcess, &exitCode);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    printf("{\"exit\":%ld}\n", (long)exitCode);
    return 0;
}

static int RunVerb(const char* verb, const char* path)
{
    std::wstring wideVerb(verb, verb + strlen(verb)), widePath(path, path + strlen(path));
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof info;
    info.lpVerb = wideVerb.c_str();
    info.lpFile = widePath.c_str();
    info.nShow = SW_SHOWNORMAL;
    info.fMask = SEE_MASK_FLAG_NO_UI;
    BOOL ok = ShellExecuteExW(&info);
    printf("{\"ok\":%s,\"error\":%lu}\n", ok ? "true" : "false", ok ? 0 : GetLastError());
    return 0;
}

// What Windows broadcasts when settings of an area change (gpupdate: "Policy").
static int BroadcastSettingChange(const char* area)
{
    std::wstring wide(area, area + strlen(area));
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, (LPARAM)wide.c_str(), SMTO_ABORTIFHUNG, 5000,
                               &answer)
               ? 0
               : 1;
}

// What the Restart Manager sends a window to close its program; the end
// may take a while (the window finishes its work first).
const UINT EndSessionTimeoutMs = 30000;
const DWORD BusyWaitMs = 30000;
const int CommandButtonId = 103;

static LRESULT QueryEnd(HWND form)
{
    return Ask(form, WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP);
}

static std::string EndSessionFields(HWND form, bool ending, LPARAM reasons)
{
    DWORD start = GetTickCount();
    DWORD_PTR result = 0;
    LRESULT sent = SendMessageTimeoutW(form, WM_ENDSESSION, ending, reasons, SMTO_ABORTIFHUNG, EndSessionTimeoutMs,
                                       &result);
    return "\"sent\":" + Json((long long)(sent ? 1 : 0)) + ",\"ms\":" + Json((long long)(GetTickCount() - start));
}

static int EndSession(HWND form, const char* ending, const char* reasons)
{
    LPARAM flags = strcmp(reasons, "closeapp") == 0 ? ENDSESSION_CLOSEAPP : 0;
    printf("{%s}\n", EndSessionFields(form, strcmp(ending, "yes") == 0, flags).c_str());
    return 0;
}

static int EndWhileBusy(HWND form)
{
    HWND button = GetDlgItem(form, CommandButtonId);
    DWORD start = GetTickCount();
    while (button && IsWindowEnabled(button) && GetTickCount() - start < BusyWaitMs) Sleep(1);
    bool busy = button && !IsWindowEnabled(button);
    LRESULT answer = QueryEnd(form);
    printf("{\"busy\":%s,\"answer\":%ld,%s}\n", busy ? "true" : "false", (long)answer,
           EndSessionFields(form, true, ENDSESSION_CLOSEAPP).c_str());
    return 0;
}

static int PrintRestart(HWND form)
{
    typedef HRESULT(WINAPI * RestartSettings)(HANDLE, PWSTR, PDWORD, PDWORD);
    RestartSettings get = (RestartSettings)(void*)GetProcAddress(GetModuleHandleW(L"kernel32.dll"),
                                                                  "GetApplicationRestartSettings");
    DWORD pid = 0;
    GetWindowThreadProcessId(form, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    wchar_t line[RESTART_MAX_CMD_LINE] = L"";
    DWORD size = RESTART_MAX_CMD_LINE, flags = 0;
    HRESULT hr = get && process ? get(process, line, &size, &flags) : E_FAIL;
    if (process) CloseHandle(process);
    printf("{\"hr\":%ld,\"line\":%s,\"flags\":%lu}\n", (long)hr, Json(Utf8(SUCCEEDED(hr) ? line : L"")).c_str(),
           (unsigned long)flags);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: probe state|close|resize RUN [W H]\n");
        return 2;
    }
    std::string command = argv[1];
    RunFolder = argv[2];
    if (command == "state") return PrintState();
    if (command == "clipboard") return PutOnClipboard(3);
    if (command == "launch" && argc > 3) return Launch((DWORD)atoi(argv[3]));
    if (command == "verb" && argc > 4) return RunVerb(argv[3], argv[4]);
    HWND form = FindForm();
    if (command == "tray") return PrintTray(form);  // also once the window is gone
    if (!form) {
        fprintf(stderr, "probe: no Quellibor window\n");
        return 1;
    }
    if (command == "device" && argc > 4) return SendDeviceChange(form, argv[3], argv[4]);
    if (command == "close") return PostMessageW(form, WM_CLOSE, 0, 0) ? 0 : 1;
    if (command == "notify" && argc > 3) return NotifyForm(form, argv[3]);
    if (command == "tray-lost") {
        NOTIFYICONDATAW data = IconOf(form);
        return Shell_NotifyIconW(NIM_DELETE, &data) ? 0 : 1;
    }
    if (command == "setting-change" && argc > 3) return BroadcastSettingChange(argv[3]);
    if (command == "query-end") {
        printf("{\"answer\":%ld}\n", (long)QueryEnd(form));
        return 0;
    }
    if (command == "end-session" && argc > 4) return EndSession(form, argv[3], argv[4]);
    if (command == "end-while-busy") return EndWhileBusy(form);
    if (command == "restart") return PrintRestart(form);
    if (command == "taskbar-created")
        return PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0) ? 0 : 1;
    if (command == "resize" && argc > 4)
        return SetWindowPos(form, nullptr, 0, 0, atoi(argv[3]), atoi(argv[4]),
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) ? 0 : 1;
    fprintf(stderr, "probe: unknown command %s\n", command.c_str());
    return 2;
}
