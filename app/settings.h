// The window's two per-user settings, read and written through a small
// registry interface, so that what a missing, wrong-typed or unwritable
// value means is tested natively:
//   AutoImmunize: DWORD 0 or 1 in HKCU\Software\Xyr\Quellibor, off by default;
//   start at logon: the value Quellibor of HKCU\...\CurrentVersion\Run, the
//   quoted full path of the program and " /tray".
#pragma once
#include <string>

enum SettingValue { AUTO_IMMUNIZE_VALUE, START_AT_LOGON_VALUE };

// Registry value types, as the registry numbers them.
const unsigned long REGISTRY_STRING = 1;  // REG_SZ: UTF-16LE with a closing NUL
const unsigned long REGISTRY_DWORD = 4;   // REG_DWORD: four bytes, little-endian

struct RegistryData {
  unsigned long type;
  std::string bytes;  // as stored
};

struct SettingsRegistry {
  // False when the value is missing or cannot be read.
  bool (*read)(SettingValue value, RegistryData* data);
  bool (*write)(SettingValue value, const RegistryData& data);
  // True also when there was no such value.
  bool (*remove)(SettingValue value);
};

// Anything but a DWORD of 1 is the default, off.
bool ReadAutoImmunize(const SettingsRegistry& registry);
// False when it could not be written; the value is then as it was.
bool WriteAutoImmunize(const SettingsRegistry& registry, bool on);

// Text in the registry's own form: UTF-16LE bytes, without the closing NUL.
typedef std::string Utf16Bytes;
Utf16Bytes Utf16FromAscii(const char* ascii);

// "\"<programPath>\" /tray", what the Run value holds.
Utf16Bytes StartupCommand(const Utf16Bytes& programPath);
// On while the Run value is a string, whatever program it names.
bool ReadStartAtLogon(const SettingsRegistry& registry);
// On writes the command for programPath, off removes the value; false when
// that failed.
bool WriteStartAtLogon(const SettingsRegistry& registry, bool on, const Utf16Bytes& programPath);
// While start at logon is on, makes the value name the program at
// programPath (it may have moved); false when a needed write failed.
bool FollowProgramMove(const SettingsRegistry& registry, const Utf16Bytes& programPath);
