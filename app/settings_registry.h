// The settings' values in the current user's registry.
#pragma once
#include "app/settings.h"

extern const SettingsRegistry UserRegistry;
