// The command line's own words, in Chinese and in English.
#pragma once
#include <string>

#include "immunity/root_state.h"
#include "fileio/file_layer.h"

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
  TX_USAGE_ERROR,
  TX_USAGE,
  TX_COUNT
};

const char* Text(Language language, CliText text);
const char* StateWords(Language language, RootState state);
const char* CauseWords(Language language, FileError cause);
// "A: B" in Chinese punctuation or English.
std::string Joined(Language language, const std::string& head, const std::string& tail);
// "A; B", B a text of the table, in Chinese punctuation or English.
std::string Also(Language language, const std::string& first, CliText second);
