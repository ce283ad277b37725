// Prints the key and each value name of the policies as the program reads
// them, one "key<TAB>value" a line, for the templates' test; or, given a
// value name, a type and data as a template writes them, what the program
// makes of that value set at the machine:
//   policy_table NAME dword N     "on", "off" or "not set"
//   policy_table NAME string TEXT the language, or "not set"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "admin/policy.h"

namespace {

const char NOT_SET[] = "not set";
int GivenPolicy = -1;
RegistryData GivenData;

bool ReadGiven(PolicyScope scope, PolicyName policy, RegistryData* data) {
  if (scope != MACHINE_POLICY || policy != GivenPolicy) return false;
  *data = GivenData;
  return true;
}

const PolicyRegistry GIVEN = {ReadGiven};

RegistryData DataOf(const char* type, const char* text) {
  std::string bytes;
  if (std::strcmp(type, "dword") == 0) {
    unsigned long value = std::strtoul(text, nullptr, 10);
    for (int i = 0; i < 4; ++i) bytes += (char)((value >> (8 * i)) & 0xFF);
    return RegistryData{REGISTRY_DWORD, bytes};
  }
  for (const char* c = text;; ++c) {  // ASCII as UTF-16LE, with the closing NUL
    bytes += *c;
    bytes += '\0';
    if (!*c) break;
  }
  return RegistryData{REGISTRY_STRING, bytes};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) {
    for (int policy = 0; policy < POLICY_COUNT; ++policy)
      std::printf("%s\t%s\n", POLICY_KEY, PolicyValueName((PolicyName)policy));
    return 0;
  }
  if (argc != 4) return 2;
  for (int policy = 0; policy < POLICY_COUNT; ++policy)
    if (std::strcmp(PolicyValueName((PolicyName)policy), argv[1]) == 0) GivenPolicy = policy;
  if (GivenPolicy < 0) return 2;
  GivenData = DataOf(argv[2], argv[3]);
  if (std::strcmp(argv[2], "dword") == 0) {
    PolicyState state = ReadPolicy(GIVEN, (PolicyName)GivenPolicy);
    std::printf("%s\n", state == POLICY_ON ? "on" : state == POLICY_OFF ? "off" : NOT_SET);
  } else {
    std::string language = ReadLanguagePolicy(GIVEN);
    std::printf("%s\n", language.empty() ? NOT_SET : language.c_str());
  }
  return 0;
}
