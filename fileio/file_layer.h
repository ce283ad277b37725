// The file layer that the core works over: a handful of plain operations
// with UTF-8 names, one table of failure causes and their texts. A layer is
// a table of function pointers, so that tests can put a fault-injecting one
// in front of the platform's.
// A path is "L:/rest" for a place on drive L (what the window uses), or a
// path of the system's own (a directory given on the command line); '/' and
// '\' both separate its parts. Every operation takes its path the same way:
// on Windows it becomes the system's long form (\\?\ and the full path) where
// it enters the layer, so that roots of any length the system accepts work
// and a directory named like a reserved device (Con) is that directory; and
// no operation ever raises the system's "insert a disk" or error box.
// Names are UTF-8; on Windows, where a name is any sequence of UTF-16 units,
// WTF-8 (text/wtf8.h), so that a name with a lone surrogate listed here
// reaches the system unchanged when it is given back.
// Links are never followed at the entry an operation names: a symbolic
// link, junction or other reparse point is listed as a link (neither file
// nor directory), and every operation that opens, writes, deletes or marks
// an entry acts on the entry itself or fails with FE_LINK; only deleteFile
// takes a link away, the link itself. Listing a directory follows the path
// as given: callers see from the listing of its parent whether it is a link.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/languages.h"

// Every distinct cause of a failed file operation. FE_OK is no failure.
enum FileError {
  FE_OK = 0,
  FE_EXISTS,           // a file or directory of that name is already there
  FE_NOT_READY,        // the drive has nothing behind it or is not ready
  FE_DISK_FULL,
  FE_ACCESS_DENIED,
  FE_NOT_FOUND,        // the file itself is missing
  FE_PATH_NOT_FOUND,   // a directory on the way is missing
  FE_WRITE_PROTECTED,  // the medium is read-only
  FE_SHARING,          // another handle holds the file
  FE_INVALID_NAME,
  FE_LINK,             // the entry is a link (or reached through one): not followed
  FE_IO,               // any other cause
  FE_CAUSE_COUNT
};

// Short Chinese description of a failure; never empty, also for values
// outside the enum (they read as the generic I/O failure).
const char* FileErrorText(FileError cause);
// The same in each language of the programs (Simplified Chinese is the above).
const char* FileErrorTextIn(TextLanguage language, FileError cause);

// Attribute bits as the system keeps them (FILE_ATTRIBUTE_*).
const std::uint32_t ATTRIBUTE_READ_ONLY = 0x1;
const std::uint32_t ATTRIBUTE_HIDDEN = 0x2;
const std::uint32_t ATTRIBUTE_SYSTEM = 0x4;

// One entry of a directory listing.
struct DirEntry {
  std::string name;         // UTF-8 (WTF-8 on Windows)
  bool isDirectory;         // a directory itself, never a link to one
  std::uint32_t attributes; // the system's attribute bits (Win32 FILE_ATTRIBUTE_*); 0 on POSIX
  bool isLink = false;      // a symbolic link, junction or other reparse point, whatever it leads to
};

// What an operation gives back: the cause, and the system's own code for it
// (GetLastError or errno; 0 when there is none). It reads as its cause
// wherever a FileError is wanted.
struct FileResult {
  FileError cause;
  unsigned long systemCode;
  FileResult(FileError cause = FE_OK, unsigned long systemCode = 0)
      : cause(cause), systemCode(systemCode) {}
  operator FileError() const { return cause; }
};

// Opaque handle of an open output file; NO_FILE when none is open.
typedef std::intptr_t FileHandle;
const FileHandle NO_FILE = -1;

struct FileLayer {
  // Creates one directory; fails with FE_EXISTS when anything of that name is there.
  FileResult (*makeDirectory)(const std::string& path);
  // Opens a file for text output, creating it or truncating it to zero length;
  // a link under that name fails with FE_LINK, and nothing is written through it.
  FileResult (*openTextOutput)(const std::string& path, FileHandle* file);
  // Writes one line: the text in the system's ANSI code page, then CR LF,
  // straight through to the system (no buffering of our own).
  FileResult (*writeLine)(FileHandle file, const std::string& text);
  // Closes the file, after flushing it so that late write failures show here.
  FileResult (*closeFile)(FileHandle file);
  // Deletes one file by name, also one marked read-only, hidden or system, or
  // one link, whatever it leads to (the link itself, never its target); never
  // touches a directory. Another handle holding the file is waited out a short
  // moment before the deletion counts as failed. A failed deletion leaves the
  // file as it was; a link that cannot be taken away by itself fails with FE_LINK.
  FileResult (*deleteFile)(const std::string& path);
  // Removes one empty directory; a directory named like a reserved device
  // (Con) is removed as the directory it is; a link fails with FE_LINK.
  FileResult (*removeDirectory)(const std::string& path);
  // The entries of a directory, without "." and "..", in the system's order.
  // Never raises a system "insert a disk" box for an empty drive.
  FileResult (*listDirectory)(const std::string& path, std::vector<DirEntry>* entries);
  // Sets the system's attribute bits of a file or directory (Win32
  // FILE_ATTRIBUTE_*); where the system keeps none, only 0 is accepted. A link
  // fails with FE_LINK: neither it nor its target changes.
  FileResult (*setAttributes)(const std::string& path, std::uint32_t attributes);
  // Reads a whole file of at most limit bytes; a longer file is FE_IO, a link
  // FE_LINK, anything but a plain file (a device, a pipe) FE_ACCESS_DENIED.
  FileResult (*readFile)(const std::string& path, std::size_t limit, std::string* bytes);
};

// The platform's own layer: wide-character Win32 on Windows, POSIX elsewhere
// (where "L:" is no drive: it is a relative name like any other).
extern const FileLayer PlatformFileLayer;

// The layer in use; the platform's unless a test put another in front.
const FileLayer& ActiveFileLayer();
// Puts a layer in front of the platform's; null goes back to the platform's.
void UseFileLayer(const FileLayer* layer);
