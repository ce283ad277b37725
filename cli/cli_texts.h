// The command line's own words: one table per language, each outcome worded
// once in each.
#pragma once
#include <string>

#include "fileio/file_layer.h"
#include "immunity/root_state.h"

enum Language { IN_CHINESE, IN_ENGLISH };

enum CliText {
  TX_IMMUNIZED,
  TX_ALREADY_IMMUNIZED,
  TX_AUTORUN_FILE_IN_WAY,
  TX_LEFT_PARTIAL,      // after a failure: Autorun.inf made, Con not
  TX_LEFT_PAGE,         // after a failure: Con made, the page not whole
  TX_FORCE_DELETE_FAILED,
  TX_REMOVED,
  TX_NOT_IMMUNIZED,
  TX_FOREIGN_CONTENT,
  TX_NO_SUCH_DIRECTORY,
  TX_NOT_A_DIRECTORY,
  TX_PATH_TOO_LONG,
  TX_NOT_SUPPORTED,
  TX_WATCHING,
  TX_WATCH_FAILED,
  TX_REPAIRED,            // printf format: entries shown again, shortcuts deleted
  TX_WOULD_REPAIR,        // the same, for a dry run
  TX_NO_HIDDEN_ENTRIES,
  TX_PAYLOADS,
  TX_BLANK_NAMES,         // entries shown again whose names show nothing
  TX_USAGE_ERROR,
  TX_USAGE,
  TX_COUNT
};

// A language's words: the texts above, the states and the failure causes.
// A null cause reads as the file layer's own text (the window's words).
struct LanguageTexts {
  const char* texts[TX_COUNT];
  const char* states[RS_STATE_COUNT];
  const char* causes[FE_CAUSE_COUNT];
  const char* colon;      // between a head and what tells it more
  const char* semicolon;  // between two things told
};
extern const LanguageTexts CHINESE_TEXTS;
extern const LanguageTexts ENGLISH_TEXTS;

const char* Text(Language language, CliText text);
const char* StateWords(Language language, RootState state);
// The state's word in JSON, whatever the language: "immunized", "partial", ...
const char* StateKey(RootState state);
const char* CauseWords(Language language, FileError cause);
// "A: B" in Chinese punctuation or English.
std::string Joined(Language language, const std::string& head, const std::string& tail);
// "A; B", B a text of the table, in Chinese punctuation or English.
std::string Also(Language language, const std::string& first, CliText second);
