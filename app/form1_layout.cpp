#include "app/form1_layout.h"

#include "app/form1.h"
#include "app/resource_ids.h"
#include "app/texts.h"

const int Gb2312Charset = 134;
static const FontDef Command1Font = {UI_FONT_FACE, 120, true, Gb2312Charset};
static const FontDef Label4Font = {UI_FONT_FACE, 105, false, Gb2312Charset};

const FormDef Form1Def = {FORM1_CAPTION, 6375, 3195, APP_ICON_ID,
                          {UI_FONT_FACE, 90, false, Gb2312Charset}, Form_Load, Form_DeviceChange, Form_Message};

// Positions and sizes in twips (15 per pixel at 96 dpi). Ids start above
// IDOK and IDCANCEL, so that Enter and Esc press nothing from anywhere.
const ControlDef Form1Controls[Form1ControlCount] = {
    // kind               id   left  top   width height text              tab font           click
    {CheckBoxKind,        101, 2880, 720,  1095, 180,   CHECK1_CAPTION,   10, nullptr,       nullptr},
    {TextBoxKind,         102, 240,  960,  5895, 1935,  TEXT1_START,      6,  nullptr,       nullptr},
    {CommandButtonKind,   103, 4080, 120,  2055, 735,   COMMAND1_CAPTION, 4,  &Command1Font, Command1_Click},
    {DriveListKind,       104, 240,  120,  3735, 300,   nullptr,          3,  nullptr,       nullptr},
};

const bool Transparent = false, Opaque = true, AutoSize = true;

const LabelDef Form1Labels[Form1LabelCount] = {
    // text            left  top   width height colour           back         font         size      cursor          tooltip          click         down              up
    {LABEL7_CAPTION,   3240, 480,  720,  180,   Label7RestColor, Transparent, nullptr,     AutoSize, 0,              nullptr,         Label7_Click, Label7_MouseDown, Label7_MouseUp},
    {LABEL6_CAPTION,   3960, 3000, 630,  180,   0x00004040,      Transparent, nullptr,     AutoSize, LINK_CURSOR_ID, nullptr,         Label6_Click, nullptr,          nullptr},
    {LABEL5_CAPTION,   240,  800,  540,  240,   0x00404000,      Transparent, nullptr,     AutoSize, 0,              nullptr,         nullptr,      nullptr,          nullptr},
    {LABEL4_CAPTION,   240,  480,  2205, 210,   0x00FF0000,      Opaque,      &Label4Font, AutoSize, 0,              nullptr,         nullptr,      nullptr,          nullptr},
    {LABEL3_CAPTION,   5520, 2985, 720,  180,   0x000000C0,      Transparent, nullptr,     AutoSize, LINK_CURSOR_ID, nullptr,         Label3_Click, nullptr,          nullptr},
    {LABEL2_CAPTION,   4815, 3015, 1005, 180,   0x000000C0,      Transparent, nullptr,     AutoSize, LINK_CURSOR_ID, nullptr,         Label2_Click, nullptr,          nullptr},
    {LABEL1_CAPTION,   0,    3000, 2610, 180,   0x00008000,      Transparent, nullptr,     AutoSize, LINK_CURSOR_ID, DISTRIBUTOR_URL, Label1_Click, nullptr,          nullptr},
};
