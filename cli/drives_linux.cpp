// Removable and USB file systems from the mount table and /sys/block.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "cli/drives.h"
#include "cli/linux_mounts.h"

namespace {

const char DEV_PREFIX[] = "/dev/";
const char USB_BUS[] = "/usb";

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// stat follows links, so a link whose target is gone counts as absent.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Empty when the path cannot be resolved, for instance because it does not exist.
std::string Resolved(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string FirstLine(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string();
  std::string text = ReadWholeText(fd);
  close(fd);
  // Without a newline find gives npos, and substr then keeps the whole text.
  return text.substr(0, text.find('\n'));
}

// The disk of a block device: itself, or the disk that holds it as a
// partition (/sys/block/<disk>/<partition>).
std::string DiskOf(const std::string& device, const std::string& sysBlock) {
  // A whole disk has its own entry here. For sdb1 there is none, so the loop below tries each disk
  // until sdb/sdb1 exists and returns "sdb"; an empty result means no disk was found.
  if (Exists(sysBlock + "/" + device)) return device;
  std::string disk;
  DIR* dir = opendir(sysBlock.c_str());
  if (!dir) return disk;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name[0] != '.' && Exists(sysBlock + "/" + name + "/" + device)) {
      disk = name;
      break;
    }
  }
  closedir(dir);
  return disk;
}

}  // namespace

std::vector<MountEntry> ParseMounts(const std::string& text) {
  std::vector<MountEntry> mounts;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    MountEntry entry;
    // Lines with fewer than three fields are dropped. Splitting comes before unescaping because
    // the mount table writes a space within a path as \040; unescaped first, such a path would
    // break into two fields.
    if (fields >> entry.source >> entry.point >> entry.type)
      mounts.push_back(MountEntry{UnescapedMountField(entry.source), UnescapedMountField(entry.point), entry.type});
  }
  return mounts;
}

bool IsRemovableDevice(const std::string& source, const std::string& sysBlock) {
  // Sources such as tmpfs or proc name no device and are turned down before sysfs is read.
  if (source.compare(0, sizeof DEV_PREFIX - 1, DEV_PREFIX) != 0) return false;
  // /dev/disk/by-label/STICK and the like lead to the device itself.
  std::string device = Resolved(source);
  // When the path does not resolve, the name in the mount table still serves: /dev/sdb1 gives
  // "sdb1".
  device = BaseName(device.empty() ? source : device);
  std::string disk = DiskOf(device, sysBlock);
  if (disk.empty()) return false;
  if (FirstLine(sysBlock + "/" + disk + "/removable") == "1") return true;
  // USB hard disks usually report 0 in removable, so the bus is looked for too: the disk's entry
  // is a link whose resolved path runs through a part such as /usb1/ for a USB device.
  return Resolved(sysBlock + "/" + disk).find(USB_BUS) != std::string::npos;
}

std::vector<std::string> RemovableMountPoints(const std::string& mountsText,
                                              const std::string& sysBlock) {
  std::vector<std::string> points;
  for (const MountEntry& entry : ParseMounts(mountsText)) {
    // A point mounted over again is listed once, and its device read once.
    if (std::find(points.begin(), points.end(), entry.point) != points.end()) continue;
    if (IsRemovableDevice(entry.source, sysBlock)) points.push_back(entry.point);
  }
  return points;
}

// A variable set to nothing counts as unset.
std::string MountsPath() {
  const char* given = getenv("QUELLIBOR_MOUNTS");
  return given && *given ? given : "/proc/self/mounts";
}

std::string SysBlockPath() {
  const char* given = getenv("QUELLIBOR_SYS_BLOCK");
  return given && *given ? given : "/sys/block";
}

// The choice makes no difference here: both give the removable and USB mounts. A mount table that
// cannot be opened gives an empty list, which a caller cannot tell from having no such drives.
std::vector<Target> DiscoverDrives(DriveChoice) {
  std::vector<Target> targets;
  int fd = open(MountsPath().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return targets;
  std::string text = ReadWholeText(fd);
  close(fd);
  for (const std::string& point : RemovableMountPoints(text, SysBlockPath()))
    targets.push_back(DirectoryTarget(point));
  return targets;
}
