// Writes the seed inputs of the fuzz targets into the folder given, one
// folder per target: the shortcuts that the parser tests build (the
// worm's decoys, ID lists of each kind, fields over the shell's limit
// written both ways) and command lines like the worm's, with working
// folders and bases. The fixtures written by the shell's link object are
// seeds too, read from their own folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/repair/link_builder.h"

namespace {

struct Seed {
  const char* name;
  std::string bytes;
};

std::vector<Seed> ShortcutSeeds() {
  std::vector<Seed> seeds;
  seeds.push_back({"decoy_unicode.lnk", BuildLink(DecoyRecipe(true))});
  seeds.push_back({"decoy_ansi.lnk", BuildLink(DecoyRecipe(false))});
  {
    LinkRecipe recipe = DecoyRecipe(true);
    recipe.unicodeLinkInfo = true;
    recipe.countNul = true;
    recipe.strings[LS_NAME] = "\xE7\x85\xA7\xE7\x89\x87";
    seeds.push_back({"decoy_unicode_link_info.lnk", BuildLink(recipe)});
  }
  seeds.push_back({"id_list_decoy.lnk", BuildLink(IdListDecoyRecipe())});
  for (std::uint32_t version : {3u, 7u, 8u}) {
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.idItems = CmdExeItems(true, version);
    static const char* const names[] = {"id_list_v3.lnk", "id_list_v7.lnk", "id_list_v8.lnk"};
    seeds.push_back({names[version == 3 ? 0 : version == 7 ? 1 : 2], BuildLink(recipe)});
  }
  {
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.idItems = {RootFolderItem(MY_COMPUTER_CLSID), VolumeItem("E:\\"),
                      UnicodeFileEntryItem(true, "\xE7\x85\xA7\xE7\x89\x87"), FileEntryItem(false, "X.VBS")};
    seeds.push_back({"id_list_unicode_names.lnk", BuildLink(recipe)});
  }
  {
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.idItems = {RootFolderItem(CONTROL_PANEL_CLSID), IdListItem(std::string("\x71\x00", 2) + "Sound")};
    seeds.push_back({"id_list_control_panel.lnk", BuildLink(recipe)});
  }
  // Fields over the limit: written whole by count (as the worm's tools and
  // Wine write them), and the shell's own kind, a count over 260 with 260
  // characters after it.
  static const std::string longName = Padded("Photos", 261), longWorking = Padded("E:\\cfsdaacdfawd", 400),
                           shellWorking = Padded("%windir%\\system32", 260);
  {
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.strings[LS_NAME] = longName.c_str();
    seeds.push_back({"long_description_by_count.lnk", BuildLink(recipe)});
  }
  {
    LinkRecipe recipe = DecoyRecipe(false);
    recipe.strings[LS_WORKING_DIR] = longWorking.c_str();
    seeds.push_back({"long_working_dir_by_count_ansi.lnk", BuildLink(recipe)});
  }
  {
    LinkRecipe recipe = IdListDecoyRecipe();
    recipe.strings[LS_WORKING_DIR] = shellWorking.c_str();
    recipe.claimedCounts[LS_WORKING_DIR] = 1693;
    recipe.terminalBlock = false;
    seeds.push_back({"long_working_dir_shell.lnk", BuildLink(recipe)});
  }
  return seeds;
}

// Root, working folder and base a line each, then the arguments.
std::vector<Seed> CommandSeeds() {
  const std::string deep(64, 'a');
  std::string climbing;
  for (int i = 0; i < 40; ++i) climbing += "a\\";
  for (int i = 0; i < 40; ++i) climbing += "..\\";
  return {
      {"android_worm.txt", std::string("k:\n\n\n") + ANDROID_WORM_ARGUMENTS},
      {"decoy.txt", "k:\nk:\\\n\n/c start x.vbs & explorer \"Photos\""},
      {"working_dir.txt", "k:\nk:\\bin\n\n/c start ..\\x.vbs&start \\sub\\y.js&%cd%\\z.cmd"},
      {"stick_folder.txt", "D:\\stick\nd:\\STICK\\bin\nsub\n//B \"d:\\stick\\my x.vbs\" \\\\server\\share\\a.vbs"},
      {"wildcards.txt", "k:\n\ncfsdaacdfawd\n/c ren cfsdaacdfawd\\*.vbss *.vbs & start ?.vbs"},
      {"powershell.txt", "k:\nk:\\\n\n-ExecutionPolicy Bypass -File s.ps1 (a.bat)>nul x.dll,Entry"},
      {"climbing.txt", "k:\n\n\n/c start " + climbing + "x.vbs"},
      {"long_name.txt", "k:\n\n\n/c start " + std::string(300, 'n') + ".vbs"},
  };
}

bool WriteSeeds(const std::filesystem::path& folder, const std::vector<Seed>& seeds) {
  std::filesystem::create_directories(folder);
  for (const Seed& seed : seeds) {
    std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
    out << seed.bytes;
    if (!out) return false;
  }
  std::printf("%zu seeds in %s\n", seeds.size(), folder.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  return WriteSeeds(folder / "shell_link_fuzz", ShortcutSeeds()) &&
                 WriteSeeds(folder / "shortcut_command_fuzz", CommandSeeds())
             ? 0
             : 1;
}
