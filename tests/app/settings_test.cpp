// The settings' reading and writing natively, over a registry kept in
// memory that can hold any type and size of value and refuse writes.
#include <map>
#include <string>

#include "admin/policy.h"
#include "app/settings.h"
#include "gtest/gtest.h"

// Found by the maps' comparison, which looks where RegistryData is.
bool operator==(const RegistryData& a, const RegistryData& b) { return a.type == b.type && a.bytes == b.bytes; }

namespace {

// The whole registry as the tests see it: a key not in the map is a missing value. Tests also fill
// and inspect it directly, past the switches below, and SetUp empties it.
std::map<SettingValue, RegistryData> Values;
// Unreadable makes each read fail although the value is there; Unwritable refuses writes and
// removals alike. Neither changes what is stored.
bool Unreadable, Unwritable;
// Counts down with each accepted write and refuses at 0: set to 2, two writes pass and the third
// fails. Removals are not counted, so code can still take back what it wrote.
int WritesBeforeRefusal;  // negative: no limit

// A missing value and a refused read look the same to the caller, and data is left as it was in
// both cases.
bool Read(SettingValue value, RegistryData* data) {
  auto found = Values.find(value);
  if (Unreadable || found == Values.end()) return false;
  *data = found->second;
  return true;
}

// Refusal is decided before anything is stored, so a failed write leaves the old value in place.
bool Write(SettingValue value, const RegistryData& data) {
  if (Unwritable || WritesBeforeRefusal == 0) return false;
  if (WritesBeforeRefusal > 0) --WritesBeforeRefusal;
  Values[value] = data;
  return true;
}

// Removing a value that is not there succeeds, as erase then does nothing.
bool Remove(SettingValue value) {
  if (Unwritable) return false;
  Values.erase(value);
  return true;
}

// Passed to the functions under test in place of the real registry.
const SettingsRegistry MEMORY = {Read, Write, Remove};
// Types that no setting here is stored as, used to offer plausible bytes under a wrong type.
const unsigned long REGISTRY_BINARY = 3, REGISTRY_QWORD = 11;

// UTF-16LE of a UTF-8 text of the BMP, as Windows keeps REG_SZ text.
std::string Utf16(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    unsigned c = (unsigned char)utf8[i];
    // The first byte tells the length of the sequence and gives the top bits; each later byte adds
    // six. For 工, E5 B7 A5, the code goes from 5 to 0x177 to 0x5DE5.
    unsigned code = c < 0x80 ? c : c < 0xE0 ? c & 0x1F : c & 0x0F;
    size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
    for (size_t k = 1; k < length; ++k) code = (code << 6) | ((unsigned char)utf8[i + k] & 0x3F);
    // Low byte first: 0x5DE5 is stored as E5 5D.
    out += (char)(code & 0xFF);
    out += (char)(code >> 8);
    i += length;
  }
  return out;
}

// Paths are handed over as UTF-16LE bytes without a closing NUL; the tests add NUL where a stored
// value carries one.
const std::string PROGRAM = Utf16("C:\\工具\\Quellibor.exe");
const std::string MOVED = Utf16("D:\\Tools\\Quellibor.exe");
// One UTF-16 NUL, two bytes. The count is given because a string made from a literal would stop at
// the first zero.
const std::string NUL(2, '\0');

class Settings : public ::testing::Test {
 protected:
  // The registry and its switches are globals, so without this reset one test's values and
  // refusals would reach the next.
  void SetUp() override {
    Values.clear();
    Unreadable = Unwritable = false;
    WritesBeforeRefusal = -1;
  }
};

const RegistryData DWORD_0 = {REGISTRY_DWORD, std::string("\0\0\0\0", 4)};
const RegistryData DWORD_1 = {REGISTRY_DWORD, std::string("\1\0\0\0", 4)};
const RegistryData DWORD_2 = {REGISTRY_DWORD, std::string("\2\0\0\0", 4)};
const RegistryData STRING_1 = {REGISTRY_STRING, std::string("1\0\0\0", 4)};
const RegistryData QWORD_1 = {REGISTRY_QWORD, std::string("\1\0\0\0\0\0\0\0", 8)};

