// Every read goes through a bounded cursor over the caller's bytes; a size
// or offset that points outside them makes the whole file no shortcut.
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

// Extra data: blocks of size and signature, ended by a size below 4.
const std::uint32_t EXTRA_BLOCK_MIN_SIZE = 8;
const std::uint32_t TERMINAL_BLOCK_LIMIT = 4;
const std::uint32_t ENVIRONMENT_BLOCK_SIGNATURE = 0xA0000001;
const std::uint32_t ENVIRONMENT_BLOCK_SIZE = 0x314;
const std::size_t ENVIRONMENT_ANSI_BYTES = 260;
const std::size_t ENVIRONMENT_UNICODE_BYTES = 520;

// The string data fields in file order.
const std::uint32_t STRING_FLAGS[] = {SLF_HAS_NAME, SLF_HAS_RELATIVE_PATH, SLF_HAS_WORKING_DIR,
                                      SLF_HAS_ARGUMENTS, SLF_HAS_ICON_LOCATION};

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

// A NUL-terminated ANSI string that starts at offset and ends before end.
bool AnsiStringAt(const Bytes& bytes, std::size_t offset, std::size_t end, std::string* out) {
  if (offset >= end) return false;
  const void* nul = std::memchr(bytes.data + offset, 0, end - offset);
  if (!nul) return false;
  std::size_t length = (const unsigned char*)nul - (bytes.data + offset);
  *out = Utf8FromAnsi(std::string((const char*)bytes.data + offset, length));
  return true;
}

// A NUL-terminated UTF-16LE string that starts at offset and ends before end.
bool UnicodeStringAt(const Bytes& bytes, std::size_t offset, std::size_t end, std::string* out) {
  for (std::size_t at = offset; at < end && end - at >= 2; at += 2) {
    if (U16At(bytes, at) == 0) {
      *out = Utf16ToUtf8(bytes, offset, (at - offset) / 2);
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

bool SkipTargetIdList(const Bytes& bytes, std::size_t* at) {
  if (!Has(bytes, *at, 2)) return false;
  std::size_t listSize = U16At(bytes, *at);
  if (!Has(bytes, *at + 2, listSize)) return false;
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

bool ReadCountedString(const Bytes& bytes, std::size_t* at, bool unicode, std::string* out) {
  if (!Has(bytes, *at, 2)) return false;
  std::size_t count = U16At(bytes, *at);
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
bool ReadExtraData(const Bytes& bytes, std::size_t at, ShellLink* link) {
  while (at < bytes.size) {
    if (!Has(bytes, at, 4)) return false;
    std::uint32_t blockSize = U32At(bytes, at);
    if (blockSize < TERMINAL_BLOCK_LIMIT) return true;
    if (blockSize < EXTRA_BLOCK_MIN_SIZE || !Has(bytes, at, blockSize)) return false;
    Bytes block{bytes.data + at, blockSize};
    if (U32At(block, 4) == ENVIRONMENT_BLOCK_SIGNATURE) {
      if (blockSize != ENVIRONMENT_BLOCK_SIZE) return false;
      ReadEnvironmentBlock(block, link);
    }
    at += blockSize;
  }
  return true;
}

}  // namespace

bool ParseShellLink(const unsigned char* data, std::size_t size, ShellLink* link) {
  *link = ShellLink{};
  Bytes bytes{data, size};
  if (!data || !ReadHeader(bytes, link)) return false;
  std::size_t at = HEADER_SIZE;
  if ((link->flags & SLF_HAS_TARGET_ID_LIST) && !SkipTargetIdList(bytes, &at)) return false;
  if ((link->flags & SLF_HAS_LINK_INFO) && !ReadLinkInfo(bytes, &at, link)) return false;
  // The structure is there but is to be ignored.
  if (link->flags & SLF_FORCE_NO_LINK_INFO) link->localBasePath.clear();
  bool unicode = (link->flags & SLF_IS_UNICODE) != 0;
  for (std::uint32_t flag : STRING_FLAGS) {
    if ((link->flags & flag) && !ReadCountedString(bytes, &at, unicode, StringField(link, flag)))
      return false;
  }
  return ReadExtraData(bytes, at, link);
}
