// The file layer that the core works over: one walk from a root by handles.
// A root is opened once per operation (immunize, remove, inspect, repair)
// and every entry below it is reached relative to the open folder it was
// listed in, with its name exactly as listed: never by a path string that
// the system would resolve again, rewrite (Win32 drops a trailing dot or
// space) or lead elsewhere once a folder on the way has been swapped for a
// link. A layer is a table of function pointers, so that tests can put a
// fault-injecting or an in-memory one in front of the platform's.
//
// The rules every layer keeps:
// - Only openRoot takes a path: "L:" for drive L (what the window uses), or
//   a directory of the system's own (given on the command line), followed
//   as given. On Windows it becomes the system's long form; no operation
//   ever raises the system's "insert a disk" or error box.
// - Every other operation takes an open folder and an entry of its
//   listing (or a new name). The entry is opened as itself, never what a
//   link leads to, and checked to be the one listed: its file id and its
//   kind (folder, file, link) must be what the listing said. Anything else
//   fails with FE_CHANGED, and nothing is done to it.
// - A link (symbolic link, junction, any reparse point) is never descended
//   into, written, read or marked; deleteFile takes a link itself away,
//   never its target.
// - New entries are created exclusively, inside the open folder.
// Names are UTF-8; on Windows, where a name is any sequence of UTF-16 units,
// WTF-8 (text/wtf8.h), so that a name with a lone surrogate listed here
// reaches the system unchanged when it is given back.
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
  FE_LINK,             // the entry is a link: not followed
  FE_IO,               // any other cause
  FE_CHANGED,          // what opened is not the entry listed: reached through a link, or swapped meanwhile
  FE_AMBIGUOUS,        // two entries differ only in case, and neither is spelled as asked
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
const std::uint32_t ATTRIBUTE_DIRECTORY = 0x10;

// Which entry of a volume an entry is: the file id and the volume, as the
// system tells them for a listing and for an open handle alike. All zero
// when the listing gave none (an in-memory layer may leave it so); the
// Windows layer leaves the volume 0 and tells another volume by the path
// an open ended at.
struct EntryId {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
};
inline bool operator==(const EntryId& a, const EntryId& b) { return a.volume == b.volume && a.file == b.file; }
inline bool operator!=(const EntryId& a, const EntryId& b) { return !(a == b); }

// One entry of a directory listing.
struct DirEntry {
  std::string name;         // UTF-8 (WTF-8 on Windows), exactly as listed
  bool isDirectory;         // a directory itself, never a link to one
  std::uint32_t attributes; // the system's attribute bits (Win32 FILE_ATTRIBUTE_*); 0 where none are kept
  bool isLink = false;      // a symbolic link, junction or other reparse point, whatever it leads to
  EntryId id = EntryId();   // what the listing said; every open of the entry is checked against it
};

// What an operation gives back: the cause, and the system's own code for it
// (a Win32 error, or errno; 0 when there is none). It reads as its cause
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
// Opaque handle of an open folder, verified to be the entry it was opened
// as; NO_FOLDER when none is open.
typedef std::intptr_t FolderHandle;
const FolderHandle NO_FOLDER = -1;

struct FileLayer {
  // Opens the root of one operation: "L:" or a directory path.
  FileResult (*openRoot)(const std::string& path, FolderHandle* root);
  void (*closeFolder)(FolderHandle folder);
  // The entries of the open folder, without "." and "..", in the system's
  // order, each with its id; read from the handle, not from a path.
  FileResult (*listFolder)(FolderHandle folder, std::vector<DirEntry>* entries);
  // Opens a listed directory (never a link) below the open folder.
  FileResult (*openFolder)(FolderHandle parent, const DirEntry& entry, FolderHandle* child);
  // Creates one directory inside the open folder, exclusively: FE_EXISTS when
  // anything of that name is there; a name that reads as a reserved device
  // (Con) makes that directory. *made (when given) gets it opened.
  FileResult (*makeFolder)(FolderHandle parent, const std::string& name, FolderHandle* made);
  // Creates a new file inside the open folder for text output, exclusively.
  FileResult (*createFile)(FolderHandle parent, const std::string& name, FileHandle* file);
  // Opens a listed plain file for text output and empties it; a file that
  // has more than one name (a hard link) is refused with FE_LINK, since
  // writing it would write wherever its other names are.
  FileResult (*rewriteFile)(FolderHandle parent, const DirEntry& entry, FileHandle* file);
  // Writes one line: the text in the system's ANSI code page, then CR LF,
  // straight through to the system (no buffering of our own).
  FileResult (*writeLine)(FileHandle file, const std::string& text);
  // Closes the file, after flushing it so that late write failures show here.
  FileResult (*closeFile)(FileHandle file);
  // Deletes a listed file, also one marked read-only, hidden or system, or a
  // listed link (the link itself, never its target); never a directory.
  // Another handle holding the file is waited out a short moment. A failed
  // deletion leaves the entry as it was; one that the system reports done
  // while the entry stays is a failure.
  FileResult (*deleteFile)(FolderHandle parent, const DirEntry& entry);
  // Removes a listed empty directory (a link fails with FE_LINK).
  FileResult (*removeFolder)(FolderHandle parent, const DirEntry& entry);
  // Sets the attribute bits of a listed file or directory; where the file
  // system keeps none (keepsAttributes), only 0 is accepted. A link fails with FE_LINK: neither it nor
  // its target changes.
  FileResult (*setAttributes)(FolderHandle parent, const DirEntry& entry, std::uint32_t attributes);
  // Reads a listed plain file from its start, at most limit bytes; *more
  // tells whether the file holds more than that. A link fails with FE_LINK,
  // anything but a plain file (a device, a pipe) with FE_ACCESS_DENIED.
  FileResult (*readFile)(FolderHandle parent, const DirEntry& entry, std::size_t limit, std::string* bytes,
                         bool* more);
  // Whether the file system of the open folder keeps the attribute bits
  // that listFolder gives and setAttributes sets, hidden and system among
  // them. Where it does not (exFAT through FUSE, ext4, ...), listings give
  // 0 and *fileSystem names it for the user ("exfat"). Null in a layer
  // whose file systems always keep them (Windows).
  bool (*keepsAttributes)(FolderHandle folder, std::string* fileSystem);
};

// The platform's own layer: NT calls relative to open handles on Windows,
// openat and its kin on POSIX (where "L:" is no drive: it is a relative
// name like any other).
extern const FileLayer PlatformFileLayer;

// The layer in use; the platform's unless a test put another in front.
const FileLayer& ActiveFileLayer();
// Puts a layer in front of the platform's; null goes back to the platform's.
void UseFileLayer(const FileLayer* layer);

// A folder closed when it goes out of scope, whatever the path out.
class OpenFolder {
 public:
  explicit OpenFolder(const FileLayer& files) : files_(files) {}
  ~OpenFolder() { Close(); }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  FolderHandle* Receive() {
    Close();
    return &handle_;
  }
  FolderHandle get() const { return handle_; }
  void Close() {
    if (handle_ != NO_FOLDER) files_.closeFolder(handle_);
    handle_ = NO_FOLDER;
  }

 private:
  const FileLayer& files_;
  FolderHandle handle_ = NO_FOLDER;
};
