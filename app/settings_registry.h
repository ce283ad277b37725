// The settings' values in the current user's registry.
#pragma once
#include "app/settings.h"

extern const SettingsRegistry UserRegistry;
// The machine's Run value Quellibor (HKLM\...\CurrentVersion\Run); false
// when there is none or it cannot be read.
bool ReadMachineRunValue(RegistryData* data);
