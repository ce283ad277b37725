// Helpers of the in-process window tests.
#pragma once
#include <windows.h>

#include <string>

// Handles the thread's messages for a while, as the form's loop would.
void PumpMessages(HWND form, DWORD milliseconds = 50);

// Drops the WM_QUIT that destroying a form leaves in the queue; true if there was one.
bool TakeQuitMessage();

std::string WindowTextA(HWND window);
std::string ClassNameA(HWND window);

// Sends a mouse message to a client point of the form.
void SendMouse(HWND form, UINT message, POINT point);
POINT CentreOf(const RECT& rect);
