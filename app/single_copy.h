// One copy of the program at a time in a session: the first publishes its
// window in a named mapping; a later one finds it there, has it shown and
// activated, and ends, so that two copies never immunize one stick at once.
#pragma once
#include <windows.h>

// Asked of the first copy's window; it answers HAND_OVER_ANSWER once shown.
UINT HandOverMessage();
const LRESULT HAND_OVER_ANSWER = 0x51;

// True when a copy already running took over: this one ends. False when
// this is the first copy, or the first one's window cannot be found, and
// this copy starts normally.
bool HandOverToFirstCopy();

// Makes the window the one that later copies find, unless a live first
// copy's window is there already.
void PublishWindow(HWND form);
