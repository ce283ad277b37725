/*
 * Both ANSI strings are locals, so their buffers outlive the blocking MessageBoxA call.
 */
#include "forms/message_box.h"

#include "text/win_text.h"

void ShowMessageBox(HWND owner, const char* text, const char* title)
{
    std::string ansiText = AnsiFromUtf8(text), ansiTitle = AnsiFromUtf8(title);
    MessageBoxA(owner, ansiText.c_str(), ansiTitle.c_str(), MB_OK);
}
