#pragma once
#include <windows.h>

// A modal box with a title, a text and the OK button alone, no icon; returns
// once it is closed. Texts in UTF-8.
void ShowMessageBox(HWND owner, const char* text, const char* title);
