// 100,000 mutations of a valid shortcut from a fixed seed, each parsed from
// a heap buffer of exactly its size both ways (the shell's reading and by
// count), as many of one whose working directory is longer than the shell
// reads, and as many again of a shortcut that is nothing but an ID list,
// made inside that list. Built with AddressSanitizer and UBSan: a read
// outside the buffer or undefined behaviour ends the run. What the parser
// accepts must still be sound: every text valid UTF-8, a path from the ID
// list a drive and whole names, and the two readings the same wherever no
// limited field is over the limit.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "repair/shell_link.h"
#include "gtest/gtest.h"
#include "tests/repair/link_builder.h"

namespace {

const unsigned FUZZ_SEED = 20261222;
const int MUTATIONS = 100000;

bool IsValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = text[i];
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if (((unsigned char)text[i + k] & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

// The full decoy, with the Unicode link info header too.
std::string Seed() {
  LinkRecipe recipe = DecoyRecipe(true);
  recipe.unicodeLinkInfo = true;
  recipe.strings[LS_NAME] = "\xE7\x85\xA7\xE7\x89\x87";
  return BuildLink(recipe);
}

// Values that sizes, offsets and counts are most often wrong at.
const std::uint32_t EDGE_VALUES[] = {0, 1, 2, 3, 4, 7, 8, 0x1C, 0x24, 0x4C, 0x7F, 0xFF,
                                     0x100, 0x314, 0x7FFF, 0xFFFF, 0x10000, 0x7FFFFFFF,
                                     0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};

// Changes at offsets in [from, to) of the bytes.
void Mutate(std::string* bytes, std::mt19937* random, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  std::uniform_int_distribution<int> kinds(0, 5), count(1, 4);
  int changes = count(*random);
  for (int i = 0; i < changes && from < bytes->size(); ++i) {
    std::uniform_int_distribution<std::size_t> at(from, std::min(to, bytes->size()) - 1);
    std::size_t where = at(*random);
    switch (kinds(*random)) {
      case 0:
        (*bytes)[where] ^= (char)(1u << ((*random)() % 8));
        break;
      case 1:
        (*bytes)[where] = (char)(*random)();
        break;
      case 2: {
        std::uint32_t v = EDGE_VALUES[(*random)() % (sizeof EDGE_VALUES / sizeof EDGE_VALUES[0])];
        std::size_t width = (*random)() % 2 ? 2 : 4;
        for (std::size_t k = 0; k < width && where + k < bytes->size(); ++k)
          (*bytes)[where + k] = (char)((v >> (8 * k)) & 0xFF);
        break;
      }
      case 3:
        bytes->resize(where);
        break;
      case 4:
        bytes->insert(where, 1 + (*random)() % 8, (char)(*random)());
        break;
      default:
        bytes->erase(where, 1 + (*random)() % 8);
        break;
    }
  }
}

// The full decoy written by count, its working directory past the limit.
std::string LongSeed() {
  static const std::string working(300, 'w');
  LinkRecipe recipe = DecoyRecipe(true);
  recipe.strings[LS_WORKING_DIR] = working.c_str();
  return BuildLink(recipe);
}

void ExpectSameTexts(const ShellLink& a, const ShellLink& b, int mutation) {
  EXPECT_EQ(a.localBasePath, b.localBasePath) << "mutation " << mutation;
  EXPECT_EQ(a.name, b.name) << "mutation " << mutation;
  EXPECT_EQ(a.relativePath, b.relativePath) << "mutation " << mutation;
  EXPECT_EQ(a.workingDir, b.workingDir) << "mutation " << mutation;
  EXPECT_EQ(a.arguments, b.arguments) << "mutation " << mutation;
  EXPECT_EQ(a.iconLocation, b.iconLocation) << "mutation " << mutation;
  EXPECT_EQ(a.environmentTarget, b.environmentTarget) << "mutation " << mutation;
  EXPECT_EQ(a.idListPath, b.idListPath) << "mutation " << mutation;
}

TEST(ShellLinkFuzz, HundredThousandMutationsStayInsideTheirBytes) {
  struct {
    const char* name;
    std::string seed;
    unsigned random;
  } seeds[] = {{"the decoy", Seed(), FUZZ_SEED}, {"the decoy with a long field", LongSeed(), FUZZ_SEED + 2}};
  for (const auto& s : seeds) {
    SCOPED_TRACE(s.name);
    ShellLink link, byCount;
    ASSERT_TRUE(ParseShellLink(s.seed, &link));
    std::mt19937 random(s.random);
    int accepted = 0, overLimit = 0, countAccepted = 0;
    for (int i = 0; i < MUTATIONS; ++i) {
      std::string bytes = s.seed;
      Mutate(&bytes, &random);
      std::vector<unsigned char> exact(bytes.begin(), bytes.end());
      bool read = ParseShellLink(exact.data(), exact.size(), &link, SR_SHELL);
      bool countRead = ParseShellLink(exact.data(), exact.size(), &byCount, SR_BY_COUNT);
      if (link.overLimit) ++overLimit;
      if (countRead) ++countAccepted;
      ASSERT_EQ(byCount.overLimit, link.overLimit) << "mutation " << i;
      if (!link.overLimit) {
        // Up to a field over the limit the readings are one.
        ASSERT_EQ(countRead, read) << "mutation " << i;
        if (read) ExpectSameTexts(byCount, link, i);
      }
      for (const ShellLink* reading : {&link, &byCount}) {
        if (reading == &link ? !read : !countRead) continue;
        for (const std::string* text :
             {&reading->localBasePath, &reading->name, &reading->relativePath, &reading->workingDir,
              &reading->arguments, &reading->iconLocation, &reading->environmentTarget, &reading->idListPath})
          ASSERT_TRUE(IsValidUtf8(*text)) << "mutation " << i;
      }
      if (read) ++accepted;
    }
    std::printf("fuzz of %s: %d mutations from seed %u, %d accepted (%d by count), %d refused, %d over the limit\n",
                s.name, MUTATIONS, s.random, accepted, countAccepted, MUTATIONS - accepted, overLimit);
    // Both outcomes must occur, or the mutations did not reach the parser's checks.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, MUTATIONS);
    EXPECT_GT(overLimit, 0);
  }
}

// A drive such as "C:\\", then names without separators, one per part.
bool IsDrivePath(const std::string& path) {
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\' || !std::isalpha((unsigned char)path[0]))
    return false;
  if (path.size() == 3) return true;
  std::size_t at = 3;
  while (true) {
    std::size_t end = path.find('\\', at);
    std::string part = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (part.empty() || part == "." || part == ".." || part.find('/') != std::string::npos) return false;
    if (end == std::string::npos) return true;
    at = end + 1;
  }
}

TEST(ShellLinkFuzz, HundredThousandMutationsOfAnIdListStayInsideIt) {
  // The list ends the file, so that a read past the list is one past the
  // buffer too.
  LinkRecipe recipe;
  recipe.idItems = CmdExeItems(true);
  recipe.idItems[2] = FileEntryItem(true, "WINDOWS", "Windows", 3);  // an XP block among them
  recipe.idItems[3] = FileEntryItem(true, "SYSTEM32");               // and a short name alone
  recipe.terminalBlock = false;
  std::vector<std::size_t> fields;
  const std::string seed = BuildLink(recipe, &fields);
  const std::size_t listStart = fields[0];
  ShellLink link;
  ASSERT_TRUE(ParseShellLink(seed, &link));
  ASSERT_EQ(link.idListPath, "C:\\Windows\\SYSTEM32\\cmd.exe");
  std::mt19937 random(FUZZ_SEED + 1);
  int accepted = 0, withPath = 0;
  for (int i = 0; i < MUTATIONS; ++i) {
    std::string bytes = seed;
    Mutate(&bytes, &random, listStart);
    std::vector<unsigned char> exact(bytes.begin(), bytes.end());
    if (!ParseShellLink(exact.data(), exact.size(), &link)) continue;
    ++accepted;
    ASSERT_TRUE(IsValidUtf8(link.idListPath)) << "mutation " << i;
    if (link.idListPath.empty()) continue;
    ++withPath;
    ASSERT_TRUE(IsDrivePath(link.idListPath)) << "mutation " << i << ": " << link.idListPath;
  }
  std::printf("fuzz of the ID list: %d mutations from seed %u, %d accepted, %d with a path read\n",
              MUTATIONS, FUZZ_SEED + 1, accepted, withPath);
  // Paths read and paths left unknown must both occur, or the mutations
  // did not reach the item checks.
  EXPECT_GT(withPath, 0);
  EXPECT_LT(withPath, accepted);
}

}  // namespace
