// The fade's level arithmetic, apart from any window.
#pragma once

// Level after a step at `level`; *ends is set when this step is the last.
int NextFadeLevel(int level, bool* ends);