TEST_F(Settings, TheUsersChoiceIsADwordOfZeroOrOne) {
  EXPECT_EQ(ReadUserAutoImmunize(MEMORY), NO_CHOICE);  // missing
  struct Case {
    RegistryData data;
    AutoImmunizeChoice choice;
  } cases[] = {
      {DWORD_1, CHOSEN_ON},
      {DWORD_0, CHOSEN_OFF},
      {DWORD_2, NO_CHOICE},
      {{REGISTRY_DWORD, std::string("\0\0\0\1", 4)}, NO_CHOICE},  // big-endian 1 is no 1
      {{REGISTRY_DWORD, std::string("\1\0", 2)}, NO_CHOICE},        // too short
      {{REGISTRY_DWORD, std::string("\1\0\0\0\0\0\0\0", 8)}, NO_CHOICE},
      {{REGISTRY_DWORD, std::string("\0\0\0\0\0\0\0\0", 8)}, NO_CHOICE},
      {QWORD_1, NO_CHOICE},
      {{REGISTRY_BINARY, std::string("\1\0\0\0", 4)}, NO_CHOICE},
      {STRING_1, NO_CHOICE},
      {{REGISTRY_STRING, Utf16("0") + NUL}, NO_CHOICE},
  };
  for (const Case& c : cases) {
    Values[AUTO_IMMUNIZE_VALUE] = c.data;
    EXPECT_EQ(ReadUserAutoImmunize(MEMORY), c.choice) << c.data.type << " " << c.data.bytes.size();
  }
  Values[AUTO_IMMUNIZE_VALUE] = DWORD_0;
  Unreadable = true;
  EXPECT_EQ(ReadUserAutoImmunize(MEMORY), NO_CHOICE);
}

// The policies of a case, the machine's and the user's, kept in memory.
const RegistryData* MachinePolicy;
const RegistryData* UserPolicy;

bool ReadPolicyValue(PolicyScope scope, PolicyName policy, RegistryData* data) {
  const RegistryData* value = scope == MACHINE_POLICY ? MachinePolicy : UserPolicy;
  if (policy != AUTO_IMMUNIZE_POLICY || !value) return false;
  *data = *value;
  return true;
}

const PolicyRegistry POLICIES = {ReadPolicyValue};

// As the window decides at start: each value read as it reads it.
bool DecidedAsTheWindowDoes(const RegistryData* machineDefault) {
  return AutoImmunizeDecided(ReadPolicy(POLICIES, AUTO_IMMUNIZE_POLICY), ReadUserAutoImmunize(MEMORY),
                             machineDefault ? ChoiceOf(*machineDefault) : NO_CHOICE);
}

