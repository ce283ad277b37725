/*
 * Both entry points end in LanguageOfTag, and its answer is theirs, except that "zh" is settled
 * here.
 */
#include "cli/language.h"

#include "admin/policy.h"

bool ParseLanguageOption(const std::string& value, Language* language) {
  // "zh-Hant" and "en" take this way out; only the exact "zh" goes on to IN_CHINESE.
  if (value != "zh") return LanguageOfTag(value, language);
  *language = IN_CHINESE;
  return true;
}

bool PolicyLanguage(Language* language) {
  return LanguageOfTag(ReadLanguagePolicy(SystemPolicies), language);
}
