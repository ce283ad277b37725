/*
 * Replaces a window's procedure with one that paints a flat frame over its client edge, until
 * detached.
 */
#pragma once
#include <windows.h>

enum : COLORREF { FRAME_COLOR_ENABLED = 0x00D5A554, FRAME_COLOR_DISABLED = 0x00CCCCCC };

LONG AttachEdgeFrame(HWND window);
LONG DetachEdgeFrame(HWND window);
LRESULT CALLBACK EdgeFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int FrameRectangle(HDC dc, int x, int y, int width, int height, COLORREF color);
