// Registers a class that behaves like a system control but runs our window
// procedure in front of the system's one.
#pragma once
#include <windows.h>

// Returns the system control's procedure, to pass on the messages to, or
// null when the class could not be registered. stylesLeftOut are class
// styles of the system's class that the new one goes without.
WNDPROC RegisterSuperclass(const char* systemClass, const char* newClass, WNDPROC procedure,
                           UINT stylesLeftOut = 0);

// The toolkit's state on a control, freed on WM_NCDESTROY.
void FreeControlState(HWND control);
