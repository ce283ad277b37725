// Policies that an organisation sets for every user (Group Policy, or a
// management service speaking its templates): DWORDs under
// Software\Policies\Xyr\Quellibor of the machine (HKLM) and of the user
// (HKCU). The machine's value wins where both are set; a policy, where set,
// wins over the user's own setting. 1 is on, 0 off; any other value, type
// or size counts as not set.
#pragma once
#include "admin/registry_data.h"

enum PolicyName {
  AUTO_IMMUNIZE_POLICY,       // AutoImmunize: the window's automatic immunizing
  NO_REMOVE_IMMUNITY_POLICY,  // NoRemoveImmunity: 1 takes the undo of an immunity away
  REPAIR_ON_ALARM_POLICY,     // RepairOnAlarm: a stick repaired right after its alarm, or never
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

PolicyState ReadPolicy(const PolicyRegistry& registry, PolicyName policy);
// A setting as it stands: the policy's state where set, else the user's own.
bool Decided(PolicyState policy, bool userSetting);

// The system's: the registry on Windows; elsewhere no policy is ever set.
extern const PolicyRegistry SystemPolicies;
