// The nine-slice copies of a face: one table, read by the renderer.
#include "skin/face_plan.h"

enum { BAND_ROWS = 21 };

// A coordinate or size as perSize * (W or H) + offset.
struct Span {
    int perSize, offset;
};

struct CopyRule {
    CopyCall call;
    Span dstX, dstY, dstW, dstH;
    int srcX, srcRow, srcW, srcH;   // srcRow counts from the band's first row
};

// Four-pixel sides and five-pixel top and bottom keep their size; the one
// centre column and the eleven middle rows stretch.
static const CopyRule FaceRules[FACE_COPY_COUNT] = {
    // call            dst x      dst y      dst w      dst h       src x row  w   h
    { COPY_BITBLT,     {0, 0},    {0, 0},    {0, 4},    {0, 5},     0,    0,  4,  5 },  // top-left
    { COPY_STRETCHBLT, {0, 4},    {0, 0},    {1, -8},   {0, 5},     4,    0,  1,  5 },  // top edge
    { COPY_BITBLT,     {1, -4},   {0, 0},    {0, 4},    {0, 5},     5,    0,  4,  5 },  // top-right
    { COPY_STRETCHBLT, {0, 0},    {0, 5},    {0, 4},    {1, -10},   0,    5,  4, 11 },  // left edge
    { COPY_STRETCHBLT, {1, -4},   {0, 5},    {0, 4},    {1, -10},   5,    5,  4, 11 },  // right edge
    { COPY_BITBLT,     {0, 0},    {1, -5},   {0, 4},    {0, 5},     0,   16,  4,  5 },  // bottom-left
    { COPY_BITBLT,     {1, -4},   {1, -5},   {0, 4},    {0, 5},     5,   16,  4,  5 },  // bottom-right
    { COPY_STRETCHBLT, {0, 4},    {1, -5},   {1, -8},   {0, 5},     4,   16,  1,  5 },  // bottom edge
    { COPY_STRETCHBLT, {0, 4},    {0, 5},    {1, -8},   {1, -10},   4,    5,  1, 11 },  // centre
};

static int Resolve(Span s, int size)
{
    return s.perSize * size + s.offset;
}

void PlanFaceCopies(int width, int height, int state, FaceCopy copies[FACE_COPY_COUNT])
{
    int y0 = BAND_ROWS * state;
    for (int i = 0; i < FACE_COPY_COUNT; i++) {
        const CopyRule& r = FaceRules[i];
        FaceCopy& c = copies[i];
        c.call = r.call;
        c.dstX = Resolve(r.dstX, width);
        c.dstY = Resolve(r.dstY, height);
        c.dstW = Resolve(r.dstW, width);
        c.dstH = Resolve(r.dstH, height);
        c.srcX = r.srcX;
        c.srcY = y0 + r.srcRow;
        c.srcW = r.srcW;
        c.srcH = r.srcH;
    }
}
