// The immunize command under Wine over the real Win32 file layer, on drive
// letters that run_win_drives.sh maps to temporary folders and small tmpfs
// mounts. It passes the letters in the environment:
//   IMM_SUCCESS_DRIVE  an empty folder, used by the success case alone (the
//                      script checks its result on the Linux side afterwards)
//   IMM_SCRATCH_DRIVE  a folder that each case clears first
//   IMM_MISSING_DRIVE  a link to a folder that does not exist
//   IMM_UNMAPPED_DRIVE no link at all
//   IMM_READONLY_DRIVE, IMM_FULL_DRIVE  read-only and full tmpfs mounts, or
//                      empty with IMM_MEDIA_SKIP telling why
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/immunize_drive.h"
#include "app/window_lines.h"
#include "immunity/immunize.h"
#include "app/texts.h"
#include "fileio/file_layer.h"
#include "gtest/gtest.h"
#include "tests/immunize/expected_bytes.h"
#include "tests/support/path_walk.h"

namespace {

// Spelled in UTF-16 escapes because the checks here use the wide Win32 calls: the name compared
// then depends neither on the source encoding nor on the ANSI code page the test runs under.
const wchar_t PAGE_NAME[] = L"\u78C1\u76D8\u514D\u75AB\u6210\u529F\uFF01.html";
// Also serves as a mask: the checks look at these three bits alone, so an archive bit that the
// file system adds by itself does not upset a comparison.
const DWORD PROTECTING = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// An unset variable, an empty one and one too long for the buffer all come back as an empty
// string. On success n leaves out the closing NUL; when the buffer is too small n is the size
// needed with it, so a value of 300 characters gives 301 and fails the second test.
std::string Env(const char* name) {
  char buf[256];
  DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
  return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

// Widens byte by byte with no code page conversion, so it is right for ASCII only, which is enough
// for a drive letter.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// A snapshot taken while listing: the attributes do not follow later changes to the file.
struct Entry {
  std::wstring name;
  DWORD attributes;
};

// The entries of a directory, sorted by name. dir ends with a backslash.
std::vector<Entry> List(const std::wstring& dir) {
  std::vector<Entry> out;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
  // A folder that cannot be opened gives the same empty list as one with nothing in it.
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    std::wstring n = fd.cFileName;
    // ClearTree recurses into every directory listed, so letting these two through would send it
    // into the same folder again and up into the parent.
    if (n != L"." && n != L"..") out.push_back({n, fd.dwFileAttributes});
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  // The search returns names in whatever order the file system keeps. Sorting lets a case compare
  // the list with a fixed vector.
  std::sort(out.begin(), out.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return out;
}

std::vector<std::wstring> Names(const std::wstring& dir) {
  std::vector<std::wstring> out;
  for (const Entry& e : List(dir)) out.push_back(e.name);
  return out;
}

// Directories are always named with a closing backslash, so that one
// called Con is not taken for the console device.
void ClearTree(const std::wstring& dir) {
  // List has read the whole folder and closed its search handle before the first deletion, so
  // nothing is removed from under a running search.
  for (const Entry& e : List(dir)) {
    std::wstring path = dir + e.name;
    // A read-only entry would refuse to be deleted. Failures in this function are not reported; a
    // caller that needs an empty folder has to list it afterwards, as the fixture's SetUp does.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (e.attributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Contents go first, since RemoveDirectoryW takes only an empty directory.
      ClearTree(path + L"\\");
      RemoveDirectoryW((path + L"\\").c_str());
    } else {
      DeleteFileW(path.c_str());
    }
  }
}

// Returns the raw bytes, with line ends untouched. A file that cannot be opened, for whatever
// reason, reads as the text "<missing>", which keeps it apart from an empty file.
std::string ReadAll(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string out;
  char buf[4096];
  DWORD got;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
  CloseHandle(h);
  return out;
}

// CREATE_ALWAYS empties a file that is already there, but Windows refuses it on an existing hidden
// or system file. The cases therefore write first and set attributes afterwards.
bool WriteAll(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  bool ok = WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr) && put == bytes.size();
  // CloseHandle stands on the left of && so that the handle is closed after a failed write too. A
  // short write or a failed close also counts as failure.
  return CloseHandle(h) && ok;
}

// The text the immunize command is expected to return for a cause: its wording and a CRLF.
std::string Line(FileError cause) { return std::string(FileErrorText(cause)) + "\r\n"; }

// The platform's layer, remembering the system code of its last failure,
// so that a case can note it after the immunize command has worded it.
unsigned long LastCode = 0;
// A success leaves LastCode alone, so closing handles after a failed step does not wipe out the
// code of that step. The other side of this is that the code stays from one case to the next until
// another call fails.
FileResult Recorded(FileResult result) {
  if (result != FE_OK) LastCode = result.systemCode;
  return result;
}
// The wrappers look up PlatformFileLayer at each call and pass arguments and result through
// unchanged, so the cases still exercise the real layer.
FileResult RecOpenRoot(const std::string& p, FolderHandle* r) { return Recorded(PlatformFileLayer.openRoot(p, r)); }
// The one forwarded call without a result, so there is nothing to record.
void RecCloseFolder(FolderHandle f) { PlatformFileLayer.closeFolder(f); }
FileResult RecList(FolderHandle f, std::vector<DirEntry>* e) { return Recorded(PlatformFileLayer.listFolder(f, e)); }
FileResult RecOpenFolder(FolderHandle p, const DirEntry& e, FolderHandle* c) {
  return Recorded(PlatformFileLayer.openFolder(p, e, c));
}
FileResult RecMakeFolder(FolderHandle p, const std::string& n, FolderHandle* m) {
  return Recorded(PlatformFileLayer.makeFolder(p, n, m));
}
FileResult RecCreate(FolderHandle p, const std::string& n, FileHandle* f) {
  return Recorded(PlatformFileLayer.createFile(p, n, f));
}
FileResult RecRewrite(FolderHandle p, const DirEntry& e, FileHandle* f) {
  return Recorded(PlatformFileLayer.rewriteFile(p, e, f));
}
FileResult RecWrite(FileHandle f, const std::string& t) { return Recorded(PlatformFileLayer.writeLine(f, t)); }
FileResult RecClose(FileHandle f) { return Recorded(PlatformFileLayer.closeFile(f)); }
FileResult RecDelete(FolderHandle p, const DirEntry& e) { return Recorded(PlatformFileLayer.deleteFile(p, e)); }
FileResult RecRemove(FolderHandle p, const DirEntry& e) { return Recorded(PlatformFileLayer.removeFolder(p, e)); }
FileResult RecAttributes(FolderHandle p, const DirEntry& e, std::uint32_t a) {
  return Recorded(PlatformFileLayer.setAttributes(p, e, a));
}
FileResult RecRead(FolderHandle p, const DirEntry& e, std::size_t l, std::string* b, bool* m) {
  return Recorded(PlatformFileLayer.readFile(p, e, l, b, m));
}
// Windows file systems keep the attribute bits: the platform's table has no
// keepsAttributes either.
const FileLayer RECORDING_LAYER = {RecOpenRoot, RecCloseFolder, RecList,   RecOpenFolder, RecMakeFolder,
                                   RecCreate,   RecRewrite,     RecWrite,  RecClose,      RecDelete,
                                   RecRemove,   RecAttributes,  RecRead,   nullptr};
// The constructor of the object below runs during static initialization, before any test starts,
// and puts the recording table in place for code that uses the current layer. Calls made on
// PlatformFileLayer directly go past it and leave LastCode as it was.
struct UseRecordingLayer {
  UseRecordingLayer() { UseFileLayer(&RECORDING_LAYER); }
} RecordingLayerInUse;

// Wine's raw code for the case, for the record.
void Note(const char* what, unsigned long code = LastCode) {
  // The default for code is read at each call, not once, so a note belongs right after the run it
  // describes, before another operation can fail.
  std::printf("[ note ] %s: system code %lu (code page %u)\n", what, code, GetACP());
}

// "K" becomes "K:\". The backslash matters: "K:" alone means the current directory of that drive,
// and List appends its wildcard straight to the string.
std::wstring Root(const std::string& letter) { return Wide(letter) + L":\\"; }

// A failed ASSERT returns from this helper only, and the calling case goes on. The size checks
// guard the [0] accesses, and they also demand that nothing else lies in the root or in
// Autorun.inf.
void ExpectImmunizedTree(const std::wstring& root) {
  std::vector<Entry> top = List(root);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].name, L"Autorun.inf");
  EXPECT_TRUE(top[0].attributes & FILE_ATTRIBUTE_DIRECTORY);
  std::vector<Entry> inner = List(root + L"Autorun.inf\\");
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0].name, L"Con");
  EXPECT_TRUE(inner[0].attributes & FILE_ATTRIBUTE_DIRECTORY);
  // Comparing the whole list shows both that the page has the right name and that it is alone in
  // Con.
  EXPECT_EQ(Names(root + L"Autorun.inf\\Con\\"), std::vector<std::wstring>{PAGE_NAME});
}

