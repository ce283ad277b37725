#include "forms/start_program.h"

#include <windows.h>

#include "text/win_text.h"
#include "system/system_library.h"

// A drive's root (C:\...) or a share (\\server\...), never a name to look for.
static bool IsFullPath(const std::wstring& path)
{
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return true;
    return path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
}

bool StartProgram(const std::string& program, const std::string& arguments, int showState)
{
    std::wstring path = WideFromUtf8(program);
    if (!IsFullPath(path)) return false;
    // CreateProcessW may write to the command line, so it gets a copy.
    std::wstring commandLine = L"\"" + path + L"\" " + WideFromUtf8(arguments);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = (WORD)showState;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(path.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

std::string WindowsFolderProgram(const char* name)
{
    return Utf8FromWide(WindowsFolderPath(name));
}
