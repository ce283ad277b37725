// The fade's level arithmetic.
#include "skin/fade_level.h"

enum { LEVEL_LIMIT = 256, LEVEL_MAX = 255 };

int NextFadeLevel(int level, bool* ends)
{
    int next = level + FADE_STEP;
    // A level of 256 would spill out of the blend's alpha byte.
    *ends = next >= LEVEL_LIMIT;
    return *ends ? 0 : next;
}

int FadeAlpha(int level)
{
    if (level < 0) return 0;
    if (level > LEVEL_MAX) return LEVEL_MAX;
    return level;
}
