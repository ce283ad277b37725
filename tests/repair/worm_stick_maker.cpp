// Writes shortcuts with the shell's own link object and fixture sticks the
// way the shortcut worm leaves them; see worm_stick_maker.h.
#include "tests/repair/worm_stick_maker.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>

#include "tests/repair/link_builder.h"
#include "tests/repair/worm_stick_layout.h"

namespace {

// Running total of failed steps, raised by Check alone. MakeStick and MakeStallingShortcuts set it
// to zero on entry and return it, so helpers below them need not pass results up. It is plain
// shared state, so calls must not overlap on several threads.
int Failures = 0;

// Reads GetLastError itself, so call it directly after the step it judges, before cleanup that
// could replace the code.
void Check(bool ok, const char* step, const std::wstring& path) {
  if (ok) return;
  ++Failures;
  std::printf("failed: %s %ls (error %lu)\n", step, path.c_str(), GetLastError());
}

}  // namespace

bool WriteShortcut(const std::wstring& file, const std::wstring& target,
                   const std::wstring& arguments, const std::wstring& workingDir) {
  // The counter is not reset here, because MakeStick calls this in mid-run; comparing with the
  // starting value tells whether this one shortcut failed.
  int failuresBefore = Failures;
  IShellLinkW* link = nullptr;
  HRESULT made = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  (void**)&link);
  Check(SUCCEEDED(made), "CoCreateInstance(ShellLink)", file);
  if (FAILED(made)) return false;
  link->SetPath(target.c_str());
  if (!arguments.empty()) link->SetArguments(arguments.c_str());
  if (!workingDir.empty()) link->SetWorkingDirectory(workingDir.c_str());
  // Stays null when QueryInterface fails; the && then skips Save, and the test before Release
  // skips the null pointer.
  IPersistFile* persist = nullptr;
  bool saved = SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void**)&persist)) &&
               SUCCEEDED(persist->Save(file.c_str(), TRUE));
  Check(saved, "IPersistFile::Save", file);
  if (persist) persist->Release();
  link->Release();
  return Failures == failuresBefore;
}

namespace {

std::wstring Wide(const char* utf8) {
  // The length -1 makes the count include the terminator: "Photos" gives 7, hence a string of 6.
  // An empty text gives 1 and a failed conversion 0, and both return an empty string.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], n);
  return wide;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  Check(h != INVALID_HANDLE_VALUE, "CreateFileW", path);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  // A short write counts as a failure too.
  Check(WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr) && written == bytes.size(),
        "WriteFile", path);
  CloseHandle(h);
}

}  // namespace

// Entries first (a shortcut's target must exist when the link object
// resolves it), then the shortcuts, then the attributes.
int MakeStick(const std::wstring& root, const StickLayout& layout) {
  Failures = 0;
  // CreateDirectoryW makes only the last part of a path, so a layout must list a folder before
  // what lies in it.
  for (const StickEntry& entry : layout.entries) {
    std::wstring path = root + L"\\" + Wide(entry.path);
    if (entry.isDirectory)
      Check(CreateDirectoryW(path.c_str(), nullptr), "CreateDirectoryW", path);
    else
      WriteBytes(path, entry.contents);
  }
  for (const StickShortcut& shortcut : layout.shortcuts) {
    std::wstring target = Wide(shortcut.target);
    if (target == L".") target = root + L"\\";
    else if (target.size() > 1 && target[1] != L':') target = root + L"\\" + target;
    std::wstring workingDir = Wide(shortcut.workingDir);
    if (workingDir == L".") workingDir = root + L"\\";
    // The result can be dropped, as Failures already holds any failed step.
    WriteShortcut(root + L"\\" + Wide(shortcut.file), target, Wide(shortcut.arguments), workingDir);
  }
  for (const StickBuiltShortcut& shortcut : layout.builtShortcuts)
    WriteBytes(root + L"\\" + Wide(shortcut.file), shortcut.bytes);
  for (const StickEntry& entry : layout.entries) {
    if (entry.attributes == 0) continue;
    std::wstring path = root + L"\\" + Wide(entry.path);
    Check(SetFileAttributesW(path.c_str(), entry.attributes), "SetFileAttributesW", path);
  }
  return Failures;
}

int MakeStallingShortcuts(const std::wstring& root, int count, int folders) {
  Failures = 0;
  for (int index = 0; index < count; ++index) {
    // For index 2 and two folders this builds "/c start 2.0\x 2.1\x"; the index keeps the folders
    // of different shortcuts apart.
    std::string arguments = "/c start";
    for (int folder = 0; folder < folders; ++folder)
      arguments += " " + std::to_string(index) + "." + std::to_string(folder) + "\\x";
    LinkRecipe recipe;
    recipe.unicode = false;
    recipe.idList = true;
    recipe.linkInfo = true;
    recipe.localBasePath = "C:\\Windows\\System32\\cmd.exe";
    recipe.strings[LS_ARGUMENTS] = arguments.c_str();
    WriteBytes(root + L"\\stall" + std::to_wstring(index) + L".lnk", BuildLink(recipe));
  }
  return Failures;
}
