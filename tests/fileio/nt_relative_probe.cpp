// Drives the NT calls that the Windows file layer is built on, one command a
// line from standard input, and answers each with one JSON line, so that a
// driver can change the Unix folder behind a drive between two calls (swap a
// folder for a link while a handle is open) and see what the system did.
//
// Commands, fields separated by one tab (names may end in a space or dot):
//   root   NAME PATH                  open PATH (Win32) as a folder handle
//   open   NAME PARENT CHILD KIND OPTS  open CHILD relative to PARENT
//   create NAME PARENT CHILD KIND     exclusive create relative to PARENT
//   list   PARENT                     FileIdBothDirectoryInformation
//   info   NAME                       ids, attributes, final path
//   delete NAME                       FileDispositionInformation(TRUE)
//   attr   NAME HEX                   FileBasicInformation.FileAttributes
//   close  NAME                       NtClose
// KIND is dir, file or any; OPTS a comma list of reparse (open the entry
// itself: FILE_OPEN_REPARSE_POINT), ci (OBJ_CASE_INSENSITIVE), or "-".
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE apc, PVOID apcContext,
                                               PIO_STATUS_BLOCK io, PVOID buffer, ULONG length,
                                               FILE_INFORMATION_CLASS infoClass, BOOLEAN singleEntry,
                                               PUNICODE_STRING mask, BOOLEAN restart);

namespace {

const NTSTATUS STATUS_NO_MORE_FILES_CODE = (NTSTATUS)0x80000006L;
const ULONG ATTRIBUTE_TAG_INFORMATION = 35;  // FileAttributeTagInformation

struct AttributeTagInformation {
  ULONG FileAttributes;
  ULONG ReparseTag;
};

std::map<std::string, HANDLE> handles;

std::wstring Wide(const std::string& text) {
  if (text.empty()) return std::wstring();
  int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0);
  std::wstring wide(length, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), &wide[0], length);
  return wide;
}

std::string Narrow(const wchar_t* text, size_t length) {
  if (length == 0) return std::string();
  int size = WideCharToMultiByte(CP_UTF8, 0, text, (int)length, nullptr, 0, nullptr, nullptr);
  std::string narrow(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, (int)length, &narrow[0], size, nullptr, nullptr);
  return narrow;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += (char)c;
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += (char)c;
    }
  }
  return out + "\"";
}

std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "\"0x%08lx\"", value);
  return text;
}

std::string Number(unsigned long long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llu", value);
  return text;
}

