// Helpers of the form's window procedure, each in the file of its concern.
#pragma once
#include <windows.h>

// form_labels.cpp
void PaintFormLabels(HWND form);

// form_mouse.cpp
void OnLabelMouseDown(HWND form, UINT message, WPARAM wParam, LPARAM lParam);
void OnLabelMouseUp(HWND form, UINT message, WPARAM wParam, LPARAM lParam);
void OnLabelCaptureLost(HWND form);
bool OnFormSetCursor(HWND form, WPARAM wParam, LPARAM lParam);

// form_tooltip.cpp
void RelayToToolTip(HWND form, UINT message, WPARAM wParam, LPARAM lParam);
void AddLabelToolTip(HWND form, int label, const char* textUtf8);

// form_focus.cpp
void OnFormActivate(HWND form, WORD activation, bool minimized);
void OnFormSetFocus(HWND form);
void MoveFocusInTabOrder(HWND form, bool backwards);

// form_device.cpp
void OnFormDeviceChange(HWND form, WPARAM event, LPARAM data);
