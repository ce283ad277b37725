// Attribute bits on Linux, where the stick's file system keeps them: NTFS
// (through ntfs-3g, or the kernel's ntfs3) in the extended attribute
// system.ntfs_attrib_be, four bytes big-endian; FAT through the kernel's
// vfat with FAT_IOCTL_GET_ATTRIBUTES and FAT_IOCTL_SET_ATTRIBUTES. Both
// hold Windows's own bits (FILE_ATTRIBUTE_*). Every read and write goes
// through a descriptor of the entry itself, which the file layer opened
// relative to its folder with O_NOFOLLOW: never a path.
// How a file system keeps them is told from the mount of an open folder:
// fstatfs's type, and for a FUSE mount (ntfs-3g and exfat-fuse alike)
// whether it answers for the attribute. For a file system that keeps none,
// the mount table (and, for a FUSE mount of a block device, the device's
// boot sector) names it for the user.
#pragma once
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

// The system calls of the attribute code, behind pointers so that a test
// can put a file system of its own under them (a vfat, which the kernel
// running the tests may not have).
struct MarkCalls {
  int (*fstatfs)(int fd, struct statfs* status);
  int (*ioctl)(int fd, unsigned long request, void* argument);
  ssize_t (*fgetxattr)(int fd, const char* name, void* value, size_t size);
  int (*fsetxattr)(int fd, const char* name, const void* value, size_t size, int flags);
};
extern const MarkCalls SYSTEM_MARK_CALLS;
// Puts calls in front of the system's; null goes back to the system's.
void UseMarkCalls(const MarkCalls* calls);

// NTFS's attribute, and the FAT requests, as the kernel's headers give them.
extern const char NTFS_ATTRIBUTE_NAME[];  // "system.ntfs_attrib_be"
extern const unsigned long FAT_GET_ATTRIBUTES_REQUEST;
extern const unsigned long FAT_SET_ATTRIBUTES_REQUEST;

enum MarkKeeping { MARKS_NONE, MARKS_NTFS, MARKS_FAT };

struct FileSystemMarks {
  MarkKeeping keeping;
  std::string name;  // of a file system that keeps none: "exfat", "ext4", ...
};

// How the file system of the open folder keeps attribute bits.
FileSystemMarks IdentifyFileSystem(int folder);
// The bits of the entry open as fd; 0 on success, else the errno.
int ReadMarks(MarkKeeping keeping, int fd, std::uint32_t* attributes);
int WriteMarks(MarkKeeping keeping, int fd, std::uint32_t attributes);
