// Form1's automatic immunizing: each removable drive announced as plugged
// in, and each present with a medium when the window starts, while
// 插入时自动免疫 is on.
#pragma once
#include <string>

#include "admin/events.h"

// A drive announced as plugged in, before the list is read again, giving
// its line ("" for none: the option off, a drive of another kind) and its
// event in *event.
std::string AutoImmunizeArrived(char letter, EventReport* event);
// The removable drives with a medium at start, logged, each entry read
// again after it.
void ImmunizePresentSticks();
