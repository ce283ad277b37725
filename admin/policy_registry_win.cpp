// The policies' values in the registry, read only: a missing key is no policy.
#include <windows.h>

#include "admin/policy.h"
#include "admin/registry_value_win.h"
#include "text/win_text.h"

namespace {

const DWORD LARGEST_VALUE = 64;  // bytes; a DWORD is four, the longest language sixteen

bool ReadPolicyValue(PolicyScope scope, PolicyName policy, RegistryData* data) {
  HKEY hive = scope == MACHINE_POLICY ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  return ReadRegistryValue(hive, WideFromUtf8(POLICY_KEY).c_str(), WideFromUtf8(PolicyValueName(policy)).c_str(),
                           LARGEST_VALUE, data);
}

}  // namespace

const PolicyRegistry SystemPolicies = {ReadPolicyValue};