// root has to end with a backslash, as Root returns it.
std::wstring PagePath(const std::wstring& root) {
  return root + L"Autorun.inf\\Con\\" + PAGE_NAME;
}

// This case neither clears the folder before nor tidies it afterwards, because the script inspects
// the result. Run twice on the same folder, it stops at the check for an empty root.
TEST(WinImmunize, SuccessWritesExactTreeAndPage) {
  std::string letter = Env("IMM_SUCCESS_DRIVE");
  ASSERT_FALSE(letter.empty()) << "run through run_win_drives.sh";
  std::wstring root = Root(letter);
  ASSERT_TRUE(Names(root).empty());
  EXPECT_EQ(ImmunizeDrive(letter, false), letter + SUCCESS_SUFFIX);
  ExpectImmunizedTree(root);
  EXPECT_EQ(ReadAll(PagePath(root)), EXPECTED_PAGE);
}

// Each case starts from an empty root. There is no TearDown, so what the last case leaves is
// cleared by the next SetUp. A failed ASSERT in SetUp keeps the case itself from running.
class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    letter = Env("IMM_SCRATCH_DRIVE");
    ASSERT_FALSE(letter.empty()) << "run through run_win_drives.sh";
    root = Root(letter);
    ClearTree(root);
    // ClearTree does not tell of failures, so emptiness is checked here.
    ASSERT_TRUE(Names(root).empty());
  }
  // letter goes to the immunize command; root is the same drive as a wide path for the checks made
  // through Win32.
  std::string letter;
  std::wstring root;
};

