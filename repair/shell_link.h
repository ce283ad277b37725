// Reading a shortcut (.lnk) file from its bytes, in the documented Shell Link
// binary format, as the shell reads it: the header, the link target ID list
// (the path it names, when it names one), the link info with the local base
// path, the string data, and the extra data block that names an
// environment-variable target. Platform-free; the only platform piece is
// the ANSI decoding of text/ansi.h.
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
};

// Fills link from the size bytes at data; false when they are no valid
// shortcut or are cut short before the end of their strings, with link then
// holding whatever was read before. Extra data cut short or malformed ends
// the reading without refusing the file. Never reads outside [data, data + size).
bool ParseShellLink(const unsigned char* data, std::size_t size, ShellLink* link);
inline bool ParseShellLink(const std::string& bytes, ShellLink* link) {
  return ParseShellLink((const unsigned char*)bytes.data(), bytes.size(), link);
}
