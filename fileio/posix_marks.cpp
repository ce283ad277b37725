// Which file system keeps attribute bits, and reading and writing them.
#include "fileio/posix_marks.h"

#include "fileio/mount_table.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

const char NTFS_ATTRIBUTE_NAME[] = "system.ntfs_attrib_be";
const unsigned long FAT_GET_ATTRIBUTES_REQUEST = FAT_IOCTL_GET_ATTRIBUTES;
const unsigned long FAT_SET_ATTRIBUTES_REQUEST = FAT_IOCTL_SET_ATTRIBUTES;

namespace {

const std::size_t NTFS_ATTRIBUTE_BYTES = 4;
const char MOUNT_INFO[] = "/proc/self/mountinfo";
const char FUSE_TYPE[] = "fuse";        // "fuse", "fuseblk", "fuse.sshfs", ...
const char FUSE_BLOCK_TYPE[] = "fuseblk";
const std::size_t BOOT_SECTOR_BYTES = 512;

// Types of fstatfs (linux/magic.h; ntfs3's is the kernel driver's own).
const unsigned long MSDOS_MAGIC = 0x4d44;
const unsigned long FUSE_MAGIC = 0x65735546;
const unsigned long NTFS3_MAGIC = 0x7366746e;

// The name of a file system that the mount table does not tell, by its type.
const struct {
  unsigned long magic;
  const char* name;
} MAGIC_NAMES[] = {
    {0x2011BAB0, "exfat"}, {0xEF53, "ext4"},        {0x01021994, "tmpfs"}, {0x9123683E, "btrfs"},
    {0x58465342, "xfs"},   {0x794c7630, "overlay"}, {0x15013346, "udf"},   {0x9660, "iso9660"},
    {FUSE_MAGIC, "fuse"},
};

// Boot sectors name their file system at a fixed place: NTFS and exFAT in
// the OEM name, FAT in the file system type of its boot record.
const struct {
  std::size_t offset;
  const char* signature;
  const char* name;
} BOOT_SIGNATURES[] = {
    {3, "NTFS    ", "ntfs"}, {3, "EXFAT   ", "exfat"}, {82, "FAT32   ", "vfat"},
    {54, "FAT16   ", "vfat"}, {54, "FAT12   ", "vfat"},
};

int SystemIoctl(int fd, unsigned long request, void* argument) { return ioctl(fd, request, argument); }

const MarkCalls* Calls = &SYSTEM_MARK_CALLS;

struct MountLine {
  std::string type, source;
};

std::string WholeFile(const char* path) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string();
  std::string text = ReadWholeText(fd);
  close(fd);
  return text;
}

// The last mount of the device in /proc/self/mountinfo ("36 25 7:0 / /media/x rw - fuseblk /dev/loop0 rw"):
// its type and source.
MountLine MountOf(dev_t device) {
  MountLine found;
  std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  std::istringstream lines(WholeFile(MOUNT_INFO));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string id, parent, numbers, field;
    if (!(fields >> id >> parent >> numbers) || numbers != wanted) continue;
    while (fields >> field && field != "-") {}
    MountLine mount;
    if (fields >> mount.type >> mount.source) found = MountLine{mount.type, UnescapedMountField(mount.source)};
  }
  return found;
}

// What the boot sector of a mount's block device says it holds; only a
// block device that is the one mounted (its number that of the folder's
// file system) is read. "" when unknown.
std::string BootSectorName(const std::string& source, dev_t device) {
  int fd = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::string();
  struct stat status;
  char sector[BOOT_SECTOR_BYTES];
  bool read = fstat(fd, &status) == 0 && S_ISBLK(status.st_mode) && status.st_rdev == device &&
              pread(fd, sector, sizeof sector, 0) == (ssize_t)sizeof sector;
  close(fd);
  if (!read) return std::string();
  for (const auto& known : BOOT_SIGNATURES) {
    if (std::memcmp(sector + known.offset, known.signature, std::strlen(known.signature)) == 0) return known.name;
  }
  return std::string();
}

