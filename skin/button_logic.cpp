// The skinned button's message table and its state transitions.
#include "skin/button_logic.h"
#include "skin/fade_level.h"

// What a row asks of the message besides its number: something about wParam, or about the mouse
// flag as it stood before the message.
enum Condition {
    WHEN_ALWAYS,
    WHEN_WPARAM_NONZERO,
    WHEN_WPARAM_ZERO,
    WHEN_WPARAM_SPACE,   // the whole wParam, not only its low byte
    WHEN_MOUSEFLAG_ZERO,
};

// ButtonState values, named here for the table.
enum { NORMAL = 0, HOVER = 1, PRESSED = 2, DISABLED = 3 };
// Serves as a marker in all three value columns, so a row can never write -1 itself; 0 is a real
// value and does get written.
enum { KEEP = -1 };  // a value the row leaves as it was

// The table fills this by position, so the order of the fields has to stay that of the table's
// columns.
struct MessageRow {
    unsigned message;
    Condition when;
    ForwardMode forward;
    bool detach;
    long mouseFlag, oldState, alphaLevel;  // KEEP or the value written
    bool trackLeave;
    DrawAction draw;
    TimerAction timer;
    bool returnsForwarded;
};

// The first row whose message and condition match decides; a message that
// matches no row is only forwarded.
static const MessageRow MessageTable[] = {
    // message             condition             forward        detach  flag  state            level              track  draw               timer            result
    { SKIN_WM_DESTROY,     WHEN_ALWAYS,          FORWARD_NEVER, true,   KEEP, KEEP,            KEEP,              false, DRAW_NONE,         TIMER_NONE,      false },
    { SKIN_WM_SIZE,        WHEN_ALWAYS,          FORWARD_FIRST, false,  KEEP, KEEP,            KEEP,              false, DRAW_RESIZE,       TIMER_NONE,      true },
    { SKIN_WM_SETFOCUS,    WHEN_ALWAYS,          FORWARD_FIRST, false,  KEEP, KEEP,            FADE_FROM_RELEASE, false, DRAW_RENDER_FACES, TIMER_START,     true },
    { SKIN_WM_KILLFOCUS,   WHEN_ALWAYS,          FORWARD_FIRST, false,  KEEP, KEEP,            FADE_FROM_RELEASE, false, DRAW_RENDER_FACES, TIMER_START,     true },
    { SKIN_WM_ENABLE,      WHEN_WPARAM_NONZERO,  FORWARD_FIRST, false,  KEEP, NORMAL,          KEEP,              false, DRAW_SHOW_FACE,    TIMER_NONE,      true },
    { SKIN_WM_ENABLE,      WHEN_WPARAM_ZERO,     FORWARD_FIRST, false,  KEEP, DISABLED,        KEEP,              false, DRAW_SHOW_FACE,    TIMER_NONE,      true },
    { SKIN_WM_PAINT,       WHEN_ALWAYS,          FORWARD_NEVER, false,  KEEP, KEEP,            KEEP,              false, DRAW_PAINT,        TIMER_NONE,      false },
    { SKIN_WM_KEYDOWN,     WHEN_WPARAM_SPACE,    FORWARD_FIRST, false,  KEEP, PRESSED,         FADE_FROM_SPACE,   false, DRAW_NONE,         TIMER_START,     true },
    { SKIN_WM_KEYUP,       WHEN_WPARAM_SPACE,    FORWARD_FIRST, false,  0,    NORMAL,          FADE_FROM_RELEASE, false, DRAW_NONE,         TIMER_START,     true },
    { SKIN_WM_TIMER,       WHEN_ALWAYS,          FORWARD_AFTER, false,  KEEP, KEEP,            KEEP,              false, DRAW_NONE,         TIMER_FADE_STEP, true },
    { SKIN_WM_MOUSEMOVE,   WHEN_MOUSEFLAG_ZERO,  FORWARD_FIRST, false,  1,    HOVER,           FADE_FROM_HOVER,   true,  DRAW_NONE,         TIMER_START,     true },
    { SKIN_WM_LBUTTONDOWN, WHEN_ALWAYS,          FORWARD_FIRST, false,  KEEP, PRESSED,         FADE_FROM_PRESS,   false, DRAW_NONE,         TIMER_START,     true },
    { SKIN_WM_LBUTTONUP,   WHEN_ALWAYS,          FORWARD_FIRST, false,  0,    NORMAL,          FADE_FROM_RELEASE, false, DRAW_NONE,         TIMER_START,     true },
    { SKIN_WM_MOUSELEAVE,  WHEN_ALWAYS,          FORWARD_FIRST, false,  0,    NORMAL,          FADE_FROM_RELEASE, false, DRAW_NONE,         TIMER_START,     true },
};

// Looks only at its arguments, so the same message and values give the same answer whatever the
// window is doing.
static bool RowApplies(const MessageRow& row, unsigned message, unsigned long wParam, const ButtonValues& current)
{
    if (row.message != message) return false;
    switch (row.when) {
    case WHEN_ALWAYS: return true;
    case WHEN_WPARAM_NONZERO: return wParam != 0;
    case WHEN_WPARAM_ZERO: return wParam == 0;
    case WHEN_WPARAM_SPACE: return wParam == SKIN_VK_SPACE;
    // The first move over the button finds 0, starts the hover fade and sets the flag to 1. Later
    // moves then match no row and are merely forwarded, so they do not restart the fade; leaving,
    // releasing the mouse or releasing the space bar sets it back to 0.
    case WHEN_MOUSEFLAG_ZERO: return current.mouseFlag == 0;
    }
    return false;
}

// No change bits and the values as they came: the window procedure returns the previous
// procedure's result without applying anything.
static ButtonDecision OnlyForward(const ButtonValues& current)
{
    ButtonDecision d = { FORWARD_ONLY, false, 0, current, false, DRAW_NONE, TIMER_NONE, true };
    return d;
}

// Sets the field and its bit together, so the values describe the whole state after the message
// while the bits tell which properties need writing.
static void WriteValue(long rowValue, unsigned change, long* field, unsigned* changes)
{
    if (rowValue == KEEP) return;
    *field = rowValue;
    *changes |= change;
}

// Starts from the current values and lays the row over them. Disabling a button with flag 1 and
// state 1 gives flag 1, state 3 and changes = 2; releasing the space bar writes all three, so
// changes = 1 + 2 + 4 = 7.
static ButtonDecision DecisionFromRow(const MessageRow& row, const ButtonValues& current)
{
    ButtonDecision d = { row.forward, row.detach, 0, current, row.trackLeave, row.draw, row.timer, row.returnsForwarded };
    WriteValue(row.mouseFlag, CHANGE_MOUSEFLAG, &d.values.mouseFlag, &d.changes);
    WriteValue(row.oldState, CHANGE_OLDSTATE, &d.values.oldState, &d.changes);
    WriteValue(row.alphaLevel, CHANGE_ALPHALEVEL, &d.values.alphaLevel, &d.changes);
    return d;
}

// Touches no window and keeps nothing between calls: the caller passes in the values and has to
// carry out the decision.
ButtonDecision DecideButtonMessage(unsigned message, unsigned long wParam, const ButtonValues& current)
{
    // The order of the rows matters only where two of them could match the same message; the two
    // for WM_ENABLE exclude each other by wParam. A key other than space, such as Enter (0x0D),
    // passes the key rows by and ends in OnlyForward.
    for (const MessageRow& row : MessageTable)
        if (RowApplies(row, message, wParam, current)) return DecisionFromRow(row, current);
    return OnlyForward(current);
}
