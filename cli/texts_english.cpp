// The command line in English.
#include "cli/cli_texts.h"

#ifdef _WIN32
#define TARGET_HELP "TARGET: a drive letter (e, e:, E:\\, E:/) or a directory path\n"
#else
#define TARGET_HELP "TARGET: a directory path, usually a mount point\n"
#endif

const LanguageTexts ENGLISH_TEXTS = {
    {
        /* TX_IMMUNIZED           */ "immunized",
        /* TX_ALREADY_IMMUNIZED   */ "already immunized, nothing changed",
        /* TX_AUTORUN_FILE_IN_WAY */
        "an Autorun.inf file is in the way, not immunized (--force deletes it and immunizes)",
        /* TX_LEFT_PARTIAL        */ "an empty Autorun.inf directory was left (partly immunized)",
        /* TX_LEFT_PAGE           */ "the page was left half-written",
        /* TX_FORCE_DELETE_FAILED */ "cannot delete the Autorun.inf file",
        /* TX_REMOVED             */ "immunity removed",
        /* TX_NOT_IMMUNIZED       */ "not immunized, nothing changed",
        /* TX_FOREIGN_CONTENT     */
        "Autorun.inf holds something that immunizing did not make, nothing removed",
        /* TX_NO_SUCH_DIRECTORY   */ "no such directory",
        /* TX_NOT_A_DIRECTORY     */ "not a directory",
        /* TX_PATH_TOO_LONG       */ "path too long",
        /* TX_NOT_SUPPORTED       */ "not supported on this system",
        /* TX_WATCHING            */ "waiting for drives to be plugged in; Ctrl+C ends",
        /* TX_WATCH_FAILED        */ "cannot watch for plugged drives",
        /* TX_REPAIRED            */ "repaired: %u hidden entries shown again, %u shortcuts deleted",
        /* TX_WOULD_REPAIR        */
        "dry run, nothing changed: would show %u hidden entries again and delete %u shortcuts",
        /* TX_NO_HIDDEN_ENTRIES   */ "no hidden entries found",
        /* TX_PAYLOADS            */ "suspicious files",
        /* TX_BLANK_NAMES         */ "folders with blank names",
        /* TX_USAGE_ERROR         */ "usage error",
        /* TX_USAGE               */
        "usage:\n"
        "  quellibor status   [TARGET...]\n"
        "  quellibor immunize [--force] TARGET... | --all-removable\n"
        "  quellibor remove   TARGET...\n"
        "  quellibor watch    [--force]\n"
        "  quellibor repair   [--dry-run] TARGET...\n"
        "options: --json  --lang zh|en  --help  --version\n" TARGET_HELP,
    },
    {"immunized", "partly immunized", "has an Autorun.inf file", "not immunized", "unreadable"},
    {
        /* FE_OK              */ "device I/O error",
        /* FE_EXISTS          */ "path/file access error: the name is taken",
        /* FE_NOT_READY       */ "device unavailable",
        /* FE_DISK_FULL       */ "disk full",
        /* FE_ACCESS_DENIED   */ "permission denied",
        /* FE_NOT_FOUND       */ "file not found",
        /* FE_PATH_NOT_FOUND  */ "path not found",
        /* FE_WRITE_PROTECTED */ "disk write-protected",
        /* FE_SHARING         */ "sharing violation",
        /* FE_INVALID_NAME    */ "bad file name",
        /* FE_IO              */ "device I/O error",
    },
    ": ",
    "; ",
};
