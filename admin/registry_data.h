// A registry value as read or written: its type and its bytes as stored.
// Plain data, so that what a missing, wrong-typed or wrong-sized value
// means is tested natively.
#pragma once
#include <string>

// Registry value types, as the registry numbers them.
const unsigned long REGISTRY_STRING = 1;  // REG_SZ: UTF-16LE with a closing NUL
const unsigned long REGISTRY_EXPAND_STRING = 2;  // REG_EXPAND_SZ: the same, %variables% expanded
const unsigned long REGISTRY_DWORD = 4;   // REG_DWORD: four bytes, little-endian

struct RegistryData {
  unsigned long type;
  std::string bytes;  // as stored
};

// The DWORD's value; false for another type or size.
bool DwordOf(const RegistryData& data, unsigned long* value);
// A switch as policies and settings store it, a DWORD of 0 (off) or 1 (on);
// false for any other value, type or size.
bool SwitchOf(const RegistryData& data, bool* on);
// A string value's text up to its first NUL, which is what the system reads;
// "" when a character of it is outside ASCII.
std::string AsciiTextOf(const std::string& bytes);
