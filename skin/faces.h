// The four pre-rendered faces of a skinned button.
#pragma once
#include <windows.h>
#include <string>

void RenderButtonFaces(HWND button);
std::string GetWindowCaption(HWND window);
int DrawCaptionText(HDC dc, const std::string& text, int x, int y, int width, int height, UINT format);
BOOL DrawFocusFrame(HDC dc, int x, int y, int width, int height);
