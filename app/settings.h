// The window's per-user settings, read and written through a small
// registry interface, so that what a missing, wrong-typed or unwritable
// value means is tested natively:
//   AutoImmunize: DWORD 0 or 1 in HKCU\Software\Xyr\Quellibor, the user's own
//   choice (app/auto_immunize_order.h: what decides where there is none);
//   start at logon: the value Quellibor of HKCU\...\CurrentVersion\Run, the
//   quoted full path of the program and " /tray";
//   Explorer's verbs: the keys Quellibor.Immunize and Quellibor.Repair of
//   HKCU\Software\Classes\Drive\shell, each with its menu text, icon and
//   AppliesTo and a key command with the command line; on while one of the
//   commands is there;
//   Language: REG_SZ "zh-Hans", "zh-Hant" or "en" in HKCU\Software\Xyr\Quellibor,
//   the window's language in place of the user interface language's (read only).
#pragma once
#include <string>

#include "admin/registry_data.h"
#include "app/auto_immunize_order.h"
#include "app/window_arguments.h"

enum SettingValue {
  AUTO_IMMUNIZE_VALUE,
  START_AT_LOGON_VALUE,
  // Each verb's values, in the order they are written: the command last,
  // so that a verb with its command has all its values.
  IMMUNIZE_VERB_TEXT, IMMUNIZE_VERB_ICON, IMMUNIZE_VERB_APPLIES_TO, IMMUNIZE_VERB_COMMAND,
  REPAIR_VERB_TEXT, REPAIR_VERB_ICON, REPAIR_VERB_APPLIES_TO, REPAIR_VERB_COMMAND,
  LANGUAGE_VALUE,
  SETTING_VALUE_COUNT
};

struct SettingsRegistry {
  // False when the value is missing or cannot be read.
  bool (*read)(SettingValue value, RegistryData* data);
  bool (*write)(SettingValue value, const RegistryData& data);
  // True also when there was no such value.
  bool (*remove)(SettingValue value);
};

// The user's own choice; a value that cannot be read is none.
AutoImmunizeChoice ReadUserAutoImmunize(const SettingsRegistry& registry);
// False when it could not be written; the value is then as it was.
bool WriteAutoImmunize(const SettingsRegistry& registry, bool on);

// The Language value as it stands: "" when it is missing, not a string, or
// holds anything but ASCII.
std::string ReadLanguageSetting(const SettingsRegistry& registry);

// Text in the registry's own form: UTF-16LE bytes, without the closing NUL.
typedef std::string Utf16Bytes;
Utf16Bytes Utf16FromAscii(const char* ascii);

// "\"<programPath>\" /tray", what the Run value holds.
Utf16Bytes StartupCommand(const Utf16Bytes& programPath);
// On while the Run value is a string (REG_SZ or REG_EXPAND_SZ, both of which
// Windows runs) that is not empty, whatever program it names.
bool ReadStartAtLogon(const SettingsRegistry& registry);
// On writes the command for programPath, off removes the value; false when
// that failed.
bool WriteStartAtLogon(const SettingsRegistry& registry, bool on, const Utf16Bytes& programPath);
// While start at logon is on, makes the value name the program at
// programPath (it may have moved); false when a needed write failed.
bool FollowProgramMove(const SettingsRegistry& registry, const Utf16Bytes& programPath);

// The verbs' menu texts, in the registry's form.
struct VerbTexts {
  Utf16Bytes immunize;
  Utf16Bytes repair;
};
// The drives a verb shows on (its AppliesTo): not network drives, not
// CD or DVD file systems.
extern const char VERB_APPLIES_TO[];
// The command a verb runs: the program's quoted full path, the command's
// word and "%1" quoted, which Explorer replaces with the drive's root.
Utf16Bytes VerbCommand(const Utf16Bytes& programPath, WindowCommand command);
// The icon of the verbs: the program's first icon, "<programPath>,0".
Utf16Bytes VerbIcon(const Utf16Bytes& programPath);
// On while a verb's command is a string, whatever program it names.
bool ReadExplorerVerbs(const SettingsRegistry& registry);
// On writes every value of both verbs; a write that fails takes back what
// was written. Off removes every value (and so the verbs' keys). False
// when that failed.
bool WriteExplorerVerbs(const SettingsRegistry& registry, bool on, const Utf16Bytes& programPath,
                        const VerbTexts& texts);
// While the verbs are on, makes every value what WriteExplorerVerbs writes
// for programPath (the program may have moved); false when a write failed.
bool FollowProgramMoveInVerbs(const SettingsRegistry& registry, const Utf16Bytes& programPath,
                              const VerbTexts& texts);

// A Run value (the machine's, as an installer sets it for every user) that
// starts the program at programPath: a string whose first word, quoted or
// not, is that path in any case.
bool StartsProgram(const RegistryData& runValue, const Utf16Bytes& programPath);