TEST_F(Settings, AutoImmunizeIsThePolicyThenTheUsersChoiceThenTheMachineDefaultThenOff) {
  const RegistryData* NONE = nullptr;
  struct Case {
    const RegistryData* machinePolicy;
    const RegistryData* userPolicy;
    const RegistryData* user;
    const RegistryData* machineDefault;
    bool on;
  } cases[] = {
      // No policy: the user's own choice, else the machine default, else off.
      {NONE, NONE, NONE, NONE, false},
      {NONE, NONE, NONE, &DWORD_1, true},
      {NONE, NONE, NONE, &DWORD_0, false},
      {NONE, NONE, &DWORD_0, &DWORD_1, false},
      {NONE, NONE, &DWORD_1, &DWORD_0, true},
      {NONE, NONE, &DWORD_1, NONE, true},
      {NONE, NONE, &DWORD_0, NONE, false},
      // A user's value that is no choice leaves it to the machine default.
      {NONE, NONE, &STRING_1, &DWORD_1, true},
      {NONE, NONE, &STRING_1, NONE, false},
      {NONE, NONE, &STRING_1, &DWORD_0, false},
      {NONE, NONE, &DWORD_2, &DWORD_1, true},
      {NONE, NONE, &DWORD_2, &DWORD_0, false},
      {NONE, NONE, &QWORD_1, &DWORD_1, true},
      // A machine default that is no DWORD of 0 or 1 is none: off.
      {NONE, NONE, NONE, &STRING_1, false},
      {NONE, NONE, NONE, &DWORD_2, false},
      {NONE, NONE, NONE, &QWORD_1, false},
      // The machine's policy over everything below it.
      {&DWORD_0, NONE, NONE, &DWORD_1, false},
      {&DWORD_0, NONE, &DWORD_1, &DWORD_1, false},
      {&DWORD_1, NONE, &DWORD_0, &DWORD_0, true},
      {&DWORD_1, NONE, NONE, NONE, true},
      // The user's policy where the machine has none, or none that counts.
      {NONE, &DWORD_0, NONE, &DWORD_1, false},
      {NONE, &DWORD_0, &DWORD_1, &DWORD_1, false},
      {NONE, &DWORD_1, &DWORD_0, &DWORD_0, true},
      {NONE, &DWORD_1, NONE, NONE, true},
      {&STRING_1, &DWORD_0, &DWORD_1, &DWORD_1, false},
      {&DWORD_0, &DWORD_1, NONE, &DWORD_1, false},
      // A policy that is no DWORD of 0 or 1 is none: the user's, then the default.
      {&DWORD_2, &STRING_1, &DWORD_0, &DWORD_1, false},
      {&DWORD_2, &STRING_1, NONE, &DWORD_1, true},
  };
  auto named = [](const RegistryData* v) -> std::string {
    if (!v) return "none";
    return v == &DWORD_0 ? "0" : v == &DWORD_1 ? "1" : v == &DWORD_2 ? "2" : v == &STRING_1 ? "\"1\"" : "QWORD 1";
  };
  for (const Case& c : cases) {
    Values.clear();
    if (c.user) Values[AUTO_IMMUNIZE_VALUE] = *c.user;
    MachinePolicy = c.machinePolicy;
    UserPolicy = c.userPolicy;
    EXPECT_EQ(DecidedAsTheWindowDoes(c.machineDefault), c.on)
        << "policy " << named(c.machinePolicy) << "/" << named(c.userPolicy) << ", user " << named(c.user)
        << ", machine default " << named(c.machineDefault);
  }
  // A user's value that cannot be read is no choice either.
  MachinePolicy = UserPolicy = nullptr;
  Values[AUTO_IMMUNIZE_VALUE] = DWORD_0;
  Unreadable = true;
  EXPECT_TRUE(DecidedAsTheWindowDoes(&DWORD_1));
}

TEST_F(Settings, AutoImmunizeIsWrittenAsADwordAndAFailedWriteChangesNothing) {
  ASSERT_TRUE(WriteAutoImmunize(MEMORY, true));
  EXPECT_EQ(Values[AUTO_IMMUNIZE_VALUE].type, REGISTRY_DWORD);
  EXPECT_EQ(Values[AUTO_IMMUNIZE_VALUE].bytes, std::string("\1\0\0\0", 4));
  EXPECT_EQ(ReadUserAutoImmunize(MEMORY), CHOSEN_ON);
  ASSERT_TRUE(WriteAutoImmunize(MEMORY, false));
  EXPECT_EQ(Values[AUTO_IMMUNIZE_VALUE].bytes, std::string("\0\0\0\0", 4));
  Unwritable = true;
  EXPECT_FALSE(WriteAutoImmunize(MEMORY, true));
  EXPECT_EQ(ReadUserAutoImmunize(MEMORY), CHOSEN_OFF);
}

