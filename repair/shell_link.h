// Reading a shortcut (.lnk) file from its bytes, in the documented Shell Link
// binary format, as the shell reads it: the header, the link target ID list
// (the path it names, when it names one), the link info with the local base
// path, the string data, and the extra data block that names an
// environment-variable target. A string field longer than the shell reads
// can also be read whole, as other readers of the format do. Platform-free;
// the only platform piece is the ANSI decoding of text/ansi.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// LinkFlags bits that the parser reads.
enum ShellLinkFlag : std::uint32_t {
  SLF_HAS_TARGET_ID_LIST = 0x00000001,
  SLF_HAS_LINK_INFO = 0x00000002,
  SLF_HAS_NAME = 0x00000004,
  SLF_HAS_RELATIVE_PATH = 0x00000008,
  SLF_HAS_WORKING_DIR = 0x00000010,
  SLF_HAS_ARGUMENTS = 0x00000020,
  SLF_HAS_ICON_LOCATION = 0x00000040,
  SLF_IS_UNICODE = 0x00000080,
  SLF_FORCE_NO_LINK_INFO = 0x00000100,
  SLF_HAS_EXP_STRING = 0x00000200,
};

// How the string data's limited fields (description, relative path,
// working directory) are read when their count is over 260 characters.
// Both readings agree on every file whose counts are all 260 or below.
enum StringReading {
  SR_SHELL,     // at most 260 characters, the next field right after them, as the Windows shell reads
  SR_BY_COUNT   // each field whole by its count, as Wine's shell32 and the worm's own tools read and write
};
// The shell's bound on a limited field, in characters.
const std::size_t SHELL_STRING_LIMIT = 260;

// What a shortcut says, every text in UTF-8; a part the file does not carry
// is empty.
struct ShellLink {
  std::uint32_t flags;
  std::uint32_t targetAttributes;  // the target's attributes when the link was made
  std::string localBasePath;       // link info: local base path and common path suffix
  std::string name;                // description
  std::string relativePath;        // target relative to the shortcut's folder
  std::string workingDir;
  std::string arguments;
  std::string iconLocation;
  std::string environmentTarget;   // target with environment variables, as stored
  std::string idListPath;          // the target that the ID list names, when it is a path on a drive
                                   // (long names where the items carry them)
  bool overLimit = false;          // a limited field's count was over SHELL_STRING_LIMIT: the other
                                   // reading can differ from this one
};

// Fills link from the size bytes at data, reading the limited fields as
// reading says; false when they are no valid shortcut or are cut short
// before the end of their strings, with link then holding whatever was read
// before. Extra data cut short or malformed ends the reading without
// refusing the file. Never reads outside [data, data + size).
// The two readings read the same bytes the same way up to the first limited
// field whose count is over the limit; link->overLimit tells that such a
// field was met (also when the reading failed after it), and only then can
// the other reading give anything else.
bool ParseShellLink(const unsigned char* data, std::size_t size, ShellLink* link,
                    StringReading reading = SR_SHELL);
inline bool ParseShellLink(const std::string& bytes, ShellLink* link, StringReading reading = SR_SHELL) {
  return ParseShellLink((const unsigned char*)bytes.data(), bytes.size(), link, reading);
}

// Every reading of the bytes that a program may run: the shell's and, where
// a limited field is over the limit, the one by count too (a decoy by either
// is a decoy). Returns how many of links[0..1] were filled: 0 for no shortcut.
int ShellLinkReadings(const std::string& bytes, ShellLink links[2]);
