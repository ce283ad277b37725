// Quellibor.exe: Form1 is the start-up window; closing it ends the program.
// A copy started while another runs hands its command over to it and ends
// (app/window_arguments.h tells the arguments).
#include <windows.h>

#include "admin/policy.h"
#include "app/form1.h"
#include "app/settings_registry.h"
#include "app/single_copy.h"
#include "app/texts.h"
#include "app/window_arguments.h"
#include "app/window_language.h"
#include "forms/message_box.h"
#include "system/system_library.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    RestrictLibrarySearch();
    // Read by the program itself: no shell32 at the start (it is loaded from
    // the system folder once the icon is wanted). Then the session's mutex
    // before anything else: two copies started at once must not both get as
    // far as a window. The language is wanted from the first text on.
    WindowArguments arguments = ParseWindowArguments(GetCommandLineW());
    CopyRole role = TakeOrHandOver({(DWORD)arguments.command, (DWORD)arguments.drive});
    if (role == HandedOver) return 0;
    SetWindowLanguage(ChooseWindowLanguage(GetUserDefaultUILanguage(), GetACP(), ReadLanguageSetting(UserRegistry),
                                           arguments.language, ReadLanguagePolicy(SystemPolicies)));
    if (role == Undecided) {
        ShowMessageBox(nullptr, Text(WT_SINGLE_COPY_UNDECIDED), Text(WT_FORM1_CAPTION));
        return 1;
    }
    return RunQuellibor(instance, arguments);
}
