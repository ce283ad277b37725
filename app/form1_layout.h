// Form1's design: the form, its child controls and its labels as tables.
#pragma once
#include <windows.h>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/label.h"

enum Form1Control { Check1Control, Text1Control, Command1Control, Drive1Control, Form1ControlCount };
enum Form1Label { Label7Index, Label6Index, Label5Index, Label4Index, Label3Index, Label2Index,
                  Label1Index, Form1LabelCount };

extern const FormDef Form1Def;
extern const ControlDef Form1Controls[Form1ControlCount];  // in creation order
extern const LabelDef Form1Labels[Form1LabelCount];        // in creation order

const COLORREF Label7RestColor = 0x00004080;
const COLORREF Label7PressedColor = 0x00000000;
