// Message recording in the manner of Wine's conformance tests: a recording
// window procedure appends what reaches it, and a table of expected messages
// is compared with the record in one call.
#pragma once
#include <windows.h>
#include <string>

enum SeqFlags {
    SEQ_WPARAM = 1,    // compare wParam
    SEQ_LPARAM = 2,    // compare lParam
    SEQ_PROBE = 4,     // compare the probe's value at the time of arrival
    SEQ_OPTIONAL = 8,  // may be missing
};

struct SeqEntry {
    UINT message;  // 0 ends a table
    unsigned flags;
    WPARAM wParam;
    LPARAM lParam;
    LONG_PTR probe;
};

// Computed when a message is recorded, e.g. a property of the window.
typedef LONG_PTR (*SeqProbe)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Starts a new record of the messages in `watched` (0-terminated).
void SeqStart(const UINT* watched, SeqProbe probe = NULL);
void SeqRecord(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// "" when the record matches, else both sequences side by side.
std::string SeqCompare(const SeqEntry* expected);
#define EXPECT_SEQUENCE(expected, context) EXPECT_EQ("", SeqCompare(expected)) << (context)

// The recorder put in front of a window's own procedure (or used as a
// class's procedure: then it ends in DefWindowProcA).
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void InstallRecorder(HWND window);
// The recorder answers `message` with `result` instead of passing it on.
void ForceResult(UINT message, LRESULT result);
void ClearForcedResults();
