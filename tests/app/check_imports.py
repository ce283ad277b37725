#!/usr/bin/env python3
"""The executables that we ship run on Windows 7 without any DLL beside
them: each import table names KnownDLLs only, no C or C++ run-time DLL of
the compiler, and every function that it imports is one that Windows 7
exports. Calls of later Windows (the per-monitor DPI ones) must be looked up
at run time with GetProcAddress instead.

A KnownDLL is always taken from the system folder. Any other DLL, system
DLLs such as comctl32 or msimg32 too, is looked for in the program's own
folder first, so that a file of that name planted beside the program would
be loaded at its start: such a library is loaded at run time from the
system folder instead.

    check_imports.py OBJDUMP EXE...
"""
import subprocess
import sys

# The KnownDLLs of Windows 7, the smallest list of the Windows we run on.
KNOWN_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "advapi32.dll", "shell32.dll",
              "ole32.dll", "oleaut32.dll", "shlwapi.dll", "comdlg32.dll", "imm32.dll"}

# What Windows 7 (SP1, 32-bit) exports, for the functions that our
# executables call or that the compiler's start-up code imports. A new
# import fails the check until it is added here, after making sure that
# Windows 7 has it.
WINDOWS7_EXPORTS = {
    "kernel32.dll": """
        AddVectoredExceptionHandler CloseHandle CreateDirectoryA CreateEventW GetConsoleMode GetUserDefaultUILanguage
        CancelIo CreateThread GetOverlappedResult ReadDirectoryChangesW SetThreadErrorMode
        SetConsoleCtrlHandler CreateDirectoryW CreateEventA CreateFileA
        CreateFileW CreateProcessA CreateProcessW CreateSemaphoreA DeleteCriticalSection DeleteFileA DeleteFileW
        DuplicateHandle EnterCriticalSection ExitProcess FindClose FindFirstFileA FindFirstFileW FindNextFileA
        FindNextFileW FlushFileBuffers FormatMessageA FormatMessageW FreeLibrary GetCommandLineA GetCommandLineW
        GetCurrentDirectoryA GetCurrentDirectoryW GetCurrentProcess GetCurrentProcessId GetCurrentThread
        GetCurrentThreadId GetDiskFreeSpaceExA GetDiskFreeSpaceExW GetDriveTypeA GetDriveTypeW
        GetFileAttributesA GetFileAttributesW GetFileAttributesExW GetFullPathNameW GetHandleInformation
        GetSystemDirectoryW GetSystemWindowsDirectoryW LoadLibraryExW SetDllDirectoryW
        GetLastError GetLogicalDrives GetModuleFileNameA GetModuleFileNameW GetModuleHandleA GetModuleHandleW
        GetProcAddress GetProcessAffinityMask GetProcessHeap GetStartupInfoA GetStartupInfoW GetStdHandle
        GetSystemTimeAsFileTime GetThreadContext GetThreadPriority GetTickCount GetTickCount64
        GetVolumeInformationA GetVolumeInformationW HeapAlloc HeapFree InitializeCriticalSection
        IsDBCSLeadByteEx IsDebuggerPresent LeaveCriticalSection LoadLibraryA LoadLibraryExA LoadLibraryW
        LocalFree MulDiv MultiByteToWideChar OpenProcess OutputDebugStringA QueryPerformanceCounter
        QueryPerformanceFrequency RaiseException ReadFile ReleaseSemaphore RemoveDirectoryA RemoveDirectoryW
        RemoveVectoredExceptionHandler ResetEvent ResumeThread SetConsoleOutputCP SetErrorMode SetEvent
        SetFileAttributesA SetFileAttributesW SetLastError SetProcessAffinityMask SetThreadContext
        SetThreadPriority SetUnhandledExceptionFilter Sleep SuspendThread TlsAlloc TlsFree TlsGetValue
        TlsSetValue TryEnterCriticalSection VirtualProtect VirtualQuery WaitForMultipleObjects
        WaitForSingleObject WideCharToMultiByte WriteConsoleW WriteFile
        CreateFileMappingW MapViewOfFile GetACP TerminateProcess
        CreateMutexW OpenMutexW QueryFullProcessImageNameW CompareStringOrdinal lstrcmpA
        GetFileInformationByHandle GetFinalPathNameByHandleW SetEndOfFile SetFileInformationByHandle GetFileType
        RegisterApplicationRestart
    """,
    "user32.dll": """
        EnumWindows AppendMenuA CreatePopupMenu DestroyMenu TrackPopupMenu CreateWindowExW DefWindowProcW DispatchMessageW GetMessageW PostMessageW RegisterClassW
        MsgWaitForMultipleObjectsEx PeekMessageW RegisterDeviceNotificationW UnregisterDeviceNotification
        AdjustWindowRectEx BeginPaint CallWindowProcA CreateWindowExA DefWindowProcA DestroyIcon DestroyWindow
        DispatchMessageA DrawFocusRect DrawTextA DrawTextW EndPaint EnumChildWindows FillRect FrameRect
        GetClassInfoExA GetClassNameA GetClientRect GetCursorPos GetDC GetFocus GetKeyState GetMessageA
        GetParent GetPropA GetSysColor GetSysColorBrush GetSystemMetrics GetWindowDC GetWindowLongA
        GetWindowRect GetWindowTextA GetWindowTextLengthA GetWindowThreadProcessId InflateRect IntersectRect
        InvalidateRect IsChild IsWindow IsWindowEnabled IsWindowVisible KillTimer LoadCursorA LoadIconA
        LoadImageA MapWindowPoints MessageBoxA MessageBoxW MonitorFromWindow PostMessageA PostQuitMessage
        PtInRect RedrawWindow RegisterClassExA ReleaseCapture ReleaseDC RemovePropA ScreenToClient
        SendMessageA SetCapture SetCursor SetFocus SetPropA SetTimer SetWindowLongA SetWindowPos SetWindowRgn
        SetWindowTextA ShowWindow TrackMouseEvent TranslateMessage UpdateWindow
        AllowSetForegroundWindow CheckMenuItem EnableMenuItem GetScrollInfo GetSystemMenu IsIconic RegisterWindowMessageA
        SendMessageTimeoutW SetForegroundWindow SetMenuDefaultItem EnableWindow
    """,
    "gdi32.dll": """
        GdiAlphaBlend GetTextExtentPoint32W BitBlt CreateCompatibleBitmap CreateCompatibleDC CreateDCA CreateFontA CreateFontW CreateRoundRectRgn
        CreateSolidBrush DeleteDC DeleteObject GetBkColor GetDeviceCaps GetObjectA SelectObject SetBkColor
        SetBkMode SetPixel SetTextColor StretchBlt
    """,
    "shell32.dll": "CommandLineToArgvW ShellExecuteA ShellExecuteW",
    "advapi32.dll": """
        RegDeleteKeyW RegQueryInfoKeyW
        RegCloseKey RegOpenKeyExA RegQueryValueExA RegCreateKeyExW RegDeleteValueW RegOpenKeyExW
        RegQueryValueExW RegSetValueExW
        RegisterEventSourceW ReportEventW DeregisterEventSource
    """,
    "ole32.dll": "CoInitialize CoInitializeEx CoUninitialize",
    "msvcrt.dll": """
        __winitenv __getmainargs __initenv __lconv_init __mb_cur_max __p__acmdln __p__commode __p__environ __p__fmode
        __p__wcmdln __set_app_type __setusermatherr __wgetmainargs _amsg_exit _beginthreadex _cexit _close
        _endthreadex _errno _fileno _fmode _initterm _iob _lock _onexit _read _setjmp3 _setmode _strdup
        _ultoa _unlock _vsnprintf _write abort atoi calloc exit fflush fprintf fputc fputs free fwrite
        getenv iswalpha localeconv longjmp malloc memchr memcmp memcpy memmove memset printf puts realloc
        setlocale signal sprintf strchr strcmp strcpy strerror strlen strncmp strrchr strtol vfprintf
        tolower wcscmp wcslen
    """,
}
WINDOWS7_EXPORTS = {dll: set(names.split()) for dll, names in WINDOWS7_EXPORTS.items()}


