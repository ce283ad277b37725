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

bool ParseExact(const std::string& bytes, ShellLink* link) {
  std::vector<unsigned char> copy(bytes.begin(), bytes.end());
  return ParseShellLink(copy.data(), copy.size(), link);
}

bool ParsesAt(const std::string& bytes, std::size_t length) {
  ShellLink link;
  return ParseExact(bytes.substr(0, length), &link);
}

struct ValidCase {
  const char* name;
  LinkRecipe recipe;
  ShellLink expected;  // flags are not compared
};

std::vector<ValidCase> ValidCases() {
  std::vector<ValidCase> cases;
  ShellLink full{0, 0, "C:\\Windows\\system32\\cmd.exe", "Photos", "..\\Windows\\system32\\cmd.exe",
                 "E:\\", "/c start x.vbs & explorer \"Photos\"", "%SystemRoot%\\system32\\shell32.dll",
                 "%ComSpec%"};
  cases.push_back({"every part, Unicode strings", DecoyRecipe(true), full});
  cases.push_back({"every part, ANSI strings", DecoyRecipe(false), full});

  LinkRecipe latin1;
  latin1.unicode = false;
  latin1.linkInfo = true;
  latin1.localBasePath = "E:\\caf\xE9.vbs";
  latin1.strings[LS_ARGUMENTS] = "na\xEFve";
  cases.push_back({"ANSI bytes outside ASCII", latin1,
                   ShellLink{0, 0, "E:\\caf\xC3\xA9.vbs", "", "", "", "na\xC3\xAFve", "", ""}});

  LinkRecipe unicodeInfo;
  unicodeInfo.linkInfo = true;
  unicodeInfo.unicodeLinkInfo = true;
  unicodeInfo.localBasePath = "E:\\\xE7\x85\xA7\xE7\x89\x87";  // 照片
  unicodeInfo.ansiBasePath = "E:\\??";
  unicodeInfo.strings[LS_NAME] = "\xF0\x9F\x93\xB7 camera";  // a character outside the BMP
  cases.push_back({"Unicode link info wins over its ANSI copy", unicodeInfo,
                   ShellLink{0, 0, "E:\\\xE7\x85\xA7\xE7\x89\x87", "\xF0\x9F\x93\xB7 camera", "", "",
                             "", "", ""}});

  LinkRecipe bare;
  bare.strings[LS_RELATIVE_PATH] = ".\\x.vbs";
  bare.terminalBlock = false;
  cases.push_back({"no terminal block: the file ends after its strings", bare,
                   ShellLink{0, 0, "", "", ".\\x.vbs", "", "", "", ""}});

  LinkRecipe forced = DecoyRecipe(true);
  forced.extraFlags = SLF_FORCE_NO_LINK_INFO;
  ShellLink forcedExpected = full;
  forcedExpected.localBasePath.clear();
  cases.push_back({"link info to be ignored is skipped", forced, forcedExpected});

  LinkRecipe empty;
  empty.strings[LS_ARGUMENTS] = "";
  cases.push_back({"an empty string", empty, ShellLink{0, 0, "", "", "", "", "", "", ""}});

  // Wine counts a closing NUL with each string.
  LinkRecipe counted;
  counted.strings[LS_WORKING_DIR] = "E:\\";
  counted.strings[LS_ARGUMENTS] = "/c x.bat";
  counted.countNul = true;
  cases.push_back({"counts that take in a closing NUL", counted,
                   ShellLink{0, 0, "", "", "", "E:\\", "/c x.bat", "", ""}});
  return cases;
}

void ExpectSameLink(const ShellLink& got, const ShellLink& want) {
  EXPECT_EQ(got.localBasePath, want.localBasePath);
  EXPECT_EQ(got.name, want.name);
  EXPECT_EQ(got.relativePath, want.relativePath);
  EXPECT_EQ(got.workingDir, want.workingDir);
  EXPECT_EQ(got.arguments, want.arguments);
  EXPECT_EQ(got.iconLocation, want.iconLocation);
  EXPECT_EQ(got.environmentTarget, want.environmentTarget);
}

TEST(ShellLinkParser, ReadsEachPartOfValidFiles) {
  for (const ValidCase& c : ValidCases()) {
    SCOPED_TRACE(c.name);
    ShellLink link;
    ASSERT_TRUE(ParseExact(BuildLink(c.recipe), &link));
    ExpectSameLink(link, c.expected);
  }
}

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
                         "/c start x.vbs & explorer \"Photos\"", "", ""}},
      {"wscript_decoy.lnk",
       {0, 0, "C:\\windows\\system32\\wscript.exe", "", "", "Z:\\tmp\\lnkgen\\stick",
        "//B \"x.vbs\" \"\xE5\xB7\xA5\xE4\xBD\x9C\xE6\x96\x87\xE6\xA1\xA3\"", "", ""}},
      {"folder.lnk", {0, 0, "Z:\\tmp\\lnkgen\\stick\\Photos", "", "", "", "", "", ""}},
      // Wine wrote the path in the session's ANSI code page, 936: 报告 is
      // B1 A8 B8 E6 there, which a host without code pages reads as Latin-1.
      {"chinese_doc.lnk",
       {0, 0, "Z:\\tmp\\lnkgen\\stick\\\xC2\xB1\xC2\xA8\xC2\xB8\xC3\xA6.txt", "", "", "", "", "",
        ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string bytes = Fixture(c.file);
    ASSERT_FALSE(bytes.empty()) << "fixture missing";
    ShellLink link;
    ASSERT_TRUE(ParseExact(bytes, &link));
    EXPECT_TRUE(link.flags & SLF_IS_UNICODE);
    ExpectSameLink(link, c.expected);
  }
}

