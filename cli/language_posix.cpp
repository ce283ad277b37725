// The first of LC_ALL, LC_MESSAGES and LANG that is set decides, as for
// every program's messages.
#include <stdlib.h>

#include "cli/language.h"

Language SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = getenv(name);
    if (value && *value) return LanguageOfLocale(value);
  }
  return IN_ENGLISH;
}
