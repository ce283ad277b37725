// The user's interface language; GetUserDefaultUILanguage is there on
// every Windows the program runs on.
#include <windows.h>

#include "cli/language.h"

Language SystemLanguage() {
  return LanguageOfLanguageId(GetUserDefaultUILanguage());
}
