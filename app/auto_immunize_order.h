// Who decides 插入时自动免疫, first to last:
//   the AutoImmunize policy, the machine's then the user's (admin/policy.h);
//   the user's own choice, the DWORD AutoImmunize in HKCU\Software\Xyr\Quellibor,
//   which the window writes only when the user turns the setting;
//   the machine default, the same value in HKLM\Software\Xyr\Quellibor, which
//   the installer writes for every user (AUTOIMMUNIZE=1);
//   else it is off.
// As with the policies, a DWORD of 0 or 1 is a choice; a value of another
// type, size or number, or none, is no choice, and the next one decides.
#pragma once
#include "admin/policy.h"
#include "admin/registry_data.h"

enum AutoImmunizeChoice { NO_CHOICE, CHOSEN_OFF, CHOSEN_ON };

AutoImmunizeChoice ChoiceOf(const RegistryData& data);
bool AutoImmunizeDecided(PolicyState policy, AutoImmunizeChoice user, AutoImmunizeChoice machineDefault);