TEST_F(Scratch, AlreadyImmunizedFailsAndKeepsPage) {
  ASSERT_EQ(ImmunizeDrive(letter, false), letter + SUCCESS_SUFFIX);
  // With other content in the page, a second run that wrote it again would show in the bytes; the
  // expected text itself would hide that.
  ASSERT_TRUE(WriteAll(PagePath(root), "changed"));
  EXPECT_EQ(ImmunizeDrive(letter, false), "路径/文件访问错误\r\n");
  Note("already immunized");
  EXPECT_EQ(ReadAll(PagePath(root)), "changed");
  ExpectImmunizedTree(root);
}

// Each round goes through three runs on the same blocker: an unforced one that must refuse, a
// forced one that only deletes, and an unforced one that finds the name free and immunizes.
TEST_F(Scratch, BlockingFileFailsThenForcedRemovesItWhateverItsAttributes) {
  const DWORD cases[] = {0,
                         FILE_ATTRIBUTE_READONLY,
                         FILE_ATTRIBUTE_HIDDEN,
                         FILE_ATTRIBUTE_SYSTEM,
                         PROTECTING};
  std::wstring blocker = root + L"Autorun.inf";
  for (DWORD attributes : cases) {
    SCOPED_TRACE(attributes);
    // The round before ended with an immunized root, where a file called Autorun.inf could not be
    // written.
    ClearTree(root);
    ASSERT_TRUE(WriteAll(blocker, BLOCKER_TEXT));
    if (attributes) {
      ASSERT_TRUE(SetFileAttributesW(blocker.c_str(), attributes));
    }
    // Makes sure the attributes really stuck. On a folder that drops them, all rounds would test
    // the same plain file and still pass.
    ASSERT_EQ(GetFileAttributesW(blocker.c_str()) & PROTECTING, attributes)
        << "the drive's folder keeps no DOS attributes";

    // The refusal must leave the blocker whole: bytes, attributes and the root's listing are
    // checked in turn.
    EXPECT_EQ(ImmunizeDrive(letter, false), Line(FE_EXISTS));
    if (attributes == PROTECTING) Note("file Autorun.inf, read-only hidden system");
    EXPECT_EQ(ReadAll(blocker), BLOCKER_TEXT);
    EXPECT_EQ(GetFileAttributesW(blocker.c_str()) & PROTECTING, attributes);
    EXPECT_EQ(Names(root), std::vector<std::wstring>{L"Autorun.inf"});

    // A forced run returns an empty text whether or not it deleted something, so only the listing
    // shows that the file went.
    EXPECT_EQ(ImmunizeDrive(letter, true), "");
    EXPECT_TRUE(Names(root).empty());

    EXPECT_EQ(ImmunizeDrive(letter, false), letter + SUCCESS_SUFFIX);
    ExpectImmunizedTree(root);
  }
}

