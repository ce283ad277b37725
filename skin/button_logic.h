// What the skinned button's window procedure does with one message, decided
// apart from any window so that it can be tested on the host.
#pragma once

// The platform's numbers for the messages the button skin reacts to.
enum : unsigned {
    SKIN_WM_DESTROY = 0x0002,
    SKIN_WM_SIZE = 0x0005,
    SKIN_WM_SETFOCUS = 0x0007,
    SKIN_WM_KILLFOCUS = 0x0008,
    SKIN_WM_ENABLE = 0x000A,
    SKIN_WM_PAINT = 0x000F,
    SKIN_WM_KEYDOWN = 0x0100,
    SKIN_WM_KEYUP = 0x0101,
    SKIN_WM_TIMER = 0x0113,
    SKIN_WM_MOUSEMOVE = 0x0200,
    SKIN_WM_LBUTTONDOWN = 0x0201,
    SKIN_WM_LBUTTONUP = 0x0202,
    SKIN_WM_MOUSELEAVE = 0x02A3,
    SKIN_VK_SPACE = 0x20,
};

// The per-button values that decide or are changed by a message.
struct ButtonValues {
    long mouseFlag;
    long oldState;
    long alphaLevel;
};

enum ForwardMode {
    FORWARD_ONLY,   // passed to the previous procedure, nothing else done
    FORWARD_FIRST,  // passed on, then the skin's own work
    FORWARD_AFTER,  // the skin's own work, then passed on
    FORWARD_NEVER,  // not passed on
};

enum ValueChange {
    CHANGE_MOUSEFLAG = 1,
    CHANGE_OLDSTATE = 2,
    CHANGE_ALPHALEVEL = 4,
};

enum DrawAction {
    DRAW_NONE,
    DRAW_RENDER_FACES,  // all four faces drawn anew (focus change)
    DRAW_SHOW_FACE,     // face of the new OLDSTATE copied at once (enable)
    DRAW_PAINT,         // WM_PAINT: face of OLDSTATE copied in a paint cycle
    DRAW_RESIZE,        // face bitmaps replaced, faces drawn, region rebuilt
};

enum TimerAction {
    TIMER_NONE,
    TIMER_START,      // StartFadeTimer, after the values are written
    TIMER_FADE_STEP,  // FadeStep
};

// Applied in this order: DRAW_RENDER_FACES, the value changes, leave
// tracking, any other drawing, the timer action; `detach` alone for WM_DESTROY.
struct ButtonDecision {
    ForwardMode forward;
    bool detach;
    unsigned changes;     // CHANGE_* bits: which fields of `values` to write
    ButtonValues values;  // the values after the message
    bool trackLeave;
    DrawAction draw;
    TimerAction timer;
    bool returnsForwarded;  // the forwarded result, else 0
};

ButtonDecision DecideButtonMessage(unsigned message, unsigned long wParam, const ButtonValues& current);
