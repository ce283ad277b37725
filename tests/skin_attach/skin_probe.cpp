// Reads the skin state of one run's Quellibor window from outside: for the
// form, its descendants and any message box, the window properties of the
// skin engine, styles, rectangles and window region. Prints one JSON object.
//
//   skin_probe RUN     RUN: the name of the run's folder, which holds its copy
//                      of Quellibor.exe
#include <windows.h>
#include <cstdio>
#include <cctype>
#include <string>

// Walks the top-level windows once and builds JSON text on the way. main stores the run's folder
// name before EnumWindows, because FindWindows filters through IsOfTheRun, which reads it. The
// first form met is kept as a handle and described after the walk, while visible dialogs are
// described at once. Fields gives the members of one object without braces, so that callers can
// add more members before closing it.
static const char FormClass[] = "ThunderRT6FormDC";
static const char* const ValueProps[] = { "OLDSTATE", "ALPHALEVEL", "TIMERID", "MOUSEFLAG" };
static const char* const HandleProps[] = { "PROCADDR", "HDC0", "HDC1", "HDC2", "HDC3", "BMP0", "BMP1", "BMP2", "BMP3" };

static std::string Num(long long v)
{
    return std::to_string(v);
}

static std::string ClassOf(HWND window)
{
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

static std::string Fields(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    // GetWindowRgn copies into an existing region, so an empty one is made just to get the
    // returned type, which is 0 when the window has no region.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    int regionType = GetWindowRgn(window, region);
    DeleteObject(region);
    // The styles go through DWORD so that a set top bit, as in WS_POPUP alone, prints as
    // 2147483648 and not as a negative number.
    std::string out = "\"hwnd\":" + Num((INT_PTR)window) + ",\"class\":\"" + ClassOf(window) + "\"" +
                      ",\"id\":" + Num(GetDlgCtrlID(window)) +
                      ",\"style\":" + Num((DWORD)GetWindowLongA(window, GWL_STYLE)) +
                      ",\"exstyle\":" + Num((DWORD)GetWindowLongA(window, GWL_EXSTYLE)) +
                      ",\"rect\":[" + Num(r.left) + "," + Num(r.top) + "," + Num(r.right) + "," + Num(r.bottom) + "]" +
                      ",\"visible\":" + Num(IsWindowVisible(window) ? 1 : 0) + ",\"region\":" + Num(regionType);
    // Handles only as present or not: their values belong to the other process.
    for (const char* p : HandleProps) out += std::string(",\"") + p + "\":" + Num(GetPropA(window, p) ? 1 : 0);
    // A 0 here means either that the property is absent or that it holds zero.
    for (const char* p : ValueProps) out += std::string(",\"") + p + "\":" + Num((INT_PTR)GetPropA(window, p));
    return out;
}

static BOOL CALLBACK AddChild(HWND child, LPARAM param)
{
    // The text starts as "[", so a size above 1 means that an object is already there and a comma
    // is due.
    std::string* out = (std::string*)param;
    *out += (out->size() > 1 ? ",{" : "{") + Fields(child) + "}";
    return TRUE;
}

static std::string Descendants(HWND window)
{
    std::string out = "[";
    // EnumChildWindows visits grandchildren too, so the array is flat and does not show the
    // nesting.
    EnumChildWindows(window, AddChild, (LPARAM)&out);
    return out + "]";
}

static std::string RunFolder;

// A window of the run's own copy of the program.
static bool IsOfTheRun(HWND window)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    char path[MAX_PATH] = "";
    DWORD size = sizeof path;
    // If the process cannot be opened or queried, the path stays empty and the window counts as
    // not of the run.
    if (process) {
        QueryFullProcessImageNameA(process, 0, path, &size);
        CloseHandle(process);
    }
    std::string image = path;
    // For RUN "r1" the tail is "\r1\app\quellibor.exe"; its leading backslash keeps a folder named
    // "xr1" from matching. Both sides are lowered because Windows paths ignore case.
    std::string tail = "\\" + RunFolder + "\\app\\quellibor.exe";
    for (char& c : image) c = (char)tolower((unsigned char)c);
    for (char& c : tail) c = (char)tolower((unsigned char)c);
    return image.size() >= tail.size() && image.compare(image.size() - tail.size(), tail.size(), tail) == 0;
}

struct Found {
    HWND form;
    std::string boxes;
};

static BOOL CALLBACK FindWindows(HWND window, LPARAM param)
{
    Found* found = (Found*)param;
    if (!IsOfTheRun(window)) return TRUE;
    std::string name = ClassOf(window);
    if (name == FormClass && !found->form) found->form = window;
    if (name == "#32770" && IsWindowVisible(window))
        found->boxes += std::string(found->boxes.size() > 1 ? ",{" : "{") + Fields(window) +
                        ",\"owner\":" + Num((INT_PTR)GetWindow(window, GW_OWNER)) +
                        ",\"children\":" + Descendants(window) + "}";
    return TRUE;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: skin_probe RUN\n");
        return 2;
    }
    RunFolder = argv[1];
    Found found = { NULL, "[" };
    EnumWindows(FindWindows, (LPARAM)&found);
    found.boxes += "]";
    // A missing form is a result and not an error: the exit code is 0 and any boxes are still
    // listed.
    if (!found.form) {
        printf("{\"form\":null,\"boxes\":%s}\n", found.boxes.c_str());
        return 0;
    }
    printf("{\"form\":{%s},\"children\":%s,\"boxes\":%s}\n", Fields(found.form).c_str(),
           Descendants(found.form).c_str(), found.boxes.c_str());
    return 0;
}
