// Module-wide state of the skin engine, the class-name table, the class-name
// reader, the library probe and the release rule.
#include "skin/state.h"

#include "system/system_library.h"

BOOL SkinInitialized = FALSE;
HDC AtlasDC = NULL;
HBITMAP AtlasBitmap = NULL;
BOOL UseUser32Tracking = FALSE;
TrackMouseEventCall ComctlTrackMouseEvent = NULL;
LONG SkinnedButtonCount = 0;
LONG HookedWindowCount = 0;

enum { CLASS_NAME_BUFFER = 255 };

struct ClassEntry {
    const char* name;   // lower case
    ClassGroup group;
};

static const ClassEntry ClassTable[] = {
    { "thundercommandbutton",    CLASS_BUTTON },
    { "thunderrt6commandbutton", CLASS_BUTTON },
    { "button",                  CLASS_BUTTON },
    { "#32770",                  CLASS_TOPLEVEL },
    { "thunderformdc",           CLASS_TOPLEVEL },
    { "thunderrt6formdc",        CLASS_TOPLEVEL },
    { "form",                    CLASS_TOPLEVEL },
};

// ASCII only: the table is ASCII, and bytes of double-byte characters must
// not be touched by a locale's idea of case.
static std::string LowerAscii(const std::string& s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    return out;
}

ClassGroup ClassifyClassName(const std::string& className)
{
    std::string lower = LowerAscii(className);
    for (const ClassEntry& e : ClassTable)
        if (lower == e.name) return e.group;
    return CLASS_NONE;
}

std::string GetWindowClassName(HWND window)
{
    char buffer[CLASS_NAME_BUFFER] = { 0 };
    if (GetClassNameA(window, buffer, CLASS_NAME_BUFFER) == 0) return std::string();
    buffer[CLASS_NAME_BUFFER - 1] = 0;
    return std::string(buffer);
}

BOOL IsProcExported(const char* functionName, const char* libraryName)
{
    HMODULE module = GetModuleHandleA(libraryName);
    BOOL loadedHere = FALSE;
    if (!module) {
        module = LoadSystemLibrary(libraryName);
        if (!module) return FALSE;
        loadedHere = TRUE;
    }
    FARPROC proc = GetProcAddress(module, functionName);
    // Only a reference taken here is given back.
    if (loadedHere) FreeLibrary(module);
    return proc != NULL;
}

void ApplyReleaseRule()
{
    if (SkinnedButtonCount > 0 || HookedWindowCount > 0) return;
    // The DC goes first so that the bitmap is no longer selected anywhere.
    DeleteDC(AtlasDC);
    DeleteObject(AtlasBitmap);
    // Forget both, so a later release cannot free a reused handle again.
    AtlasDC = NULL;
    AtlasBitmap = NULL;
    SkinInitialized = FALSE;
}
