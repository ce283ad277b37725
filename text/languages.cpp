/*
 * Maps a Windows language identifier, a locale name or a tag to one of the program's languages.
 * The first two always give an answer, with English as the fallback; a tag can fail, and then
 * leaves *language alone.
 */
#include "text/languages.h"

#include "text/ascii.h"

namespace {

const unsigned short CHINESE = 0x04;  // the primary language of every Chinese one
const unsigned short TRADITIONAL_SUBLANGUAGES[] = {0x01 /* Taiwan */, 0x03 /* Hong Kong */, 0x05 /* Macau */,
                                                   0x1f /* zh-Hant, neutral */};
const char* const TRADITIONAL_REGIONS[] = {"zh_TW", "zh_HK", "zh_MO"};
// Indexed by TextLanguage, so the order must match the enum.
const char* const TAGS[TEXT_LANGUAGE_COUNT] = {"zh-Hans", "zh-Hant", "en"};

}  // namespace

TextLanguage LanguageOfLanguageId(unsigned short languageId) {
  // The low ten bits hold the primary language, the upper six the sublanguage: 0x0404 gives 0x04
  // and 1, Traditional; 0x0804 gives 0x04 and 2, Simplified.
  if ((languageId & 0x3ff) != CHINESE) return ENGLISH;
  unsigned short sublanguage = languageId >> 10;
  for (unsigned short traditional : TRADITIONAL_SUBLANGUAGES)
    if (sublanguage == traditional) return TRADITIONAL_CHINESE;
  return SIMPLIFIED_CHINESE;
}

TextLanguage LanguageOfLocale(const std::string& locale) {
  if (locale.compare(0, 2, "zh") != 0) return ENGLISH;
  for (const char* region : TRADITIONAL_REGIONS)
    if (locale.compare(0, 5, region) == 0) return TRADITIONAL_CHINESE;
  return SIMPLIFIED_CHINESE;
}

bool LanguageOfTag(const std::string& tag, TextLanguage* language) {
  for (int i = 0; i < TEXT_LANGUAGE_COUNT; ++i)
    if (SameIgnoringAsciiCase(tag, TAGS[i])) {
      *language = (TextLanguage)i;
      return true;
    }
  return false;
}
