// The policies' values in the registry, read only: a missing key is no policy.
#include <windows.h>

#include "admin/policy.h"
#include "text/win_text.h"

namespace {

const DWORD LARGEST_VALUE = 64;  // bytes; a policy of ours is four

bool ReadPolicyValue(PolicyScope scope, PolicyName policy, RegistryData* data) {
  HKEY key;
  HKEY hive = scope == MACHINE_POLICY ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  if (RegOpenKeyExW(hive, WideFromUtf8(POLICY_KEY).c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  DWORD type = 0, size = LARGEST_VALUE;
  std::string bytes(size, '\0');
  LONG status = RegQueryValueExW(key, WideFromUtf8(PolicyValueName(policy)).c_str(), nullptr, &type,
                                 (BYTE*)&bytes[0], &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return false;
  bytes.resize(size);
  *data = RegistryData{type, bytes};
  return true;
}

}  // namespace

const PolicyRegistry SystemPolicies = {ReadPolicyValue};
