// Picking a language's words.
#include "cli/cli_texts.h"

namespace {

const char* const STATE_KEYS[RS_STATE_COUNT] = {
    "immunized", "partial", "autorun-file", "not-immunized", "unreadable",
};

const LanguageTexts* const TABLES[TEXT_LANGUAGE_COUNT] = {&CHINESE_TEXTS, &TRADITIONAL_TEXTS, &ENGLISH_TEXTS};

// Any value outside the table range gets the English table, so callers may pass a language
// unchecked without reading past the array.
const LanguageTexts& Table(Language language) {
  return *TABLES[language >= 0 && language < TEXT_LANGUAGE_COUNT ? language : IN_ENGLISH];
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
  // Brought into range before it indexes causes; an unknown cause is told as an input/output
  // error.
  if (cause < FE_OK || cause >= FE_CAUSE_COUNT) cause = FE_IO;
  const char* words = Table(language).causes[cause];
  return words ? words : FileErrorTextIn(language, cause);
}

std::string Joined(Language language, const std::string& head, const std::string& tail) {
  return head + Table(language).colon + tail;
}

std::string Also(Language language, const std::string& first, CliText second) {
  return first + Table(language).semicolon + Text(language, second);
}

// With counts 1 and 3, "%u {entry|entries}, %u {link|links}" becomes "1 entry, 3 links". Counts
// beyond the last "%u" are ignored, and a "%u" without a count stays in the text.
std::string CountedText(Language language, CliText text, std::initializer_list<std::size_t> counts) {
  std::string line = Text(language, text);
  std::size_t from = 0;
  for (std::size_t count : counts) {
    std::size_t at = line.find("%u", from);
    if (at == std::string::npos) break;
    std::string number = std::to_string(count);
    line.replace(at, 2, number);
    // The search goes on behind the inserted digits.
    from = at + number.size();
    std::size_t open = line.find('{', from), next = line.find("%u", from);
    // A group beyond the next "%u" belongs to that later count. Without a next "%u", next is npos,
    // the largest value, so a group anywhere in the rest is taken.
    if (open == std::string::npos || open > next) continue;
    std::size_t bar = line.find('|', open), close = line.find('}', open);
    // An incomplete group, or one without a bar inside its braces, stays as written.
    if (bar == std::string::npos || close == std::string::npos || bar > close) continue;
    std::string word = count == 1 ? line.substr(open + 1, bar - open - 1)
                                  : line.substr(bar + 1, close - bar - 1);
    line.replace(open, close - open + 1, word);
  }
  return line;
}

std::string NamedText(Language language, CliText text, const std::string& name) {
  std::string line = Text(language, text);
  std::size_t at = line.find("%s");
  // Replaces the first "%s" alone; the inserted name is not searched again.
  if (at != std::string::npos) line.replace(at, 2, name);
  return line;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string listed;
  for (const std::string& name : names) listed += (listed.empty() ? "" : ", ") + name;
  return listed;
}
