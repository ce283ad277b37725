// Reading never creates a key; writing creates only the value's own key.
#include "app/settings_registry.h"

#include <windows.h>

namespace {

struct ValuePlace {
  const wchar_t* key;  // under HKEY_CURRENT_USER
  const wchar_t* name;
};

const ValuePlace PLACES[] = {
    /* AUTO_IMMUNIZE_VALUE  */ {L"Software\\Xyr\\Quellibor", L"AutoImmunize"},
    /* START_AT_LOGON_VALUE */ {L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Quellibor"},
};

const DWORD LARGEST_VALUE = 4096;  // bytes; a longer value is no setting of ours

bool ReadValue(SettingValue value, RegistryData* data) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, PLACES[value].key, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  DWORD type = 0, size = LARGEST_VALUE;
  std::string bytes(size, '\0');
  LONG status = RegQueryValueExW(key, PLACES[value].name, nullptr, &type, (BYTE*)&bytes[0], &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return false;
  bytes.resize(size);
  *data = RegistryData{type, bytes};
  return true;
}

bool WriteValue(SettingValue value, const RegistryData& data) {
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, PLACES[value].key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  LONG status = RegSetValueExW(key, PLACES[value].name, 0, data.type, (const BYTE*)data.bytes.data(),
                               (DWORD)data.bytes.size());
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool RemoveValue(SettingValue value) {
  HKEY key;
  LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, PLACES[value].key, 0, KEY_SET_VALUE, &key);
  if (status == ERROR_FILE_NOT_FOUND) return true;
  if (status != ERROR_SUCCESS) return false;
  status = RegDeleteValueW(key, PLACES[value].name);
  RegCloseKey(key);
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace

const SettingsRegistry UserRegistry = {ReadValue, WriteValue, RemoveValue};
