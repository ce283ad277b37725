// A context menu drawn by the system from a small table of items.
#pragma once
#include <windows.h>

#include "forms/events.h"

struct MenuItemDef {
    const char* text;    // UTF-8; "&" marks the access key
    ClickEvent onClick;
    bool (*isEnabled)() = nullptr;  // asked as the menu opens: grayed when false; null: always enabled
};

// Shows the items at a screen point and runs the one chosen, after the
// menu has closed; nothing when the menu is dismissed (or a grayed item
// chosen, which the system never returns).
void ShowContextMenu(HWND owner, const MenuItemDef* items, int count, POINT screenPoint);

// Where a WM_CONTEXTMENU lParam asks the menu to open: the mouse's point,
// or under the window's lower left corner when it came from the keyboard.
POINT ContextMenuPoint(HWND window, LPARAM lParam);
