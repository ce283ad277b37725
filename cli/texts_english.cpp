// The command line in English.
#include "cli/cli_texts.h"

#ifdef _WIN32
// Both branches must define the same seven names, since the usage pages below use them on either
// system. They are macros because the compiler joins only adjacent string literals; a const char*
// could not stand between them. The doubled backslash prints as one, E:\.
#define TARGET_HELP "TARGET: a drive letter (e, e:, E:\\, E:/) or a directory path\n"
// Completes "Without targets: " on the status page, which adds the full stop and the newline
// itself, so neither belongs here.
#define LISTED_DRIVES "every drive"
// Stands after --all-removable on the immunize page, which supplies the newline but no full stop.
#define REMOVABLE_DRIVES "every removable drive with a medium"
#define REPAIR_WHERE ""
// Reaches the command pages through OPTIONS and the general page directly, so a change here shows
// in both.
#define HELP_OPTION "--help (/?)"
// Carries its own article because the page goes on with " file, in any case of its name": "a
// hidden, system or read-only file".
#define FORCE_KINDS "a hidden, system or read-only"
// Two cases on Windows, because the root watch goes on after the first inspection: OnWormSighted
// sets Alarmed for a stick infected on arrival and for one rewritten later. The status 1 named
// here is the EXIT_FAILED that RunWatch then returns, so the two must agree. The text is whole
// lines, each with its newline, as it stands between two other lines of the watch page.
#define WATCH_ALARM \
  "Their roots are inspected and watched: a stick that comes with the shortcut\n" \
  "worm, or that the worm rewrites while it is plugged in, gets a line of its own,\n" \
  "and the watch then ends with status 1.\n"
#else
// Only arrival is promised here: the Linux watch inspects a mount point once, right after
// immunizing it, with a fresh history, and does not look at it again while it stays mounted.
// "Each" refers to the drives named in the lines just before.
#define WATCH_ALARM \
  "Each is inspected too: a stick that comes with the shortcut worm gets a line\n" \
  "of its own, and the watch then ends with status 1.\n"
// The watch page leaves this line out, because watch takes no targets.
#define TARGET_HELP "TARGET: a directory path, usually a mount point\n"
// Must describe what is really picked: a mount point on a fixed disk is not listed unless its path
// is given as a target.
#define LISTED_DRIVES "every file system mounted from a removable or USB device"
// One wording serves status without targets and --all-removable alike. A macro is expanded where
// it is used, so the order of these two definitions does not matter.
#define REMOVABLE_DRIVES LISTED_DRIVES
// Begins with a newline because it follows "never touched." on the same page, and ends without one
// because the page adds it.
#define REPAIR_WHERE "\nOnly on file systems that keep hidden and system marks: NTFS and FAT (vfat)."
// With this value the general page's options line ends in "--help  --version".
#define HELP_OPTION "--help"
// Hidden and system are left out here; the sentence around it then reads "also a read-only file,
// in any case of its name".
#define FORCE_KINDS "a read-only"
#endif
// Shared by the general page and the watch page, so that the two synopses cannot differ. A new
// watch option also needs a line of its own on the watch page.
#define WATCH_OPTIONS "[--force] [--repair]"
// "Such a stick" points back to the text of WATCH_ALARM, so this line has to come after it on the
// page.
#define WATCH_REPAIR "  --repair  repairs such a stick at once\n"
// Ends each command's page, before TARGET_HELP where there is one. The general page spells out its
// own line because it adds --version. The space before HELP_OPTION is needed: since C++11 a name
// that touches a closing quote is read as a literal suffix.
#define OPTIONS "options: --json  --lang zh|zh-Hant|en  " HELP_OPTION "\n"

