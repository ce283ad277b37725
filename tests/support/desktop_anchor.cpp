// Started once per test session with its output sent nowhere: it makes Wine
// create its desktop process now and keeps it alive, so that the desktop
// process does not inherit, and hold open, the output pipe of a test.
#include <windows.h>

int main() {
    GetDesktopWindow();
    Sleep(INFINITE);
    return 0;
}
