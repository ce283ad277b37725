// Form1 at the end of the user's session, and when Windows Installer's
// Restart Manager closes the program for an update or a removal
// (WM_QUERYENDSESSION, then WM_ENDSESSION with ENDSESSION_CLOSEAPP): the
// window never holds the end up, what is under way is finished, and after
// an update Windows starts the program again as it ran.
#pragma once
#include <windows.h>

#include <string>

// Registers with Windows the arguments that a restart after an update
// gives the program (app/window_arguments.h): not after a crash, a hang
// or a reboot.
void RegisterRestart(bool behindIcon, const std::string& language);

// True once the session ends: no stick is immunized or repaired any more,
// and no later copy's request is taken.
bool SessionEnding();

// WM_QUERYENDSESSION's answer: TRUE, always. Settings are in the registry
// from the moment they are turned, and events in the log from the moment
// they happen; a stick is immunized on the window's thread, so never under
// way while the window answers; a repair under way ends with WM_ENDSESSION.
LRESULT OnQueryEndSession();

// WM_ENDSESSION: when the session does end, the notification icon goes,
// the repair under way is finished (its lines and event written) and those
// waiting are dropped. For the Restart Manager (ENDSESSION_CLOSEAPP)
// the window is destroyed as well, and the program ends with 0; at a
// logoff Windows itself ends the program once the window has answered. A
// session end that was cancelled (ending false) changes nothing.
void OnEndSession(bool ending, LPARAM reasons);
