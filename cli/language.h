// Which language the command line speaks: the user's, unless --lang says.
#pragma once
#include <string>

#include "cli/cli_texts.h"

// Chinese where the user's interface language is Chinese (Traditional for
// Taiwan, Hong Kong and Macau), English elsewhere.
Language SystemLanguage();
// The value of --lang: "zh" (or "zh-Hans"), "zh-Hant" or "en".
bool ParseLanguageOption(const std::string& value, Language* language);
