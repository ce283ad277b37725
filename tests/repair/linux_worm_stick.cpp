// linux_worm_stick VARIANT FOLDER: writes the fixture stick VARIANT (worm,
// folder or android: worm_stick_layout.h) into FOLDER, a mounted stick, and
// prints the marks that the worm would set, one line per entry in the
// order to set them: the attributes in hex, a tab, the path below FOLDER.
// The test that runs it sets them in the file system's own way.
#include <cstdio>
#include <cstring>

#include "tests/repair/linux_stick_writer.h"

namespace {

const struct {
  const char* name;
  const StickLayout* layout;
} VARIANTS[] = {{"worm", &WORM_STICK}, {"folder", &FOLDER_STICK}, {"android", &ANDROID_STICK}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: linux_worm_stick worm|folder|android FOLDER\n");
    return 2;
  }
  for (const auto& variant : VARIANTS) {
    if (std::strcmp(argv[1], variant.name) != 0) continue;
    if (!WriteLinuxStick(argv[2], *variant.layout)) {
      std::perror("linux_worm_stick");
      return 1;
    }
    for (const StickEntry& entry : variant.layout->entries) {
      if (entry.attributes) std::printf("%x\t%s\n", entry.attributes, LinuxStickPath(entry.path).c_str());
    }
    return 0;
  }
  std::fprintf(stderr, "linux_worm_stick: no variant %s\n", argv[1]);
  return 2;
}
