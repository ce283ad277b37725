// The Linux file layer's hidden and system marks on FAT, through the seam of
// fileio/posix_marks.h: a vfat of the test's own under the real folders of a
// temporary directory, since the kernel running the tests may have none.
// fstatfs says vfat; the two FAT requests keep each entry's bits by its
// inode, as the kernel does (a folder's ATTR_DIR always in them). The
// inspection and repair run unchanged over the platform's layer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fileio/posix_marks.h"
#include "repair/worm_repair.h"
#include "tests/repair/linux_stick_writer.h"

namespace {

// The requests as the kernel numbers them: _IOR('r', 0x10, __u32) and _IOW('r', 0x11, __u32).
const unsigned long GET_REQUEST = 0x80047210;
const unsigned long SET_REQUEST = 0x40047211;
const std::uint32_t ATTR_DIRECTORY = 0x10, ATTR_ARCHIVE = 0x20;

typedef std::pair<dev_t, ino_t> Inode;

struct FakeFat {
  unsigned long magic = MSDOS_SUPER_MAGIC;
  std::map<Inode, std::uint32_t> bits;  // what was set; a new file has archive, a folder nothing
  std::vector<std::string> gotten, set;  // the paths of the descriptors asked, in order
  std::vector<unsigned long> otherRequests;
  std::string refusedPath;  // a set on this path fails with EPERM (no CAP_LINUX_IMMUTABLE)
  int xattrCalls = 0;
};
FakeFat* Fat = nullptr;

std::string PathOf(int fd) {
  char path[4096];
  ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
  return length > 0 ? std::string(path, (std::size_t)length) : std::string();
}

int FakeFstatfs(int fd, struct statfs* status) {
  if (fstatfs(fd, status) != 0) return -1;
  status->f_type = (__fsword_t)Fat->magic;
  return 0;
}

int FakeIoctl(int fd, unsigned long request, void* argument) {
  struct stat st;
  if (fstat(fd, &st) != 0) return -1;
  if (Fat->magic != MSDOS_SUPER_MAGIC || (request != GET_REQUEST && request != SET_REQUEST)) {
    Fat->otherRequests.push_back(request);
    errno = ENOTTY;
    return -1;
  }
  Inode inode{st.st_dev, st.st_ino};
  std::uint32_t folder = S_ISDIR(st.st_mode) ? ATTR_DIRECTORY : 0;
  std::uint32_t* value = (std::uint32_t*)argument;
  if (request == GET_REQUEST) {
    Fat->gotten.push_back(PathOf(fd));
    auto known = Fat->bits.find(inode);
    *value = (known == Fat->bits.end() ? (folder ? 0 : ATTR_ARCHIVE) : known->second) | folder;
    return 0;
  }
  if (PathOf(fd) == Fat->refusedPath) {
    errno = EPERM;
    return -1;
  }
  Fat->set.push_back(PathOf(fd));
  Fat->bits[inode] = *value | folder;
  return 0;
}

ssize_t FakeGetXattr(int, const char*, void*, size_t) {
  ++Fat->xattrCalls;
  errno = ENOTSUP;
  return -1;
}

int FakeSetXattr(int, const char*, const void*, size_t, int) {
  ++Fat->xattrCalls;
  errno = ENOTSUP;
  return -1;
}

const MarkCalls FAKE_FAT_CALLS = {FakeFstatfs, FakeIoctl, FakeGetXattr, FakeSetXattr};

class LinuxFatMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    char made[] = "/tmp/fat-marks.XXXXXX";
    ASSERT_NE(mkdtemp(made), nullptr);
    top = made;
    root = top + "/stick";
    outside = top + "/outside.vbs";
    ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
    ASSERT_TRUE(WriteStickFile(outside, "WScript.Echo \"not on the stick\"\r\n"));
    Fat = &fat;
    UseMarkCalls(&FAKE_FAT_CALLS);
  }
  void TearDown() override {
    UseMarkCalls(nullptr);
    Fat = nullptr;
    std::system(("rm -rf '" + top + "'").c_str());
  }

  // Writes the layout and marks its entries as the worm does.
  void Plug(const StickLayout& layout) {
    ASSERT_TRUE(WriteLinuxStick(root, layout));
    for (const StickEntry& entry : layout.entries) {
      if (entry.attributes) fat.bits[InodeOf(LinuxStickPath(entry.path))] = entry.attributes;
    }
  }

  Inode InodeOf(const std::string& below) const {
    struct stat st;
    EXPECT_EQ(lstat((root + "/" + below).c_str(), &st), 0) << below;
    return Inode{st.st_dev, st.st_ino};
  }

  // The bits that a GET request answers for the entry now.
  std::uint32_t BitsOf(const std::string& below) const {
    int fd = open((root + "/" + below).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    EXPECT_GE(fd, 0) << below;
    std::uint32_t value = 0;
    std::size_t asked = fat.gotten.size();
    EXPECT_EQ(FakeIoctl(fd, GET_REQUEST, &value), 0);
    fat.gotten.resize(asked);
    close(fd);
    return value;
  }

  bool Exists(const std::string& below) const {
    struct stat st;
    return lstat((root + "/" + below).c_str(), &st) == 0;
  }

  // Every entry of the layout with the bits it has now.
  std::map<std::string, std::uint32_t> Marks(const StickLayout& layout) const {
    std::map<std::string, std::uint32_t> marks;
    for (const StickEntry& entry : layout.entries) marks[LinuxStickPath(entry.path)] = BitsOf(LinuxStickPath(entry.path));
    return marks;
  }

  mutable FakeFat fat;
  std::string top, root, outside;
};

