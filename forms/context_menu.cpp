/*
 * Builds a popup menu for one showing, waits for the choice and destroys the menu before the
 * chosen handler runs.
 */
#include "forms/context_menu.h"

#include "text/win_text.h"

const UINT FirstItemId = 1;  // 0 is what TrackPopupMenu returns for no choice

void ShowContextMenu(HWND owner, const MenuItemDef* items, int count, POINT screenPoint)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    for (int i = 0; i < count; ++i)
        AppendMenuA(menu, MF_STRING | (items[i].isEnabled && !items[i].isEnabled() ? MF_GRAYED : 0),
                    FirstItemId + i, AnsiFromUtf8(items[i].text).c_str());
    // TPM_RETURNCMD makes the call return the item's identifier: the third item returns 3, which
    // maps back to index 2.
    UINT chosen = (UINT)TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                       screenPoint.x, screenPoint.y, 0, owner, nullptr);
    DestroyMenu(menu);
    if (chosen >= FirstItemId && chosen < FirstItemId + (UINT)count && items[chosen - FirstItemId].onClick)
        items[chosen - FirstItemId].onClick();
}

POINT ContextMenuPoint(HWND window, LPARAM lParam)
{
    // The casts keep the sign, for monitors left of or above the primary one.
    if (lParam != -1) return {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    RECT rect;
    GetWindowRect(window, &rect);
    return {rect.left, rect.bottom};
}
