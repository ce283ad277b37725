// Module-wide state of the skin engine, the class-name table and the
// release rule. One set per process, touched on the UI thread only.
#pragma once
#include <windows.h>
#include <string>

extern BOOL SkinInitialized;
extern HDC AtlasDC;
extern HBITMAP AtlasBitmap;      // selected into AtlasDC for its whole life
extern BOOL UseUser32Tracking;
// comctl32's _TrackMouseEvent, for a user32 without TrackMouseEvent: looked
// up on first use, from the system folder.
typedef BOOL(WINAPI* TrackMouseEventCall)(LPTRACKMOUSEEVENT);
extern TrackMouseEventCall ComctlTrackMouseEvent;
extern LONG SkinnedButtonCount;
extern LONG HookedWindowCount;

enum ClassGroup { CLASS_NONE, CLASS_BUTTON, CLASS_TOPLEVEL };

// Group of a class name, compared case-insensitively with the table.
ClassGroup ClassifyClassName(const std::string& className);
std::string GetWindowClassName(HWND window);
// Whether the library (of the system folder, unless loaded already) exports the function.
BOOL IsProcExported(const char* functionName, const char* libraryName);
// Frees the atlas once no skinned button and no hooked window remain.
void ApplyReleaseRule();