TEST_F(LinuxFatMarks, RepairClearsHiddenAndSystemThroughTheRequestsAndKeepsEveryOtherBit) {
  Plug(WORM_STICK);
  std::map<std::string, std::uint32_t> before = Marks(WORM_STICK);
  RepairOutcome outcome = RepairRoot(root, false);
  ASSERT_EQ(outcome.result, RP_REPAIRED) << outcome.cause.systemCode << " " << outcome.failedPath;
  EXPECT_EQ(Paths(outcome.findings.hidden), STICK_HIDDEN);
  EXPECT_EQ(Paths(outcome.findings.decoys), STICK_DECOYS);
  EXPECT_EQ(Paths(outcome.findings.payloads), STICK_PAYLOADS);
  EXPECT_EQ(outcome.deleted, STICK_DECOYS);
  for (const std::string& decoy : STICK_DECOYS) EXPECT_FALSE(Exists(decoy)) << decoy;
  std::set<std::string> shown(outcome.shownAgain.begin(), outcome.shownAgain.end());
  std::set<std::string> hiddenAndPayloads(STICK_HIDDEN.begin(), STICK_HIDDEN.end());
  hiddenAndPayloads.insert(STICK_PAYLOADS.begin(), STICK_PAYLOADS.end());
  EXPECT_EQ(shown, hiddenAndPayloads);
  // Exactly hidden and system go from what was shown; everything else keeps its bits.
  std::map<std::string, std::uint32_t> expected = before;
  for (const std::string& path : shown) expected[path] &= ~std::uint32_t(0x2 | 0x4);
  EXPECT_EQ(Marks(WORM_STICK), expected);
  EXPECT_EQ(expected["report.docx"], 0x1u | 0x20u);  // read-only and archive stay
  EXPECT_EQ(expected["Photos"], ATTR_DIRECTORY);
  EXPECT_EQ(expected["secret.txt"], 0x2u);  // hidden by its owner, no decoy: left
  // One request set each, on the entry itself; nothing else was asked.
  std::vector<std::string> setPaths;
  for (const std::string& path : outcome.shownAgain) setPaths.push_back(root + "/" + path);
  EXPECT_EQ(fat.set, setPaths);
  EXPECT_EQ(fat.otherRequests, std::vector<unsigned long>());
  EXPECT_EQ(fat.xattrCalls, 0);

  // A second run finds nothing and sets nothing.
  fat.set.clear();
  RepairOutcome again = RepairRoot(root, false);
  EXPECT_EQ(again.result, RP_CLEAN);
  EXPECT_TRUE(fat.set.empty());
}

