// Reading never creates a key; writing creates only the value's own key.
#include "app/settings_registry.h"

#include <windows.h>

#include "admin/registry_value_win.h"

namespace {

struct ValuePlace {
  const wchar_t* key;  // under HKEY_CURRENT_USER (the Run key also under HKEY_LOCAL_MACHINE)
  const wchar_t* name; // L"" for the key's default value
  bool ownKey;         // the key is ours alone: removed with its last value
};

#define IMMUNIZE_VERB_KEY L"Software\\Classes\\Drive\\shell\\Quellibor.Immunize"
#define REPAIR_VERB_KEY L"Software\\Classes\\Drive\\shell\\Quellibor.Repair"

const ValuePlace PLACES[SETTING_VALUE_COUNT] = {
    /* AUTO_IMMUNIZE_VALUE      */ {L"Software\\Xyr\\Quellibor", L"AutoImmunize", false},
    /* START_AT_LOGON_VALUE     */ {L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Quellibor", false},
    /* IMMUNIZE_VERB_TEXT       */ {IMMUNIZE_VERB_KEY, L"", true},
    /* IMMUNIZE_VERB_ICON       */ {IMMUNIZE_VERB_KEY, L"Icon", true},
    /* IMMUNIZE_VERB_APPLIES_TO */ {IMMUNIZE_VERB_KEY, L"AppliesTo", true},
    /* IMMUNIZE_VERB_COMMAND    */ {IMMUNIZE_VERB_KEY L"\\command", L"", true},
    /* REPAIR_VERB_TEXT         */ {REPAIR_VERB_KEY, L"", true},
    /* REPAIR_VERB_ICON         */ {REPAIR_VERB_KEY, L"Icon", true},
    /* REPAIR_VERB_APPLIES_TO   */ {REPAIR_VERB_KEY, L"AppliesTo", true},
    /* REPAIR_VERB_COMMAND      */ {REPAIR_VERB_KEY L"\\command", L"", true},
    /* LANGUAGE_VALUE           */ {L"Software\\Xyr\\Quellibor", L"Language", false},
};

const DWORD LARGEST_VALUE = 4096;  // bytes; a longer value is no setting of ours

bool ReadValueOf(HKEY hive, SettingValue value, RegistryData* data) {
  return ReadRegistryValue(hive, PLACES[value].key, PLACES[value].name, LARGEST_VALUE, data);
}

bool ReadValue(SettingValue value, RegistryData* data) {
  return ReadValueOf(HKEY_CURRENT_USER, value, data);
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
  DWORD subkeys = 1, values = 1;
  bool empty = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
               subkeys == 0 && values == 0;
  RegCloseKey(key);
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return false;
  return !(PLACES[value].ownKey && empty) || RegDeleteKeyW(HKEY_CURRENT_USER, PLACES[value].key) == ERROR_SUCCESS;
}

}  // namespace

const SettingsRegistry UserRegistry = {ReadValue, WriteValue, RemoveValue};

// The same key and value under HKEY_LOCAL_MACHINE, in the program's own
// view of the registry, where a 32-bit package writes it.
bool ReadMachineRunValue(RegistryData* data) {
  return ReadValueOf(HKEY_LOCAL_MACHINE, START_AT_LOGON_VALUE, data);
}
