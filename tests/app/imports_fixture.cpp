// A program that links a Windows 10 call directly, as Quellibor.exe must
// not: the import check has to refuse it.
#include <windows.h>

extern "C" __declspec(dllimport) UINT WINAPI GetDpiForWindow(HWND window);

int main()
{
    return (int)GetDpiForWindow(nullptr);
}
