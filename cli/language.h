// Which language the command line speaks: the user's, unless --lang says.
#pragma once
#include <string>

#include "cli/cli_texts.h"

// Chinese where the user's interface language is Chinese, English elsewhere.
Language SystemLanguage();
// A locale name such as "zh_CN.UTF-8" or "en_US": Chinese for any "zh".
Language LanguageOfLocale(const std::string& locale);
// The value of --lang: "zh" or "en".
bool ParseLanguageOption(const std::string& value, Language* language);
