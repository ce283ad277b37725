// Quellibor.exe: Form1 is the start-up window; closing it ends the program.
#include <windows.h>

#include "app/form1.h"
#include "system/system_library.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    RestrictLibrarySearch();
    return RunQuellibor(instance);
}
