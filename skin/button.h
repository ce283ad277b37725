/*
 * Skins or unskins one button; SkinWindow and SkinChildCallback pass only their own thread's
 * windows.
 */
#pragma once
#include <windows.h>

LONG AttachButtonSkin(HWND button);
LONG DetachButtonSkin(HWND button);
LRESULT CALLBACK ButtonSkinProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam);
