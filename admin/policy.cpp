/*
 * Reads policies through the registry function it is given and decodes them strictly, so that a
 * malformed value counts the same as a missing one. The machine's scope is asked first and the
 * user's only when the machine's gives nothing usable. Decided then lays the resulting state over
 * the user's own setting.
 */
#include "admin/policy.h"

namespace {

const unsigned DWORD_SIZE = 4;

// Indexed by PolicyName, so the order must follow that enum; a name missing at the end would leave
// a null pointer.
const char* const VALUE_NAMES[POLICY_COUNT] = {"AutoImmunize", "NoRemoveImmunity", "RepairOnAlarm", "HideWebLinks",
                                               "Language",     "StartAtLogon",     "ExplorerMenu"};

// The Language policy's values, as the template writes them.
const char* const LANGUAGE_TAGS[] = {"zh-Hans", "zh-Hant", "en"};

PolicyState StateOf(const RegistryData& data) {
  bool on;
  // SwitchOf sets on only when it returns true, so on must not be read before this check.
  if (!SwitchOf(data, &on)) return POLICY_NOT_SET;
  return on ? POLICY_ON : POLICY_OFF;
}

PolicyState ReadScope(const PolicyRegistry& registry, PolicyScope scope, PolicyName policy) {
  RegistryData data;
  return registry.read(scope, policy, &data) ? StateOf(data) : POLICY_NOT_SET;
}

std::string LanguageOfScope(const PolicyRegistry& registry, PolicyScope scope) {
  RegistryData data;
  if (!registry.read(scope, LANGUAGE_POLICY, &data) || data.type != REGISTRY_STRING) return std::string();
  std::string text = AsciiTextOf(data.bytes);
  // The whole text must match, case included: "EN" or "en-US" counts as not set.
  for (const char* tag : LANGUAGE_TAGS)
    if (text == tag) return text;
  return std::string();
}

}  // namespace

const char POLICY_KEY[] = "Software\\Policies\\Xyr\\Quellibor";

bool DwordOf(const RegistryData& data, unsigned long* value) {
  if (data.type != REGISTRY_DWORD || data.bytes.size() != DWORD_SIZE) return false;
  *value = 0;
  // Lowest byte first: 00 01 00 00 gives 256. The cast to unsigned char keeps a byte of 0x80 or
  // more from spreading its sign into the higher bits.
  for (unsigned i = 0; i < DWORD_SIZE; ++i) *value |= (unsigned long)(unsigned char)data.bytes[i] << (8 * i);
  return true;
}

bool SwitchOf(const RegistryData& data, bool* on) {
  unsigned long value;
  if (!DwordOf(data, &value) || value > 1) return false;
  *on = value == 1;
  return true;
}

std::string AsciiTextOf(const std::string& bytes) {
  std::string text;
  // Takes two bytes per character, low byte first: 65 00 6E 00 00 00 gives "en". A missing closing
  // NUL is accepted and an odd last byte is ignored.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    unsigned unit = (unsigned char)bytes[i] | (unsigned char)bytes[i + 1] << 8;
    if (unit == 0) break;
    // Gives up the whole text instead of skipping the character, which could turn a wrong value
    // into a valid tag.
    if (unit >= 0x80) return std::string();
    text += (char)unit;
  }
  return text;
}

const char* PolicyValueName(PolicyName policy) {
  return policy >= 0 && policy < POLICY_COUNT ? VALUE_NAMES[policy] : "";
}

PolicyState ReadPolicy(const PolicyRegistry& registry, PolicyName policy) {
  PolicyState machine = ReadScope(registry, MACHINE_POLICY, policy);
  // POLICY_OFF counts as set, so a machine's 0 beats a user's 1.
  return machine != POLICY_NOT_SET ? machine : ReadScope(registry, USER_POLICY, policy);
}

std::string ReadLanguagePolicy(const PolicyRegistry& registry) {
  std::string machine = LanguageOfScope(registry, MACHINE_POLICY);
  return !machine.empty() ? machine : LanguageOfScope(registry, USER_POLICY);
}

bool Decided(PolicyState policy, bool userSetting) {
  return policy == POLICY_NOT_SET ? userSetting : policy == POLICY_ON;
}