// Read-only may have to be cleared before a file can be deleted, so a run that fails halfway could
// leave the file unprotected. All three bits are looked for afterwards.
TEST_F(Scratch, ForcedPutsAttributesBackWhenTheFileCannotGo) {
  std::wstring blocker = root + L"Autorun.inf";
  ASSERT_TRUE(WriteAll(blocker, BLOCKER_TEXT));
  ASSERT_TRUE(SetFileAttributesW(blocker.c_str(), PROTECTING));
  // Another handle without delete sharing keeps the file from going.
  HANDLE held = CreateFileW(blocker.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ImmunizeDrive(letter, true), "");
  // The forced run above gives no sign of its failure, so the layer is asked directly. This call
  // goes past the recording layer; the code noted next comes from the forced run.
  EXPECT_NE(DeleteAt(PlatformFileLayer, letter + ":", "Autorun.inf"), FE_OK);
  Note("forced deletion of a file held open");
  // Closed before the checks, so a deletion merely put off until the last handle closes would show
  // too, and so the next case can clear the folder.
  CloseHandle(held);
  EXPECT_EQ(GetFileAttributesW(blocker.c_str()) & PROTECTING, PROTECTING);
  EXPECT_EQ(ReadAll(blocker), BLOCKER_TEXT);
}

// A forced run removes a file called Autorun.inf, never a directory of that name, even when hidden
// and system are set on it.
TEST_F(Scratch, ForcedLeavesDirectoryAndEmptyDriveAlone) {
  EXPECT_EQ(ImmunizeDrive(letter, true), "");
  EXPECT_TRUE(Names(root).empty());

  ASSERT_EQ(ImmunizeDrive(letter, false), letter + SUCCESS_SUFFIX);
  std::wstring dir = root + L"Autorun.inf";
  const DWORD dirAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  ASSERT_TRUE(SetFileAttributesW(dir.c_str(), dirAttributes));
  EXPECT_EQ(ImmunizeDrive(letter, true), "");
  // Read-only was left out of dirAttributes but is in the mask: 0x16 is set and 0x17 is looked at,
  // so a read-only bit added by the run would be noticed as well.
  EXPECT_EQ(GetFileAttributesW(dir.c_str()) & (dirAttributes | PROTECTING), dirAttributes);
  ExpectImmunizedTree(root);
  EXPECT_EQ(ReadAll(PagePath(root)), EXPECTED_PAGE);
}

// A link to a missing folder and a letter with no link must give the same line. The forced run
// stays silent here too.
TEST(WinImmunize, DriveWithNothingBehindItIsNotReady) {
  for (const char* variable : {"IMM_MISSING_DRIVE", "IMM_UNMAPPED_DRIVE"}) {
    SCOPED_TRACE(variable);
    std::string letter = Env(variable);
    ASSERT_FALSE(letter.empty()) << "run through run_win_drives.sh";
    EXPECT_EQ(ImmunizeDrive(letter, false), "设备不可用\r\n");
    Note(variable);
    EXPECT_EQ(ImmunizeDrive(letter, true), "");
  }
}

// Returns an empty letter when the script could not provide the mount. The skip itself has to
// stand in the test body, because GTEST_SKIP returns from the function it is written in.
std::string MediaDrive(const char* variable) {
  std::string letter = Env(variable);
  if (letter.empty()) std::printf("[ skip ] %s\n", Env("IMM_MEDIA_SKIP").c_str());
  return letter;
}

