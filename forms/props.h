// Window properties that the toolkit keeps on its windows. Each is removed
// on WM_NCDESTROY, which reaches the toolkit even when a subclass in front
// of it swallows WM_DESTROY.
#pragma once

#define PROP_FORM_STATE  "QFORMSTATE"   // form: its FormState
#define PROP_TAB_INDEX   "QTABINDEX"    // control: tab index + 1 (0 = none)
#define PROP_ON_CLICK    "QONCLICK"     // control: its ClickEvent
#define PROP_OWN_FONT    "QOWNFONT"     // control: a font it owns
#define PROP_ACCESS_KEY  "QACCESSKEY"   // control: its access key character
