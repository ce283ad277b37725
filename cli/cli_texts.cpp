// Picking a language's words.
#include "cli/cli_texts.h"

namespace {

const char* const STATE_KEYS[RS_STATE_COUNT] = {
    "immunized", "partial", "autorun-file", "not-immunized", "unreadable",
};

const LanguageTexts& Table(Language language) {
  return language == IN_CHINESE ? CHINESE_TEXTS : ENGLISH_TEXTS;
}

}  // namespace

const char* Text(Language language, CliText text) {
  if (text < 0 || text >= TX_COUNT) return "";
  return Table(language).texts[text];
}

const char* StateWords(Language language, RootState state) {
  return state >= 0 && state < RS_STATE_COUNT ? Table(language).states[state] : "";
}

const char* StateKey(RootState state) {
  return state >= 0 && state < RS_STATE_COUNT ? STATE_KEYS[state] : "";
}

const char* CauseWords(Language language, FileError cause) {
  if (cause < FE_OK || cause >= FE_CAUSE_COUNT) cause = FE_IO;
  const char* words = Table(language).causes[cause];
  return words ? words : FileErrorText(cause);
}

std::string Joined(Language language, const std::string& head, const std::string& tail) {
  return head + Table(language).colon + tail;
}

std::string Also(Language language, const std::string& first, CliText second) {
  return first + Table(language).semicolon + Text(language, second);
}