// Wine turns a read-only mount into ERROR_ACCESS_DENIED and reports no
// read-only volume flag, so the line names denied access there; Windows
// itself gives ERROR_WRITE_PROTECT for write-protected media.
TEST(WinMedia, ReadOnlyMediaFailsAndStaysEmpty) {
  std::string letter = MediaDrive("IMM_READONLY_DRIVE");
  if (letter.empty()) GTEST_SKIP() << Env("IMM_MEDIA_SKIP");
  std::wstring root = Root(letter);
  EXPECT_EQ(ImmunizeDrive(letter, false), "权限被拒绝\r\n");
  Note("read-only media");
  EXPECT_EQ(ImmunizeDrive(letter, true), "");
  EXPECT_TRUE(Names(root).empty());
}

TEST(WinMedia, FullMediaFailsWhileThePageIsWritten) {
  std::string letter = MediaDrive("IMM_FULL_DRIVE");
  if (letter.empty()) GTEST_SKIP() << Env("IMM_MEDIA_SKIP");
  std::wstring root = Root(letter);
  // Only the remains of an earlier run are cleared. Clearing the whole root would also delete the
  // other files there and free the space they take up, and the case needs a full mount.
  ClearTree(root + L"Autorun.inf\\");
  // Con goes before its parent, as a directory must be empty to be removed. The results are
  // ignored because on a fresh mount neither exists.
  RemoveDirectoryW((root + L"Autorun.inf\\Con\\").c_str());
  RemoveDirectoryW((root + L"Autorun.inf\\").c_str());
  // Taken after the clearing, so it holds just the entries that have nothing to do with the run.
  std::vector<std::wstring> before = Names(root);

  EXPECT_EQ(ImmunizeDrive(letter, false), "磁盘已满\r\n");
  Note("full media");
  // The directories and the partial page stay.
  std::string page = ReadAll(PagePath(root));
  EXPECT_LT(page.size(), std::string(EXPECTED_PAGE).size());
  // Compares only as many bytes as the page has: what was written must be the beginning of the
  // expected text. A page of 0 bytes passes as well.
  EXPECT_EQ(std::string(EXPECTED_PAGE).compare(0, page.size(), page), 0) << page;
  EXPECT_EQ(Names(root + L"Autorun.inf\\Con\\"), std::vector<std::wstring>{PAGE_NAME});

  std::vector<std::wstring> after = before;
  after.push_back(L"Autorun.inf");
  // List sorts by the same plain string order, so the two vectors can be compared directly.
  std::sort(after.begin(), after.end());
  EXPECT_EQ(Names(root), after);
  // Autorun.inf is a directory here, so the forced run leaves the unfinished tree in place.
  EXPECT_EQ(ImmunizeDrive(letter, true), "");
  EXPECT_EQ(Names(root), after);
}

// The next test skips code pages it has no bytes for. This one makes sure that a run meant for a
// certain page, named in decimal such as 936, really has it.
TEST(WinFileLayer, RunsUnderTheExpectedCodePage) {
  std::string expected = Env("IMM_EXPECTED_ACP");
  if (expected.empty()) GTEST_SKIP() << "no code page asked for";
  EXPECT_EQ(std::to_string(GetACP()), expected);
}

// The layer writes each line in the ANSI code page, into a listed file that
// it empties first.
TEST(WinFileLayer, WriteLineUsesTheAnsiCodePage) {
  // The bytes expected for the two characters written below: two bytes each in 936, and a question
  // mark each in 1252, which has neither. The layer adds the CRLF.
  struct CodePageBytes {
    UINT codePage;
    const char* bytes;
  };
  const CodePageBytes table[] = {
      {936, "\xB4\xC5\xC5\xCC\r\n"},
      {1252, "??\r\n"},
  };
  const char* expected = nullptr;
  for (const CodePageBytes& row : table) {
    if (row.codePage == GetACP()) expected = row.bytes;
  }
  if (!expected) GTEST_SKIP() << "no expectation for code page " << GetACP();
  std::string letter = Env("IMM_SCRATCH_DRIVE");
  ASSERT_FALSE(letter.empty());
  std::wstring path = Root(letter) + L"line.txt";
  // At 24 bytes this is longer than either expected line, so a file that was not emptied first
  // would show its old tail.
  ASSERT_TRUE(WriteAll(path, "older and longer content"));
  EXPECT_EQ(RewriteFileAt(PlatformFileLayer, letter + ":", "line.txt", {"磁盘"}), FE_OK);
  EXPECT_EQ(ReadAll(path), expected);
  DeleteFileW(path.c_str());
}

