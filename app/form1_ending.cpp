#include "app/form1_ending.h"

#include "app/background_repair.h"
#include "app/form1.h"
#include "app/form1_tray.h"
#include "app/window_arguments.h"
#include "text/win_text.h"

// Windows gives a program about five seconds from WM_ENDSESSION before it
// ends it: the repair under way gets most of them. One that is not done by
// then is cut between two of its steps (each is whole: a decoy deleted, an
// entry's marks cleared), and the next repair of the stick finishes it.
const DWORD SessionEndRepairWaitMs = 4000;

// A restart after an update only: a crash that a stick causes would come
// again with the stick still plugged in; a hang is the user's to end; and
// after a reboot the Run value, where set, starts the program at logon.
const DWORD RestartOnlyAfterUpdate = RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_REBOOT;

static bool Ending;

void RegisterRestart(bool behindIcon, const std::string& language)
{
    std::wstring arguments = WideFromUtf8(RestartArguments(behindIcon, language));
    RegisterApplicationRestart(arguments.empty() ? nullptr : arguments.c_str(), RestartOnlyAfterUpdate);
}

bool SessionEnding()
{
    return Ending;
}

LRESULT OnQueryEndSession()
{
    return TRUE;
}

void OnEndSession(bool ending, LPARAM reasons)
{
    if (!ending) return;
    Ending = true;
    // The icon first: nothing more is told as a balloon while the session ends.
    RemoveTrayIcon();
    FinishBackgroundRepairs(SessionEndRepairWaitMs);
    if (reasons & ENDSESSION_CLOSEAPP) DestroyWindow(Form1);
}