// The text comes back up to its first NUL or the last whole character. A wrong type, text outside
// ASCII and a failed read all give the empty string, just like a missing value.
TEST_F(Settings, TheLanguageIsAnAsciiStringValue) {
  EXPECT_EQ(ReadLanguageSetting(MEMORY), "");  // missing
  struct Case {
    unsigned long type;
    std::string bytes;
    std::string read;
  } cases[] = {
      {REGISTRY_STRING, Utf16("zh-Hant") + NUL, "zh-Hant"},
      {REGISTRY_STRING, Utf16("en"), "en"},                  // without its closing NUL
      {REGISTRY_STRING, Utf16("en") + NUL + Utf16("x"), "en"},  // up to the NUL
      {REGISTRY_STRING, Utf16("中文") + NUL, ""},
      {REGISTRY_STRING, Utf16("e") + std::string(1, 'n'), "e"},  // an odd byte left over
      {REGISTRY_DWORD, std::string("\1\0\0\0", 4), ""},
      {REGISTRY_BINARY, "en", ""},
  };
  for (const Case& c : cases) {
    Values[LANGUAGE_VALUE] = RegistryData{c.type, c.bytes};
    EXPECT_EQ(ReadLanguageSetting(MEMORY), c.read) << c.type << " " << c.bytes.size();
  }
  Values[LANGUAGE_VALUE] = RegistryData{REGISTRY_STRING, Utf16("en") + NUL};
  Unreadable = true;
  EXPECT_EQ(ReadLanguageSetting(MEMORY), "");
}

TEST_F(Settings, TheRunValueIsTheQuotedPathAndTray) {
  EXPECT_FALSE(ReadStartAtLogon(MEMORY));
  ASSERT_TRUE(WriteStartAtLogon(MEMORY, true, PROGRAM));
  EXPECT_EQ(Values[START_AT_LOGON_VALUE].type, REGISTRY_STRING);
  EXPECT_EQ(Values[START_AT_LOGON_VALUE].bytes, Utf16("\"C:\\工具\\Quellibor.exe\" /tray") + NUL);
  EXPECT_TRUE(ReadStartAtLogon(MEMORY));
  ASSERT_TRUE(WriteStartAtLogon(MEMORY, false, PROGRAM));
  // Switching off removes the value instead of emptying it. It is counted rather than read with
  // [], which would add an empty entry to the map.
  EXPECT_EQ(Values.count(START_AT_LOGON_VALUE), 0u);
  EXPECT_FALSE(ReadStartAtLogon(MEMORY));
  EXPECT_TRUE(WriteStartAtLogon(MEMORY, false, PROGRAM));  // off again: nothing to remove
}

TEST_F(Settings, ARunValueOfAnotherTypeIsOffAndAFailedWriteKeepsTheValue) {
  Values[START_AT_LOGON_VALUE] = RegistryData{REGISTRY_DWORD, std::string("\1\0\0\0", 4)};
  EXPECT_FALSE(ReadStartAtLogon(MEMORY));
  // The value names MOVED while the writes below are for PROGRAM, so a write that slipped through
  // would change the bytes.
  Values[START_AT_LOGON_VALUE] = RegistryData{REGISTRY_STRING, StartupCommand(MOVED) + NUL};
  Unwritable = true;
  EXPECT_FALSE(WriteStartAtLogon(MEMORY, false, PROGRAM));
  EXPECT_FALSE(WriteStartAtLogon(MEMORY, true, PROGRAM));
  EXPECT_EQ(Values[START_AT_LOGON_VALUE].bytes, StartupCommand(MOVED) + NUL);
  // Still on: reading does not ask which program the value names. Following a moved program is
  // left to FollowProgramMove.
  EXPECT_TRUE(ReadStartAtLogon(MEMORY));
}

