// Builds shortcut bytes field by field for the parser tests, and remembers
// where each field starts, so that a test can cut a file inside any of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "repair/shell_link.h"

struct LinkRecipe {
  bool unicode = true;
  bool idList = false;           // an ID list of two small items
  std::vector<std::string> idItems;  // or an ID list of these shell items (IdListItem below)
  bool linkInfo = false;
  bool unicodeLinkInfo = false;  // a 0x24-byte link info header with the Unicode paths
  std::string localBasePath;     // ANSI bytes in the link info (and UTF-8 for the Unicode copy)
  std::string pathSuffix;
  const char* ansiBasePath = nullptr;  // the ANSI copy when it differs from the Unicode one
  std::uint32_t extraFlags = 0;        // more LinkFlags bits
  // Strings in file order: NAME, RELATIVE_PATH, WORKING_DIR, ARGUMENTS, ICON_LOCATION;
  // a null pointer leaves the field out.
  const char* strings[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  const char* environmentTarget = nullptr;  // an environment variables block
  bool terminalBlock = true;
  bool countNul = false;  // string counts take in a closing NUL, as Wine writes them
  // A count to write for a string instead of its own length (0: its own);
  // only the string's own characters follow it.
  std::uint32_t claimedCounts[5] = {0, 0, 0, 0, 0};
};

enum LinkStringIndex { LS_NAME, LS_RELATIVE_PATH, LS_WORKING_DIR, LS_ARGUMENTS, LS_ICON_LOCATION };

// A string of length characters that begins with start, padded with spaces.
inline std::string Padded(const std::string& start, std::size_t length) {
  std::string text = start;
  text.resize(length, ' ');
  return text;
}

inline void PutU16(std::string* out, std::uint32_t v) {
  *out += (char)(v & 0xFF);
  *out += (char)((v >> 8) & 0xFF);
}

inline void PutU32(std::string* out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// UTF-8 (valid, as the tests give it) to UTF-16LE units.
inline std::vector<std::uint16_t> Utf16Units(const std::string& utf8) {
  std::vector<std::uint16_t> units;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    std::uint32_t code;
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    code = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < n; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    i += n;
    if (code >= 0x10000) {
      code -= 0x10000;
      units.push_back((std::uint16_t)(0xD800 + (code >> 10)));
      units.push_back((std::uint16_t)(0xDC00 + (code & 0x3FF)));
    } else {
      units.push_back((std::uint16_t)code);
    }
  }
  return units;
}

inline void PutUtf16(std::string* out, const std::string& utf8, bool terminate) {
  for (std::uint16_t unit : Utf16Units(utf8)) PutU16(out, unit);
  if (terminate) PutU16(out, 0);
}

// Shell items, as the shell writes them into an ID list: a size of two
// bytes that counts itself, then the item's type and data.
inline std::string IdListItem(const std::string& body) {
  std::string item;
  PutU16(&item, (std::uint32_t)body.size() + 2);
  return item + body;
}

const unsigned char MY_COMPUTER_CLSID[16] = {0xE0, 0x4F, 0xD0, 0x20, 0xEA, 0x3A, 0x69, 0x10,
                                             0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};
const unsigned char CONTROL_PANEL_CLSID[16] = {0x20, 0x20, 0xEC, 0x21, 0xEA, 0x3A, 0x69, 0x10,
                                               0xA2, 0xDD, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D};

// A root item (type 0x1F): a sort index, then the folder's CLSID.
inline std::string RootFolderItem(const unsigned char* clsid) {
  return IdListItem(std::string("\x1F\x50", 2) + std::string((const char*)clsid, 16));
}

// A volume item: the drive as `C:\`, NUL-padded to the shell's 25 bytes.
inline std::string VolumeItem(const char* drive, unsigned char type = 0x2F) {
  std::string body(1, (char)type);
  body += drive;
  body.resize(23, '\0');
  return IdListItem(body);
}

// The 0xBEEF0004 extension block of a file entry, in the layout of its
// version (3: XP, 7: Vista, 8: 7, 9: 8 and later): times, the version's
// own fields, then the long name in UTF-16, and last the offset of the
// block in its item.
inline std::string FileEntryExtension(const std::string& longName, std::uint32_t version,
                                      std::uint32_t offsetInItem) {
  std::string block;
  PutU16(&block, version);
  PutU32(&block, 0xBEEF0004);
  PutU32(&block, 0x5A2B3496);  // created
  PutU32(&block, 0x5A2B3496);  // accessed
  const std::uint32_t nameOffset = version >= 9 ? 0x2E : version >= 8 ? 0x2A : version >= 7 ? 0x26 : 0x14;
  PutU16(&block, nameOffset);
  if (version >= 7) {
    PutU16(&block, 0);
    PutU32(&block, 0x0001F00D);  // file reference: entry
    PutU32(&block, 0x00010000);  //   and sequence
    block.append(8, '\0');
  }
  PutU16(&block, 0);  // no localized name
  if (version >= 9) PutU32(&block, 0);
  if (version >= 8) PutU32(&block, 0);
  PutUtf16(&block, longName, true);
  PutU16(&block, offsetInItem);
  std::string sized;
  PutU16(&sized, (std::uint32_t)block.size() + 2);
  return sized + block;
}

// A file entry item: 0x31 a directory, 0x32 a file; its 8.3 name in ANSI,
// padded to an even offset, and with a long name its 0xBEEF0004 block.
inline std::string FileEntryItem(bool directory, const std::string& shortName,
                                 const std::string& longName = std::string(), std::uint32_t version = 9) {
  std::string body(1, directory ? '\x31' : '\x32');
  body += '\0';
  PutU32(&body, directory ? 0 : 289792);  // file size
  PutU32(&body, 0x5A2B3496);              // modified, as a DOS date and time
  PutU16(&body, directory ? 0x10 : 0x20);
  body += shortName + '\0';
  if ((body.size() + 2) % 2) body += '\0';  // extension blocks start at an even offset of the item
  if (!longName.empty()) body += FileEntryExtension(longName, version, (std::uint32_t)body.size() + 2);
  return IdListItem(body);
}

// A file entry item whose primary name is in UTF-16 (type flag 0x04),
// without extension blocks.
inline std::string UnicodeFileEntryItem(bool directory, const std::string& name) {
  std::string body(1, directory ? '\x35' : '\x36');
  body += '\0';
  PutU32(&body, 0);
  PutU32(&body, 0x5A2B3496);
  PutU16(&body, directory ? 0x10 : 0x20);
  PutUtf16(&body, name, true);
  return IdListItem(body);
}

// The items of C:\Windows\System32\cmd.exe, with long names or the 8.3 ones alone.
inline std::vector<std::string> CmdExeItems(bool longNames, std::uint32_t version = 9) {
  return {RootFolderItem(MY_COMPUTER_CLSID), VolumeItem("C:\\"),
          FileEntryItem(true, "WINDOWS", longNames ? "Windows" : "", version),
          FileEntryItem(true, "SYSTEM32", longNames ? "System32" : "", version),
          FileEntryItem(false, "CMD.EXE", longNames ? "cmd.exe" : "", version)};
}

const std::uint32_t LINK_FLAG_FOR_STRING[5] = {SLF_HAS_NAME, SLF_HAS_RELATIVE_PATH, SLF_HAS_WORKING_DIR,
                                              SLF_HAS_ARGUMENTS, SLF_HAS_ICON_LOCATION};

inline std::string LinkInfoBytes(const LinkRecipe& recipe) {
  const std::uint32_t header = recipe.unicodeLinkInfo ? 0x24 : 0x1C;
  std::string volume;
  PutU32(&volume, 0x11);  // size: 16 bytes of fields and an empty label
  PutU32(&volume, 3);     // fixed drive
  PutU32(&volume, 0x1234ABCD);
  PutU32(&volume, 0x10);  // label offset
  volume += '\0';
  std::string tail = volume;
  std::uint32_t volumeOffset = header;
  std::uint32_t baseOffset = header + (std::uint32_t)tail.size();
  tail += std::string(recipe.ansiBasePath ? recipe.ansiBasePath : recipe.localBasePath.c_str()) + '\0';
  std::uint32_t suffixOffset = header + (std::uint32_t)tail.size();
  tail += recipe.pathSuffix + '\0';
  std::uint32_t baseUnicode = 0, suffixUnicode = 0;
  if (recipe.unicodeLinkInfo) {
    if (tail.size() % 2) tail += '\0';
    baseUnicode = header + (std::uint32_t)tail.size();
    PutUtf16(&tail, recipe.localBasePath, true);
    suffixUnicode = header + (std::uint32_t)tail.size();
    PutUtf16(&tail, recipe.pathSuffix, true);
  }
  std::string info;
  PutU32(&info, header + (std::uint32_t)tail.size());
  PutU32(&info, header);
  PutU32(&info, 1);  // volume ID and local base path
  PutU32(&info, volumeOffset);
  PutU32(&info, baseOffset);
  PutU32(&info, 0);  // no network link
  PutU32(&info, suffixOffset);
  if (recipe.unicodeLinkInfo) {
    PutU32(&info, baseUnicode);
    PutU32(&info, suffixUnicode);
  }
  return info + tail;
}

// The bytes of the shortcut; *fieldStarts gets the offset of every field
// and sub-field, in order, and the offset where the extra data begins last.
inline std::string BuildLink(const LinkRecipe& recipe, std::vector<std::size_t>* fieldStarts = nullptr,
                             std::size_t* extraDataStart = nullptr) {
  std::vector<std::size_t> starts;
  std::uint32_t flags = recipe.extraFlags;
  if (recipe.idList || !recipe.idItems.empty()) flags |= SLF_HAS_TARGET_ID_LIST;
  if (recipe.linkInfo) flags |= SLF_HAS_LINK_INFO;
  if (recipe.unicode) flags |= SLF_IS_UNICODE;
  for (int i = 0; i < 5; ++i) {
    if (recipe.strings[i]) flags |= LINK_FLAG_FOR_STRING[i];
  }
  std::string out;
  PutU32(&out, 0x4C);
  const unsigned char clsid[16] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  out.append((const char*)clsid, 16);
  PutU32(&out, flags);
  PutU32(&out, 0x20);  // target attributes: archive
  out.append(24, '\0');  // times
  PutU32(&out, 1234);   // file size
  PutU32(&out, 0);      // icon index
  PutU32(&out, 1);      // show normal
  out.append(12, '\0');  // hot key and reserved
  if (!recipe.idItems.empty()) {
    starts.push_back(out.size());
    std::string items;
    for (const std::string& item : recipe.idItems) items += item;
    PutU16(&items, 0);
    PutU16(&out, (std::uint32_t)items.size());
    out += items;
  } else if (recipe.idList) {
    starts.push_back(out.size());
    std::string items;
    PutU16(&items, 5);
    items += "\x1f\x50\x10";
    PutU16(&items, 6);
    items += "ABCD";
    PutU16(&items, 0);
    PutU16(&out, (std::uint32_t)items.size());
    out += items;
  }
  if (recipe.linkInfo) {
    starts.push_back(out.size());
    out += LinkInfoBytes(recipe);
  }
  for (int i = 0; i < 5; ++i) {
    if (!recipe.strings[i]) continue;
    starts.push_back(out.size());
    std::string text = recipe.strings[i];
    std::uint32_t nul = recipe.countNul ? 1 : 0;
    std::uint32_t claimed = recipe.claimedCounts[i];
    if (recipe.unicode) {
      PutU16(&out, claimed ? claimed : (std::uint32_t)Utf16Units(text).size() + nul);
      PutUtf16(&out, text, recipe.countNul);
    } else {
      PutU16(&out, claimed ? claimed : (std::uint32_t)text.size() + nul);
      out += text;
      if (recipe.countNul) out += '\0';
    }
  }
  if (extraDataStart) *extraDataStart = out.size();
  if (recipe.environmentTarget) {
    starts.push_back(out.size());
    std::string block;
    PutU32(&block, 0x314);
    PutU32(&block, 0xA0000001);
    std::string ansi = recipe.environmentTarget;
    ansi.resize(260, '\0');
    block += ansi;
    std::string wide;
    PutUtf16(&wide, recipe.environmentTarget, false);
    wide.resize(520, '\0');
    block += wide;
    out += block;
  }
  if (recipe.terminalBlock) {
    starts.push_back(out.size());
    PutU32(&out, 0);
  }
  if (fieldStarts) *fieldStarts = starts;
  return out;
}

// The decoy of the worm that hides its scripts in the folder cfsdaacdfawd
// and the owner's files in .android_secure: nothing but an ID list to
// cmd.exe, the arguments and an icon.
const char ANDROID_WORM_ARGUMENTS[] =
    "/c ren cfsdaacdfawd\\*.vbss *.vbs &start \\cfsdaacdfawd\\aiasfacoiaksf.vbs&start explorer "
    ".android_secure&exit";

inline LinkRecipe IdListDecoyRecipe() {
  LinkRecipe recipe;
  recipe.idItems = CmdExeItems(true);
  recipe.strings[LS_ARGUMENTS] = ANDROID_WORM_ARGUMENTS;
  recipe.strings[LS_ICON_LOCATION] = "%SystemRoot%\\System32\\SHELL32.dll";
  return recipe;
}

// A decoy as the worm writes it: every part the parser reads.
inline LinkRecipe DecoyRecipe(bool unicode) {
  LinkRecipe recipe;
  recipe.unicode = unicode;
  recipe.idList = true;
  recipe.linkInfo = true;
  recipe.localBasePath = "C:\\Windows\\";
  recipe.pathSuffix = "system32\\cmd.exe";
  recipe.strings[LS_NAME] = "Photos";
  recipe.strings[LS_RELATIVE_PATH] = "..\\Windows\\system32\\cmd.exe";
  recipe.strings[LS_WORKING_DIR] = "E:\\";
  recipe.strings[LS_ARGUMENTS] = "/c start x.vbs & explorer \"Photos\"";
  recipe.strings[LS_ICON_LOCATION] = "%SystemRoot%\\system32\\shell32.dll";
  recipe.environmentTarget = "%ComSpec%";
  return recipe;
}