// Offsets into the full Unicode decoy's bytes, found from its layout.
struct Layout {
  std::string bytes;
  std::vector<std::size_t> fields;  // ID list, link info, 5 strings, environment block, terminal
  std::size_t extraData;
};

Layout FullLayout() {
  Layout layout;
  layout.bytes = BuildLink(DecoyRecipe(true), &layout.fields, &layout.extraData);
  return layout;
}

void PokeU16(std::string* bytes, std::size_t at, std::uint32_t value) {
  (*bytes)[at] = (char)(value & 0xFF);
  (*bytes)[at + 1] = (char)(value >> 8);
}

void PokeU32(std::string* bytes, std::size_t at, std::uint32_t value) {
  PokeU16(bytes, at, value & 0xFFFF);
  PokeU16(bytes, at + 2, value >> 16);
}

TEST(ShellLinkParser, RefusesMalformedFiles) {
  const Layout good = FullLayout();
  const std::size_t idList = good.fields[0], info = good.fields[1], firstString = good.fields[2];
  const std::size_t environment = good.fields[7];
  const std::uint32_t infoSize = (unsigned char)good.bytes[info] | ((unsigned char)good.bytes[info + 1] << 8);
  struct {
    const char* name;
    void (*change)(std::string* bytes, std::size_t at, std::uint32_t infoSize);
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
         for (std::size_t i = at + 0x1C + 0x11; i < at + size; ++i) (*b)[i] = 'A';
       }, info},
      {"path suffix offset past the link info",
       [](std::string* b, std::size_t at, std::uint32_t size) { PokeU32(b, at + 24, size + 100); }, info},
      {"string count past the end",
       [](std::string* b, std::size_t at, std::uint32_t) { PokeU16(b, at, 0xFFFF); }, firstString},
      {"extra data block size past the end",
       [](std::string* b, std::size_t at, std::uint32_t) { PokeU32(b, at, 0x10000); }, environment},
      {"extra data block size between 4 and 8",
       [](std::string* b, std::size_t at, std::uint32_t) { PokeU32(b, at, 6); }, environment},
      {"environment block of the wrong size",
       [](std::string* b, std::size_t at, std::uint32_t) { PokeU32(b, at, 0x100); }, environment},
      {"end cut inside the terminal block",
       [](std::string* b, std::size_t, std::uint32_t) { b->resize(b->size() - 2); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good.bytes;
    c.change(&bytes, c.at, infoSize);
    ASSERT_NE(bytes, good.bytes);
    ShellLink link;
    EXPECT_FALSE(ParseExact(bytes, &link));
  }
  ShellLink link;
  EXPECT_FALSE(ParseShellLink(nullptr, 0, &link));
  EXPECT_FALSE(ParseExact(std::string(), &link));
}

// A file cut anywhere is no shortcut, except where a whole file may end:
// right after its strings (no extra data) or before the terminal block.
TEST(ShellLinkParser, RefusesFilesCutAnywhereButAtTheirEnds) {
  for (bool unicode : {true, false}) {
    SCOPED_TRACE(unicode ? "Unicode" : "ANSI");
    std::vector<std::size_t> fields;
    std::size_t extraData;
    std::string bytes = BuildLink(DecoyRecipe(unicode), &fields, &extraData);
    std::size_t terminal = fields.back();
    ASSERT_TRUE(ParsesAt(bytes, bytes.size()));
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      bool wholeFile = length == extraData || length == terminal;
      EXPECT_EQ(ParsesAt(bytes, length), wholeFile) << "cut at " << length;
    }
  }
}

// Wine's file ends in the arguments and the terminal block: only a cut
// right after the arguments leaves a file that may end there.
TEST(ShellLinkParser, RefusesWineFilesCutShort) {
  std::string bytes = Fixture("cmd_decoy.lnk");
  ASSERT_GT(bytes.size(), 4u);
  const std::size_t argumentsEnd = bytes.size() - 4;
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    bool wholeFile = length == argumentsEnd;
    EXPECT_EQ(ParsesAt(bytes, length), wholeFile) << "cut at " << length;
  }
}

// Each string flag set on a file whose strings are not there, with and
// without the terminal block that a parser might take for a count.
TEST(ShellLinkParser, RefusesFlagsThatPromiseMissingStrings) {
  for (std::uint32_t flag : LINK_FLAG_FOR_STRING) {
    for (bool terminal : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "flag " << flag << (terminal ? " with" : " without")
                                        << " terminal block");
      LinkRecipe recipe;
      recipe.terminalBlock = terminal;
      recipe.extraFlags = flag;
      ShellLink link;
      EXPECT_FALSE(ParseExact(BuildLink(recipe), &link));
    }
  }
  LinkRecipe noInfo;
  noInfo.extraFlags = SLF_HAS_LINK_INFO;
  ShellLink link;
  EXPECT_FALSE(ParseExact(BuildLink(noInfo), &link)) << "link info promised, terminal block only";
}

}  // namespace
