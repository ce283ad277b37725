#include "app/window_language.h"

namespace {

struct CodePageScripts {
  unsigned codePage;
  bool simplified, traditional;
};

// Code pages with Chinese characters. GBK holds the Traditional ones as
// well (the native tests convert every text of both tables to be sure);
// Big5 lacks many Simplified ones.
const CodePageScripts CHINESE_CODE_PAGES[] = {
    {936, true, true},    // GBK
    {950, false, true},   // Big5
    {54936, true, true},  // GB 18030
    {65001, true, true},  // UTF-8
};

}  // namespace

bool ShowsInCodePage(TextLanguage language, unsigned codePage) {
  if (language == ENGLISH) return true;
  for (const CodePageScripts& page : CHINESE_CODE_PAGES)
    if (page.codePage == codePage) return language == SIMPLIFIED_CHINESE ? page.simplified : page.traditional;
  return false;
}

TextLanguage ChooseWindowLanguage(unsigned short uiLanguage, unsigned codePage, const std::string& setting,
                                  const std::string& argument, const std::string& policy) {
  TextLanguage language;
  if (!LanguageOfTag(policy, &language) && !LanguageOfTag(argument, &language) && !LanguageOfTag(setting, &language))
    language = LanguageOfLanguageId(uiLanguage);
  return ShowsInCodePage(language, codePage) ? language : ENGLISH;
}
