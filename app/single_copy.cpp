#include "app/single_copy.h"

#include <string>

#include "forms/form.h"

// In the session's own namespace: copies in other sessions are other users'.
static const wchar_t MutexName[] = L"Local\\Quellibor.SingleCopy";
// Long enough for a first copy under load to make its window.
const DWORD FirstWindowWaitMs = 10000;
const DWORD PollMs = 100;
const DWORD AnswerTimeoutMs = 2000;
// WM_COPYDATA's tag of a hand-over ("QLBR").
const ULONG_PTR HandOverTag = 0x51424C52;
// Long enough for any full path of a process's image.
const DWORD ImagePathCapacity = 32768;

static std::wstring ImageOf(HANDLE process)
{
    std::wstring path(ImagePathCapacity, L'\0');
    DWORD size = ImagePathCapacity;
    if (!QueryFullProcessImageNameW(process, 0, &path[0], &size)) return std::wstring();
    path.resize(size);
    return path;
}

static std::wstring ImageOfProcess(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return std::wstring();
    std::wstring image = ImageOf(process);
    CloseHandle(process);
    return image;
}

struct WindowSearch {
    std::wstring ownImage;
    HWND found;
};

// A window of the form's class whose process runs this program's image.
static bool IsFirstCopysWindow(HWND window, const std::wstring& ownImage)
{
    char className[sizeof FORM_CLASS_NAME + 1] = "";
    if (!GetClassNameA(window, className, sizeof className) || lstrcmpA(className, FORM_CLASS_NAME) != 0)
        return false;
    DWORD processId = 0;
    if (!GetWindowThreadProcessId(window, &processId) || processId == GetCurrentProcessId()) return false;
    std::wstring image = ImageOfProcess(processId);
    return !image.empty() &&
           CompareStringOrdinal(image.c_str(), -1, ownImage.c_str(), -1, TRUE) == CSTR_EQUAL;
}

static BOOL CALLBACK FindFirstCopysWindow(HWND window, LPARAM param)
{
    WindowSearch* search = (WindowSearch*)param;
    if (!IsFirstCopysWindow(window, search->ownImage)) return TRUE;
    search->found = window;
    return FALSE;
}

static bool HandOverTo(HWND window, const HandOverRequest& request)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // This copy was just started by the user, so it may give the foreground on.
    AllowSetForegroundWindow(processId);
    HandOverRequest sent = request;
    COPYDATASTRUCT data = {HandOverTag, sizeof sent, &sent};
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_COPYDATA, 0, (LPARAM)&data, SMTO_ABORTIFHUNG, AnswerTimeoutMs, &answer) &&
           answer == (DWORD_PTR)HAND_OVER_ANSWER;
}

static bool Owned(DWORD wait)
{
    return wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
}

CopyRole TakeOrHandOver(const HandOverRequest& request)
{
    // The handle stays open, and the mutex owned, for the life of the process.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, MutexName);
    if (!mutex) mutex = OpenMutexW(SYNCHRONIZE, FALSE, MutexName);
    if (!mutex) return Undecided;  // the name holds an object of another kind: no copy can be sure to be the only one
    if (Owned(WaitForSingleObject(mutex, 0))) return FirstCopy;
    WindowSearch search = {ImageOf(GetCurrentProcess()), nullptr};
    if (search.ownImage.empty()) return Undecided;
    DWORD start = GetTickCount();
    do {
        search.found = nullptr;
        EnumWindows(FindFirstCopysWindow, (LPARAM)&search);
        if (search.found && HandOverTo(search.found, request)) return HandedOver;
        // The first copy ended meanwhile: this one is the first now.
        if (Owned(WaitForSingleObject(mutex, PollMs))) return FirstCopy;
    } while (GetTickCount() - start < FirstWindowWaitMs);
    return Undecided;
}

bool ReadHandOver(LPARAM copyData, HandOverRequest* request)
{
    const COPYDATASTRUCT* data = (const COPYDATASTRUCT*)copyData;
    if (!data || data->dwData != HandOverTag || data->cbData != sizeof *request || !data->lpData) return false;
    *request = *(const HandOverRequest*)data->lpData;
    bool onDrive = request->command == IMMUNIZE_DRIVE || request->command == REPAIR_DRIVE;
    bool letter = request->drive >= 'a' && request->drive <= 'z';
    return request->command < WINDOW_COMMAND_COUNT && (onDrive ? letter : request->drive == 0);
}