// Calls the platform's layer directly, one operation at a time, and checks which cause each
// failure is turned into. The entries are listed once at the start, and the operations then act on
// that listing, which is how an entry can be gone by the time it is used.
TEST(WinFileLayer, CausesOfFailedOperations) {
  std::string letter = Env("IMM_SCRATCH_DRIVE");
  ASSERT_FALSE(letter.empty());
  std::wstring root = Root(letter);
  ClearTree(root);
  ASSERT_TRUE(CreateDirectoryW((root + L"dir").c_str(), nullptr));
  ASSERT_TRUE(WriteAll(root + L"held.txt", "x"));
  ASSERT_TRUE(WriteAll(root + L"gone.txt", "x"));
  const FileLayer& files = PlatformFileLayer;
  OpenFolder folder(files);
  ASSERT_EQ(files.openRoot(letter + ":", folder.Receive()), FE_OK);
  std::vector<DirEntry> entries;
  ASSERT_EQ(files.listFolder(folder.get(), &entries), FE_OK);
  std::map<std::string, DirEntry> listed;
  for (const DirEntry& entry : entries) listed.emplace(entry.name, entry);
  // The cases look entries up with at(), which throws on an unknown name; this count makes sure
  // that all three were listed.
  ASSERT_EQ(listed.size(), 3u);
  // Listed, then taken away before the layer acts on it.
  ASSERT_TRUE(DeleteFileW((root + L"gone.txt").c_str()));
  // Share mode 0 makes every further open of the file fail with a sharing violation while this
  // handle lives.
  HANDLE held = CreateFileW((root + L"held.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // A plain copy of the handle, valid only until folder is closed at the end.
  const FolderHandle at = folder.get();
  auto rewrite = [&](const char* name) {
    FileHandle f;
    FileResult e = files.rewriteFile(at, listed.at(name), &f);
    // If the open succeeds against expectation, the file is closed, so that the clearing at the
    // end is not blocked.
    if (e == FE_OK) files.closeFile(f);
    return e;
  };
  struct Case {
    const char* what;
    std::function<FileResult()> op;
    FileError cause;
  };
  const Case cases[] = {
      {"delete a file listed and gone", [&] { return files.deleteFile(at, listed.at("gone.txt")); }, FE_NOT_FOUND},
      {"a root below a missing directory",
       [&] {
         // The missing part is the parent "none", not the last name, and the drive itself is
         // there. That sets this cause apart from a file not found and from a drive not ready.
         OpenFolder below(files);
         return files.openRoot(letter + ":/none/sub", below.Receive());
       },
       FE_PATH_NOT_FOUND},
      {"open a directory for output", [&] { return rewrite("dir"); }, FE_ACCESS_DENIED},
      {"open a file held without sharing", [&] { return rewrite("held.txt"); }, FE_SHARING},
      {"a name with a wildcard", [&] { return files.makeFolder(at, "a*b", nullptr); }, FE_INVALID_NAME},
      {"a name that is no UTF-8", [&] { return files.makeFolder(at, "\xFF", nullptr); }, FE_INVALID_NAME},
      {"a new file under a name taken", [&] {
         // "dir" is a directory, which shows that a name is taken whatever kind of entry holds it.
         FileHandle f;
         FileResult e = files.createFile(at, "dir", &f);
         if (e == FE_OK) files.closeFile(f);
         return e;
       },
       FE_EXISTS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileResult result = c.op();
    EXPECT_EQ(result, c.cause);
    // The code is passed explicitly, because these calls do not go through the recording layer and
    // LastCode knows nothing of them.
    Note(c.what, result.systemCode);
  }
  // Both handles are closed before the clearing, as held.txt cannot be deleted while it is open
  // without sharing.
  CloseHandle(held);
  folder.Close();
  ClearTree(root);
}

}  // namespace
