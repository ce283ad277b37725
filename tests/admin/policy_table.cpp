// Prints the key and each value name of the policies as the program reads
// them, one "key<TAB>value" a line, for the templates' test.
#include <cstdio>

#include "admin/policy.h"

int main() {
  for (int policy = 0; policy < POLICY_COUNT; ++policy)
    std::printf("%s\t%s\n", POLICY_KEY, PolicyValueName((PolicyName)policy));
  return 0;
}
