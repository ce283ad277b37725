// The languages that the programs speak, and which one a user interface
// language, a locale or a name given by the user stands for.
#pragma once
#include <string>

enum TextLanguage { SIMPLIFIED_CHINESE, TRADITIONAL_CHINESE, ENGLISH, TEXT_LANGUAGE_COUNT };

// A Windows language identifier (GetUserDefaultUILanguage): Traditional
// Chinese for Taiwan, Hong Kong, Macau and the Traditional neutral one,
// Simplified Chinese for every other Chinese, English for the rest.
TextLanguage LanguageOfLanguageId(unsigned short languageId);
// A POSIX locale name such as "zh_TW.UTF-8": Traditional Chinese for zh_TW,
// zh_HK and zh_MO, Simplified Chinese for every other "zh", English else.
TextLanguage LanguageOfLocale(const std::string& locale);
// "zh-Hans", "zh-Hant" or "en" (in any case), as a setting or an argument
// names one.
bool LanguageOfTag(const std::string& tag, TextLanguage* language);
