// A program that imports the blend from msimg32, as Quellibor.exe once did:
// msimg32 is no KnownDLL, so a planted copy beside the program would load
// at its start, and the import check has to refuse it.
#include <windows.h>

int main()
{
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, 0};
    return AlphaBlend(nullptr, 0, 0, 1, 1, nullptr, 0, 0, 1, 1, blend) ? 0 : 1;
}
