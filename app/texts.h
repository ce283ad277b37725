// The window's texts, UTF-8, in one table per language (app/texts_*.cpp):
// Simplified Chinese, Traditional Chinese and English. They reach the
// window in the process's ANSI code page. "%s" stands for what the code
// fills in, in order (a drive letter first where a line names a drive);
// "(&X)" gives an access key, the same in every language.
#pragma once
#include <initializer_list>
#include <string>

#include "forms/drive_entries.h"
#include "immunity/distributor.h"
#include "immunity/root_state.h"
#include "text/languages.h"

enum WindowText {
  WT_FORM1_CAPTION,
  WT_CHECK1_CAPTION,
  WT_TEXT1_START,         // the log's first line, CR LF after it
  WT_COMMAND1_CAPTION,
  WT_LABEL1_CAPTION,
  WT_LABEL2_CAPTION,      // the distributor's host
  WT_LABEL3_CAPTION,
  WT_LABEL4_CAPTION,
  WT_LABEL5_CAPTION,
  WT_LABEL6_CAPTION,
  WT_LABEL7_CAPTION,
  WT_DRIVES_REFRESHED,
  // Drive1's context menu, and the lines for drives plugged in or pulled out.
  WT_REMOVE_IMMUNITY_ITEM,
  WT_OPEN_DRIVE_ITEM,
  WT_REPAIR_HIDDEN_ITEM,
  WT_DRIVE_ARRIVED,       // letter
  WT_DRIVE_REMOVED,       // letter
  WT_ABOUT_TITLE,
  WT_ABOUT_TEXT,
  // The log's lines for what was done to a drive.
  WT_IMMUNIZED,           // letter
  WT_REMOVED,             // letter
  WT_NOT_IMMUNIZED,       // letter
  WT_FOREIGN_CONTENT,     // letter
  WT_REPAIRED,            // letter, entries shown again, shortcuts deleted
  WT_REPAIR_CLEAN,        // letter
  WT_PAYLOAD,             // path
  WT_BLANK_NAME,          // path, its code points
  // The alarm, when a stick seen clean since it was plugged in turns into
  // the worm's pattern; a line per payload follows.
  WT_CAUGHT,              // letter
  // A stick that already has the worm's decoys when it is plugged in (or
  // when the window starts); a line per payload follows.
  WT_ARRIVED_INFECTED,    // letter
  // Automatic protection: the lines of a stick handled without a click, the
  // settings' menu items, the notification icon's tooltip, menu and balloon
  // title, and the lines of a setting that could not be changed.
  WT_AUTO_ALREADY,        // letter
  WT_AUTO_AUTORUN_FILE,   // letter
  // Failures with their drive first: a step that failed, a root that could
  // not be read, the repair after a warning; the file layer's text last.
  WT_AUTO_FAILED,         // letter, cause
  WT_AUTO_UNREADABLE,     // letter, cause
  WT_AUTO_REPAIR_FAILED,  // letter, cause
  WT_AUTO_IMMUNIZE_ITEM,
  WT_START_AT_LOGON_ITEM,
  WT_SHOW_WINDOW_ITEM,
  WT_EXIT_ITEM,
  WT_TRAY_TOOLTIP,
  WT_BALLOON_TITLE,
  WT_SETTING_NOT_SAVED,
  WT_START_FROM_REMOVABLE_REFUSED,
  // A later copy that finds the session's single-copy mutex held by someone
  // whose window never answers (a hung copy, or another program's object).
  WT_SINGLE_COPY_UNDECIDED,
  // A command of the command line (or of Explorer's drive menu) that is not done.
  WT_MALFORMED_COMMAND,
  WT_NO_SUCH_DRIVE,       // letter
  WT_NETWORK_REFUSED,     // letter
  WT_CDROM_REFUSED,       // letter
  // After the repair's lines: a hidden link of the root left as it is.
  WT_LINK_LEFT,           // path
  // Explorer's verbs on drives: the setting's item, and the line of the
  // setting refused for a program on a removable drive.
  WT_EXPLORER_VERBS_ITEM,
  WT_VERBS_FROM_REMOVABLE_REFUSED,
  // The verbs' names in Explorer's drive menu, written by the setting (the
  // installer's, for every user, are the Simplified ones).
  WT_IMMUNIZE_VERB,
  WT_REPAIR_VERB,
  // After the repair's (or the alarm's) lines, when the inspection reached a
  // bound: each bound reached, with its count, joined by WT_LIMITS_JOIN.
  WT_LIMITS_REACHED,      // letter, the bounds
  WT_LIMIT_SHORTCUTS,     // count
  WT_LIMIT_WORDS,         // count
  WT_LIMIT_FOLDERS,       // count
  WT_LIMIT_PATH_PARTS,    // count
  WT_LIMIT_SHORTCUT_BYTES, // count
  WT_LIMITS_JOIN,
  // A repair that the bound on shortcuts cut off: the next run finishes it.
  WT_REPAIR_AGAIN,        // letter
  // A name in a decoy that entries differing only in case answer to: left alone.
  WT_AMBIGUOUS_NAME,      // the path
  WINDOW_TEXT_COUNT
};
// Where a table of texts has none for a row.
const WindowText NO_WINDOW_TEXT = WINDOW_TEXT_COUNT;

struct WindowTexts {
  const char* texts[WINDOW_TEXT_COUNT];
  const char* states[RS_STATE_COUNT];  // a drive's state in its Drive1 entry
  const char* kinds[DriveKindCount];   // a drive's kind there
  const char* fontFace;                // of the form and every control
  int charset;
};
extern const WindowTexts SIMPLIFIED_WINDOW_TEXTS;
extern const WindowTexts TRADITIONAL_WINDOW_TEXTS;
extern const WindowTexts ENGLISH_WINDOW_TEXTS;

#define LOG_LINE_END "\r\n"
// Started from the Windows folder, with the page or a drive's root as its argument.
#define EXPLORER_PROGRAM "explorer.exe"
#define AUTHOR_NAME "Xyr"
#define AUTHOR_URL DISTRIBUTOR_URL

// The window's language: Simplified Chinese until it is set, at start.
void SetWindowLanguage(TextLanguage language);
TextLanguage WindowLanguage();
const WindowTexts& WindowTextsOf(TextLanguage language);
// A text in the window's language.
const char* Text(WindowText text);
// The text with each "%s" replaced by the next value.
std::string Worded(WindowText text, std::initializer_list<std::string> values);
// The same, as a line of the log (CR LF after it).
std::string LogLine(WindowText text, std::initializer_list<std::string> values = {});
