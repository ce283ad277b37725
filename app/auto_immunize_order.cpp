/*
 * Decodes a stored choice and settles who decides; a user's CHOSEN_OFF still beats a machine
 * default of CHOSEN_ON.
 */
#include "app/auto_immunize_order.h"

AutoImmunizeChoice ChoiceOf(const RegistryData& data) {
  bool on;
  if (!SwitchOf(data, &on)) return NO_CHOICE;
  return on ? CHOSEN_ON : CHOSEN_OFF;
}

bool AutoImmunizeDecided(PolicyState policy, AutoImmunizeChoice user, AutoImmunizeChoice machineDefault) {
  AutoImmunizeChoice choice = user != NO_CHOICE ? user : machineDefault;
  return Decided(policy, choice == CHOSEN_ON);
}
