// Helpers of the form's window procedure, each in the file of its concern.
#pragma once
#include <windows.h>

#include "forms/form_state.h"

// form_layout.cpp
// Lays the form out at the DPI: fonts made anew (the old ones freed), every
// control and label placed from its twips, the window given windowRect or,
// when that is null, the client size of its design.
void LayOutForm(HWND form, int dpi, const RECT* windowRect);
void AddFormControl(HWND form, const FormControl& control);  // and gives it its font
void PlaceLabel(HWND form, FormLabel& label);                // its font and place at the form's DPI
SIZE FormWindowSize(HWND form);                              // for the design's client size
// A control's window at the DPI, from its twips: a drive list's window is
// as high as its list opened, fieldHeight that of its closed field.
RECT ControlWindowRect(const TwipsBox& twips, ControlKind kind, int dpi, int* fieldHeight);

// form_labels.cpp
void PaintFormLabels(HWND form);
void SizeLabelToText(HWND form, FormLabel& label);

// form_mouse.cpp
void OnLabelMouseDown(HWND form, UINT message, WPARAM wParam, LPARAM lParam);
void OnLabelMouseUp(HWND form, UINT message, WPARAM wParam, LPARAM lParam);
void OnLabelCaptureLost(HWND form);
bool OnFormSetCursor(HWND form, WPARAM wParam, LPARAM lParam);

// form_tooltip.cpp
void RelayToToolTip(HWND form, UINT message, WPARAM wParam, LPARAM lParam);
void AddLabelToolTip(HWND form, int label, const char* textUtf8);
void MoveLabelToolTips(HWND form);  // to the labels' present rectangles, none for a hidden one

// form_focus.cpp
void OnFormActivate(HWND form, WORD activation, bool minimized);
void OnFormSetFocus(HWND form);
void MoveFocusInTabOrder(HWND form, bool backwards);

// form_device.cpp
void OnFormDeviceChange(HWND form, WPARAM event, LPARAM data);
