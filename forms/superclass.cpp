#include "forms/superclass.h"

#include "forms/props.h"

WNDPROC RegisterSuperclass(const char* systemClass, const char* newClass, WNDPROC procedure, UINT stylesLeftOut)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExA(nullptr, systemClass, &wc)) return nullptr;
    WNDPROC systemProcedure = wc.lpfnWndProc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = newClass;
    wc.style &= ~(CS_GLOBALCLASS | stylesLeftOut);
    if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
    return systemProcedure;
}

void FreeControlState(HWND control)
{
    // Removing the property hands back the font, so a second call finds null and deletes nothing.
    HFONT font = (HFONT)RemovePropA(control, PROP_OWN_FONT);
    if (font) DeleteObject(font);
    RemovePropA(control, PROP_TAB_INDEX);
    RemovePropA(control, PROP_ON_CLICK);
    RemovePropA(control, PROP_ACCESS_KEY);
}
