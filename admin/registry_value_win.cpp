/*
 * Reads one value into a buffer of the largest accepted size and fills data only on success.
 */
#include "admin/registry_value_win.h"

bool ReadRegistryValue(HKEY hive, const wchar_t* key, const wchar_t* name, DWORD largest, RegistryData* data) {
  HKEY opened;
  if (RegOpenKeyExW(hive, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = largest;
  std::string bytes(size, '\0');
  LONG status = RegQueryValueExW(opened, name, nullptr, &type, (BYTE*)&bytes[0], &size);
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return false;
  // The query set size to the bytes stored: a DWORD read with room for 64 shrinks to 4, the size
  // DwordOf demands.
  bytes.resize(size);
  *data = RegistryData{type, bytes};
  return true;
}
