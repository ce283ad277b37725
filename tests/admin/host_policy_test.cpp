// The policies' reading natively, over a registry kept in memory: the
// machine's value over the user's, a policy over the user's own setting,
// every value that is not a DWORD of 0 or 1 as not set, and Language only
// as one of its three names in a REG_SZ.
#include <map>
#include <string>
#include <utility>

#include "admin/policy.h"
#include "gtest/gtest.h"

namespace {

std::map<std::pair<PolicyScope, PolicyName>, RegistryData> Values;

bool Read(PolicyScope scope, PolicyName policy, RegistryData* data) {
  auto found = Values.find({scope, policy});
  if (found == Values.end()) return false;
  *data = found->second;
  return true;
}

const PolicyRegistry MEMORY = {Read};
const unsigned long REG_EXPAND_SZ_TYPE = 2, REG_BINARY_TYPE = 3, REG_DWORD_BIG_ENDIAN_TYPE = 5,
                    REG_MULTI_SZ_TYPE = 7, REG_QWORD_TYPE = 11;

RegistryData Dword(unsigned long value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += (char)((value >> (8 * i)) & 0xFF);
  return RegistryData{REGISTRY_DWORD, bytes};
}

const RegistryData ON = Dword(1), OFF = Dword(0);

// A value that is not a policy's, whatever it holds.
struct Wrong {
  const char* what;
  RegistryData data;
};

const Wrong WRONG_VALUES[] = {
    {"REG_SZ \"1\"", {REGISTRY_STRING, std::string("1\0\0\0", 4)}},
    {"REG_EXPAND_SZ \"1\"", {REG_EXPAND_SZ_TYPE, std::string("1\0\0\0", 4)}},
    {"REG_MULTI_SZ \"1\"", {REG_MULTI_SZ_TYPE, std::string("1\0\0\0\0\0", 6)}},
    {"REG_BINARY 01 00 00 00", {REG_BINARY_TYPE, std::string("\1\0\0\0", 4)}},
    {"REG_DWORD_BIG_ENDIAN 1", {REG_DWORD_BIG_ENDIAN_TYPE, std::string("\0\0\0\1", 4)}},
    {"REG_QWORD 1", {REG_QWORD_TYPE, std::string("\1\0\0\0\0\0\0\0", 8)}},
    {"REG_DWORD of no bytes", {REGISTRY_DWORD, std::string()}},
    {"REG_DWORD of 1 byte", {REGISTRY_DWORD, std::string("\1", 1)}},
    {"REG_DWORD of 3 bytes", {REGISTRY_DWORD, std::string("\1\0\0", 3)}},
    {"REG_DWORD of 5 bytes", {REGISTRY_DWORD, std::string("\1\0\0\0\0", 5)}},
    {"REG_DWORD of 8 bytes", {REGISTRY_DWORD, std::string("\1\0\0\0\0\0\0\0", 8)}},
    {"REG_DWORD 2", Dword(2)},
    {"REG_DWORD 0xFFFFFFFF", Dword(0xFFFFFFFF)},
    {"REG_DWORD 0x100 (1 in the second byte)", Dword(0x100)},
};

const PolicyName POLICIES[] = {AUTO_IMMUNIZE_POLICY,  NO_REMOVE_IMMUNITY_POLICY, REPAIR_ON_ALARM_POLICY,
                               HIDE_WEB_LINKS_POLICY, START_AT_LOGON_POLICY,     EXPLORER_MENU_POLICY};

class Policies : public ::testing::Test {
 protected:
  void SetUp() override { Values.clear(); }
};

// What is set at the machine and the user (nullptr: nothing), and the state.
struct Case {
  const RegistryData* machine;
  const RegistryData* user;
  PolicyState expected;
};

TEST_F(Policies, TheMachineWinsOverTheUser) {
  const Case cases[] = {
      {nullptr, nullptr, POLICY_NOT_SET}, {&ON, nullptr, POLICY_ON},   {&OFF, nullptr, POLICY_OFF},
      {nullptr, &ON, POLICY_ON},          {nullptr, &OFF, POLICY_OFF}, {&OFF, &ON, POLICY_OFF},
      {&ON, &OFF, POLICY_ON},             {&ON, &ON, POLICY_ON},       {&OFF, &OFF, POLICY_OFF},
  };
  for (PolicyName policy : POLICIES) {
    for (const Case& c : cases) {
      Values.clear();
      if (c.machine) Values[{MACHINE_POLICY, policy}] = *c.machine;
      if (c.user) Values[{USER_POLICY, policy}] = *c.user;
      EXPECT_EQ(ReadPolicy(MEMORY, policy), c.expected)
          << PolicyValueName(policy) << " machine " << (c.machine ? c.machine->bytes[0] + 0 : -1) << " user "
          << (c.user ? c.user->bytes[0] + 0 : -1);
      // The other policies stay as they were: not set.
      for (PolicyName other : POLICIES)
        if (other != policy) {
          EXPECT_EQ(ReadPolicy(MEMORY, other), POLICY_NOT_SET);
        }
    }
  }
}

TEST_F(Policies, AValueOfAnotherTypeSizeOrNumberIsNotSet) {
  for (PolicyName policy : POLICIES) {
    for (const Wrong& wrong : WRONG_VALUES) {
      Values.clear();
      Values[{MACHINE_POLICY, policy}] = wrong.data;
      EXPECT_EQ(ReadPolicy(MEMORY, policy), POLICY_NOT_SET) << "machine " << wrong.what;
      // Not set at the machine: the user's value stands.
      Values[{USER_POLICY, policy}] = OFF;
      EXPECT_EQ(ReadPolicy(MEMORY, policy), POLICY_OFF) << "machine " << wrong.what;
      Values.clear();
      Values[{USER_POLICY, policy}] = wrong.data;
      EXPECT_EQ(ReadPolicy(MEMORY, policy), POLICY_NOT_SET) << "user " << wrong.what;
      // A wrong value at the user's takes nothing from the machine's.
      Values[{MACHINE_POLICY, policy}] = ON;
      EXPECT_EQ(ReadPolicy(MEMORY, policy), POLICY_ON) << "user " << wrong.what;
    }
  }
}

// A REG_SZ as the registry holds it: UTF-16LE, with the closing NUL unless told.
RegistryData Text(const std::u16string& text, bool closed = true, unsigned long type = REGISTRY_STRING) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes += (char)(unit & 0xFF);
    bytes += (char)(unit >> 8);
  }
  if (closed) bytes += std::string(2, '\0');
  return RegistryData{type, bytes};
}