// What Windows runs at logon is on: a string of either kind, not empty.
TEST_F(Settings, TheRunValueIsOnForEitherStringTypeAndOffWhenEmpty) {
  struct Case {
    unsigned long type;
    std::string bytes;
    bool on;
  } cases[] = {
      {REGISTRY_STRING, StartupCommand(PROGRAM) + NUL, true},
      {REGISTRY_EXPAND_STRING, Utf16("\"%ProgramFiles%\\Quellibor\\Quellibor.exe\" /tray") + NUL, true},
      {REGISTRY_EXPAND_STRING, StartupCommand(PROGRAM), true},  // stored without its NUL
      {REGISTRY_STRING, NUL, false},
      {REGISTRY_STRING, "", false},
      {REGISTRY_EXPAND_STRING, NUL, false},
      {REGISTRY_EXPAND_STRING, NUL + Utf16("x"), false},  // the system reads up to the NUL
      {REGISTRY_STRING, std::string(1, 'x'), false},       // half a character
      {REGISTRY_BINARY, StartupCommand(PROGRAM) + NUL, false},
      {REGISTRY_DWORD, std::string("\1\0\0\0", 4), false},
  };
  for (const Case& c : cases) {
    Values[START_AT_LOGON_VALUE] = RegistryData{c.type, c.bytes};
    EXPECT_EQ(ReadStartAtLogon(MEMORY), c.on) << c.type << " " << c.bytes.size();
  }
  // An empty value is off: a start leaves it as it is.
  Values[START_AT_LOGON_VALUE] = RegistryData{REGISTRY_STRING, NUL};
  EXPECT_TRUE(FollowProgramMove(MEMORY, PROGRAM));
  EXPECT_EQ(Values[START_AT_LOGON_VALUE].bytes, NUL);
}

TEST_F(Settings, EachStartFollowsAMovedProgramWhileOn) {
  // Off: nothing is written.
  Unwritable = true;
  // Writes are refused here, so true means that none was needed. Once the path differs, further
  // down, the same refusal gives false.
  EXPECT_TRUE(FollowProgramMove(MEMORY, PROGRAM));
  EXPECT_EQ(Values.count(START_AT_LOGON_VALUE), 0u);
  // On and in place: nothing to write either.
  Values[START_AT_LOGON_VALUE] = RegistryData{REGISTRY_STRING, StartupCommand(PROGRAM) + NUL};
  EXPECT_TRUE(FollowProgramMove(MEMORY, PROGRAM));
  // Moved: the value names the program where it runs now, or says it could not.
  EXPECT_FALSE(FollowProgramMove(MEMORY, MOVED));
  Unwritable = false;
  EXPECT_TRUE(FollowProgramMove(MEMORY, MOVED));
  EXPECT_EQ(Values[START_AT_LOGON_VALUE].bytes, Utf16("\"D:\\Tools\\Quellibor.exe\" /tray") + NUL);
  // A value that is not a string is no setting of ours: left alone.
  Values[START_AT_LOGON_VALUE] = RegistryData{REGISTRY_BINARY, "xy"};
  EXPECT_TRUE(FollowProgramMove(MEMORY, PROGRAM));
  EXPECT_EQ(Values[START_AT_LOGON_VALUE].bytes, "xy");
}

// Spaces make the quotes in the command necessary, and the Chinese part shows that the path
// survives outside ASCII.
const std::string SPACED = Utf16("C:\\Program Files\\免疫 工具\\Quellibor.exe");
// The immunize verb's text comes first, then the repair verb's.
const VerbTexts TEXTS = {Utf16("免疫此磁盘(&Q)"), Utf16("修复隐藏文件(&H)")};
// Carries its closing NUL already, being compared with the stored bytes.
const std::string APPLIES_TO = Utf16(VERB_APPLIES_TO) + NUL;

// A string value as it is expected in the registry, closing NUL included.
RegistryData Text(const std::string& utf8) { return RegistryData{REGISTRY_STRING, Utf16(utf8) + NUL}; }