// The name of a file system that keeps no attributes, for the user.
std::string FileSystemName(int folder, unsigned long magic) {
  struct stat status;
  if (fstat(folder, &status) != 0) return "unknown";
  MountLine mount = MountOf(status.st_dev);
  std::string type = mount.type;
  if (type.compare(0, sizeof FUSE_TYPE - 1, FUSE_TYPE) == 0) {
    std::size_t dot = type.find('.');
    if (dot != std::string::npos) return type.substr(dot + 1);  // fuse.sshfs: its subtype
    std::string booted = type == FUSE_BLOCK_TYPE ? BootSectorName(mount.source, status.st_dev) : std::string();
    if (!booted.empty()) return booted;
  }
  if (!type.empty()) return type;
  for (const auto& known : MAGIC_NAMES) {
    if (known.magic == magic) return known.name;
  }
  return "unknown";
}

bool AnswersNtfsAttribute(int folder) {
  unsigned char bytes[NTFS_ATTRIBUTE_BYTES];
  return Calls->fgetxattr(folder, NTFS_ATTRIBUTE_NAME, bytes, sizeof bytes) == (ssize_t)sizeof bytes;
}

bool AnswersFatRequest(int folder) {
  std::uint32_t attributes;
  return Calls->ioctl(folder, FAT_GET_ATTRIBUTES_REQUEST, &attributes) == 0;
}

}  // namespace

const MarkCalls SYSTEM_MARK_CALLS = {fstatfs, SystemIoctl, fgetxattr, fsetxattr};

void UseMarkCalls(const MarkCalls* calls) { Calls = calls ? calls : &SYSTEM_MARK_CALLS; }

FileSystemMarks IdentifyFileSystem(int folder) {
  struct statfs status;
  if (Calls->fstatfs(folder, &status) != 0) return FileSystemMarks{MARKS_NONE, "unknown"};
  unsigned long magic = (unsigned long)status.f_type;
  // Whether the mount answers is what tells: vfat, and NTFS among the FUSE
  // mounts (exfat-fuse has no such attribute).
  if (magic == MSDOS_MAGIC && AnswersFatRequest(folder)) return FileSystemMarks{MARKS_FAT, std::string()};
  if ((magic == FUSE_MAGIC || magic == NTFS3_MAGIC) && AnswersNtfsAttribute(folder))
    return FileSystemMarks{MARKS_NTFS, std::string()};
  return FileSystemMarks{MARKS_NONE, FileSystemName(folder, magic)};
}

int ReadMarks(MarkKeeping keeping, int fd, std::uint32_t* attributes) {
  *attributes = 0;
  if (keeping == MARKS_FAT) {
    std::uint32_t value;
    if (Calls->ioctl(fd, FAT_GET_ATTRIBUTES_REQUEST, &value) != 0) return errno;
    *attributes = value;
    return 0;
  }
  if (keeping != MARKS_NTFS) return 0;
  unsigned char bytes[NTFS_ATTRIBUTE_BYTES];
  ssize_t got = Calls->fgetxattr(fd, NTFS_ATTRIBUTE_NAME, bytes, sizeof bytes);
  if (got < 0) return errno;
  if (got != (ssize_t)sizeof bytes) return EIO;
  *attributes = (std::uint32_t)bytes[0] << 24 | (std::uint32_t)bytes[1] << 16 | (std::uint32_t)bytes[2] << 8 | bytes[3];
  return 0;
}

int WriteMarks(MarkKeeping keeping, int fd, std::uint32_t attributes) {
  if (keeping == MARKS_FAT) {
    std::uint32_t value = attributes;
    return Calls->ioctl(fd, FAT_SET_ATTRIBUTES_REQUEST, &value) == 0 ? 0 : errno;
  }
  if (keeping != MARKS_NTFS) return attributes == 0 ? 0 : EPERM;
  unsigned char bytes[NTFS_ATTRIBUTE_BYTES] = {(unsigned char)(attributes >> 24), (unsigned char)(attributes >> 16),
                                               (unsigned char)(attributes >> 8), (unsigned char)attributes};
  return Calls->fsetxattr(fd, NTFS_ATTRIBUTE_NAME, bytes, sizeof bytes, 0) == 0 ? 0 : errno;
}
