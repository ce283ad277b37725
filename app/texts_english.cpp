// The window in English, for every other user interface language; worded to
// fit the controls of the Chinese design, in ASCII, which every code page shows.
#include "app/texts.h"

const WindowTexts ENGLISH_WINDOW_TEXTS = {
    {
        /* WT_FORM1_CAPTION         */ "Vorlantix 2012 [Xyr One-Click Series]",
        /* WT_CHECK1_CAPTION        */ "Force",
        /* WT_TEXT1_START           */ "Drives read...\r\n",
        /* WT_COMMAND1_CAPTION      */ "Immunize (&Z)",
        /* WT_LABEL1_CAPTION        */ "Xyr Downloads",
        /* WT_LABEL2_CAPTION        */ DISTRIBUTOR_HOST,
        /* WT_LABEL3_CAPTION        */ "Website",
        /* WT_LABEL4_CAPTION        */ "Pick a drive to immunize...",
        /* WT_LABEL5_CAPTION        */ "Status",
        /* WT_LABEL6_CAPTION        */ "About",
        /* WT_LABEL7_CAPTION        */ "Refresh",
        /* WT_DRIVES_REFRESHED      */ "Drive list refreshed",
        /* WT_REMOVE_IMMUNITY_ITEM  */ "Remove immunity (&R)",
        /* WT_OPEN_DRIVE_ITEM       */ "Open (&O)",
        /* WT_REPAIR_HIDDEN_ITEM    */ "Repair hidden files (&H)",
        /* WT_DRIVE_ARRIVED         */ "Drive %s: plugged in",
        /* WT_DRIVE_REMOVED         */ "Drive %s: removed",
        /* WT_ABOUT_TITLE           */ "About",
        /* WT_ABOUT_TEXT            */
        "Name: Quellibor\r\n"
        "Version: V1.0 release\r\n"
        "Author: " AUTHOR_NAME "\r\n"
        "Web site: " AUTHOR_URL,
        /* WT_IMMUNIZED             */ "Drive %s: immunized!",
        /* WT_REMOVED               */ "Drive %s: immunity removed",
        /* WT_NOT_IMMUNIZED         */ "Drive %s: not immunized",
        /* WT_FOREIGN_CONTENT       */ "Drive %s: Autorun.inf holds something that immunizing did not make, nothing removed",
        /* WT_REPAIRED              */ "Drive %s: repaired, hidden entries shown again: %s, shortcuts deleted: %s",
        /* WT_REPAIR_CLEAN          */ "Drive %s: no hidden entries found",
        /* WT_PAYLOAD               */ "Suspicious file: %s",
        /* WT_BLANK_NAME            */ "Folder with a blank name: %s (%s)",
        /* WT_CAUGHT                */ "Warning: drive %s: was just turned into the shortcut worm's pattern, this computer may be infected",
        /* WT_ARRIVED_INFECTED      */ "Warning: drive %s: came with the shortcut worm when plugged in",
        /* WT_AUTO_ALREADY          */ "Drive %s: already immunized",
        /* WT_AUTO_AUTORUN_FILE     */ "Drive %s: has an Autorun.inf file, not immunized automatically",
        /* WT_AUTO_FAILED           */ "Drive %s: not immunized: %s",
        /* WT_AUTO_UNREADABLE       */ "Drive %s: %s",
        /* WT_AUTO_REPAIR_FAILED    */ "Drive %s: not repaired: %s",
        /* WT_AUTO_IMMUNIZE_ITEM    */ "Immunize when plugged in (&I)",
        /* WT_START_AT_LOGON_ITEM   */ "Start at logon (&B)",
        /* WT_SHOW_WINDOW_ITEM      */ "Show window (&W)",
        /* WT_EXIT_ITEM             */ "Exit (&X)",
        /* WT_TRAY_TOOLTIP          */ "Quellibor: immunizes when plugged in",
        /* WT_BALLOON_TITLE         */ "Quellibor",
        /* WT_SETTING_NOT_SAVED     */ "Setting not saved: cannot write to the registry",
        /* WT_START_FROM_REMOVABLE_REFUSED */
        "The program is on a removable drive and may be gone at the next start: not set to start at logon",
        /* WT_SINGLE_COPY_UNDECIDED */ "Cannot make sure that no other Quellibor runs in this session: not started",
        /* WT_MALFORMED_COMMAND     */ "Bad arguments, nothing done: /immunize E: or /repair E: expected",
        /* WT_NO_SUCH_DRIVE         */ "Drive %s: does not exist, command not run",
        /* WT_NETWORK_REFUSED       */ "Drive %s: is a network drive, command not run",
        /* WT_CDROM_REFUSED         */ "Drive %s: is a CD drive, command not run",
        /* WT_LINK_LEFT             */ "Link not followed: %s",
        /* WT_EXPLORER_VERBS_ITEM   */ "Show in Explorer (&E)",
        /* WT_VERBS_FROM_REMOVABLE_REFUSED */
        "The program is on a removable drive: its commands in Explorer would not work once it is pulled out, not shown in Explorer",
        /* WT_IMMUNIZE_VERB         */ "Immunize with Quellibor (&Q)",
        /* WT_REPAIR_VERB           */ "Repair hidden files (&H)",
        /* WT_LIMITS_REACHED        */ "Drive %s: read in part: %s",
        /* WT_LIMIT_SHORTCUTS       */ "more than %s shortcuts",
        /* WT_LIMIT_WORDS           */ "a shortcut's arguments of more than %s words",
        /* WT_LIMIT_FOLDERS         */ "more than %s folders to list",
        /* WT_LIMIT_PATH_PARTS      */ "more than %s parts in a shortcut's path",
        /* WT_LIMIT_SHORTCUT_BYTES  */ "a shortcut longer than %s bytes",
        /* WT_LIMITS_JOIN           */ ", ",
        /* WT_REPAIR_AGAIN          */ "Drive %s: not finished; run the repair again to finish it",
        /* WT_AMBIGUOUS_NAME        */ "Ambiguous name, left alone: %s",
    },
    {"immunized", "partly immunized", "Autorun.inf file", "not immunized", "unreadable"},
    {"", "Removable Disk", "Local Disk", "Network Drive", "CD Drive", "RAM Disk"},
    // Tahoma is on every Windows; MS Shell Dlg follows the font substitutes
    // (SimSun on a Chinese one). With the default charset, that of the code
    // page, a Chinese system would take a Chinese face instead.
    "Tahoma",
    0,  // ANSI_CHARSET
};
