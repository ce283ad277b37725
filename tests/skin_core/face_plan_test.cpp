// The nine copies of a face as data.
#include <gtest/gtest.h>
#include <vector>
#include "skin/face_plan.h"

namespace {

// Checks the geometry of a button face without drawing: PlanFaceCopies turns a width, a height and
// a state into nine copy records. Four corners keep their size, while the edges and the centre
// stretch to fill the rest. The tests pin worked numbers, the drawing order, gapless coverage, and
// the unclamped results for sizes too small to hold the corners.
TEST(FacePlan, HoverFaceOfA75By23Button)
{
    FaceCopy c[FACE_COPY_COUNT];
    PlanFaceCopies(75, 23, 1, c);
    const FaceCopy& centre = c[8];
    EXPECT_EQ(centre.call, COPY_STRETCHBLT);
    EXPECT_EQ(centre.srcX, 4);
    // State 1 starts at row 21 and the top edge takes 5 rows: 21 + 5 = 26.
    EXPECT_EQ(centre.srcY, 26);
    EXPECT_EQ(centre.srcW, 1);
    EXPECT_EQ(centre.srcH, 11);   // rows 26 to 36
    EXPECT_EQ(centre.dstX, 4);
    EXPECT_EQ(centre.dstY, 5);
    // The corners take 4 columns on each side and 5 rows at top and bottom: 75 - 8 = 67 and 23 -
    // 10 = 13.
    EXPECT_EQ(centre.dstW, 67);
    EXPECT_EQ(centre.dstH, 13);
    const FaceCopy& topRight = c[2];
    EXPECT_EQ(topRight.call, COPY_BITBLT);
    EXPECT_EQ(topRight.srcX, 5);
    EXPECT_EQ(topRight.srcY, 21);
    EXPECT_EQ(topRight.dstX, 71);
    EXPECT_EQ(topRight.dstY, 0);
    EXPECT_EQ(topRight.dstW, 4);
    EXPECT_EQ(topRight.dstH, 5);
}

TEST(FacePlan, DrawingOrderAndCalls)
{
    // Corners are copies 0, 2, 5 and 6, and the centre comes last. The order shows in the result
    // once a small face makes pieces overlap.
    const CopyCall calls[FACE_COPY_COUNT] = {
        COPY_BITBLT, COPY_STRETCHBLT, COPY_BITBLT, COPY_STRETCHBLT, COPY_STRETCHBLT,
        COPY_BITBLT, COPY_BITBLT, COPY_STRETCHBLT, COPY_STRETCHBLT,
    };
    FaceCopy c[FACE_COPY_COUNT];
    PlanFaceCopies(137, 49, 0, c);
    for (int i = 0; i < FACE_COPY_COUNT; i++) {
        EXPECT_EQ(c[i].call, calls[i]) << "copy " << i;
        if (c[i].call == COPY_BITBLT) {
            // BitBlt cannot scale, so its source and destination must agree in size.
            EXPECT_EQ(c[i].srcW, c[i].dstW) << "copy " << i;
            EXPECT_EQ(c[i].srcH, c[i].dstH) << "copy " << i;
        }
    }
}

struct Size { int w, h; };

// For every size the nine pieces cover each face pixel exactly once, and each
// source piece lies in the state's own band.
TEST(FacePlan, PiecesTileTheFaceAndStayInTheirBand)
{
    // At 8 x 10 the corners alone fill the face and the stretched pieces are empty; 300 x 12
    // leaves just two middle rows.
    const Size sizes[] = { { 8, 10 }, { 9, 11 }, { 75, 23 }, { 137, 49 }, { 300, 12 } };
    for (const Size& s : sizes)
        for (int state = 0; state < 4; state++) {
            FaceCopy c[FACE_COPY_COUNT];
            PlanFaceCopies(s.w, s.h, state, c);
            std::vector<int> cover(s.w * s.h, 0);
            for (const FaceCopy& p : c) {
                ASSERT_GE(p.dstW, 0);
                ASSERT_GE(p.dstH, 0);
                for (int y = p.dstY; y < p.dstY + p.dstH; y++)
                    for (int x = p.dstX; x < p.dstX + p.dstW; x++) {
                        // Must stop the test before the count below is written outside the vector.
                        ASSERT_TRUE(x >= 0 && x < s.w && y >= 0 && y < s.h);
                        cover[y * s.w + x]++;
                    }
                EXPECT_GE(p.srcX, 0);
                EXPECT_LE(p.srcX + p.srcW, 9);
                EXPECT_GE(p.srcY, 21 * state);
                // One row further would show the first row of the next state.
                EXPECT_LE(p.srcY + p.srcH, 21 * state + 21);
            }
            for (int i = 0; i < s.w * s.h; i++)
                ASSERT_EQ(cover[i], 1) << s.w << "x" << s.h << " pixel " << i % s.w << "," << i / s.w;
        }
}

// Below 8 x 10 the stretched sizes go to zero or below and are kept so.
TEST(FacePlan, SmallSizesAreNotClamped)
{
    // 6 x 8 gives -2 both ways, while 8 x 9 and 7 x 10 give 0 in one direction and -1 in the
    // other.
    const Size sizes[] = { { 6, 8 }, { 3, 4 }, { 0, 0 }, { 8, 9 }, { 7, 10 } };
    for (const Size& s : sizes) {
        FaceCopy c[FACE_COPY_COUNT];
        PlanFaceCopies(s.w, s.h, 2, c);
        EXPECT_EQ(c[1].dstW, s.w - 8);
        EXPECT_EQ(c[3].dstH, s.h - 10);
        EXPECT_EQ(c[4].dstX, s.w - 4);
        EXPECT_EQ(c[4].dstH, s.h - 10);
        EXPECT_EQ(c[5].dstY, s.h - 5);
        EXPECT_EQ(c[7].dstW, s.w - 8);
        EXPECT_EQ(c[8].dstW, s.w - 8);
        EXPECT_EQ(c[8].dstH, s.h - 10);
    }
}

}  // namespace
