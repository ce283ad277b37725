/*
 * Works out whether a policy is on, off or not set from values fetched through the registry's read
 * function. ReadPolicy goes through ReadScope for each scope, and StateOf reduces the raw value to
 * a state. Decided then sets that state against the user's own choice.
 */
#include "admin/policy.h"

namespace {

const unsigned DWORD_SIZE = 4;

// Indexed by PolicyName, so the order must follow that enum.
const char* const VALUE_NAMES[POLICY_COUNT] = {"AutoImmunize", "NoRemoveImmunity", "RepairOnAlarm"};

PolicyState StateOf(const RegistryData& data) {
  unsigned long value;
  if (!DwordOf(data, &value) || value > 1) return POLICY_NOT_SET;
  return value ? POLICY_ON : POLICY_OFF;
}

PolicyState ReadScope(const PolicyRegistry& registry, PolicyScope scope, PolicyName policy) {
  RegistryData data;
  return registry.read(scope, policy, &data) ? StateOf(data) : POLICY_NOT_SET;
}

}  // namespace

const char POLICY_KEY[] = "Software\\Policies\\Xyr\\Quellibor";

bool DwordOf(const RegistryData& data, unsigned long* value) {
  if (data.type != REGISTRY_DWORD || data.bytes.size() != DWORD_SIZE) return false;
  *value = 0;
  // Without the unsigned char cast a byte from 0x80 up could sign-extend over the higher bits.
  for (unsigned i = 0; i < DWORD_SIZE; ++i) *value |= (unsigned long)(unsigned char)data.bytes[i] << (8 * i);
  return true;
}

const char* PolicyValueName(PolicyName policy) {
  return policy >= 0 && policy < POLICY_COUNT ? VALUE_NAMES[policy] : "";
}

PolicyState ReadPolicy(const PolicyRegistry& registry, PolicyName policy) {
  PolicyState machine = ReadScope(registry, MACHINE_POLICY, policy);
  // A machine value of 0 also ends the search: machine 0 with user 1 gives POLICY_OFF.
  return machine != POLICY_NOT_SET ? machine : ReadScope(registry, USER_POLICY, policy);
}

bool Decided(PolicyState policy, bool userSetting) {
  return policy == POLICY_NOT_SET ? userSetting : policy == POLICY_ON;
}
