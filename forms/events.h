// Event handlers that a form's controls call. They run on the
// user-interface thread and return nothing.
#pragma once

typedef void (*ClickEvent)();

// Mouse buttons and shift state as the handlers receive them.
const int MouseLeftButton = 1;
const int MouseRightButton = 2;
const int MouseMiddleButton = 4;
const int ShiftKeyMask = 1;
const int CtrlKeyMask = 2;
const int AltKeyMask = 4;

// x and y in twips from the control's top-left corner.
typedef void (*MouseEvent)(int button, int shift, int x, int y);
