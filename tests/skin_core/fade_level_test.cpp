// The fade's level sequence from each start level.
#include <gtest/gtest.h>
#include "skin/fade_level.h"

namespace {

struct FadeRun {
    int start, steps, lastLevel;
};

TEST(FadeLevel, UninterruptedFadeFromEachStartLevel)
{
    // The call that ends the fade counts as a step too, so lastLevel is start + (steps - 1) *
    // FADE_STEP: with a step of 3, 82 steps ending at 253 begin at 10.
    const FadeRun runs[] = {
        { FADE_FROM_HOVER, 62, 253 },
        { FADE_FROM_PRESS, 82, 253 },
        { FADE_FROM_SPACE, 69, 254 },
        { FADE_FROM_RELEASE, 86, 255 },
    };
    for (const FadeRun& r : runs) {
        int level = r.start, steps = 0, last = -1;
        bool ends = false;
        // The cap makes a sequence that never ends fail the step count below instead of hanging
        // the test.
        while (!ends && steps < 1000) {
            // Taken before the call, because the ending call returns 0 and the level it was given
            // would be lost.
            last = level;
            steps++;
            level = NextFadeLevel(level, &ends);
            if (!ends) {
                EXPECT_EQ(level, last + FADE_STEP);
            }
        }
        EXPECT_EQ(steps, r.steps) << "from " << r.start;
        EXPECT_EQ(last, r.lastLevel) << "from " << r.start;
        EXPECT_EQ(level, 0) << "from " << r.start;
    }
}

TEST(FadeLevel, StoredLevelNeverAbove255)
{
    for (int level = 0; level <= 255; level++) {
        bool ends = false;
        int next = NextFadeLevel(level, &ends);
        EXPECT_LE(next, 255) << "from " << level;
        // 252 still steps to 255, while 253 would give 256 and so ends the fade.
        EXPECT_EQ(ends, level >= 253) << "from " << level;
    }
}

TEST(FadeLevel, AlphaStaysInOneByte)
{
    const int cases[][2] = { { -5, 0 }, { 0, 0 }, { 70, 70 }, { 255, 255 }, { 256, 255 }, { 300, 255 } };
    for (const auto& c : cases) EXPECT_EQ(FadeAlpha(c[0]), c[1]) << "level " << c[0];
}

}  // namespace
