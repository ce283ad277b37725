// The shortcut parser on built files, on files written by the shell's own
// link object, and on malformed and truncated ones. Each case also runs in
// the sanitizer build, on a heap copy of exactly its bytes, so that a read
// past the end is caught there.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "repair/shell_link.h"
#include "gtest/gtest.h"
#include "tests/repair/link_builder.h"

namespace {

bool ParseExact(const std::string& bytes, ShellLink* link, StringReading reading = SR_SHELL) {
  std::vector<unsigned char> copy(bytes.begin(), bytes.end());
  return ParseShellLink(copy.data(), copy.size(), link, reading);
}

// For tests that need only the verdict on the first length bytes, not what was read from them.
bool ParsesAt(const std::string& bytes, std::size_t length) {
  ShellLink link;
  return ParseExact(bytes.substr(0, length), &link);
}

// The expected literals list the texts in the order that ExpectSameLink compares them. The two
// zeros in front of them are not compared.
struct ValidCase {
  const char* name;
  LinkRecipe recipe;
  ShellLink expected;  // flags are not compared
};

std::vector<ValidCase> ValidCases() {
  std::vector<ValidCase> cases;
  // The ID list of two small items names no path.
  ShellLink full{0, 0, "C:\\Windows\\system32\\cmd.exe", "Photos", "..\\Windows\\system32\\cmd.exe",
                 "E:\\", "/c start x.vbs & explorer \"Photos\"", "%SystemRoot%\\system32\\shell32.dll",
                 "%ComSpec%", ""};
  // Both encodings share one expected result, so the parser has to bring ANSI and Unicode strings
  // to the same UTF-8 text.
  cases.push_back({"every part, Unicode strings", DecoyRecipe(true), full});
  cases.push_back({"every part, ANSI strings", DecoyRecipe(false), full});

  // Here an ANSI byte is read as the Latin-1 character of the same value and written as UTF-8: E9
  // becomes U+00E9, which is C3 A9, and EF becomes C3 AF. Both the link info path and a counted
  // string are covered.
  LinkRecipe latin1;
  latin1.unicode = false;
  latin1.linkInfo = true;
  latin1.localBasePath = "E:\\caf\xE9.vbs";
  latin1.strings[LS_ARGUMENTS] = "na\xEFve";
  cases.push_back({"ANSI bytes outside ASCII", latin1,
                   ShellLink{0, 0, "E:\\caf\xC3\xA9.vbs", "", "", "", "na\xC3\xAFve", "", "", ""}});

  LinkRecipe unicodeInfo;
  unicodeInfo.linkInfo = true;
  unicodeInfo.unicodeLinkInfo = true;
  unicodeInfo.localBasePath = "E:\\\xE7\x85\xA7\xE7\x89\x87";  // 照片
  // The ANSI copy differs from the Unicode path on purpose, so the result tells which of the two
  // was read.
  unicodeInfo.ansiBasePath = "E:\\??";
  // In UTF-16 this character is a surrogate pair, which has to come back as one four-byte sequence
  // and not as two halves.
  unicodeInfo.strings[LS_NAME] = "\xF0\x9F\x93\xB7 camera";  // a character outside the BMP
  cases.push_back({"Unicode link info wins over its ANSI copy", unicodeInfo,
                   ShellLink{0, 0, "E:\\\xE7\x85\xA7\xE7\x89\x87", "\xF0\x9F\x93\xB7 camera", "", "",
                             "", "", "", ""}});

  LinkRecipe bare;
  bare.strings[LS_RELATIVE_PATH] = ".\\x.vbs";
  bare.terminalBlock = false;
  cases.push_back({"no terminal block: the file ends after its strings", bare,
                   ShellLink{0, 0, "", "", ".\\x.vbs", "", "", "", "", ""}});

  // The link info is still in the file, so its bytes have to be stepped over to reach the strings.
  // Only the path taken from it disappears from the expected result; the strings stay as they
  // were.
  LinkRecipe forced = DecoyRecipe(true);
  forced.extraFlags = SLF_FORCE_NO_LINK_INFO;
  ShellLink forcedExpected = full;
  forcedExpected.localBasePath.clear();
  cases.push_back({"link info to be ignored is skipped", forced, forcedExpected});

  // The expected result equals that of an absent string. What the case checks is that a count of
  // zero is accepted.
  LinkRecipe empty;
  empty.strings[LS_ARGUMENTS] = "";
  cases.push_back({"an empty string", empty, ShellLink{0, 0, "", "", "", "", "", "", "", ""}});

  // Wine counts a closing NUL with each string.
  LinkRecipe counted;
  // The NUL has to be dropped from the text yet counted when moving on: "E:\" is stored with a
  // count of 4, not 3. Two strings are used so that a slip in the first would spoil the second.
  counted.strings[LS_WORKING_DIR] = "E:\\";
  counted.strings[LS_ARGUMENTS] = "/c x.bat";
  counted.countNul = true;
  cases.push_back({"counts that take in a closing NUL", counted,
                   ShellLink{0, 0, "", "", "", "E:\\", "/c x.bat", "", "", ""}});
  return cases;
}

// Compares the texts alone, and with EXPECT, so that one failure reports all the parts that
// differ. A test that cares about the flags has to check them itself.
void ExpectSameLink(const ShellLink& got, const ShellLink& want) {
  EXPECT_EQ(got.localBasePath, want.localBasePath);
  EXPECT_EQ(got.name, want.name);
  EXPECT_EQ(got.relativePath, want.relativePath);
  EXPECT_EQ(got.workingDir, want.workingDir);
  EXPECT_EQ(got.arguments, want.arguments);
  EXPECT_EQ(got.iconLocation, want.iconLocation);
  EXPECT_EQ(got.environmentTarget, want.environmentTarget);
  EXPECT_EQ(got.idListPath, want.idListPath);
}

TEST(ShellLinkParser, ReadsEachPartOfValidFiles) {
  for (const ValidCase& c : ValidCases()) {
    SCOPED_TRACE(c.name);
    ShellLink link;
    // ASSERT ends the whole test at the first file that is refused, because a link that was not
    // read has nothing to compare.
    ASSERT_TRUE(ParseExact(BuildLink(c.recipe), &link));
    ExpectSameLink(link, c.expected);
  }
}

// Binary mode keeps line ends and control bytes as they are on every host. A file that cannot be
// opened gives an empty string and no error, so callers check the size before they use the bytes.
std::string Fixture(const char* name) {
  std::ifstream in(std::string(REPAIR_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(ShellLinkParser, ReadsWhatTheShellsLinkObjectWrote) {
  struct {
    const char* file;
    ShellLink expected;
  } cases[] = {
      {"cmd_decoy.lnk", {0, 0, "C:\\windows\\system32\\cmd.exe", "", "", "Z:\\tmp\\lnkgen\\stick",
                         "/c start x.vbs & explorer \"Photos\"", "", "", "C:\\windows\\system32\\cmd.exe"}},
      {"wscript_decoy.lnk",
       {0, 0, "C:\\windows\\system32\\wscript.exe", "", "", "Z:\\tmp\\lnkgen\\stick",
        "//B \"x.vbs\" \"\xE5\xB7\xA5\xE4\xBD\x9C\xE6\x96\x87\xE6\xA1\xA3\"", "", "",
        "C:\\windows\\system32\\wscript.exe"}},
      {"folder.lnk",
       {0, 0, "Z:\\tmp\\lnkgen\\stick\\Photos", "", "", "", "", "", "", "Z:\\tmp\\lnkgen\\stick\\Photos"}},
      // Wine wrote the path in the session's ANSI code page, 936: 报告 is
      // B1 A8 B8 E6 there, which a host without code pages reads as Latin-1.
      {"chinese_doc.lnk",
       {0, 0, "Z:\\tmp\\lnkgen\\stick\\\xC2\xB1\xC2\xA8\xC2\xB8\xC3\xA6.txt", "", "", "", "", "", "",
        "Z:\\tmp\\lnkgen\\stick\\\xC2\xB1\xC2\xA8\xC2\xB8\xC3\xA6.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string bytes = Fixture(c.file);
    ASSERT_FALSE(bytes.empty()) << "fixture missing";
    ShellLink link;
    ASSERT_TRUE(ParseExact(bytes, &link));
    // Checked here because ExpectSameLink leaves the flags out.
    EXPECT_TRUE(link.flags & SLF_IS_UNICODE);
    ExpectSameLink(link, c.expected);
  }
}

// Offsets into the full Unicode decoy's bytes, found from its layout.
struct Layout {
  std::string bytes;
  // Each offset is the first byte of its part, which for a string is its count. The strings take
  // indexes 2 to 6 in file order: name, relative path, working directory, arguments, icon
  // location. So the arguments are at 5 and the terminal block at 8.
  std::vector<std::size_t> fields;  // ID list, link info, 5 strings, environment block, terminal
  // Where the strings end and the blocks begin; a file cut at or after this point is still a
  // shortcut.
  std::size_t extraData;
};

Layout FullLayout() {
  Layout layout;
  layout.bytes = BuildLink(DecoyRecipe(true), &layout.fields, &layout.extraData);
  return layout;
}

// Overwrites two bytes in place, low byte first as the format stores them, so the file keeps its
// length and later offsets stay valid. Both bytes must already exist.
void PokeU16(std::string* bytes, std::size_t at, std::uint32_t value) {
  (*bytes)[at] = (char)(value & 0xFF);
  (*bytes)[at + 1] = (char)(value >> 8);
}

// The low half goes first: 0x7FFFFFFF is stored as FF FF FF 7F.
void PokeU32(std::string* bytes, std::size_t at, std::uint32_t value) {
  PokeU16(bytes, at, value & 0xFFFF);
  PokeU16(bytes, at + 2, value >> 16);
}

TEST(ShellLinkParser, RefusesMalformedFiles) {
  const Layout good = FullLayout();
  const std::size_t idList = good.fields[0], info = good.fields[1], arguments = good.fields[5];
  // Puts together the low two of the size field's four bytes, which is enough for a link info
  // below 64 KB. The casts keep bytes of 0x80 and above from turning negative.
  const std::uint32_t infoSize = (unsigned char)good.bytes[info] | ((unsigned char)good.bytes[info + 1] << 8);
  struct {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the size of the link info
    // is handed in. Several cases use it as an offset: being equal to the size, it points at the
    // first byte past the link info, the smallest value that is out of range.
    void (*change)(std::string* bytes, std::size_t at, std::uint32_t infoSize);
    // The start of the part to damage, or 0 for the cases that change the file header at fixed
    // places.
    std::size_t at;
  } cases[] = {
      {"header size not 0x4C", [](std::string* b, std::size_t, std::uint32_t) { PokeU32(b, 0, 0x4D); }, 0},
      {"another class id", [](std::string* b, std::size_t, std::uint32_t) { (*b)[19] = 0x47; }, 0},
      {"ID list size past the end",
       [](std::string* b, std::size_t at, std::uint32_t) { PokeU16(b, at, 0xFFFF); }, idList},
      {"link info size past the end",
       [](std::string* b, std::size_t at, std::uint32_t) { PokeU32(b, at, 0x7FFFFFFF); }, info},
      {"link info size smaller than its header",
       [](std::string* b, std::size_t at, std::uint32_t) { PokeU32(b, at, 0x10); }, info},
      {"link info header below 0x1C",
       [](std::string* b, std::size_t at, std::uint32_t) { PokeU32(b, at + 4, 0x18); }, info},
      {"link info header larger than the link info",
       [](std::string* b, std::size_t at, std::uint32_t size) { PokeU32(b, at + 4, size + 4); }, info},
      {"volume ID offset past the link info",
       [](std::string* b, std::size_t at, std::uint32_t size) { PokeU32(b, at + 12, size); }, info},
      {"volume ID size past the link info",
       [](std::string* b, std::size_t at, std::uint32_t) { PokeU32(b, at + 0x1C, 0xFFFF); }, info},
      {"local base path offset past the link info",
       [](std::string* b, std::size_t at, std::uint32_t size) { PokeU32(b, at + 16, size); }, info},
      {"local base path offset inside the header",
       [](std::string* b, std::size_t at, std::uint32_t) { PokeU32(b, at + 16, 4); }, info},
      {"local base path not ended inside the link info",
       [](std::string* b, std::size_t at, std::uint32_t size) {
         // The filling starts 0x2D bytes into the link info, past its 0x1C-byte header, and runs
         // to its last byte. No NUL is left there, so a search for the path's end has to stop at
         // the link info's edge and not run into the strings.
         for (std::size_t i = at + 0x1C + 0x11; i < at + size; ++i) (*b)[i] = 'A';
       }, info},
      {"path suffix offset past the link info",
       [](std::string* b, std::size_t at, std::uint32_t size) { PokeU32(b, at + 24, size + 100); }, info},
      {"arguments' count past the end",
       [](std::string* b, std::size_t at, std::uint32_t) { PokeU16(b, at, 0xFFFF); }, arguments},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good.bytes;
    c.change(&bytes, c.at, infoSize);
    // Guards the table itself: a change that happened to write the value already there would test
    // nothing.
    ASSERT_NE(bytes, good.bytes);
    ShellLink link;
    EXPECT_FALSE(ParseExact(bytes, &link));
  }
  ShellLink link;
  // No buffer at all has to be refused from the size alone, without a look at the pointer.
  EXPECT_FALSE(ParseShellLink(nullptr, 0, &link));
  EXPECT_FALSE(ParseExact(std::string(), &link));
}

// A file cut before its strings end is no shortcut; cut after them, it is
// what was read, the environment target only when its block is whole.
TEST(ShellLinkParser, RefusesFilesCutBeforeTheirStringsEnd) {
  for (bool unicode : {true, false}) {
    SCOPED_TRACE(unicode ? "Unicode" : "ANSI");
    std::vector<std::size_t> fields;
    std::size_t extraData;
    std::string bytes = BuildLink(DecoyRecipe(unicode), &fields, &extraData);
    // The terminal block starts where the environment block ends, so from this length on the
    // environment block is whole.
    std::size_t terminal = fields.back();
    // The three ranges are: below extraData refused; from there up to terminal read without the
    // environment target; from terminal on read with it. A cut inside the four-byte terminal block
    // falls in the last range and loses nothing.
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
      ShellLink link;
      bool read = ParseExact(bytes.substr(0, length), &link);
      EXPECT_EQ(read, length >= extraData) << "cut at " << length;
      if (!read) continue;
      EXPECT_EQ(link.iconLocation, "%SystemRoot%\\system32\\shell32.dll") << "cut at " << length;
      EXPECT_EQ(link.environmentTarget, length >= terminal ? "%ComSpec%" : "") << "cut at " << length;
    }
  }
}

// Wine's file ends in the arguments and the terminal block: a cut before
// the arguments end leaves no shortcut.
TEST(ShellLinkParser, RefusesWineFilesCutShort) {
  std::string bytes = Fixture("cmd_decoy.lnk");
  // Also catches a missing fixture, which reads as empty, and keeps the subtraction below from
  // wrapping round.
  ASSERT_GT(bytes.size(), 4u);
  const std::size_t argumentsEnd = bytes.size() - 4;
  // Stops short of the full length, which the test of the fixtures already covers.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    bool read = length >= argumentsEnd;
    EXPECT_EQ(ParsesAt(bytes, length), read) << "cut at " << length;
  }
}

// Each string flag set on a file whose strings are not there: without
// the terminal block no shortcut; with it, its first two bytes are the
// count of an empty string and the rest a block cut short.
TEST(ShellLinkParser, RefusesFlagsThatPromiseMissingStrings) {
  for (std::uint32_t flag : LINK_FLAG_FOR_STRING) {
    for (bool terminal : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "flag " << flag << (terminal ? " with" : " without")
                                        << " terminal block");
      LinkRecipe recipe;
      recipe.terminalBlock = terminal;
      recipe.extraFlags = flag;
      ShellLink link;
      EXPECT_EQ(ParseExact(BuildLink(recipe), &link), terminal);
      // Compared for the refused file too: a failed parse must leave no text in the link.
      ExpectSameLink(link, ShellLink{});
    }
  }
  // The terminal block's four zero bytes are taken for the link info's size. Zero is less than its
  // header needs, so the file is refused, unlike a string, for which zero is a valid count.
  LinkRecipe noInfo;
  noInfo.extraFlags = SLF_HAS_LINK_INFO;
  ShellLink link;
  EXPECT_FALSE(ParseExact(BuildLink(noInfo), &link)) << "link info promised, terminal block only";
}

// Where the items of a built ID list start, and the list's own size field.
std::vector<std::size_t> ItemStarts(const LinkRecipe& recipe) {
  std::vector<std::size_t> fields;
  BuildLink(recipe, &fields);
  std::vector<std::size_t> starts;
  // The list begins with its own two-byte size, so the first item comes two bytes later, and
  // callers find that field again at the first start minus 2. Items include their own size fields:
  // with items of 20 and 25 bytes the starts are 2, 22 and 47 from the list.
  std::size_t at = fields[0] + 2;
  for (const std::string& item : recipe.idItems) {
    starts.push_back(at);
    at += item.size();
  }
  return starts;
}

// Holds finished bytes and not a recipe, because many cases damage the file after it is built.
struct ReadingCase {
  std::string name;
  std::string bytes;
  bool read;  // false: refused
  ShellLink expected;
};

// The cases of a shortcut whose target is in its ID list alone, one whose
// strings are read the shell's way, and one with a damaged tail.
std::vector<ReadingCase> ReadingCases() {
  std::vector<ReadingCase> cases;
  const std::string cmd = "C:\\Windows\\System32\\cmd.exe";
  ShellLink decoy{};
  decoy.arguments = ANDROID_WORM_ARGUMENTS;
  decoy.iconLocation = "%SystemRoot%\\System32\\SHELL32.dll";
  ShellLink decoyToCmd = decoy;
  decoyToCmd.idListPath = cmd;
  // Shared by the cases whose ID list is odd or damaged. They are still read: the list's own size
  // leads past it to the strings, so only idListPath stays empty. A partial path would name a
  // wrong target.
  ShellLink unknownTarget = decoy;  // the ID list names no path; the rest is read

  cases.push_back({"ID list only, long names", BuildLink(IdListDecoyRecipe()), true, decoyToCmd});
  // The version of the extension block must make no difference to the path that is read.
  for (std::uint32_t version : {3u, 7u, 8u}) {
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.idItems = CmdExeItems(true, version);
    cases.push_back({"long names in extension blocks of version " + std::to_string(version),
                     BuildLink(recipe), true, decoyToCmd});
  }
  {
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.idItems = CmdExeItems(false);
    ShellLink shortNames = decoy;
    // With no long names to prefer, the short ones are returned in the capitals they are stored
    // in.
    shortNames.idListPath = "C:\\WINDOWS\\SYSTEM32\\CMD.EXE";
    cases.push_back({"8.3 names alone", BuildLink(recipe), true, shortNames});
  }
  for (unsigned char type : {0x23, 0x25, 0x29}) {
    LinkRecipe recipe = IdListDecoyRecipe();
    // Item 0 is the root, item 1 the volume, items 2 and 3 the folders and item 4 the program. The
    // cases below change the list by these positions.
    recipe.idItems[1] = VolumeItem("C:\\", type);
    cases.push_back({"volume item of type " + std::to_string(type), BuildLink(recipe), true, decoyToCmd});
  }
  {
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.idItems = {RootFolderItem(MY_COMPUTER_CLSID), VolumeItem("E:\\"),
                      FileEntryItem(true, "CFSDAA~1", "cfsdaacdfawd"),
                      FileEntryItem(false, "BAOGAO~1.TXT", "\xE6\x8A\xA5\xE5\x91\x8A.txt")};  // 报告.txt
    ShellLink chinese = decoy;
    chinese.idListPath = "E:\\cfsdaacdfawd\\\xE6\x8A\xA5\xE5\x91\x8A.txt";
    cases.push_back({"a long name outside ASCII, on another drive", BuildLink(recipe), true, chinese});
  }
  {
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.idItems = {RootFolderItem(MY_COMPUTER_CLSID), VolumeItem("E:\\"),
                      UnicodeFileEntryItem(true, "\xE7\x85\xA7\xE7\x89\x87"),  // 照片
                      UnicodeFileEntryItem(false, "x.vbs")};
    ShellLink unicodeNames = decoy;
    unicodeNames.idListPath = "E:\\\xE7\x85\xA7\xE7\x89\x87\\x.vbs";
    cases.push_back({"primary names in UTF-16", BuildLink(recipe), true, unicodeNames});
  }
  {
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.idItems.resize(2);
    ShellLink drive = decoy;
    // The volume's own backslash stays when nothing follows it.
    drive.idListPath = "C:\\";
    cases.push_back({"the drive itself", BuildLink(recipe), true, drive});
  }
  {
    LinkRecipe recipe = IdListDecoyRecipe();
    // The length is given because the second byte is a NUL, at which a plain literal would end.
    recipe.idItems = {RootFolderItem(CONTROL_PANEL_CLSID), IdListItem(std::string("\x71\x00", 2) + "Sound")};
    cases.push_back({"a control-panel item", BuildLink(recipe), true, unknownTarget});
  }
  {
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.idItems = {RootFolderItem(MY_COMPUTER_CLSID)};
    cases.push_back({"My Computer alone", BuildLink(recipe), true, unknownTarget});
  }
  {
    LinkRecipe recipe = IdListDecoyRecipe();
    // Placed between the volume and the first folder. An item that cannot be read gives up the
    // whole path, since leaving it out would join folders that do not belong together.
    recipe.idItems.insert(recipe.idItems.begin() + 2, IdListItem(std::string("\x74\x00", 2) + "CFSF"));
    cases.push_back({"a delegate item among the file entries", BuildLink(recipe), true, unknownTarget});
  }
  {
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.idItems.erase(recipe.idItems.begin() + 1);
    cases.push_back({"file entries without a volume", BuildLink(recipe), true, unknownTarget});
  }

  // Items whose sizes run past their list, their item or the file.
  const LinkRecipe idOnly = IdListDecoyRecipe();
  const std::string idBytes = BuildLink(idOnly);
  const std::vector<std::size_t> items = ItemStarts(idOnly);
  // Changes one 16-bit field in a fresh copy, so the cases do not add up.
  auto poked = [&](std::size_t at, std::uint32_t value) {
    std::string bytes = idBytes;
    PokeU16(&bytes, at, value);
    return bytes;
  };
  cases.push_back({"the last item's size past its list",
                   poked(items[4], (std::uint32_t)idOnly.idItems[4].size() + 40), true, unknownTarget});
  cases.push_back({"an item's size past the end of the file", poked(items[2], 0xFFFF), true, unknownTarget});
  // A size of 2 covers the size field and nothing else, not even a type.
  cases.push_back({"an item too small for its type", poked(items[2], 2), true, unknownTarget});
  // A CLSID alone takes 16 bytes, so it cannot fit in an item of 10.
  cases.push_back({"a root item too small for its CLSID", poked(items[0], 10), true, unknownTarget});
  {
    // The extension block of the cmd.exe item starts at 22 bytes into it.
    std::string bytes = poked(items[4] + 22, (std::uint32_t)idOnly.idItems[4].size());
    // The block is given the size of its whole item. As it starts 22 bytes in, it would end 22
    // bytes past the item.
    cases.push_back({"an extension block's size past its item", bytes, true, unknownTarget});
  }
  {
    std::string bytes = idBytes;
    std::size_t nameEnd = items[4] + idOnly.idItems[4].size() - 4;  // the long name's closing NUL
    // Replaces the only NUL after the name, so the search for its end has to stop at the block's
    // edge.
    PokeU16(&bytes, nameEnd, 'x');
    cases.push_back({"a long name not ended inside its block", bytes, true, unknownTarget});
  }
  {
    // The list's own size leaves out its terminal item.
    std::string bytes = idBytes;
    std::size_t listSize = items.front() - 2;
    std::size_t terminal = items[4] + idOnly.idItems[4].size();
    bytes.erase(terminal, 2);
    // The size is lowered to the sum of the items. Left as it was, it would take in the first two
    // bytes of the part after the list, and the strings would be read from the wrong place.
    PokeU16(&bytes, listSize, (std::uint32_t)(terminal - items.front()));
    cases.push_back({"a list without its terminal item", bytes, true, unknownTarget});
  }
  // Unlike a bad size inside the list, this one leaves no way to find the strings, so the file is
  // refused.
  cases.push_back({"the list's size past the end of the file", poked(items.front() - 2, 0xFFFF), false,
                   ShellLink{}});

  // The shell reads the description, the relative path and the working
  // directory to at most 260 characters each, and goes on after them.
  const std::string padded = Padded("%windir%\\system32", 260);
  const std::string longArguments =
      Padded("/c \"set PATH=%windir%\\system32;%PATH% & (for /R \"%USERPROFILE%\" %f in (", 1431);
  // The limit counts characters, not bytes: 260 of them take 520 bytes in the Unicode file and 260
  // in the ANSI one. The arguments are not limited and have to come back with all 1431.
  for (bool unicode : {true, false}) {
    LinkRecipe recipe;
    recipe.unicode = unicode;
    recipe.idItems = CmdExeItems(true);
    recipe.strings[LS_WORKING_DIR] = padded.c_str();
    // The file holds 260 characters here, so a reader that trusts the count takes 1433 too many.
    // In the ANSI file that is exactly the arguments' two-byte count and their 1431 characters,
    // and the decoy's real command would be lost.
    recipe.claimedCounts[LS_WORKING_DIR] = 1693;
    recipe.strings[LS_ARGUMENTS] = longArguments.c_str();
    recipe.strings[LS_ICON_LOCATION] = "%SystemRoot%\\System32\\imageres.dll";
    recipe.terminalBlock = false;  // the file ends with the icon location
    ShellLink expected{};
    expected.workingDir = padded;
    expected.arguments = longArguments;
    expected.iconLocation = "%SystemRoot%\\System32\\imageres.dll";
    expected.idListPath = cmd;
    cases.push_back({std::string("a working directory claiming 1693 characters, ") +
                         (unicode ? "Unicode" : "ANSI"),
                     BuildLink(recipe), true, expected});
  }
  {
    const std::string name = Padded("Photos", 260), relative = Padded("..\\cmd.exe", 260);
    LinkRecipe recipe;
    recipe.strings[LS_NAME] = name.c_str();
    // One more than the limit, while the relative path below claims the most that a 16-bit count
    // can hold.
    recipe.claimedCounts[LS_NAME] = 261;
    recipe.strings[LS_RELATIVE_PATH] = relative.c_str();
    recipe.claimedCounts[LS_RELATIVE_PATH] = 0xFFFF;
    recipe.strings[LS_ARGUMENTS] = "/c x.bat";
    ShellLink expected{};
    expected.name = name;
    expected.relativePath = relative;
    expected.arguments = "/c x.bat";
    cases.push_back({"a description and a relative path past 260 characters", BuildLink(recipe), true,
                     expected});
  }
  {
    // 260 characters or fewer are read as counted.
    const std::string exact = Padded("E:\\", 260);
    LinkRecipe recipe;
    // The count is not overridden, so it says 260, the largest value still taken as it stands.
    recipe.strings[LS_WORKING_DIR] = exact.c_str();
    recipe.strings[LS_ARGUMENTS] = "/c x.bat";
    ShellLink expected{};
    expected.workingDir = exact;
    expected.arguments = "/c x.bat";
    cases.push_back({"a working directory of 260 characters", BuildLink(recipe), true, expected});
  }

  // A damaged tail after the strings ends the reading of blocks.
  LinkRecipe whole = DecoyRecipe(true);
  // Without the terminal block the file ends in the environment block. That makes it the last of
  // the fields, and a tail can be appended right behind it.
  whole.terminalBlock = false;
  std::vector<std::size_t> fields;
  const std::string wholeBytes = BuildLink(whole, &fields);
  const std::size_t environment = fields.back();
  ShellLink read{0, 0, "C:\\Windows\\system32\\cmd.exe", "Photos", "..\\Windows\\system32\\cmd.exe",
                 "E:\\", "/c start x.vbs & explorer \"Photos\"", "%SystemRoot%\\system32\\shell32.dll",
                 "%ComSpec%", ""};
  ShellLink withoutEnvironment = read;
  withoutEnvironment.environmentTarget.clear();
  // Appends a size and nothing else, so a size of 0x60 promises 96 bytes where the file has four.
  auto withTail = [&](std::uint32_t size) {
    std::string bytes = wholeBytes;
    PutU32(&bytes, size);
    return bytes;
  };
  auto changed = [&](std::size_t at, std::uint32_t value) {
    std::string bytes = wholeBytes;
    PokeU32(&bytes, at, value);
    return bytes;
  };
  cases.push_back({"a block after the last one that the file does not hold", withTail(0x60), true, read});
  // A block needs eight bytes for its size and signature, so 6 is neither an end mark nor a block.
  cases.push_back({"a block size between 4 and 8 after the last block", withTail(6), true, read});
  // Two bytes are too few for a size field; the reading ends there and keeps what it has.
  cases.push_back({"cut inside the terminal block", wholeBytes + std::string(2, '\0'), true, read});
  cases.push_back({"the environment block cut short", wholeBytes.substr(0, wholeBytes.size() - 100), true,
                   withoutEnvironment});
  // 0x100 stays inside the file, so a check against the file's end would pass it; the size has to
  // be compared with the one this block must have.
  cases.push_back({"the environment block of the wrong size", changed(environment, 0x100), true,
                   withoutEnvironment});
  cases.push_back({"the environment block's size past the end", changed(environment, 0x10000), true,
                   withoutEnvironment});
  return cases;
}

TEST(ShellLinkParser, ReadsAsTheShellRunsIt) {
  for (const ReadingCase& c : ReadingCases()) {
    SCOPED_TRACE(c.name);
    ShellLink link;
    bool read = ParseExact(c.bytes, &link);
    EXPECT_EQ(read, c.read);
    // Texts are compared only when the file was read and was meant to be. A wrong verdict is
    // reported by the line above, and the loop goes on to the next case.
    if (read && c.read) ExpectSameLink(link, c.expected);
  }
}

// A field over 260 characters, read both ways. The worm's tools and Wine
// write every field whole with its own count; the shell reads only 260
// characters of it and the next field from there on, so that it may
// see no arguments at all where the file holds them.
struct TwoWayCase {
  std::string name;
  std::string bytes;
  bool overLimit;              // both readings tell it
  bool shellRead, countRead;   // false: that reading refuses the file
  std::string shellArguments;  // compared when read
  std::string countArguments;
};

std::vector<TwoWayCase> TwoWayCases() {
  std::vector<TwoWayCase> cases;
  const std::string worm = ANDROID_WORM_ARGUMENTS;
  const char* const fieldNames[] = {"description", "relative path", "working directory"};
  // Written by count, the arguments right after the whole field: read by
  // count they are the worm's; the shell reads something else, if anything.
  for (int field : {LS_NAME, LS_RELATIVE_PATH, LS_WORKING_DIR}) {
    for (std::size_t length : {261u, 1000u}) {
      for (bool unicode : {true, false}) {
        const std::string text = Padded("E:\\cfsdaacdfawd", length);
        LinkRecipe recipe = IdListDecoyRecipe();
        recipe.unicode = unicode;
        recipe.strings[field] = text.c_str();
        TwoWayCase c{std::string("a ") + fieldNames[field] + " of " + std::to_string(length) +
                         " characters written whole, " + (unicode ? "Unicode" : "ANSI"),
                     BuildLink(recipe), true, false, true, "", worm};
        // What the shell makes of the bytes after its 260 characters.
        ShellLink shell;
        c.shellRead = ParseExact(c.bytes, &shell, SR_SHELL);
        c.shellArguments = shell.arguments;
        EXPECT_NE(shell.arguments, worm) << c.name;
        cases.push_back(c);
      }
    }
  }
  // 260 characters are no more than the shell reads: one reading.
  for (int field : {LS_NAME, LS_WORKING_DIR}) {
    const std::string text = Padded("E:\\", 260);
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.strings[field] = text.c_str();
    cases.push_back({std::string("a ") + fieldNames[field] + " of 260 characters", BuildLink(recipe), false,
                     true, true, worm, worm});
  }
  {
    // Counted 261 and written so: its last character, '!' (33), is the
    // shell's count of the arguments, whose own count (32, a blank) and
    // 32 characters it then reads; by count the same 32 follow. Both
    // readings meet again at the icon location.
    const std::string description = Padded("Photos", 260) + "!";
    const std::string arguments = "/c start x.vbs&explorer Photos&";
    EXPECT_EQ(arguments.size(), 31u);  // and the closing blank below makes 32
    const std::string counted = arguments + " ";
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.strings[LS_NAME] = description.c_str();
    recipe.strings[LS_ARGUMENTS] = counted.c_str();
    cases.push_back({"a 261-character description that both readings read on from", BuildLink(recipe), true,
                     true, true, " " + counted, counted});
  }
  {
    // The shell's own kind of file: the count says 1693, 260 characters
    // follow, then the arguments. Read by count, the field takes in the
    // rest of the file and more.
    const std::string text = Padded("%windir%\\system32", 260);
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.strings[LS_WORKING_DIR] = text.c_str();
    recipe.claimedCounts[LS_WORKING_DIR] = 1693;
    cases.push_back({"a working directory counted 1693 with 260 characters", BuildLink(recipe), true, true,
                     false, worm, ""});
  }
  return cases;
}

TEST(ShellLinkParser, ReadsLongFieldsBothWays) {
  for (const TwoWayCase& c : TwoWayCases()) {
    SCOPED_TRACE(c.name);
    ShellLink shell, byCount;
    ASSERT_EQ(ParseExact(c.bytes, &shell, SR_SHELL), c.shellRead);
    ASSERT_EQ(ParseExact(c.bytes, &byCount, SR_BY_COUNT), c.countRead);
    EXPECT_EQ(shell.overLimit, c.overLimit);
    if (c.shellRead) {
      EXPECT_EQ(shell.arguments, c.shellArguments);
    }
    if (c.countRead) {
      EXPECT_EQ(byCount.overLimit, c.overLimit);
      EXPECT_EQ(byCount.arguments, c.countArguments);
    }
    if (c.shellRead && c.countRead && !c.overLimit) {
      ExpectSameLink(byCount, shell);
    }
    // Every reading a program may run: the shell's, and by count only where
    // the two can differ.
    ShellLink links[2];
    int readings = ShellLinkReadings(c.bytes, links);
    std::vector<std::string> arguments;
    for (int i = 0; i < readings; ++i) arguments.push_back(links[i].arguments);
    std::vector<std::string> expected;
    if (c.shellRead) expected.push_back(c.shellArguments);
    if (c.overLimit && c.countRead) expected.push_back(c.countArguments);
    EXPECT_EQ(arguments, expected);
  }
}

// Read by count, the whole field is the text, also past 260 characters; a
// count that takes in a closing NUL leaves it out.
TEST(ShellLinkParser, ReadsWholeFieldsByCount) {
  for (bool countNul : {false, true}) {
    SCOPED_TRACE(countNul ? "counts with the NUL" : "counts without it");
    const std::string name = Padded("Photos", 261), relative = Padded("..\\cmd.exe", 300),
                      working = Padded("E:\\", 1693);
    LinkRecipe recipe = DecoyRecipe(true);
    recipe.countNul = countNul;
    recipe.strings[LS_NAME] = name.c_str();
    recipe.strings[LS_RELATIVE_PATH] = relative.c_str();
    recipe.strings[LS_WORKING_DIR] = working.c_str();
    ShellLink link;
    ASSERT_TRUE(ParseExact(BuildLink(recipe), &link, SR_BY_COUNT));
    ShellLink expected{0, 0, "C:\\Windows\\system32\\cmd.exe", name, relative, working,
                       "/c start x.vbs & explorer \"Photos\"", "%SystemRoot%\\system32\\shell32.dll",
                       "%ComSpec%", "", true};
    ExpectSameLink(link, expected);
    EXPECT_TRUE(link.overLimit);
  }
}

// Cut anywhere, a file written by count is read by count only when its
// strings are whole, as the shell's reading is, and never outside its bytes.
TEST(ShellLinkParser, RefusesFilesCutBeforeTheirWholeFieldsEnd) {
  const std::string working = Padded("E:\\", 400);
  LinkRecipe recipe = DecoyRecipe(true);
  recipe.strings[LS_WORKING_DIR] = working.c_str();
  std::size_t extraData;
  const std::string bytes = BuildLink(recipe, nullptr, &extraData);
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    ShellLink link;
    EXPECT_EQ(ParseExact(bytes.substr(0, length), &link, SR_BY_COUNT), length >= extraData)
        << "cut at " << length;
  }
}

}  // namespace
