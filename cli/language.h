// Which language the command line speaks: the user's, unless --lang says;
// the administrator's Language policy, where set, over both (as over the
// window's /lang).
#pragma once
#include <string>

#include "cli/cli_texts.h"

// Chinese where the user's interface language is Chinese (Traditional for
// Taiwan, Hong Kong and Macau), English elsewhere.
Language SystemLanguage();
// The Language policy's language; false where it is not set.
bool PolicyLanguage(Language* language);
// The value of --lang: "zh" (or "zh-Hans"), "zh-Hant" or "en".
bool ParseLanguageOption(const std::string& value, Language* language);
