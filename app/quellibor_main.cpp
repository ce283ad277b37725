// Quellibor.exe: Form1 is the start-up window; closing it ends the program.
// A copy started while another runs hands over to it and ends. "/tray"
// starts behind the notification icon; any other argument is ignored.
#include <windows.h>

#include <string>

#include "app/form1.h"
#include "app/single_copy.h"
#include "app/texts.h"
#include "forms/message_box.h"
#include "system/system_library.h"

static bool IsTrayArgument(const std::wstring& argument)
{
    const wchar_t wanted[] = L"/tray";
    if (argument.size() != sizeof wanted / sizeof wanted[0] - 1) return false;
    for (size_t i = 0; i < argument.size(); ++i) {
        wchar_t c = argument[i] >= L'A' && argument[i] <= L'Z' ? (wchar_t)(argument[i] - L'A' + L'a') : argument[i];
        if (c != wanted[i]) return false;
    }
    return true;
}

static bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// The arguments after the program's name, split as far as "/tray" needs:
// at blanks outside double quotes, the quotes dropped. (No shell32 at the
// start: it is loaded from the system folder once the icon is wanted.)
static bool HasTrayArgument()
{
    const wchar_t* next = GetCommandLineW();
    for (bool programName = true; *next; programName = false) {
        while (IsBlank(*next)) ++next;
        if (!*next) break;
        std::wstring argument;
        for (bool quoted = false; *next && (quoted || !IsBlank(*next)); ++next) {
            if (*next == L'"')
                quoted = !quoted;
            else
                argument += *next;
        }
        if (!programName && IsTrayArgument(argument)) return true;
    }
    return false;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    RestrictLibrarySearch();
    // The session's mutex before anything else: two copies started at once
    // must not both get as far as a window.
    switch (TakeOrHandOver({HandOverShow, 0})) {
    case HandedOver:
        return 0;
    case Undecided:
        ShowMessageBox(nullptr, SINGLE_COPY_UNDECIDED_TEXT, FORM1_CAPTION);
        return 1;
    case FirstCopy:
        break;
    }
    return RunQuellibor(instance, HasTrayArgument());
}