// Every value both verbs have for the program in SPACED.
std::map<SettingValue, RegistryData> SpacedVerbs() {
  // Four values for each verb, eight in all. The icon holds the bare path and an index, while the
  // command puts both the path and %1 in quotes.
  return {
      {IMMUNIZE_VERB_TEXT, Text("免疫此磁盘(&Q)")},
      {IMMUNIZE_VERB_ICON, Text("C:\\Program Files\\免疫 工具\\Quellibor.exe,0")},
      {IMMUNIZE_VERB_APPLIES_TO, RegistryData{REGISTRY_STRING, APPLIES_TO}},
      {IMMUNIZE_VERB_COMMAND, Text("\"C:\\Program Files\\免疫 工具\\Quellibor.exe\" /immunize \"%1\"")},
      {REPAIR_VERB_TEXT, Text("修复隐藏文件(&H)")},
      {REPAIR_VERB_ICON, Text("C:\\Program Files\\免疫 工具\\Quellibor.exe,0")},
      {REPAIR_VERB_APPLIES_TO, RegistryData{REGISTRY_STRING, APPLIES_TO}},
      {REPAIR_VERB_COMMAND, Text("\"C:\\Program Files\\免疫 工具\\Quellibor.exe\" /repair \"%1\"")},
  };
}

TEST_F(Settings, TheVerbsAreWrittenWholeForAPathWithSpacesAndChineseAndRemovedWhole) {
  EXPECT_FALSE(ReadExplorerVerbs(MEMORY));
  Values[START_AT_LOGON_VALUE] = Text("x");  // another setting, never touched
  ASSERT_TRUE(WriteExplorerVerbs(MEMORY, true, SPACED, TEXTS));
  EXPECT_TRUE(ReadExplorerVerbs(MEMORY));
  std::map<SettingValue, RegistryData> expected = SpacedVerbs();
  expected[START_AT_LOGON_VALUE] = Text("x");
  // Comparing the whole map finds a value too many as well as a missing or wrong one.
  EXPECT_TRUE(Values == expected);
  // The command read back as the window reads its arguments, %1 as Explorer fills it.
  std::string command = Values[IMMUNIZE_VERB_COMMAND].bytes;
  std::wstring line;
  // Joins each pair of bytes, low byte first, into a character. The bound leaves out the last two
  // bytes, the closing NUL, which would otherwise end up in the command line.
  for (size_t i = 0; i + 1 < command.size() - 2; i += 2) line += (wchar_t)((unsigned char)command[i] |
                                                                          (unsigned char)command[i + 1] << 8);
  // The quotes around %1 stay, so the argument becomes "E:\" with a backslash right before the
  // closing quote. The parser must not take that pair as an escaped quote, or the drive would be
  // lost.
  line.replace(line.find(L"%1"), 2, L"E:\\");
  WindowArguments parsed = ParseWindowArguments(line);
  EXPECT_EQ(parsed.command, IMMUNIZE_DRIVE);
  EXPECT_EQ(parsed.drive, 'e');
  ASSERT_TRUE(WriteExplorerVerbs(MEMORY, false, SPACED, TEXTS));
  EXPECT_TRUE(Values == (std::map<SettingValue, RegistryData>{{START_AT_LOGON_VALUE, Text("x")}}));
  EXPECT_FALSE(ReadExplorerVerbs(MEMORY));
}

