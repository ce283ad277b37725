#pragma once
#include <windows.h>

// Builds the 9 x 84 atlas into a new memory DC stored in AtlasDC.
void BuildButtonAtlas();
