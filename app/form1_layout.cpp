/*
 * Keeps the form, its controls and its labels as constant tables whose texts are null, and hands
 * out copies of the rows with the window language's text filled in. Form1Design also writes the
 * language's face and character set into three shared static fonts, two of which are reached from
 * the rows by pointer, so it has to run before those rows are used.
 */
#include "app/form1_layout.h"

#include "app/form1.h"
#include "app/resource_ids.h"

// Point sizes; the face and character set are the language's.
static FontDef FormFont = {nullptr, 90, false, 0};
static FontDef Command1Font = {nullptr, 120, true, 0};
static FontDef Label4Font = {nullptr, 105, false, 0};

// The caption and the empty font are filled in by Form1Design; 6375 by 3195 twips make 425 by 213
// pixels at 96 dpi.
static const FormDef Form1Def = {nullptr, 6375, 3195, APP_ICON_ID, {}, Form_Load, Form_DeviceChange, Form_Message};

// Positions and sizes in twips (15 per pixel at 96 dpi). Ids start above
// IDOK and IDCANCEL, so that Enter and Esc press nothing from anywhere.
static const ControlDef Form1Controls[Form1ControlCount] = {
    // kind               id   left  top   width height text     tab font           click
    {CheckBoxKind,        101, 2880, 720,  1095, 180,   nullptr, 10, nullptr,       nullptr},
    {TextBoxKind,         102, 240,  960,  5895, 1935,  nullptr, 6,  nullptr,       nullptr},
    {CommandButtonKind,   103, 4080, 120,  2055, 735,   nullptr, 4,  &Command1Font, Command1_Click},
    {DriveListKind,       104, 240,  120,  3735, 300,   nullptr, 3,  nullptr,       nullptr},
};
// Matched to Form1Controls by index, so both change together; the drive list has no caption and
// its text stays null.
static const WindowText Form1ControlTexts[Form1ControlCount] = {
    WT_CHECK1_CAPTION, WT_TEXT1_START, WT_COMMAND1_CAPTION, NO_WINDOW_TEXT};

const bool Transparent = false, Opaque = true, AutoSize = true;

// Rows follow the enum Form1Label, from Label7 down to Label1. Colours are COLORREFs, 0x00BBGGRR:
// 0x000000C0 is a dark red, 0x00FF0000 pure blue.
static const LabelDef Form1Labels[Form1LabelCount] = {
    // text    left  top   width height colour           back         font         size      cursor          tooltip          click         down              up
    {nullptr,  3240, 480,  720,  180,   Label7RestColor, Transparent, nullptr,     AutoSize, 0,              nullptr,         Label7_Click, Label7_MouseDown, Label7_MouseUp},
    {nullptr,  3960, 3000, 630,  180,   0x00004040,      Transparent, nullptr,     AutoSize, LINK_CURSOR_ID, nullptr,         Label6_Click, nullptr,          nullptr},
    {nullptr,  240,  800,  540,  240,   0x00404000,      Transparent, nullptr,     AutoSize, 0,              nullptr,         nullptr,      nullptr,          nullptr},
    {nullptr,  240,  480,  2205, 210,   0x00FF0000,      Opaque,      &Label4Font, AutoSize, 0,              nullptr,         nullptr,      nullptr,          nullptr},
    {nullptr,  5520, 2985, 720,  180,   0x000000C0,      Transparent, nullptr,     AutoSize, LINK_CURSOR_ID, nullptr,         Label3_Click, nullptr,          nullptr},
    {nullptr,  4815, 3015, 1005, 180,   0x000000C0,      Transparent, nullptr,     AutoSize, LINK_CURSOR_ID, nullptr,         Label2_Click, nullptr,          nullptr},
    {nullptr,  0,    3000, 2610, 180,   0x00008000,      Transparent, nullptr,     AutoSize, LINK_CURSOR_ID, DISTRIBUTOR_URL, Label1_Click, nullptr,          nullptr},
};
static const WindowText Form1LabelTexts[Form1LabelCount] = {
    WT_LABEL7_CAPTION, WT_LABEL6_CAPTION, WT_LABEL5_CAPTION, WT_LABEL4_CAPTION,
    WT_LABEL3_CAPTION, WT_LABEL2_CAPTION, WT_LABEL1_CAPTION};

FormDef Form1Design()
{
    const WindowTexts& texts = WindowTextsOf(WindowLanguage());
    for (FontDef* font : {&FormFont, &Command1Font, &Label4Font}) {
        font->face = texts.fontFace;
        font->charset = texts.charset;
    }
    FormDef design = Form1Def;
    design.caption = Text(WT_FORM1_CAPTION);
    // FormFont is copied by value, so this comes after the loop; copied earlier, the form's font
    // would keep a null face.
    design.font = FormFont;
    return design;
}

// The index is not checked: it must be a Form1Control value below Form1ControlCount. The constant
// row itself stays unchanged.
ControlDef Form1ControlDesign(int index)
{
    ControlDef design = Form1Controls[index];
    if (Form1ControlTexts[index] != NO_WINDOW_TEXT) design.text = Text(Form1ControlTexts[index]);
    return design;
}

LabelDef Form1LabelDesign(int index)
{
    LabelDef design = Form1Labels[index];
    design.text = Text(Form1LabelTexts[index]);
    return design;
}
