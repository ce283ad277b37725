// Policies that an organisation sets for every user (Group Policy, or a
// management service speaking its templates): values under
// Software\Policies\Xyr\Quellibor of the machine (HKLM) and of the user
// (HKCU). The machine's value wins where both are set; a policy, where set,
// wins over the user's own setting. Each is a DWORD, 1 on and 0 off, but
// Language, a REG_SZ naming a language; any other value, type or size
// counts as not set.
#pragma once
#include <string>

#include "admin/registry_data.h"

enum PolicyName {
  AUTO_IMMUNIZE_POLICY,       // AutoImmunize: the window's automatic immunizing
  NO_REMOVE_IMMUNITY_POLICY,  // NoRemoveImmunity: 1 takes the undo of an immunity away
  REPAIR_ON_ALARM_POLICY,     // RepairOnAlarm: a stick seen with the worm's pattern repaired at once, or never
  HIDE_WEB_LINKS_POLICY,      // HideWebLinks: 1 takes the window's web links away
  LANGUAGE_POLICY,            // Language: the language of the window and of quellibor-cli.exe
  START_AT_LOGON_POLICY,      // StartAtLogon: the user's start at logon written (1) or removed (0)
  EXPLORER_MENU_POLICY,       // ExplorerMenu: the user's verbs in Explorer written (1) or removed (0)
  POLICY_COUNT
};

enum PolicyScope { MACHINE_POLICY, USER_POLICY };

enum PolicyState { POLICY_NOT_SET, POLICY_OFF, POLICY_ON };

// The key under HKLM and HKCU, and each policy's value name (ASCII).
extern const char POLICY_KEY[];
const char* PolicyValueName(PolicyName policy);

struct PolicyRegistry {
  // False when the value is missing or cannot be read.
  bool (*read)(PolicyScope scope, PolicyName policy, RegistryData* data);
};

// A DWORD policy's state.
PolicyState ReadPolicy(const PolicyRegistry& registry, PolicyName policy);
// The Language policy: "zh-Hans", "zh-Hant" or "en", spelt so, from a
// REG_SZ; "" where not set.
std::string ReadLanguagePolicy(const PolicyRegistry& registry);
// A setting as it stands: the policy's state where set, else the user's own.
bool Decided(PolicyState policy, bool userSetting);

// The system's: the registry on Windows; elsewhere no policy is ever set.
extern const PolicyRegistry SystemPolicies;
