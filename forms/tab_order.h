// Keyboard focus moves through the controls by their tab index, not by
// the order in which they were created.
#pragma once
#include <vector>

// tabIndices: the tab index of each focusable control. current: the position
// in that list of the control that has the focus, or -1. Returns the position
// that gets the focus next (wrapping round), or -1 for an empty list.
int NextInTabOrder(const std::vector<int>& tabIndices, int current, bool backwards);

// The position of the lowest tab index, which gets the focus first; -1 if none.
int FirstInTabOrder(const std::vector<int>& tabIndices);
