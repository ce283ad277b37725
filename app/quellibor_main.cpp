// Quellibor.exe: Form1 is the start-up window; closing it ends the program.
#include <windows.h>

#include "app/form1.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return RunQuellibor(instance);
}
