// The machine's defaults for every user who has made no choice of their
// own, as the installer writes them under HKLM\Software\Xyr\Quellibor
// (never under Software\Policies, which belongs to Group Policy).
#pragma once
#include "app/auto_immunize_order.h"

// The value AutoImmunize there: NO_CHOICE when it is missing, cannot be
// read or is no DWORD of 0 or 1.
AutoImmunizeChoice ReadMachineAutoImmunize();