TEST_F(LinuxFatMarks, DryRunReadsThroughTheRequestsAndSetsNothing) {
  Plug(FOLDER_STICK);
  std::map<std::string, std::uint32_t> before = Marks(FOLDER_STICK);
  RepairOutcome outcome = RepairRoot(root, true);
  ASSERT_EQ(outcome.result, RP_REPAIRED);
  EXPECT_EQ(Paths(outcome.findings.hidden), FOLDER_STICK_HIDDEN);
  EXPECT_EQ(Paths(outcome.findings.decoys), FOLDER_STICK_DECOYS);
  EXPECT_EQ(Paths(outcome.findings.payloads), FOLDER_STICK_PAYLOADS);
  EXPECT_EQ(outcome.blankNamed, std::vector<std::string>{STICK_NBSP});
  EXPECT_TRUE(fat.set.empty());
  EXPECT_EQ(Marks(FOLDER_STICK), before);
  for (const std::string& decoy : FOLDER_STICK_DECOYS) EXPECT_TRUE(Exists(decoy)) << decoy;
  // The listing asked every plain file and folder of the root, each through
  // a descriptor of its own.
  std::set<std::string> asked(fat.gotten.begin(), fat.gotten.end());
  for (const char* name : {"wsvc.dll", "run.vbs", "desktop.ini", STICK_NBSP, "KINGSTON.lnk"})
    EXPECT_EQ(asked.count(root + "/" + name), 1u) << name;
}

TEST_F(LinuxFatMarks, LinksAreNeverOpenedForTheirBits) {
  Plug(WORM_STICK);
  // A link to a file and one to a folder, both leading off the stick.
  ASSERT_EQ(symlink(outside.c_str(), (root + "/link.vbs").c_str()), 0);
  ASSERT_EQ(symlink(top.c_str(), (root + "/Away").c_str()), 0);
  fat.bits[InodeOf("../outside.vbs")] = 0x2 | 0x4;
  RepairOutcome outcome = RepairRoot(root, false);
  ASSERT_EQ(outcome.result, RP_REPAIRED);
  for (const std::vector<std::string>* paths : {&fat.gotten, &fat.set}) {
    for (const std::string& path : *paths) {
      EXPECT_TRUE(path == root || path.compare(0, root.size() + 1, root + "/") == 0) << path;
      EXPECT_NE(path, outside);
    }
  }
  EXPECT_EQ(fat.bits[InodeOf("../outside.vbs")], 0x2u | 0x4u);
}

TEST_F(LinuxFatMarks, ARefusedRequestFailsAtItsPathAfterTheDecoysWent) {
  Plug(WORM_STICK);
  fat.refusedPath = root + "/Photos";  // the kernel's answer without CAP_LINUX_IMMUTABLE
  RepairOutcome outcome = RepairRoot(root, false);
  EXPECT_EQ(outcome.result, RP_FAILED);
  EXPECT_EQ(outcome.cause.cause, FE_ACCESS_DENIED);
  EXPECT_EQ(outcome.cause.systemCode, (unsigned long)EPERM);
  EXPECT_EQ(outcome.failedPath, "Photos");
  EXPECT_EQ(outcome.deleted, STICK_DECOYS);
  EXPECT_EQ(BitsOf("Photos"), ATTR_DIRECTORY | 0x2 | 0x4);
}

// On a file system that keeps no marks the inspection looks at nothing and
// the repair changes nothing, with the file system's name.
TEST_F(LinuxFatMarks, WithoutMarksNothingIsAskedOrChanged) {
  Plug(WORM_STICK);
  fat.magic = EXFAT_SUPER_MAGIC;
  for (bool dryRun : {true, false}) {
    RepairOutcome outcome = RepairRoot(root, dryRun);
    EXPECT_EQ(outcome.result, RP_FAILED);
    EXPECT_FALSE(outcome.findings.unmarkedFileSystem.empty());
    EXPECT_TRUE(outcome.findings.decoys.empty());
    EXPECT_TRUE(outcome.deleted.empty());
    EXPECT_TRUE(outcome.shownAgain.empty());
  }
  for (const std::string& decoy : STICK_DECOYS) EXPECT_TRUE(Exists(decoy)) << decoy;
  EXPECT_TRUE(fat.gotten.empty());
  EXPECT_TRUE(fat.set.empty());
}

}  // namespace
