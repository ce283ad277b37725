#include "app/settings.h"

namespace {

const unsigned DWORD_SIZE = 4;
const char TRAY_ARGUMENT[] = " /tray";
const char QUOTE[] = "\"";

RegistryData DwordData(unsigned long value) {
  std::string bytes;
  for (unsigned i = 0; i < DWORD_SIZE; ++i) bytes += (char)((value >> (8 * i)) & 0xFF);
  return RegistryData{REGISTRY_DWORD, bytes};
}

RegistryData StringData(const Utf16Bytes& text) {
  return RegistryData{REGISTRY_STRING, text + std::string(2, '\0')};
}

bool ReadString(const SettingsRegistry& registry, SettingValue value, RegistryData* data) {
  return registry.read(value, data) && data->type == REGISTRY_STRING;
}

}  // namespace

bool ReadAutoImmunize(const SettingsRegistry& registry) {
  RegistryData data;
  if (!registry.read(AUTO_IMMUNIZE_VALUE, &data)) return false;
  return data.type == REGISTRY_DWORD && data.bytes == DwordData(1).bytes;
}

bool WriteAutoImmunize(const SettingsRegistry& registry, bool on) {
  return registry.write(AUTO_IMMUNIZE_VALUE, DwordData(on ? 1 : 0));
}

Utf16Bytes Utf16FromAscii(const char* ascii) {
  Utf16Bytes bytes;
  for (; *ascii; ++ascii) {
    bytes += *ascii;
    bytes += '\0';
  }
  return bytes;
}

Utf16Bytes StartupCommand(const Utf16Bytes& programPath) {
  return Utf16FromAscii(QUOTE) + programPath + Utf16FromAscii(QUOTE) + Utf16FromAscii(TRAY_ARGUMENT);
}

bool ReadStartAtLogon(const SettingsRegistry& registry) {
  RegistryData data;
  return ReadString(registry, START_AT_LOGON_VALUE, &data);
}

bool WriteStartAtLogon(const SettingsRegistry& registry, bool on, const Utf16Bytes& programPath) {
  if (!on) return registry.remove(START_AT_LOGON_VALUE);
  return registry.write(START_AT_LOGON_VALUE, StringData(StartupCommand(programPath)));
}

bool FollowProgramMove(const SettingsRegistry& registry, const Utf16Bytes& programPath) {
  RegistryData data;
  if (!ReadString(registry, START_AT_LOGON_VALUE, &data)) return true;  // off: nothing to follow
  RegistryData wanted = StringData(StartupCommand(programPath));
  return data.bytes == wanted.bytes || registry.write(START_AT_LOGON_VALUE, wanted);
}
