// One copy of the program at a time in a session, so that two copies never
// immunize one stick at once. The first copy to take the session's mutex is
// the one; a later copy waits a bounded time for the first one's window (a
// window of the form's class in a process of this same program), hands its
// request to it as data and ends. Nothing another program made first, a
// mutex or a window of the same class, leads to a second copy or to a
// hand-over to a foreign window.
#pragma once
#include <windows.h>

#include "app/window_arguments.h"

// What a later copy asks of the first one: its own command line's command.
struct HandOverRequest {
    DWORD command;  // a WindowCommand
    DWORD drive;    // 'a'..'z' for a command on a drive, else 0
};

// The first copy's window answers a request it took with this.
const LRESULT HAND_OVER_ANSWER = 0x51;

enum CopyRole {
    FirstCopy,   // this copy runs the window
    HandedOver,  // the first copy took the request: this one ends
    Undecided,   // another holds the mutex but no window of ours answered in time: this one ends
};

// Takes the session's mutex (held for the life of the process) or hands the
// request over to the copy that holds it.
CopyRole TakeOrHandOver(const HandOverRequest& request);

// The request carried by a WM_COPYDATA that the window received, when it is
// a well-formed one from a later copy: its tag and size, a known command,
// a drive letter exactly where the command takes one.
bool ReadHandOver(LPARAM copyData, HandOverRequest* request);