def import_table(objdump, exe):
    """[(dll, [function names])] in the order of the table."""
    out = subprocess.run([objdump, "-p", exe], check=True, capture_output=True, text=True).stdout
    table = []
    in_dll = False
    for line in out.splitlines():
        if "DLL Name:" in line:
            table.append((line.split(":", 1)[1].strip(), []))
            in_dll = True
        elif in_dll and line.startswith("\t"):
            words = line.split()
            # "vma hint name": an import by name (an import by ordinal has no name).
            if len(words) == 3 and all(c in "0123456789abcdef" for c in words[0]) and words[1].isdigit():
                table[-1][1].append(words[2])
        elif not line.strip():
            continue
        else:
            in_dll = False
    return table


def check(objdump, exe):
    table = import_table(objdump, exe)
    if not table:
        print("no import table found in", exe)
        return False
    print("%s imports: %s" % (exe, ", ".join("%s (%d)" % (dll, len(names)) for dll, names in table)))
    good = True
    for dll, names in table:
        if dll.lower() not in KNOWN_DLLS:
            print("not a KnownDLL:", dll)
            good = False
            continue
        known = WINDOWS7_EXPORTS.get(dll.lower(), set())
        missing = [n for n in names if n not in known]
        if missing:
            print("not on Windows 7: %s %s" % (dll, " ".join(missing)))
            good = False
    return good


def main(objdump, exes):
    results = [check(objdump, exe) for exe in exes]
    return 0 if all(results) else 1


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
