// Names that show nothing: made only of white space, no-break spaces,
// zero-width and other invisible characters. A folder of such a name looks
// nameless in Explorer, which is why the shortcut worm hides files in one.
#pragma once
#include <string>

// True when no character of the UTF-8 text would be seen; an ill-formed
// byte counts as seen (it shows as a replacement mark).
bool HasNoVisibleCharacter(const std::string& utf8);
// The code points of the UTF-8 text: "U+0020 U+00A0".
std::string CodePointsOf(const std::string& utf8);
