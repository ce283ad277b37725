// Form1's design: the form, its child controls and its labels as tables,
// given in the window's language (its texts, and its fonts' face and
// character set; the point sizes are the design's).
#pragma once
#include <windows.h>

#include "app/texts.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/label.h"

enum Form1Control { Check1Control, Text1Control, Command1Control, Drive1Control, Form1ControlCount };
enum Form1Label { Label7Index, Label6Index, Label5Index, Label4Index, Label3Index, Label2Index,
                  Label1Index, Form1LabelCount };

// The form first: it sets the fonts that the controls and labels point to.
FormDef Form1Design();
ControlDef Form1ControlDesign(int index);  // in creation order
LabelDef Form1LabelDesign(int index);      // in creation order

const COLORREF Label7RestColor = 0x00004080;
const COLORREF Label7PressedColor = 0x00000000;
