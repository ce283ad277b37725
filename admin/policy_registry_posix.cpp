// No registry here: no policy is ever set.
#include "admin/policy.h"

namespace {

bool ReadNothing(PolicyScope, PolicyName, RegistryData*) {
  return false;
}

}  // namespace

const PolicyRegistry SystemPolicies = {ReadNothing};
