// Read only, in the program's own view of the registry, where a 32-bit
// package writes them.
#include "app/machine_defaults.h"

#include <windows.h>

#include "admin/registry_value_win.h"

namespace {

const wchar_t DEFAULTS_KEY[] = L"Software\\Xyr\\Quellibor";
const DWORD LARGEST_VALUE = 64;  // bytes; a default of ours is four

}  // namespace

AutoImmunizeChoice ReadMachineAutoImmunize() {
  RegistryData data;
  if (!ReadRegistryValue(HKEY_LOCAL_MACHINE, DEFAULTS_KEY, L"AutoImmunize", LARGEST_VALUE, &data)) return NO_CHOICE;
  return ChoiceOf(data);
}
