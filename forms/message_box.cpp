#include "forms/message_box.h"

#include "forms/ansi_text.h"

void ShowMessageBox(HWND owner, const char* text, const char* title)
{
    std::string ansiText = Utf8ToAnsi(text), ansiTitle = Utf8ToAnsi(title);
    MessageBoxA(owner, ansiText.c_str(), ansiTitle.c_str(), MB_OK);
}
