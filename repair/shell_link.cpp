// Every read goes through a bounded cursor over the caller's bytes. A size
// or offset that points outside them before the strings end makes the whole
// file no shortcut; inside the ID list it leaves the target unknown, and
// in the extra data after the strings it ends the reading there.
#include "repair/shell_link.h"

#include <cstring>

#include "text/ansi.h"
#include "text/utf8.h"

namespace {

const std::uint32_t HEADER_SIZE = 0x4C;
const unsigned char LINK_CLSID[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
const std::size_t HEADER_FLAGS_OFFSET = 0x14;
const std::size_t HEADER_ATTRIBUTES_OFFSET = 0x18;

// Link info: a header of at least 0x1C bytes; from 0x24 on it also holds
// the offsets of the Unicode paths.
const std::uint32_t LINK_INFO_MIN_HEADER = 0x1C;
const std::uint32_t LINK_INFO_UNICODE_HEADER = 0x24;
const std::uint32_t LINK_INFO_HAS_VOLUME_AND_BASE_PATH = 0x1;
const std::uint32_t VOLUME_ID_MIN_SIZE = 0x10;

// Extra data: blocks of size and signature, ended by a size below 4 (the
// terminal block) or by anything that is no whole block.
const std::uint32_t EXTRA_BLOCK_MIN_SIZE = 8;
const std::uint32_t ENVIRONMENT_BLOCK_SIGNATURE = 0xA0000001;
const std::uint32_t ENVIRONMENT_BLOCK_SIZE = 0x314;
const std::size_t ENVIRONMENT_ANSI_BYTES = 260;
const std::size_t ENVIRONMENT_UNICODE_BYTES = 520;

// The string data fields in file order. The shell reads the limited ones
// to at most SHELL_STRING_LIMIT characters, whatever their count says, and
// reads the next field right after those.
const struct {
  std::uint32_t flag;
  bool limited;
} STRING_FIELDS[] = {{SLF_HAS_NAME, true},       {SLF_HAS_RELATIVE_PATH, true},
                     {SLF_HAS_WORKING_DIR, true}, {SLF_HAS_ARGUMENTS, false},
                     {SLF_HAS_ICON_LOCATION, false}};

// Shell items of the target ID list: each a size that counts itself, then
// its type. A path is a root item naming My Computer, a volume item, then a
// file entry item per path part; the type's high bits tell the kind.
const std::size_t ITEM_HEADER = 3;
const unsigned ITEM_KIND_MASK = 0x70;
const unsigned ROOT_FOLDER_ITEM = 0x1F;
const std::size_t ROOT_FOLDER_CLSID_OFFSET = 4;
const unsigned char MY_COMPUTER_CLSID[16] = {0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10,
                                             0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};
const unsigned VOLUME_ITEM_KIND = 0x20;
const std::size_t VOLUME_NAME_OFFSET = 3;  // the drive as `C:\`
const unsigned FILE_ENTRY_KIND = 0x30;
const unsigned FILE_ENTRY_UNICODE = 0x04;    // its primary name in UTF-16
const std::size_t FILE_ENTRY_NAME_OFFSET = 14;  // after size, type, file size, time, attributes
// Extension blocks after a file entry's primary name: size, version and
// signature, then the block's data, its last two bytes its offset in the item.
const std::size_t EXTENSION_HEADER = 8;
const std::uint32_t FILE_ENTRY_EXTENSION_SIGNATURE = 0xBEEF0004;
const std::size_t EXTENSION_TRAILER = 2;
// Where the long name of a 0xBEEF0004 block starts, by the block's version
// (3 XP, 7 Vista, 8 Windows 7, 9 later): each adds fields before it.
const struct {
  std::uint32_t version;
  std::size_t offset;
} LONG_NAME_OFFSETS[] = {{9, 0x2E}, {8, 0x2A}, {7, 0x26}, {3, 0x14}};

struct Bytes {
  const unsigned char* data;
  std::size_t size;
};

bool Has(const Bytes& bytes, std::size_t offset, std::size_t count) {
  return offset <= bytes.size && count <= bytes.size - offset;
}

std::uint32_t U16At(const Bytes& bytes, std::size_t offset) {
  return bytes.data[offset] | (bytes.data[offset + 1] << 8);
}

std::uint32_t U32At(const Bytes& bytes, std::size_t offset) {
  return (std::uint32_t)bytes.data[offset] | ((std::uint32_t)bytes.data[offset + 1] << 8) |
         ((std::uint32_t)bytes.data[offset + 2] << 16) | ((std::uint32_t)bytes.data[offset + 3] << 24);
}

const std::uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

// count UTF-16LE units at offset, known to be inside bytes; a lone
// surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const Bytes& bytes, std::size_t offset, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t unit = U16At(bytes, offset + 2 * i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count) {
      std::uint32_t next = U16At(bytes, offset + 2 * (i + 1));
      if (next >= 0xDC00 && next <= 0xDFFF) {
        AppendUtf8(&out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(&out, unit >= 0xD800 && unit <= 0xDFFF ? REPLACEMENT_CHARACTER : unit);
  }
  return out;
}

// A NUL-terminated ANSI string that starts at offset and ends before end;
// *after gets the offset past its NUL.
bool AnsiStringAt(const Bytes& bytes, std::size_t offset, std::size_t end, std::string* out,
                  std::size_t* after = nullptr) {
  if (offset >= end) return false;
  const void* nul = std::memchr(bytes.data + offset, 0, end - offset);
  if (!nul) return false;
  std::size_t length = (const unsigned char*)nul - (bytes.data + offset);
  *out = Utf8FromAnsi(std::string((const char*)bytes.data + offset, length));
  if (after) *after = offset + length + 1;
  return true;
}

// A NUL-terminated UTF-16LE string that starts at offset and ends before end.
bool UnicodeStringAt(const Bytes& bytes, std::size_t offset, std::size_t end, std::string* out,
                     std::size_t* after = nullptr) {
  for (std::size_t at = offset; at < end && end - at >= 2; at += 2) {
    if (U16At(bytes, at) == 0) {
      *out = Utf16ToUtf8(bytes, offset, (at - offset) / 2);
      if (after) *after = at + 2;
      return true;
    }
  }
  return false;
}

bool ReadHeader(const Bytes& bytes, ShellLink* link) {
  if (!Has(bytes, 0, HEADER_SIZE) || U32At(bytes, 0) != HEADER_SIZE ||
      std::memcmp(bytes.data + 4, LINK_CLSID, sizeof LINK_CLSID) != 0)
    return false;
  link->flags = U32At(bytes, HEADER_FLAGS_OFFSET);
  link->targetAttributes = U32At(bytes, HEADER_ATTRIBUTES_OFFSET);
  return true;
}

// The next shell item of the list at *at, bounded by its own size; an item
// of size 0 ends the list. False when a size runs past the list.
bool NextItem(const Bytes& list, std::size_t* at, Bytes* item) {
  if (!Has(list, *at, 2)) return false;
  std::size_t size = U16At(list, *at);
  if (size == 0) {
    *item = Bytes{list.data + *at, 0};
    return true;
  }
  if (size < ITEM_HEADER || !Has(list, *at, size)) return false;
  *item = Bytes{list.data + *at, size};
  *at += size;
  return true;
}

unsigned ItemType(const Bytes& item) { return item.data[2]; }

bool IsMyComputer(const Bytes& item) {
  return ItemType(item) == ROOT_FOLDER_ITEM && Has(item, ROOT_FOLDER_CLSID_OFFSET, sizeof MY_COMPUTER_CLSID) &&
         std::memcmp(item.data + ROOT_FOLDER_CLSID_OFFSET, MY_COMPUTER_CLSID, sizeof MY_COMPUTER_CLSID) == 0;
}

// The drive of a volume item, `C:\`, in any of the kind's variants.
bool VolumePath(const Bytes& item, std::string* path) {
  if ((ItemType(item) & ITEM_KIND_MASK) != VOLUME_ITEM_KIND || !Has(item, VOLUME_NAME_OFFSET, 4))
    return false;
  const unsigned char* name = item.data + VOLUME_NAME_OFFSET;
  unsigned char letter = name[0] & ~0x20;
  if (letter < 'A' || letter > 'Z' || name[1] != ':' || name[2] != '\\' || name[3] != 0) return false;
  *path = std::string((const char*)name, 3);
  return true;
}

// The long name of a 0xBEEF0004 block, which starts where its version puts
// it and ends before the block's trailing offset; empty for versions
// before 3, which have none. False when it is not ended inside the block.
bool ExtensionLongName(const Bytes& block, std::string* name) {
  std::uint32_t version = U16At(block, 2);
  for (const auto& layout : LONG_NAME_OFFSETS) {
    if (version < layout.version) continue;
    if (block.size < layout.offset + EXTENSION_TRAILER) return false;
    return UnicodeStringAt(block, layout.offset, block.size - EXTENSION_TRAILER, name);
  }
  return true;
}

// The name of a file entry item: the long one of its 0xBEEF0004 block when
// it has one, else its primary (8.3) name. False for a malformed item.
bool FileEntryName(const Bytes& item, std::string* name) {
  unsigned type = ItemType(item);
  if ((type & ITEM_KIND_MASK) != FILE_ENTRY_KIND) return false;
  std::size_t after = 0;
  bool named = (type & FILE_ENTRY_UNICODE)
                   ? UnicodeStringAt(item, FILE_ENTRY_NAME_OFFSET, item.size, name, &after)
                   : AnsiStringAt(item, FILE_ENTRY_NAME_OFFSET, item.size, name, &after);
  if (!named) return false;
  // Extension blocks start at the next even offset; a rest too small for
  // one is padding.
  for (std::size_t at = after + (after % 2); Has(item, at, EXTENSION_HEADER);) {
    std::size_t size = U16At(item, at);
    if (size == 0) break;
    if (size < EXTENSION_HEADER || !Has(item, at, size)) return false;
    Bytes block{item.data + at, size};
    if (U32At(block, 4) == FILE_ENTRY_EXTENSION_SIGNATURE) {
      std::string longName;
      if (!ExtensionLongName(block, &longName)) return false;
      if (!longName.empty()) *name = longName;
      break;
    }
    at += size;
  }
  return !name->empty() && *name != "." && *name != ".." && name->find_first_of("\\/") == std::string::npos;
}

// The path that the items of the list name, or empty: My Computer, a
// volume, then file entries. Any other item, a malformed one or a list
// without its terminal item leaves it unknown.
std::string IdListPath(const Bytes& list) {
  std::size_t at = 0;
  Bytes item;
  if (!NextItem(list, &at, &item) || item.size == 0 || !IsMyComputer(item)) return std::string();
  std::string path;
  if (!NextItem(list, &at, &item) || item.size == 0 || !VolumePath(item, &path)) return std::string();
  for (bool first = true;; first = false) {
    if (!NextItem(list, &at, &item)) return std::string();
    if (item.size == 0) return path;
    std::string name;
    if (!FileEntryName(item, &name)) return std::string();
    path += (first ? "" : "\\") + name;
  }
}

bool ReadTargetIdList(const Bytes& bytes, std::size_t* at, ShellLink* link) {
  if (!Has(bytes, *at, 2)) return false;
  std::size_t listSize = U16At(bytes, *at);
  if (!Has(bytes, *at + 2, listSize)) return false;
  link->idListPath = IdListPath(Bytes{bytes.data + *at + 2, listSize});
  *at += 2 + listSize;
  return true;
}

// The local base path, joined with the common path suffix; the Unicode
// forms where the header has them and they are set.
bool ReadLinkInfo(const Bytes& bytes, std::size_t* at, ShellLink* link) {
  std::size_t start = *at;
  if (!Has(bytes, start, LINK_INFO_MIN_HEADER)) return false;
  std::uint32_t infoSize = U32At(bytes, start);
  std::uint32_t headerSize = U32At(bytes, start + 4);
  if (headerSize < LINK_INFO_MIN_HEADER || headerSize > infoSize || !Has(bytes, start, infoSize))
    return false;
  Bytes info{bytes.data + start, infoSize};
  std::uint32_t infoFlags = U32At(info, 8);
  std::uint32_t volumeOffset = U32At(info, 12);
  std::uint32_t baseOffset = U32At(info, 16);
  std::uint32_t suffixOffset = U32At(info, 24);
  bool unicode = headerSize >= LINK_INFO_UNICODE_HEADER;
  std::uint32_t baseOffsetUnicode = unicode ? U32At(info, 28) : 0;
  std::uint32_t suffixOffsetUnicode = unicode ? U32At(info, 32) : 0;

  std::string base, suffix;
  if (infoFlags & LINK_INFO_HAS_VOLUME_AND_BASE_PATH) {
    if (volumeOffset < headerSize || !Has(info, volumeOffset, 4)) return false;
    std::uint32_t volumeSize = U32At(info, volumeOffset);
    if (volumeSize < VOLUME_ID_MIN_SIZE || !Has(info, volumeOffset, volumeSize)) return false;
    if (baseOffset < headerSize || !AnsiStringAt(info, baseOffset, infoSize, &base)) return false;
    if (baseOffsetUnicode != 0) {
      if (baseOffsetUnicode < headerSize || !UnicodeStringAt(info, baseOffsetUnicode, infoSize, &base))
        return false;
    }
  }
  // The suffix is optional in practice: an offset of 0 means none.
  if (suffixOffset != 0) {
    if (suffixOffset < headerSize || !AnsiStringAt(info, suffixOffset, infoSize, &suffix))
      return false;
  }
  if (suffixOffsetUnicode != 0) {
    if (suffixOffsetUnicode < headerSize ||
        !UnicodeStringAt(info, suffixOffsetUnicode, infoSize, &suffix))
      return false;
  }
  link->localBasePath = base + suffix;
  *at = start + infoSize;
  return true;
}

// A counted string; with limited, *overLimit tells a count over the
// shell's limit, and the shell's reading takes at most that many
// characters, the next field following them.
bool ReadCountedString(const Bytes& bytes, std::size_t* at, bool unicode, bool limited,
                       StringReading reading, std::string* out, bool* overLimit) {
  if (!Has(bytes, *at, 2)) return false;
  std::size_t count = U16At(bytes, *at);
  if (limited && count > SHELL_STRING_LIMIT) {
    *overLimit = true;
    if (reading == SR_SHELL) count = SHELL_STRING_LIMIT;
  }
  std::size_t byteCount = unicode ? 2 * count : count;
  if (!Has(bytes, *at + 2, byteCount)) return false;
  // Some writers count a closing NUL too; nothing after a NUL is text.
  std::size_t textCount = 0;
  while (textCount < count &&
         (unicode ? U16At(bytes, *at + 2 + 2 * textCount) : bytes.data[*at + 2 + textCount]) != 0)
    ++textCount;
  *out = unicode ? Utf16ToUtf8(bytes, *at + 2, textCount)
                 : Utf8FromAnsi(std::string((const char*)bytes.data + *at + 2, textCount));
  *at += 2 + byteCount;
  return true;
}

std::string* StringField(ShellLink* link, std::uint32_t flag) {
  switch (flag) {
    case SLF_HAS_NAME: return &link->name;
    case SLF_HAS_RELATIVE_PATH: return &link->relativePath;
    case SLF_HAS_WORKING_DIR: return &link->workingDir;
    case SLF_HAS_ARGUMENTS: return &link->arguments;
    default: return &link->iconLocation;
  }
}

// A fixed-size, NUL-padded text field of the environment block.
void ReadEnvironmentBlock(const Bytes& block, ShellLink* link) {
  std::size_t ansiAt = EXTRA_BLOCK_MIN_SIZE;
  std::size_t unicodeAt = ansiAt + ENVIRONMENT_ANSI_BYTES;
  if (UnicodeStringAt(block, unicodeAt, unicodeAt + ENVIRONMENT_UNICODE_BYTES,
                      &link->environmentTarget) &&
      !link->environmentTarget.empty())
    return;
  if (!AnsiStringAt(block, ansiAt, ansiAt + ENVIRONMENT_ANSI_BYTES, &link->environmentTarget))
    link->environmentTarget.clear();
}

// Blocks to the terminal one; a file may also end right after its strings.
// A block cut short or malformed ends the reading: what came before stands.
void ReadExtraData(const Bytes& bytes, std::size_t at, ShellLink* link) {
  while (Has(bytes, at, 4)) {
    std::uint32_t blockSize = U32At(bytes, at);
    if (blockSize < EXTRA_BLOCK_MIN_SIZE || !Has(bytes, at, blockSize)) return;
    Bytes block{bytes.data + at, blockSize};
    if (U32At(block, 4) == ENVIRONMENT_BLOCK_SIGNATURE) {
      if (blockSize != ENVIRONMENT_BLOCK_SIZE) return;
      ReadEnvironmentBlock(block, link);
    }
    at += blockSize;
  }
}

}  // namespace

bool ParseShellLink(const unsigned char* data, std::size_t size, ShellLink* link, StringReading reading) {
  *link = ShellLink{};
  Bytes bytes{data, size};
  if (!data || !ReadHeader(bytes, link)) return false;
  std::size_t at = HEADER_SIZE;
  if ((link->flags & SLF_HAS_TARGET_ID_LIST) && !ReadTargetIdList(bytes, &at, link)) return false;
  if ((link->flags & SLF_HAS_LINK_INFO) && !ReadLinkInfo(bytes, &at, link)) return false;
  // The structure is there but is to be ignored.
  if (link->flags & SLF_FORCE_NO_LINK_INFO) link->localBasePath.clear();
  bool unicode = (link->flags & SLF_IS_UNICODE) != 0;
  for (const auto& field : STRING_FIELDS) {
    if ((link->flags & field.flag) &&
        !ReadCountedString(bytes, &at, unicode, field.limited, reading, StringField(link, field.flag),
                           &link->overLimit))
      return false;
  }
  ReadExtraData(bytes, at, link);
  return true;
}

int ShellLinkReadings(const std::string& bytes, ShellLink links[2]) {
  int filled = 0;
  if (ParseShellLink(bytes, &links[filled], SR_SHELL)) ++filled;
  // The shell's reading sets overLimit also when it failed after the field.
  bool differ = links[0].overLimit;
  if (differ && ParseShellLink(bytes, &links[filled], SR_BY_COUNT)) ++filled;
  return filled;
}