// Entries are matched by position alone; the TX_ names are only comments, so a text added, dropped
// or moved here must be so in CliText and every other language, or later messages shift without a
// compile error. Each %s or %u must stay, in the same order: TX_REPAIRED takes hidden entries
// first, then shortcuts. Braces hold the singular and plural endings, entr{y|ies} for entry and
// entries, shortcut{|s} for shortcut and shortcuts. After the messages come the five state words,
// the file error overrides, where the second place is FE_EXISTS and the places not written are
// null, and two separators with their trailing spaces.
const LanguageTexts ENGLISH_TEXTS = {
    {
        /* TX_IMMUNIZED           */ "immunized",
        /* TX_ALREADY_IMMUNIZED   */ "already immunized, nothing changed",
        /* TX_AUTORUN_FILE_IN_WAY */
        "an Autorun.inf file is in the way, not immunized (--force deletes it and immunizes)",
        /* TX_LEFT_NOTHING        */ "nothing was made",
        /* TX_LEFT_FILE_DELETED   */ "the Autorun.inf file was deleted, nothing was made",
        /* TX_LEFT_SOME_DELETED   */ "the Autorun.inf files before it were deleted, nothing was made",
        /* TX_LEFT_PARTIAL        */ "an empty Autorun.inf directory was left (partly immunized)",
        /* TX_LEFT_NO_PAGE        */ "Con was left without its page",
        /* TX_LEFT_CUT_PAGE       */ "the page was left cut short",
        /* TX_LEFT_INNER_FILE     */ "Autorun.inf holds a file named Con (partly immunized)",
        /* TX_LEFT_INNER_LINK     */ "Autorun.inf holds a link named Con (partly immunized)",
        /* TX_PAGE_MISSING        */ "the page is missing (immunize writes it)",
        /* TX_PAGE_CUT_SHORT      */ "the page is cut short (immunize writes it whole)",
        /* TX_PAGE_LINK           */ "the page is a link (not followed; immunize does not write it)",
        /* TX_INNER_FILE          */ "Autorun.inf holds a file named Con (immunize cannot complete the tree)",
        /* TX_INNER_LINK          */ "Autorun.inf holds a link named Con (not followed; immunize cannot complete the tree)",
        /* TX_AUTORUN_LINK        */ "Autorun.inf is a link (not followed)",
        /* TX_FORCE_DELETE_FAILED */ "cannot delete the Autorun.inf file",
        /* TX_REMOVED             */ "immunity removed",
        /* TX_NOT_IMMUNIZED       */ "not immunized, nothing changed",
        /* TX_FOREIGN_CONTENT     */
        "Autorun.inf holds something that immunizing did not make, nothing removed",
        /* TX_REMOVAL_DISABLED    */ "the administrator has turned removal off, nothing removed",
        /* TX_NO_SUCH_DIRECTORY   */ "no such directory",
        /* TX_NOT_A_DIRECTORY     */ "not a directory",
        /* TX_PATH_TOO_LONG       */ "path too long",
        /* TX_MARKS_UNREADABLE    */ "cannot read hidden and system marks on %s, nothing changed",
        /* TX_WATCHING            */ "waiting for drives to be plugged in; Ctrl+C ends",
        /* TX_WATCH_FAILED        */ "cannot watch for plugged drives",
        /* TX_MOUNTS_UNOPENED     */ "cannot open the mount table %s",
        /* TX_MOUNTS_UNREAD       */ "cannot read the mount table %s",
        /* TX_SIGNALS_UNCAUGHT    */ "cannot catch the stop signals",
        /* TX_WAIT_FAILED         */ "cannot wait for a change of the mount table (poll)",
        /* TX_NO_REMOVABLE_DRIVES */ "no removable drives found",
        /* TX_REPAIRED            */
        "repaired: %u hidden entr{y|ies} shown again, %u shortcut{|s} deleted",
        /* TX_WOULD_REPAIR        */
        "dry run, nothing changed: would show %u hidden entr{y|ies} again and delete %u shortcut{|s}",
        /* TX_NO_HIDDEN_ENTRIES   */ "no hidden entries found",
        /* TX_PAYLOADS            */ "suspicious files",
        /* TX_BLANK_NAMES         */ "folders with blank names",
        /* TX_LINKS_LEFT          */ "links not followed, left as they are",
        /* TX_INFECTED_HERE       */
        "infected while plugged in: this computer may carry the shortcut worm",
        /* TX_INFECTED_ON_ARRIVAL */ "infected when plugged in: the stick came with the shortcut worm",
        /* TX_READ_IN_PART        */ "read in part",
        /* TX_LIMIT_SHORTCUTS     */ "more than %u shortcuts",
        /* TX_LIMIT_WORDS         */ "a shortcut's arguments of more than %u words",
        /* TX_LIMIT_FOLDERS       */ "more than %u folders to list",
        /* TX_LIMIT_PATH_PARTS    */ "more than %u parts in a shortcut's path",
        /* TX_LIMIT_SHORTCUT_BYTES */ "a shortcut longer than %u bytes",
        /* TX_REPAIR_AGAIN        */ "not finished: run the repair again to finish it",
        /* TX_AMBIGUOUS           */ "ambiguous names, left alone",
        /* TX_USAGE_ERROR         */ "usage error",
        /* TX_USAGE               */
        "usage:\n"
        "  quellibor status   [TARGET...]\n"
        "  quellibor immunize [--force] TARGET... | --all-removable\n"
        "  quellibor remove   TARGET...\n"
        "  quellibor watch    " WATCH_OPTIONS "\n"
        "  quellibor repair   [--dry-run] TARGET...\n"
        "options: --json  --lang zh|zh-Hant|en  " HELP_OPTION "  --version\n" TARGET_HELP
        "quellibor COMMAND --help tells that command's usage and options.\n",
        /* TX_USAGE_STATUS        */
        "usage: quellibor status [TARGET...]\n"
        "Tells how each target stands: immunized, partly immunized, has an\n"
        "Autorun.inf file, not immunized or unreadable.\n"
        "Without targets: " LISTED_DRIVES ".\n"
        OPTIONS TARGET_HELP,
        /* TX_USAGE_IMMUNIZE      */
        "usage: quellibor immunize [--force] TARGET... | --all-removable\n"
        "Occupies the name Autorun.inf with a directory, with Con and a page inside it;\n"
        "completes a tree left half-made and leaves an immunized one as it is.\n"
        "  --force          deletes an Autorun.inf file in the way and immunizes; also\n"
        "                   " FORCE_KINDS " file, in any case of its name\n"
        "  --all-removable  " REMOVABLE_DRIVES "\n"
        OPTIONS TARGET_HELP,
        /* TX_USAGE_REMOVE        */
        "usage: quellibor remove TARGET...\n"
        "Removes what immunizing made: the page, Con, then Autorun.inf; nothing at all\n"
        "when Autorun.inf holds anything else.\n"
        OPTIONS TARGET_HELP,
        /* TX_USAGE_WATCH         */
        "usage: quellibor watch " WATCH_OPTIONS "\n"
        "Immunizes the removable drives present, then each one plugged in, a line per\n"
        "drive, until Ctrl+C or a termination signal.\n"
        WATCH_ALARM
        "  --force   deletes an Autorun.inf file in the way, as for immunizing\n"
        WATCH_REPAIR
        OPTIONS,
        /* TX_USAGE_REPAIR        */
        "usage: quellibor repair [--dry-run] TARGET...\n"
        "Shows again the entries that the shortcut worm hid and deletes its shortcuts;\n"
        "the files they start are told, never touched." REPAIR_WHERE "\n"
        "  --dry-run  changes nothing and tells what the repair would do\n"
        OPTIONS TARGET_HELP,
    },
    {"immunized", "partly immunized", "has an Autorun.inf file", "not immunized", "unreadable"},
    // The file layer's own words, but for a name that is taken.
    {nullptr, "path/file access error: the name is taken"},
    ": ",
    "; ",
};
