// Resource numbers of the executable, shared by the window code and the .rc files.
#pragma once

#define APP_ICON_ID     1
#define LINK_CURSOR_ID  101
// The names of Explorer's verbs on drives, for the installer's MUIVerb
// values ("@<program>,-201"): its package holds no Chinese text.
#define IMMUNIZE_VERB_STRING_ID 201
#define REPAIR_VERB_STRING_ID   202
