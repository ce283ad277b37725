// The fade's level arithmetic and constants, apart from any window.
#pragma once

enum {
    FADE_TIMER_ID = 1,
    FADE_PERIOD_MS = 15,
    FADE_STEP = 3,
    FADE_FROM_HOVER = 70,
    FADE_FROM_PRESS = 10,
    FADE_FROM_SPACE = 50,
    FADE_FROM_RELEASE = 0,
};

// Level after a step at `level`; *ends is set when this step is the last.
int NextFadeLevel(int level, bool* ends);

// Constant alpha for a stored level, kept within one byte.
int FadeAlpha(int level);
