// Where a path from a shortcut lies, on paths of every depth and length a
// hostile stick can give: the bounds on parts and names, ".." worked out
// exactly within them, and the 30 KB argument that names 15,000 folders.
#include <string>
#include <vector>

#include "repair/shortcut_command.h"
#include "gtest/gtest.h"

namespace {

std::string Repeated(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// "a/a/.../a": parts parts.
std::string Folders(std::size_t parts) {
  std::string path = Repeated("a/", parts);
  path.pop_back();
  return path;
}

struct PlaceCase {
  std::string name;
  std::string path;
  std::string base;
  PathPlace place;
  std::string relative;  // with PP_BELOW
};

std::vector<PlaceCase> PlaceCases() {
  const std::string han = "\xE6\x96\x87";          // 文: one UTF-16 unit, three bytes
  const std::string camera = "\xF0\x9F\x93\xB7";   // 📷: two units, four bytes
  return {
      {"32 parts", Folders(32), "", PP_BELOW, Folders(32)},
      {"33 parts", Folders(33), "", PP_TOO_DEEP, ""},
      {"32 parts on the drive", "k:\\" + Folders(31) + "\\x.vbs", "", PP_BELOW, Folders(31) + "/x.vbs"},
      {"33 parts from the drive's root", "\\" + Folders(32) + "\\x.vbs", "", PP_TOO_DEEP, ""},
      {"a base of 30 parts and 2 more", "b/x.vbs", Folders(30), PP_BELOW, Folders(30) + "/b/x.vbs"},
      {"a base of 30 parts and 3 more", "b/c/x.vbs", Folders(30), PP_TOO_DEEP, ""},
      {"15,000 parts", Folders(15000), "", PP_TOO_DEEP, ""},
      {"'.' and empty parts are no parts", Repeated("./", 15000) + Repeated("/", 100) + "x.vbs", "", PP_BELOW,
       "x.vbs"},
      // ".." climbing back within the bound is read exactly.
      {"40 parts, then as many '..'", Repeated("a/", 40) + Repeated("../", 40) + "x.vbs", "", PP_BELOW,
       "x.vbs"},
      {"40 parts, 8 back", Repeated("a/", 40) + Repeated("../", 8), "", PP_BELOW, Folders(32)},
      {"40 parts, 7 back", Repeated("a/", 40) + Repeated("../", 7), "", PP_TOO_DEEP, ""},
      {"40 parts, 41 back", Repeated("a/", 40) + Repeated("../", 41) + "x.vbs", "", PP_OUTSIDE, ""},
      {"15,000 parts, then as many '..'", Repeated("a/", 15000) + Repeated("../", 15000) + "b/x.vbs", "",
       PP_BELOW, "b/x.vbs"},
      {"'..' out of the base's 31 parts", Repeated("../", 31) + "x.vbs", Folders(31), PP_BELOW, "x.vbs"},
      {"'..' above the root after the base", Repeated("../", 32) + "x.vbs", Folders(31), PP_OUTSIDE, ""},
      // Names as long as a stick's file systems hold, counted in UTF-16.
      {"a name of 255 characters", Repeated("n", 255), "", PP_BELOW, Repeated("n", 255)},
      {"a name of 256 characters", "sub\\" + Repeated("n", 256), "", PP_NAME_TOO_LONG, ""},
      {"255 Chinese characters", Repeated(han, 255), "", PP_BELOW, Repeated(han, 255)},
      {"128 characters past U+FFFF", Repeated(camera, 128), "", PP_NAME_TOO_LONG, ""},
      {"127 characters past U+FFFF and one", Repeated(camera, 127) + "x", "", PP_BELOW,
       Repeated(camera, 127) + "x"},
      {"a 30,000-character name taken back", Repeated("n", 30000) + "\\..\\x.vbs", "", PP_BELOW, "x.vbs"},
      {"a base given with backslashes", "x.vbs", "bin\\sub", PP_BELOW, "bin/sub/x.vbs"},
      {"the root itself", "k:\\" + Repeated(".\\", 40), "", PP_OUTSIDE, ""},
  };
}

TEST(ShortcutPaths, PlacesPathsOfAnyDepthAndLength) {
  for (const PlaceCase& c : PlaceCases()) {
    SCOPED_TRACE(c.name);
    std::string relative = "unchanged";
    PathPlace place = PlacePath("k:", c.path, c.base, &relative);
    EXPECT_EQ(place, c.place);
    if (place == PP_BELOW && c.place == PP_BELOW) {
      EXPECT_EQ(relative, c.relative);
    }
    EXPECT_EQ(PathBelowRoot("k:", c.path, c.base, &relative), c.place == PP_BELOW);
  }
}

// The arguments of 30 KB that start the 15,000 folders deep "a/a/.../x.vbs":
// one word, placed too deep to look at, as is the working folder it runs in.
TEST(ShortcutPaths, ThirtyKilobyteArgumentIsTooDeep) {
  const std::string deep = Repeated("a/", 15000) + "x.vbs";
  const std::vector<std::string> words = ArgumentWords("/c start " + deep);
  ASSERT_EQ(words, (std::vector<std::string>{"start", deep}));
  std::string relative;
  EXPECT_EQ(PlacePath("k:", words[1], "", &relative), PP_TOO_DEEP);
  EXPECT_EQ(PlacePath("k:", "k:\\" + deep, "", &relative), PP_TOO_DEEP);
  EXPECT_EQ(PlacePath("D:\\stick", "d:\\stick\\" + deep, "", &relative), PP_TOO_DEEP);
  EXPECT_EQ(PlacePath("k:", "x.vbs", Folders(15000), &relative), PP_TOO_DEEP);
  // Quoted, with blanks: still one word.
  const std::string spaced = Repeated("a b/", 8000);
  EXPECT_EQ(ArgumentWords("/c \"" + spaced + "\"").size(), 1u);
  EXPECT_EQ(PlacePath("k:", "\"" + spaced + "\"", "", &relative), PP_TOO_DEEP);
}

}  // namespace
