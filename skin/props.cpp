// Per-window values of the skin engine, each one window property.
#include "skin/props.h"

// The longest name is three letters, one digit and the closing zero, 5 bytes of the 8.
enum { FACE_STATE_COUNT = 4, FACE_PROP_NAME = 8 };

static const char FaceDCPrefix[] = "HDC";
static const char FaceBitmapPrefix[] = "BMP";

LONG_PTR GetSkinProp(HWND window, const char* name)
{
    // GetPropA gives NULL for a property that is not there, so a stored 0 and no value read the
    // same. The hook and frame procedures rely on this to tell whether they are attached.
    return (LONG_PTR)GetPropA(window, name);
}

void SetSkinProp(HWND window, const char* name, LONG_PTR value)
{
    SetPropA(window, name, (HANDLE)value);
}

void RemoveSkinProp(HWND window, const char* name)
{
    RemovePropA(window, name);
}

// Prefix plus one decimal digit; a state outside 0..3 names no face.
static bool FacePropName(const char* prefix, int state, char name[FACE_PROP_NAME])
{
    if (state < 0 || state >= FACE_STATE_COUNT) return false;
    int i = 0;
    while (prefix[i]) { name[i] = prefix[i]; i++; }
    // State 2 with the prefix "BMP" gives "BMP2". One character is enough only because the state
    // was held to 0..3 above.
    name[i++] = (char)('0' + state);
    name[i] = 0;
    return true;
}

HDC GetFaceDC(HWND button, int state)
{
    char name[FACE_PROP_NAME];
    if (!FacePropName(FaceDCPrefix, state, name)) return NULL;
    return (HDC)GetPropA(button, name);
}

void SetFaceDC(HWND button, int state, HDC dc)
{
    char name[FACE_PROP_NAME];
    if (FacePropName(FaceDCPrefix, state, name)) SetPropA(button, name, (HANDLE)dc);
}

HBITMAP GetFaceBitmap(HWND button, int state)
{
    char name[FACE_PROP_NAME];
    if (!FacePropName(FaceBitmapPrefix, state, name)) return NULL;
    return (HBITMAP)GetPropA(button, name);
}

void SetFaceBitmap(HWND button, int state, HBITMAP bitmap)
{
    char name[FACE_PROP_NAME];
    if (FacePropName(FaceBitmapPrefix, state, name)) SetPropA(button, name, (HANDLE)bitmap);
}

// Takes away the two properties but frees neither the DC nor the bitmap: whoever deletes them must
// read the handles first.
void RemoveFaceProps(HWND button, int state)
{
    char name[FACE_PROP_NAME];
    if (FacePropName(FaceDCPrefix, state, name)) RemovePropA(button, name);
    if (FacePropName(FaceBitmapPrefix, state, name)) RemovePropA(button, name);
}
