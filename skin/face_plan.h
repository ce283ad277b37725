// Nine-slice copies of one face, as data: no window needed.
#pragma once

enum CopyCall { COPY_BITBLT, COPY_STRETCHBLT };

struct FaceCopy {
    CopyCall call;
    int dstX, dstY, dstW, dstH;
    int srcX, srcY, srcW, srcH;
};

enum { FACE_COPY_COUNT = 9 };

// The nine copies for face `state` of a width x height button, in drawing order.
void PlanFaceCopies(int width, int height, int state, FaceCopy copies[FACE_COPY_COUNT]);
