// One registry value read as it is stored, for the settings and the
// policies alike. Windows only.
#pragma once
#include <windows.h>

#include "admin/registry_data.h"

// False when the key or the value is missing, or the value is longer than
// largest bytes (no value of ours is).
bool ReadRegistryValue(HKEY hive, const wchar_t* key, const wchar_t* name, DWORD largest, RegistryData* data);
