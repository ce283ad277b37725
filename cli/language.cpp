/*
 * Takes plain "zh" as IN_CHINESE and leaves other values to LanguageOfTag.
 */
#include "cli/language.h"

bool ParseLanguageOption(const std::string& value, Language* language) {
  if (value != "zh") return LanguageOfTag(value, language);
  *language = IN_CHINESE;
  return true;
}
