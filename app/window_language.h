// Which language the window speaks: chosen once at start, from the user
// interface language, a per-user setting, the argument /lang and the
// administrator's Language policy.
#pragma once
#include <string>

#include "text/languages.h"

// Whether the language's texts can all be shown in an ANSI code page (the
// window's texts pass through it): Chinese needs a code page with Chinese
// characters, English shows in every one.
bool ShowsInCodePage(TextLanguage language, unsigned codePage);

// The Language policy's language ("zh-Hans", "zh-Hant", "en") if it names
// one, else the argument's, else the setting's, else that of the user
// interface language (a language identifier); English in place of a
// language that the code page cannot show.
TextLanguage ChooseWindowLanguage(unsigned short uiLanguage, unsigned codePage, const std::string& setting,
                                  const std::string& argument, const std::string& policy = std::string());