TEST_F(Policies, LanguageIsOneOfThreeNamesInAString) {
  struct {
    const char* what;
    RegistryData data;
    const char* expected;
  } const cases[] = {
      {"zh-Hans", Text(u"zh-Hans"), "zh-Hans"},
      {"zh-Hant", Text(u"zh-Hant"), "zh-Hant"},
      {"en", Text(u"en"), "en"},
      {"en without its NUL", Text(u"en", false), "en"},
      {"en, NUL, more", Text(std::u16string(u"en\0zh", 5)), "en"},
      {"EN", Text(u"EN"), ""},
      {"zh-hans", Text(u"zh-hans"), ""},
      {"zh", Text(u"zh"), ""},
      {"fr", Text(u"fr"), ""},
      {"empty", Text(u""), ""},
      {"no bytes", RegistryData{REGISTRY_STRING, std::string()}, ""},
      {"en with a blank after", Text(u"en "), ""},
      {"a blank before en", Text(u" en"), ""},
      {"zh-Hans-CN", Text(u"zh-Hans-CN"), ""},
      {"fullwidth ｅｎ", Text(u"\uFF45\uFF4E"), ""},
      {"e, then U+016E", Text(u"e\u016E"), ""},
      {"REG_EXPAND_SZ en", Text(u"en", true, REGISTRY_EXPAND_STRING), ""},
      {"REG_MULTI_SZ en", Text(std::u16string(u"en\0", 3), true, REG_MULTI_SZ_TYPE), ""},
      {"REG_BINARY of en", Text(u"en", true, REG_BINARY_TYPE), ""},
      {"REG_DWORD 1", ON, ""},
  };
  for (const auto& c : cases) {
    for (PolicyScope scope : {MACHINE_POLICY, USER_POLICY}) {
      Values.clear();
      Values[{scope, LANGUAGE_POLICY}] = c.data;
      EXPECT_EQ(ReadLanguagePolicy(MEMORY), c.expected) << (scope == MACHINE_POLICY ? "machine " : "user ") << c.what;
    }
    // Not set at the machine: the user's stands; and the machine's over the user's.
    Values.clear();
    Values[{MACHINE_POLICY, LANGUAGE_POLICY}] = c.data;
    Values[{USER_POLICY, LANGUAGE_POLICY}] = Text(u"zh-Hant");
    EXPECT_EQ(ReadLanguagePolicy(MEMORY), *c.expected ? c.expected : "zh-Hant") << "machine " << c.what;
    // Language is no DWORD policy, and sets none.
    for (PolicyName other : POLICIES) EXPECT_EQ(ReadPolicy(MEMORY, other), POLICY_NOT_SET) << c.what;
  }
  Values.clear();
  EXPECT_EQ(ReadLanguagePolicy(MEMORY), "");
  // A DWORD policy set leaves the language not set.
  for (PolicyName policy : POLICIES) Values[{MACHINE_POLICY, policy}] = ON;
  EXPECT_EQ(ReadLanguagePolicy(MEMORY), "");
}

TEST(PolicyDecides, OverTheUsersOwnSetting) {
  struct {
    PolicyState policy;
    bool user, expected;
  } const cases[] = {
      {POLICY_NOT_SET, false, false}, {POLICY_NOT_SET, true, true}, {POLICY_ON, false, true},
      {POLICY_ON, true, true},        {POLICY_OFF, true, false},    {POLICY_OFF, false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Decided(c.policy, c.user), c.expected) << c.policy << " " << c.user;
}

}  // namespace
