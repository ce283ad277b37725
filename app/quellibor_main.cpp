// Quellibor.exe: Form1 is the start-up window; closing it ends the program.
// A copy started while another runs hands over to it and ends. "/tray"
// starts behind the notification icon; any other argument is ignored.
#include <windows.h>
#include <shellapi.h>

#include "app/form1.h"
#include "app/single_copy.h"
#include "system/system_library.h"

static bool IsTrayArgument(const wchar_t* argument)
{
    const wchar_t* wanted = L"/tray";
    for (; *argument && *wanted; ++argument, ++wanted) {
        wchar_t c = *argument >= L'A' && *argument <= L'Z' ? (wchar_t)(*argument - L'A' + L'a') : *argument;
        if (c != *wanted) return false;
    }
    return !*argument && !*wanted;
}

static bool HasTrayArgument()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return false;
    bool found = false;
    for (int i = 1; i < count; ++i) found = found || IsTrayArgument(arguments[i]);
    LocalFree(arguments);
    return found;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    RestrictLibrarySearch();
    if (HandOverToFirstCopy()) return 0;
    return RunQuellibor(instance, HasTrayArgument());
}
