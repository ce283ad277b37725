// The Linux side of drive discovery: mounted file systems and the block
// devices behind them. Locations can be given, so that tests read copies.
#pragma once
#include <string>
#include <vector>

struct MountEntry {
  std::string source;  // "/dev/sdb1"
  std::string point;   // the mount point, octal escapes undone
  std::string type;
};

// The lines of /proc/self/mounts.
std::vector<MountEntry> ParseMounts(const std::string& text);
// A device under /dev whose disk (a partition's parent) is removable, or
// is reached through a USB bus, as sysBlock (/sys/block) tells.
bool IsRemovableDevice(const std::string& source, const std::string& sysBlock);
// The mount points of removable and USB file systems, in mount order, each
// once.
std::vector<std::string> RemovableMountPoints(const std::string& mountsText,
                                              const std::string& sysBlock);

// /proc/self/mounts and /sys/block, unless QUELLIBOR_MOUNTS and
// QUELLIBOR_SYS_BLOCK name other places.
std::string MountsPath();
std::string SysBlockPath();
// ReadWholeText: the whole of a file that stat cannot size (/proc files).
#include "fileio/mount_table.h"