TEST_F(Settings, AVerbWriteThatFailsHalfWayTakesBackWhatItWrote) {
  // Both verbs together take eight writes, so the limits 0 to 7 stop the job once at every step.
  // With 3, three values are stored, the fourth is refused and the three have to be removed again.
  for (int writes = 0; writes < 8; ++writes) {
    Values.clear();
    WritesBeforeRefusal = writes;
    EXPECT_FALSE(WriteExplorerVerbs(MEMORY, true, SPACED, TEXTS)) << writes;
    EXPECT_TRUE(Values.empty()) << writes;
    EXPECT_FALSE(ReadExplorerVerbs(MEMORY)) << writes;
  }
  WritesBeforeRefusal = -1;
  ASSERT_TRUE(WriteExplorerVerbs(MEMORY, true, SPACED, TEXTS));
  // This refuses the removal too, so the verbs must be reported as still on.
  Unwritable = true;
  EXPECT_FALSE(WriteExplorerVerbs(MEMORY, false, SPACED, TEXTS));
  EXPECT_TRUE(ReadExplorerVerbs(MEMORY));
}

TEST_F(Settings, EachStartFollowsAMovedProgramInTheVerbsWhileOn) {
  Unwritable = true;
  EXPECT_TRUE(FollowProgramMoveInVerbs(MEMORY, SPACED, TEXTS));  // off: nothing written
  EXPECT_TRUE(Values.empty());
  Unwritable = false;
  // Written for another path first, so that following the program to SPACED has something to
  // change.
  ASSERT_TRUE(WriteExplorerVerbs(MEMORY, true, MOVED, TEXTS));
  Unwritable = true;
  // A write that is needed but refused has to be reported, unlike the refusal while off, where
  // nothing was due.
  EXPECT_FALSE(FollowProgramMoveInVerbs(MEMORY, SPACED, TEXTS));
  Unwritable = false;
  EXPECT_TRUE(FollowProgramMoveInVerbs(MEMORY, SPACED, TEXTS));
  EXPECT_TRUE(Values == SpacedVerbs());
  // One value changed by hand (its icon, say) is made whole again.
  Values[REPAIR_VERB_ICON] = Text("shell32.dll,3");
  EXPECT_TRUE(FollowProgramMoveInVerbs(MEMORY, SPACED, TEXTS));
  EXPECT_TRUE(Values == SpacedVerbs());
  // In place: nothing is written.
  Unwritable = true;
  EXPECT_TRUE(FollowProgramMoveInVerbs(MEMORY, SPACED, TEXTS));
}

TEST(MachineRunValue, StartsThisProgramWhenItsFirstWordIsThePath) {
  struct {
    unsigned long type;
    std::string bytes;
    bool starts;
  } const cases[] = {
      {REGISTRY_STRING, StartupCommand(PROGRAM) + NUL, true},
      {REGISTRY_STRING, Utf16("\"C:\\工具\\Quellibor.exe\"") + NUL, true},
      {REGISTRY_STRING, Utf16("\"c:\\工具\\QUELLIBOR.EXE\" /tray") + NUL, true},
      {REGISTRY_EXPAND_STRING, StartupCommand(PROGRAM) + NUL, true},
      {REGISTRY_STRING, StartupCommand(PROGRAM), true},  // without its closing NUL
      {REGISTRY_STRING, Utf16("C:\\工具\\Quellibor.exe /tray") + NUL, true},
      {REGISTRY_STRING, StartupCommand(MOVED) + NUL, false},
      {REGISTRY_STRING, Utf16("\"C:\\工具\\Quellibor.exe2\" /tray") + NUL, false},
      {REGISTRY_STRING, Utf16("\"C:\\工具\\Quellibor.ex\" /tray") + NUL, false},
      {REGISTRY_STRING, Utf16("\"C:\\工具\\Quellibor.exe /tray") + NUL, false},  // never closed
      {REGISTRY_STRING, Utf16("\"\"") + NUL, false},
      {REGISTRY_STRING, NUL, false},
      {REGISTRY_DWORD, std::string("\1\0\0\0", 4), false},
      {REGISTRY_BINARY, StartupCommand(PROGRAM) + NUL, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StartsProgram(RegistryData{c.type, c.bytes}, PROGRAM), c.starts) << c.type << " " << c.bytes.size();
}

}  // namespace
