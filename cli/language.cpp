#include "cli/language.h"

Language LanguageOfLocale(const std::string& locale) {
  return locale.compare(0, 2, "zh") == 0 ? IN_CHINESE : IN_ENGLISH;
}

bool ParseLanguageOption(const std::string& value, Language* language) {
  if (value == "zh") *language = IN_CHINESE;
  else if (value == "en") *language = IN_ENGLISH;
  else return false;
  return true;
}
