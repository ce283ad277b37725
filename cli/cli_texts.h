// The command line's own words: one table per language, each outcome worded
// once in each.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "fileio/file_layer.h"
#include "immunity/root_state.h"
#include "text/languages.h"

// The command line speaks the programs' languages.
typedef TextLanguage Language;
const Language IN_CHINESE = SIMPLIFIED_CHINESE, IN_TRADITIONAL = TRADITIONAL_CHINESE, IN_ENGLISH = ENGLISH;

enum CliText {
  TX_IMMUNIZED,
  TX_ALREADY_IMMUNIZED,
  TX_AUTORUN_FILE_IN_WAY,
  // After a failure, what is on the medium:
  TX_LEFT_NOTHING,       // nothing of the tree
  TX_LEFT_FILE_DELETED,  // nothing of the tree, the Autorun.inf file in the way deleted
  TX_LEFT_SOME_DELETED,  // nothing of the tree, Autorun.inf files deleted before one that could not be
  TX_LEFT_PARTIAL,       // Autorun.inf without Con
  TX_LEFT_NO_PAGE,       // Con without the page
  TX_LEFT_CUT_PAGE,      // the page cut short
  TX_LEFT_INNER_FILE,    // Autorun.inf holding a file named Con
  TX_LEFT_INNER_LINK,    // Autorun.inf holding a link named Con
  // What status adds to a root's words:
  TX_PAGE_MISSING,
  TX_PAGE_CUT_SHORT,
  TX_PAGE_LINK,
  TX_INNER_FILE,
  TX_INNER_LINK,
  TX_AUTORUN_LINK,
  TX_FORCE_DELETE_FAILED,
  TX_REMOVED,
  TX_NOT_IMMUNIZED,
  TX_FOREIGN_CONTENT,
  TX_REMOVAL_DISABLED,    // remove refused: the administrator's policy
  TX_NO_SUCH_DIRECTORY,
  TX_NOT_A_DIRECTORY,
  TX_PATH_TOO_LONG,
  TX_MARKS_UNREADABLE,    // repair: the file system (%s) keeps no hidden and system marks
  TX_WATCHING,
  TX_WATCH_FAILED,
  // What the Linux watch could not do, after TX_WATCH_FAILED and before the system's cause:
  TX_MOUNTS_UNOPENED,     // the mount table (%s) could not be opened
  TX_MOUNTS_UNREAD,       // the mount table (%s) could not be read
  TX_SIGNALS_UNCAUGHT,    // the stop signals could not be caught (pipe, sigaction)
  TX_WAIT_FAILED,         // the wait for a change of the mount table (poll) failed
  TX_NO_REMOVABLE_DRIVES,
  TX_REPAIRED,            // counts (see CountedText): entries shown again, shortcuts deleted
  TX_WOULD_REPAIR,        // the same, for a dry run
  TX_NO_HIDDEN_ENTRIES,
  TX_PAYLOADS,
  TX_BLANK_NAMES,         // entries shown again whose names show nothing
  TX_LINKS_LEFT,          // hidden links of the root, reported and left as they are
  TX_INFECTED_HERE,       // watch: a stick turned into the worm's pattern while plugged in
  TX_INFECTED_ON_ARRIVAL, // watch: a stick already in the worm's pattern when it was plugged in
  TX_READ_IN_PART,        // the inspection reached a bound, then each bound, with its count:
  TX_LIMIT_SHORTCUTS,
  TX_LIMIT_WORDS,
  TX_LIMIT_FOLDERS,
  TX_LIMIT_PATH_PARTS,
  TX_LIMIT_SHORTCUT_BYTES,
  TX_REPAIR_AGAIN,        // a repair that the bound on shortcuts cut off: the next run finishes it
  TX_AMBIGUOUS,           // names in decoys that entries differing only in case answer to, left alone
  TX_USAGE_ERROR,
  TX_USAGE,
  // Each command's own usage, for COMMAND --help.
  TX_USAGE_STATUS,
  TX_USAGE_IMMUNIZE,
  TX_USAGE_REMOVE,
  TX_USAGE_WATCH,
  TX_USAGE_REPAIR,
  TX_COUNT
};

// A language's words: the texts above, the states and the failure causes.
// A null cause reads as the file layer's own text in that language (the
// window's words).
struct LanguageTexts {
  const char* texts[TX_COUNT];
  const char* states[RS_STATE_COUNT];
  const char* causes[FE_CAUSE_COUNT];
  const char* colon;      // between a head and what tells it more
  const char* semicolon;  // between two things told
};
extern const LanguageTexts CHINESE_TEXTS;
extern const LanguageTexts TRADITIONAL_TEXTS;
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
// The text with each "%u" replaced by its count, in order; a "{one|other}"
// after a count becomes the word for 1, or the word for any other number.
std::string CountedText(Language language, CliText text, std::initializer_list<std::size_t> counts);
// The text with its "%s" replaced by name.
std::string NamedText(Language language, CliText text, const std::string& name);
// Names one after another: "a, b".
std::string Listed(const std::vector<std::string>& names);
