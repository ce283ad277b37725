// What Form1 does for a command of a command line: its own at start, or a
// later copy's handed over. The window comes up for it, unless it waits
// behind its notification icon, where the command's lines show as
// balloons; a command on a drive makes the drive current and does it.
#pragma once
#include <windows.h>

#include "app/window_arguments.h"

// Posted to Form1: wParam the command, lParam the drive letter.
const UINT WINDOW_REQUEST_MESSAGE = WM_APP + 2;

// Runs the command from Form1's message loop.
void PostWindowRequest(WindowCommand command, char drive);
void RunWindowRequest(WindowCommand command, char drive);
