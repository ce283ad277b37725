/*
 * Starts a process from a converted copy of the command line and gives up both handles at once, so
 * callers learn only whether it started.
 */
#include "forms/run_command.h"

#include <windows.h>

#include "text/win_text.h"

bool RunCommandLine(const std::string& commandLine, int showState)
{
    // CreateProcessA may write to the command line, so it gets a copy.
    std::string writable = AnsiFromUtf8(commandLine);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // Without this flag, wShowWindow would be ignored.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = (WORD)showState;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &writable[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
