// The skinned button's decisions, message by message, without a window.
#include <gtest/gtest.h>
#include "skin/button_logic.h"

namespace {

// Windows message numbers and virtual key codes for cases that the skin merely passes on. They all
// stand in FORWARD_ONLY rows of the message table, and MSG_LBUTTONDBLCLK also takes part in the
// double click sequence.
enum : unsigned {
    MSG_NCDESTROY = 0x0082,
    MSG_CHAR = 0x0102,
    MSG_SYSKEYDOWN = 0x0104,
    MSG_LBUTTONDBLCLK = 0x0203,
    MSG_RBUTTONDOWN = 0x0204,
    MSG_NCPAINT = 0x0085,
    MSG_ERASEBKGND = 0x0014,
    MSG_BM_SETSTATE = 0x00F3,
    VKEY_RETURN = 0x0D,
    VKEY_A = 0x41,
};

// Works as a marker because no row expects a real -1: the flags written are 0 or 1, the states 0
// to 3 and the levels 0 to 70.
const long K = -1;  // "left as it was"

// One message with its wParam, and the whole decision it must lead to. OLDSTATE before the message
// is not a column, because the test tries each row with the states 0 to 3 and expects the same
// decision from all of them.
struct Expected {
    const char* name;
    unsigned message;
    unsigned long wParam;
    // An input, not an expectation. The movement rows depend on it: 0 means the pointer enters,
    // while 1 and also 5 leave nothing to do but forward.
    long mouseFlagBefore;
    // Whether the message goes to the previous procedure, and whether that comes before or after
    // the skin's own work. The order matters to that procedure, which may see the properties
    // before or after they change.
    ForwardMode forward;
    bool detach;
    long mouseFlag, oldState, alphaLevel;  // K: unchanged
    bool trackLeave;
    DrawAction draw;
    TimerAction timer;
    // False in the rows with FORWARD_NEVER, destroy and paint, since there is no forwarded result
    // to hand back.
    bool returnsForwarded;
};

// The message table of the button skin, row by row, plus the messages that
// must only be forwarded.
const Expected Rows[] = {
    { "destroy",              SKIN_WM_DESTROY,     0, 0, FORWARD_NEVER, true,  K, K, K,  false, DRAW_NONE, TIMER_NONE, false },
    { "size",                 SKIN_WM_SIZE,        0, 0, FORWARD_FIRST, false, K, K, K,  false, DRAW_RESIZE, TIMER_NONE, true },
    { "setfocus",             SKIN_WM_SETFOCUS,    0, 1, FORWARD_FIRST, false, K, K, 0,  false, DRAW_RENDER_FACES, TIMER_START, true },
    { "killfocus",            SKIN_WM_KILLFOCUS,   0, 0, FORWARD_FIRST, false, K, K, 0,  false, DRAW_RENDER_FACES, TIMER_START, true },
    { "enable",               SKIN_WM_ENABLE,      1, 1, FORWARD_FIRST, false, K, 0, K,  false, DRAW_SHOW_FACE, TIMER_NONE, true },
    { "enable any non-zero",  SKIN_WM_ENABLE,      0x100, 0, FORWARD_FIRST, false, K, 0, K, false, DRAW_SHOW_FACE, TIMER_NONE, true },
    { "disable",              SKIN_WM_ENABLE,      0, 1, FORWARD_FIRST, false, K, 3, K,  false, DRAW_SHOW_FACE, TIMER_NONE, true },
    { "paint",                SKIN_WM_PAINT,       0, 0, FORWARD_NEVER, false, K, K, K,  false, DRAW_PAINT, TIMER_NONE, false },
    { "space down",           SKIN_WM_KEYDOWN,     0x20, 1, FORWARD_FIRST, false, K, 2, 50, false, DRAW_NONE, TIMER_START, true },
    { "space up",             SKIN_WM_KEYUP,       0x20, 1, FORWARD_FIRST, false, 0, 0, 0, false, DRAW_NONE, TIMER_START, true },
    { "timer id 1",           SKIN_WM_TIMER,       1, 0, FORWARD_AFTER, false, K, K, K,  false, DRAW_NONE, TIMER_FADE_STEP, true },
    { "timer other id",       SKIN_WM_TIMER,       7, 1, FORWARD_AFTER, false, K, K, K,  false, DRAW_NONE, TIMER_FADE_STEP, true },
    { "move, flag 0",         SKIN_WM_MOUSEMOVE,   0, 0, FORWARD_FIRST, false, 1, 1, 70, true, DRAW_NONE, TIMER_START, true },
    { "move, flag 1",         SKIN_WM_MOUSEMOVE,   0, 1, FORWARD_ONLY,  false, K, K, K,  false, DRAW_NONE, TIMER_NONE, true },
    { "move, flag 5",         SKIN_WM_MOUSEMOVE,   0, 5, FORWARD_ONLY,  false, K, K, K,  false, DRAW_NONE, TIMER_NONE, true },
    { "left down",            SKIN_WM_LBUTTONDOWN, 1, 0, FORWARD_FIRST, false, K, 2, 10, false, DRAW_NONE, TIMER_START, true },
    { "left up",              SKIN_WM_LBUTTONUP,   0, 1, FORWARD_FIRST, false, 0, 0, 0,  false, DRAW_NONE, TIMER_START, true },
    { "leave",                SKIN_WM_MOUSELEAVE,  0, 1, FORWARD_FIRST, false, 0, 0, 0,  false, DRAW_NONE, TIMER_START, true },
    // Only forwarded.
    { "double click",         MSG_LBUTTONDBLCLK,   1, 1, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "right down",           MSG_RBUTTONDOWN,     2, 0, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "return down",          SKIN_WM_KEYDOWN,     VKEY_RETURN, 0, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "letter up",            SKIN_WM_KEYUP,       VKEY_A, 1, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "key 0x21 down",        SKIN_WM_KEYDOWN,     0x21, 0, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "key 0 down",           SKIN_WM_KEYDOWN,     0, 0, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "space, high bits",     SKIN_WM_KEYDOWN,     0x120, 0, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "space up, high bits",  SKIN_WM_KEYUP,       0x10020, 0, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "char space",           MSG_CHAR,            0x20, 0, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "alt+space",            MSG_SYSKEYDOWN,      0x20, 0, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "ncpaint",              MSG_NCPAINT,         1, 0, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "erase",                MSG_ERASEBKGND,      0, 0, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "ncdestroy",            MSG_NCDESTROY,       0, 0, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "bm_setstate",          MSG_BM_SETSTATE,     1, 0, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
    { "destroy in high word", 0x10002,             0, 0, FORWARD_ONLY, false, K, K, K, false, DRAW_NONE, TIMER_NONE, true },
};

// Derives the change mask from the three value columns, so that a row cannot contradict itself.
unsigned ExpectedChanges(const Expected& e)
{
    // The test is against K, not zero, so writing a 0 counts as a change. "space down" (K, 2, 50)
    // gives CHANGE_OLDSTATE | CHANGE_ALPHALEVEL, and "space up" (0, 0, 0) gives all three bits.
    return (e.mouseFlag != K ? CHANGE_MOUSEFLAG : 0) | (e.oldState != K ? CHANGE_OLDSTATE : 0) |
           (e.alphaLevel != K ? CHANGE_ALPHALEVEL : 0);
}

// Checks each field of the decision for every row. DecideButtonMessage gets the values as an
// argument and returns the new ones, so the rows do not influence each other and may be reordered.
TEST(ButtonLogic, MessageTable)
{
    // Values unlike any that a row writes, so that "unchanged" shows.
    for (const Expected& e : Rows) {
        // None of the decisions may depend on the state before. A press, for example, must ask for
        // state 2 even when the state is 2 already.
        for (long state = 0; state <= 3; state++) {
            ButtonValues before = { e.mouseFlagBefore, state, 123 };
            ButtonDecision d = DecideButtonMessage(e.message, e.wParam, before);
            // The same checks serve all rows, so without the trace a failure would not tell which
            // row and state it came from.
            SCOPED_TRACE(testing::Message() << e.name << ", OLDSTATE " << state);
            EXPECT_EQ(d.forward, e.forward);
            EXPECT_EQ(d.detach, e.detach);
            // Catches what the values alone cannot show: where the state before equals the one
            // written, such as 2 before "left down", the value looks untouched but its change bit
            // must still be set.
            EXPECT_EQ(d.changes, ExpectedChanges(e));
            // For K the value before must come back in the decision, not a zero or a leftover.
            // RunSequence relies on this when it takes over all values at once.
            EXPECT_EQ(d.values.mouseFlag, e.mouseFlag == K ? before.mouseFlag : e.mouseFlag);
            EXPECT_EQ(d.values.oldState, e.oldState == K ? before.oldState : e.oldState);
            EXPECT_EQ(d.values.alphaLevel, e.alphaLevel == K ? before.alphaLevel : e.alphaLevel);
            EXPECT_EQ(d.trackLeave, e.trackLeave);
            EXPECT_EQ(d.draw, e.draw);
            EXPECT_EQ(d.timer, e.timer);
            EXPECT_EQ(d.returnsForwarded, e.returnsForwarded);
        }
    }
}

// The transitions table: each event sets its row's values whatever they were.
struct Transition {
    const char* name;
    unsigned message;
    unsigned long wParam;
    long mouseFlagBefore;  // -1: any
    long mouseFlag, oldState;  // K: unchanged
    // One column for two facts: a row with a number here must start the timer and set ALPHALEVEL
    // to that number, and a row with K must do neither.
    long fadeFrom;             // K: no fade started
};

// Only the two movement rows name a flag before, since movement is the one event here whose
// outcome depends on it.
const Transition Transitions[] = {
    { "enter",          SKIN_WM_MOUSEMOVE,   0,    0, 1, 1, 70 },
    { "move inside",    SKIN_WM_MOUSEMOVE,   0,    1, 1, K, K },
    { "press",          SKIN_WM_LBUTTONDOWN, 1,   -1, K, 2, 10 },
    { "release",        SKIN_WM_LBUTTONUP,   0,   -1, 0, 0, 0 },
    { "leave",          SKIN_WM_MOUSELEAVE,  0,   -1, 0, 0, 0 },
    { "space down",     SKIN_WM_KEYDOWN,     0x20, -1, K, 2, 50 },
    { "space up",       SKIN_WM_KEYUP,       0x20, -1, 0, 0, 0 },
    { "focus gained",   SKIN_WM_SETFOCUS,    0,   -1, K, K, 0 },
    { "focus lost",     SKIN_WM_KILLFOCUS,   0,   -1, K, K, 0 },
    { "enabled",        SKIN_WM_ENABLE,      1,   -1, K, 0, K },
    { "disabled",       SKIN_WM_ENABLE,      0,   -1, K, 3, K },
    { "resized",        SKIN_WM_SIZE,        0,   -1, K, K, K },
};

// Applies each event to all combinations of flag, state and level that its row allows. For "press"
// that is 2 flags, 4 states and 5 levels, 40 runs in all.
TEST(ButtonLogic, TransitionsIgnoreWhatWasBefore)
{
    // Includes 0, 10 and 70, from which fades start, and high levels as in a fade far along. A new
    // fade must begin at its own level whichever of these it interrupts.
    const long levels[] = { 0, 10, 70, 252, 255 };
    for (const Transition& t : Transitions) {
        for (long flag = 0; flag <= 1; flag++) {
            // A row tied to one flag skips the other, so "enter" runs with flag 0 alone, 20
            // combinations instead of 40.
            if (t.mouseFlagBefore != -1 && t.mouseFlagBefore != flag) continue;
            for (long state = 0; state <= 3; state++) {
                for (long level : levels) {
                    SCOPED_TRACE(testing::Message() << t.name << " from flag " << flag << " state " << state << " level " << level);
                    ButtonValues before = { flag, state, level };
                    ButtonDecision d = DecideButtonMessage(t.message, t.wParam, before);
                    EXPECT_EQ(d.values.mouseFlag, t.mouseFlag == K ? flag : t.mouseFlag);
                    EXPECT_EQ(d.values.oldState, t.oldState == K ? state : t.oldState);
                    if (t.fadeFrom == K) {
                        // Rules out a fade start and nothing more; the exact timer action of each
                        // message is compared in the message table.
                        EXPECT_NE(d.timer, TIMER_START);
                        EXPECT_EQ(d.values.alphaLevel, level);
                    } else {
                        EXPECT_EQ(d.timer, TIMER_START);
                        EXPECT_EQ(d.values.alphaLevel, t.fadeFrom);
                    }
                    // Leave tracking is requested on entering only.
                    EXPECT_EQ(d.trackLeave, t.message == SKIN_WM_MOUSEMOVE && flag == 0);
                }
            }
        }
    }
}

// Runs a sequence of messages through the decisions, as the window
// procedure would write the values back.
struct Step {
    unsigned message;
    unsigned long wParam;
    long mouseFlag, oldState, alphaLevel;  // after the step
    // These two describe the decision of this step alone, while the three values above carry over
    // into the next step.
    bool tracks, startsFade;
};

// Feeds the values of each decision into the next one, starting from zeros like a freshly
// attached, enabled button. The steps come as a plain pointer, so count must equal the array's
// length: a smaller one leaves steps untested, a larger one reads past the end.
void RunSequence(const char* name, const Step* steps, int count)
{
    ButtonValues v = { 0, 0, 0 };
    for (int i = 0; i < count; i++) {
        SCOPED_TRACE(testing::Message() << name << ", step " << i);
        ButtonDecision d = DecideButtonMessage(steps[i].message, steps[i].wParam, v);
        // Must come before the checks, which compare the values after the step, and it is what the
        // next message starts from.
        v = d.values;
        EXPECT_EQ(v.mouseFlag, steps[i].mouseFlag);
        EXPECT_EQ(v.oldState, steps[i].oldState);
        EXPECT_EQ(v.alphaLevel, steps[i].alphaLevel);
        EXPECT_EQ(d.trackLeave, steps[i].tracks);
        EXPECT_EQ(d.timer == TIMER_START, steps[i].startsFade);
    }
}

// The release clears the mouse flag although the pointer is still over the button. That is why the
// movement after it counts as entering, with a new tracking request and a fade from 70, while the
// second movement does nothing.
TEST(ButtonLogic, ClickWithPointerInside)
{
    const Step steps[] = {
        { SKIN_WM_MOUSEMOVE, 0, 1, 1, 70, true, true },
        { SKIN_WM_MOUSEMOVE, 0, 1, 1, 70, false, false },
        { SKIN_WM_LBUTTONDOWN, 1, 1, 2, 10, false, true },
        { SKIN_WM_LBUTTONUP, 0, 0, 0, 0, false, true },
        // The next movement enters hover again and tracks anew.
        { SKIN_WM_MOUSEMOVE, 0, 1, 1, 70, true, true },
        { SKIN_WM_MOUSELEAVE, 0, 0, 0, 0, false, true },
    };
    RunSequence("click", steps, 6);
}

// With no movement before the press the flag is still 0, so the first movement is taken as
// entering and replaces state 2 by 1 even with the button held. The late leave finds zeros and
// still starts a fade from 0.
TEST(ButtonLogic, PressWithoutMovementThenMove)
{
    const Step steps[] = {
        { SKIN_WM_LBUTTONDOWN, 1, 0, 2, 10, false, true },
        // Still held: the first movement switches to hover.
        { SKIN_WM_MOUSEMOVE, 1, 1, 1, 70, true, true },
        // Dragged out and released outside, then the late leave.
        { SKIN_WM_LBUTTONUP, 0, 0, 0, 0, false, true },
        { SKIN_WM_MOUSELEAVE, 0, 0, 0, 0, false, true },
    };
    RunSequence("press first", steps, 4);
}

// Windows sends the double click message in place of the second button down. It is only forwarded,
// so the values stay at 0, 0, 0 and the pressed state 2 does not return; the second release then
// starts one more fade from 0.
TEST(ButtonLogic, DoubleClickShowsNoPressedFace)
{
    const Step steps[] = {
        { SKIN_WM_MOUSEMOVE, 0, 1, 1, 70, true, true },
        { SKIN_WM_LBUTTONDOWN, 1, 1, 2, 10, false, true },
        { SKIN_WM_LBUTTONUP, 0, 0, 0, 0, false, true },
        { MSG_LBUTTONDBLCLK, 1, 0, 0, 0, false, false },
        { SKIN_WM_LBUTTONUP, 0, 0, 0, 0, false, true },
    };
    RunSequence("double click", steps, 5);
}

// A held key repeats WM_KEYDOWN, and nothing filters the repeats as the mouse flag does for
// movement. Each one puts the level back to 50 and starts the fade again.
TEST(ButtonLogic, HeldSpaceRestartsThePressedFade)
{
    const Step steps[] = {
        { SKIN_WM_KEYDOWN, 0x20, 0, 2, 50, false, true },
        { SKIN_WM_KEYDOWN, 0x20, 0, 2, 50, false, true },
        { SKIN_WM_KEYDOWN, 0x20, 0, 2, 50, false, true },
        { SKIN_WM_KEYUP, 0x20, 0, 0, 0, false, true },
    };
    RunSequence("space held", steps, 4);
}

TEST(ButtonLogic, EnableChangesNoLevelAndStartsNoFade)
{
    // The decision must replace state 1 by 3 but leave level 130 and flag 1 alone, and show the
    // new face by DRAW_SHOW_FACE instead of a timer.
    ButtonValues during = { 1, 1, 130 };  // a hover fade half way
    ButtonDecision d = DecideButtonMessage(SKIN_WM_ENABLE, 0, during);
    EXPECT_EQ(d.values.oldState, 3);
    EXPECT_EQ(d.values.alphaLevel, 130);
    EXPECT_EQ(d.values.mouseFlag, 1);
    EXPECT_EQ(d.timer, TIMER_NONE);
    EXPECT_EQ(d.draw, DRAW_SHOW_FACE);
}

}  // namespace
