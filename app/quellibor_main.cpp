// Quellibor.exe: Form1 is the start-up window; closing it ends the program.
// A copy started while another runs hands its command over to it and ends
// (app/window_arguments.h tells the arguments).
#include <windows.h>

#include "app/form1.h"
#include "app/single_copy.h"
#include "app/texts.h"
#include "forms/message_box.h"
#include "system/system_library.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    RestrictLibrarySearch();
    // The session's mutex before anything else: two copies started at once
    // must not both get as far as a window.
    // Read by the program itself: no shell32 at the start (it is loaded from
    // the system folder once the icon is wanted).
    WindowArguments arguments = ParseWindowArguments(GetCommandLineW());
    switch (TakeOrHandOver({(DWORD)arguments.command, (DWORD)arguments.drive})) {
    case HandedOver:
        return 0;
    case Undecided:
        ShowMessageBox(nullptr, SINGLE_COPY_UNDECIDED_TEXT, FORM1_CAPTION);
        return 1;
    case FirstCopy:
        break;
    }
    return RunQuellibor(instance, arguments);
}
