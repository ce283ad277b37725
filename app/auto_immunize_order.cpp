#include "app/auto_immunize_order.h"

AutoImmunizeChoice ChoiceOf(const RegistryData& data) {
  unsigned long value;
  if (!DwordOf(data, &value) || value > 1) return NO_CHOICE;
  return value ? CHOSEN_ON : CHOSEN_OFF;
}

bool AutoImmunizeDecided(PolicyState policy, AutoImmunizeChoice user, AutoImmunizeChoice machineDefault) {
  AutoImmunizeChoice choice = user != NO_CHOICE ? user : machineDefault;
  return Decided(policy, choice == CHOSEN_ON);
}
