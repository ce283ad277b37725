/*
 * Turns typed settings into raw registry values and back, reaching the registry only through the
 * three functions of the SettingsRegistry handed in. Strings travel as UTF-16LE bytes: the writers
 * build them from the program path and add the closing NUL, and the readers check the type and
 * stop at the first NUL. Explorer's two verbs are handled as one set of values, built in one place
 * and then written, compared or removed together. The follow functions rewrite only what is
 * already switched on, so they never turn a setting on.
 */
#include "app/settings.h"

#include <vector>

namespace {

const unsigned DWORD_SIZE = 4;
const char TRAY_ARGUMENT[] = " /tray";
const char QUOTE[] = "\"";

// Lowest byte first, whatever the processor's own order: 1 becomes the bytes 01 00 00 00.
RegistryData DwordData(unsigned long value) {
  std::string bytes;
  for (unsigned i = 0; i < DWORD_SIZE; ++i) bytes += (char)((value >> (8 * i)) & 0xFF);
  return RegistryData{REGISTRY_DWORD, bytes};
}

// The two zero bytes are one UTF-16 NUL, so the text passed in must not bring its own.
// FollowProgramMove compares whole byte strings, this NUL included.
RegistryData StringData(const Utf16Bytes& text) {
  return RegistryData{REGISTRY_STRING, text + std::string(2, '\0')};
}

// UTF-16LE code units of the bytes (an odd last byte dropped).
std::u16string Units(const std::string& bytes) {
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += (char16_t)((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8));
  return units;
}

// The text before the first NUL unit, which is what the system reads.
std::u16string TextOf(const std::string& bytes) {
  std::u16string units = Units(bytes);
  // Without a NUL, find gives npos and substr keeps the whole text, so data stored unterminated is
  // read too.
  return units.substr(0, units.find(u'\0'));
}

bool IsStringType(unsigned long type) { return type == REGISTRY_STRING || type == REGISTRY_EXPAND_STRING; }

// A command that Windows runs: a string of either kind, not empty.
bool ReadString(const SettingsRegistry& registry, SettingValue value, RegistryData* data) {
  return registry.read(value, data) && IsStringType(data->type) && !TextOf(data->bytes).empty();
}

const unsigned VALUES_PER_VERB = 4;
// The first value of each verb; the others are reached by adding 1 to 3, so SettingValue must keep
// text, icon, AppliesTo and command adjacent and in that order. VERB_COMMANDS goes by the same
// index.
const SettingValue VERB_VALUES[] = {IMMUNIZE_VERB_TEXT, REPAIR_VERB_TEXT};
const WindowCommand VERB_COMMANDS[] = {IMMUNIZE_DRIVE, REPAIR_DRIVE};
const char ICON_INDEX[] = ",0";
const char VERB_ARGUMENT[] = " \"%1\"";

struct VerbValue {
  SettingValue value;
  RegistryData data;
};

// Every value of both verbs, in the order they are written.
std::vector<VerbValue> VerbValues(const Utf16Bytes& programPath, const VerbTexts& texts) {
  const Utf16Bytes* names[] = {&texts.immunize, &texts.repair};
  std::vector<VerbValue> values;
  for (unsigned verb = 0; verb < 2; ++verb) {
    int first = VERB_VALUES[verb];
    values.push_back({SettingValue(first), StringData(*names[verb])});
    values.push_back({SettingValue(first + 1), StringData(VerbIcon(programPath))});
    values.push_back({SettingValue(first + 2), StringData(Utf16FromAscii(VERB_APPLIES_TO))});
    values.push_back({SettingValue(first + 3), StringData(VerbCommand(programPath, VERB_COMMANDS[verb]))});
  }
  return values;
}

// Commands first, so that no verb is left with its command and without the rest.
bool RemoveVerbs(const SettingsRegistry& registry) {
  // Each removal is called before the earlier result is joined in, so one failure doesn't keep the
  // remaining values from being tried.
  bool removed = true;
  for (unsigned verb = 0; verb < 2; ++verb)
    for (int part = VALUES_PER_VERB - 1; part >= 0; --part)
      removed = registry.remove(SettingValue(VERB_VALUES[verb] + part)) && removed;
  return removed;
}

bool WriteVerbValues(const SettingsRegistry& registry, const std::vector<VerbValue>& values) {
  for (const VerbValue& v : values) {
    if (registry.write(v.value, v.data)) continue;
    // Takes away both verbs whole, values from before this run included. The result is ignored,
    // since the write is reported as failed either way.
    RemoveVerbs(registry);
    return false;
  }
  return true;
}

}  // namespace