// What the handle itself reports: the facts the layer checks an open against.
std::string HandleFacts(HANDLE handle) {
  std::string out;
  IO_STATUS_BLOCK io;
  FILE_INTERNAL_INFORMATION internal = {};
  NTSTATUS status = NtQueryInformationFile(handle, &io, &internal, sizeof internal, FileInternalInformation);
  out += ",\"internal_status\":" + Hex(status) + ",\"internal\":" + Number(internal.IndexNumber.QuadPart);
  FILE_BASIC_INFORMATION basic = {};
  status = NtQueryInformationFile(handle, &io, &basic, sizeof basic, FileBasicInformation);
  out += ",\"basic_status\":" + Hex(status) + ",\"attrs\":" + Hex(basic.FileAttributes);
  AttributeTagInformation tag = {};
  status = NtQueryInformationFile(handle, &io, &tag, sizeof tag, (FILE_INFORMATION_CLASS)ATTRIBUTE_TAG_INFORMATION);
  out += ",\"tag_status\":" + Hex(status) + ",\"tag\":" + Hex(tag.ReparseTag);
  FILE_STANDARD_INFORMATION standard = {};
  status = NtQueryInformationFile(handle, &io, &standard, sizeof standard, FileStandardInformation);
  out += ",\"standard_status\":" + Hex(status) + ",\"is_dir\":" + Number(standard.Directory) +
         ",\"links\":" + Number(standard.NumberOfLinks);
  BY_HANDLE_FILE_INFORMATION byHandle = {};
  if (GetFileInformationByHandle(handle, &byHandle)) {
    unsigned long long index = ((unsigned long long)byHandle.nFileIndexHigh << 32) | byHandle.nFileIndexLow;
    out += ",\"serial\":" + Number(byHandle.dwVolumeSerialNumber) + ",\"index\":" + Number(index);
  } else {
    out += ",\"by_handle_error\":" + Number(GetLastError());
  }
  wchar_t path[1024];
  DWORD length = GetFinalPathNameByHandleW(handle, path, 1024, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (length > 0 && length < 1024)
    out += ",\"final\":" + Quoted(Narrow(path, length));
  else
    out += ",\"final_error\":" + Number(GetLastError());
  return out;
}

HANDLE Handle(const std::string& name) {
  auto found = handles.find(name);
  return found == handles.end() ? INVALID_HANDLE_VALUE : found->second;
}

std::string Relative(const std::string& name, const std::string& parent, const std::string& child,
                     const std::string& kind, const std::string& options, ULONG disposition) {
  std::wstring wideChild = Wide(child);
  UNICODE_STRING childName;
  childName.Buffer = &wideChild[0];
  childName.Length = childName.MaximumLength = (USHORT)(wideChild.size() * sizeof(wchar_t));
  OBJECT_ATTRIBUTES attributes;
  ULONG objectFlags = options.find("ci") != std::string::npos ? OBJ_CASE_INSENSITIVE : 0;
  InitializeObjectAttributes(&attributes, &childName, objectFlags, Handle(parent), nullptr);
  ULONG createOptions = FILE_SYNCHRONOUS_IO_NONALERT;
  if (options.find("reparse") != std::string::npos) createOptions |= FILE_OPEN_REPARSE_POINT;
  if (kind == "dir") createOptions |= FILE_DIRECTORY_FILE | FILE_OPEN_FOR_BACKUP_INTENT;
  if (kind == "file") createOptions |= FILE_NON_DIRECTORY_FILE;
  if (kind == "any") createOptions |= FILE_OPEN_FOR_BACKUP_INTENT;
  ACCESS_MASK access = FILE_READ_DATA | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | DELETE | SYNCHRONIZE;
  if (kind == "file") access |= FILE_WRITE_DATA;
  HANDLE handle = nullptr;
  IO_STATUS_BLOCK io = {};
  NTSTATUS status = NtCreateFile(&handle, access, &attributes, &io, nullptr, FILE_ATTRIBUTE_NORMAL,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, disposition,
                                 createOptions, nullptr, 0);
  std::string out = ",\"status\":" + Hex(status) + ",\"information\":" + Number(io.Information);
  if (status >= 0) {
    handles[name] = handle;
    out += HandleFacts(handle);
  }
  return out;
}

std::string List(HANDLE folder) {
  std::vector<unsigned char> buffer(64 * 1024);
  std::string out = ",\"entries\":[";
  bool first = true;
  NTSTATUS status = 0;
  for (BOOLEAN restart = TRUE;; restart = FALSE) {
    IO_STATUS_BLOCK io = {};
    status = NtQueryDirectoryFile(folder, nullptr, nullptr, nullptr, &io, buffer.data(), (ULONG)buffer.size(),
                                  FileIdBothDirectoryInformation, FALSE, nullptr, restart);
    if (status < 0) break;
    for (size_t offset = 0;;) {
      auto* entry = reinterpret_cast<FILE_ID_BOTH_DIR_INFORMATION*>(buffer.data() + offset);
      std::string name = Narrow(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
      if (name != "." && name != "..") {
        out += first ? "" : ",";
        first = false;
        out += "{\"name\":" + Quoted(name) + ",\"attrs\":" + Hex(entry->FileAttributes) +
               ",\"ea\":" + Hex(entry->EaSize) + ",\"id\":" + Number(entry->FileId.QuadPart) +
               ",\"short\":" + Quoted(Narrow(entry->ShortName, entry->ShortNameLength / sizeof(wchar_t))) + "}";
      }
      if (entry->NextEntryOffset == 0) break;
      offset += entry->NextEntryOffset;
    }
  }
  return out + "],\"status\":" + Hex(status == STATUS_NO_MORE_FILES_CODE ? 0 : status) +
         ",\"end_status\":" + Hex(status);
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

std::string Run(const std::vector<std::string>& f) {
  const std::string& command = f[0];
  auto arg = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
  if (command == "root") {
    HANDLE handle = CreateFileW(Wide(arg(2)).c_str(), GENERIC_READ | FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return ",\"status\":\"error\",\"error\":" + Number(GetLastError());
    handles[arg(1)] = handle;
    return ",\"status\":" + Hex(0) + HandleFacts(handle);
  }
  if (command == "open") return Relative(arg(1), arg(2), arg(3), arg(4), arg(5), FILE_OPEN);
  if (command == "create") return Relative(arg(1), arg(2), arg(3), arg(4), "-", FILE_CREATE);
  if (command == "list") return List(Handle(arg(1)));
  if (command == "info") return ",\"status\":" + Hex(0) + HandleFacts(Handle(arg(1)));
  IO_STATUS_BLOCK io = {};
  if (command == "delete") {
    FILE_DISPOSITION_INFORMATION disposition = {TRUE};
    NTSTATUS status = NtSetInformationFile(Handle(arg(1)), &io, &disposition, sizeof disposition,
                                           FileDispositionInformation);
    return ",\"status\":" + Hex(status);
  }
  if (command == "attr") {
    FILE_BASIC_INFORMATION basic = {};
    basic.FileAttributes = std::strtoul(arg(2).c_str(), nullptr, 16);
    NTSTATUS status = NtSetInformationFile(Handle(arg(1)), &io, &basic, sizeof basic, FileBasicInformation);
    return ",\"status\":" + Hex(status);
  }
  if (command == "close") {
    NTSTATUS status = NtClose(Handle(arg(1)));
    handles.erase(arg(1));
    return ",\"status\":" + Hex(status);
  }
  return ",\"status\":\"unknown command\"";
}

}  // namespace

int main() {
  char line[4096];
  while (std::fgets(line, sizeof line, stdin)) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.empty()) continue;
    std::vector<std::string> fields = Fields(text);
    std::printf("{\"cmd\":%s%s}\n", Quoted(fields[0]).c_str(), Run(fields).c_str());
    std::fflush(stdout);
  }
  return 0;
}
