/*
 * Holds the window's current language in one file-wide variable, and Text, Worded and LogLine all
 * read their table through it, so a change of language shows in the next text asked for. A
 * language out of range falls back to Simplified Chinese, a text out of range to an empty string.
 */
#include "app/texts.h"

namespace {

// Indexed by TextLanguage, so the order here must follow that enum's values.
const WindowTexts* const TABLES[TEXT_LANGUAGE_COUNT] = {&SIMPLIFIED_WINDOW_TEXTS, &TRADITIONAL_WINDOW_TEXTS,
                                                        &ENGLISH_WINDOW_TEXTS};
TextLanguage Current = SIMPLIFIED_CHINESE;

const char PLACEHOLDER[] = "%s";

}  // namespace

void SetWindowLanguage(TextLanguage language) {
  Current = language >= SIMPLIFIED_CHINESE && language < TEXT_LANGUAGE_COUNT ? language : SIMPLIFIED_CHINESE;
  SetDriveKindWords(TABLES[Current]->kinds);
}

TextLanguage WindowLanguage() {
  return Current;
}

const WindowTexts& WindowTextsOf(TextLanguage language) {
  return *TABLES[language >= SIMPLIFIED_CHINESE && language < TEXT_LANGUAGE_COUNT ? language : SIMPLIFIED_CHINESE];
}

const char* Text(WindowText text) {
  return text >= 0 && text < WINDOW_TEXT_COUNT ? TABLES[Current]->texts[text] : "";
}

std::string Worded(WindowText text, std::initializer_list<std::string> values) {
  std::string worded = Text(text);
  std::size_t from = 0;
  for (const std::string& value : values) {
    std::size_t at = worded.find(PLACEHOLDER, from);
    if (at == std::string::npos) break;
    worded.replace(at, sizeof PLACEHOLDER - 1, value);
    // Going on after the inserted value keeps a "%s" inside it, as in a file name, from being
    // filled by the next value.
    from = at + value.size();
  }
  return worded;
}

std::string LogLine(WindowText text, std::initializer_list<std::string> values) {
  return Worded(text, values) + LOG_LINE_END;
}