AutoImmunizeChoice ReadUserAutoImmunize(const SettingsRegistry& registry) {
  RegistryData data;
  return registry.read(AUTO_IMMUNIZE_VALUE, &data) ? ChoiceOf(data) : NO_CHOICE;
}

bool WriteAutoImmunize(const SettingsRegistry& registry, bool on) {
  return registry.write(AUTO_IMMUNIZE_VALUE, DwordData(on ? 1 : 0));
}

std::string ReadLanguageSetting(const SettingsRegistry& registry) {
  RegistryData data;
  if (!ReadString(registry, LANGUAGE_VALUE, &data)) return std::string();
  return AsciiTextOf(data.bytes);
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

namespace {

// Only A to Z are folded; other letters must match exactly.
char16_t FoldedCase(char16_t c) {
  return c >= u'A' && c <= u'Z' ? (char16_t)(c - u'A' + u'a') : c;
}

// The program that a command line starts: up to the closing quote, or to
// the first blank; "" when a quote is never closed.
std::u16string ProgramOfCommand(const std::u16string& command) {
  if (!command.empty() && command[0] == u'"') {
    size_t close = command.find(u'"', 1);
    // The length leaves out both quotes: in "C:\a b.exe" /tray the closing quote is at 11, so 10
    // units from 1 give C:\a b.exe. Unquoted, the same path would end at its blank, as C:\a.
    return close == std::u16string::npos ? std::u16string() : command.substr(1, close - 1);
  }
  return command.substr(0, command.find(u' '));
}

}  // namespace

bool StartsProgram(const RegistryData& runValue, const Utf16Bytes& programPath) {
  if (!IsStringType(runValue.type)) return false;
  std::u16string command = TextOf(runValue.bytes);
  std::u16string program = ProgramOfCommand(command), wanted = Units(programPath);
  // An empty program must not match an empty programPath. Equal sizes also keep wanted[i] in range
  // below.
  if (program.empty() || program.size() != wanted.size()) return false;
  for (size_t i = 0; i < program.size(); ++i)
    if (FoldedCase(program[i]) != FoldedCase(wanted[i])) return false;
  return true;
}

bool FollowProgramMove(const SettingsRegistry& registry, const Utf16Bytes& programPath) {
  RegistryData data;
  if (!ReadString(registry, START_AT_LOGON_VALUE, &data)) return true;  // off: nothing to follow
  RegistryData wanted = StringData(StartupCommand(programPath));
  // Any non-empty command counts as on, so one naming another program is replaced as well. Equal
  // bytes cause no write.
  return data.bytes == wanted.bytes || registry.write(START_AT_LOGON_VALUE, wanted);
}

const char VERB_APPLIES_TO[] =
    "System.Volume.IsMappedDrive:=System.StructuredQueryType.Boolean#False"
    " AND NOT System.Volume.FileSystem:=CDFS AND NOT System.Volume.FileSystem:=UDF";

Utf16Bytes VerbCommand(const Utf16Bytes& programPath, WindowCommand command) {
  return Utf16FromAscii(QUOTE) + programPath + Utf16FromAscii(QUOTE) + Utf16FromAscii(" ") +
         Utf16FromAscii(CommandWord(command)) + Utf16FromAscii(VERB_ARGUMENT);
}

Utf16Bytes VerbIcon(const Utf16Bytes& programPath) { return programPath + Utf16FromAscii(ICON_INDEX); }

bool ReadExplorerVerbs(const SettingsRegistry& registry) {
  RegistryData data;
  // One command is enough, so a half-registered pair counts as on and FollowProgramMoveInVerbs
  // completes it.
  return ReadString(registry, IMMUNIZE_VERB_COMMAND, &data) || ReadString(registry, REPAIR_VERB_COMMAND, &data);
}

bool WriteExplorerVerbs(const SettingsRegistry& registry, bool on, const Utf16Bytes& programPath,
                        const VerbTexts& texts) {
  if (!on) return RemoveVerbs(registry);
  return WriteVerbValues(registry, VerbValues(programPath, texts));
}

bool FollowProgramMoveInVerbs(const SettingsRegistry& registry, const Utf16Bytes& programPath,
                              const VerbTexts& texts) {
  if (!ReadExplorerVerbs(registry)) return true;  // off: nothing to follow
  std::vector<VerbValue> wanted = VerbValues(programPath, texts);
  for (const VerbValue& v : wanted) {
    RegistryData data;
    // The first value that is missing or differs in type or bytes has the whole set written again;
    // a changed menu text does this as well as a moved program.
    if (!registry.read(v.value, &data) || data.type != v.data.type || data.bytes != v.data.bytes)
      return WriteVerbValues(registry, wanted);
  }
  return true;
}
