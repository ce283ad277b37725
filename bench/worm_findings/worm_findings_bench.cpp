// InspectRoot, the reading of a root for the worm's traces (what the
// window's 修复隐藏文件, the command line's repair and the root watch all
// do first), on a plain stick, then on sticks whose shortcuts start cmd.exe
// with arguments that name 6,000 folders each, none of which exists: what
// a stick made to stall the tool holds. Prints the time of one reading (the median of a few
// when it is short) and what it asked of the file layer.
//
//   worm_findings_bench LETTER    (an empty removable slot; it is filled and emptied)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "repair/worm_findings.h"
#include "tests/repair/link_builder.h"
#include "tests/repair/worm_stick_maker.h"

namespace {

const int FOLDERS_PER_SHORTCUT = 6000;
const int PLAIN_FILES = 40, PLAIN_FOLDERS = 8, PLAIN_SHORTCUTS = 8;
const int SHORT_RUNS = 5;           // runs of a reading that takes less than ...
const double SHORT_SECONDS = 2.0;   // ... this; a longer one is run once

int Listings, Reads;

FileResult CountedList(FolderHandle folder, std::vector<DirEntry>* entries) {
  ++Listings;
  return PlatformFileLayer.listFolder(folder, entries);
}

FileResult CountedRead(FolderHandle folder, const DirEntry& entry, std::size_t limit, std::string* bytes,
                       bool* more) {
  ++Reads;
  return PlatformFileLayer.readFile(folder, entry, limit, bytes, more);
}

FileLayer Counting() {
  FileLayer layer = PlatformFileLayer;
  layer.listFolder = CountedList;
  layer.readFile = CountedRead;
  return layer;
}

std::string Root(char letter) { return std::string(1, letter) + ":"; }

bool WriteBytes(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool done = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) && written == bytes.size();
  return CloseHandle(file) && done;
}

std::string Shortcut(const std::string& target, const std::string& arguments) {
  LinkRecipe recipe;
  recipe.unicode = false;  // one byte a character: 6,000 words stay below the read limit
  recipe.idList = true;
  recipe.linkInfo = true;
  recipe.localBasePath = target;
  if (!arguments.empty()) recipe.strings[LS_ARGUMENTS] = arguments.c_str();
  return BuildLink(recipe);
}

// The owner's files and folders, and shortcuts to a visible file.
bool MakePlainStick(char letter) {
  std::string root = Root(letter) + "\\";
  for (int i = 0; i < PLAIN_FILES; ++i)
    if (!WriteBytes(root + "file" + std::to_string(i) + ".txt", "the owner's text\r\n")) return false;
  for (int i = 0; i < PLAIN_FOLDERS; ++i) CreateDirectoryA((root + "folder" + std::to_string(i)).c_str(), nullptr);
  for (int i = 0; i < PLAIN_SHORTCUTS; ++i)
    if (!WriteBytes(root + "file" + std::to_string(i) + ".lnk", Shortcut(root + "file0.txt", ""))) return false;
  return true;
}

void EmptyRoot(char letter) {
  WIN32_FIND_DATAA found;
  std::string root = Root(letter) + "\\";
  HANDLE search = FindFirstFileA((root + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::string path = root + found.cFileName;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveDirectoryA(path.c_str());
    else DeleteFileA(path.c_str());
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

struct Figures {
  double seconds;
  int runs, listings, reads;
  WormFindings findings;
};

Figures Measure(char letter) {
  std::vector<double> times;
  Figures figures{0, 0, 0, 0, {}};
  while ((int)times.size() < SHORT_RUNS) {
    Listings = Reads = 0;
    double start = Now();
    figures.findings = InspectRoot(Root(letter));
    times.push_back(Now() - start);
    figures.listings = Listings;
    figures.reads = Reads;
    if (times.back() > SHORT_SECONDS) break;
  }
  std::sort(times.begin(), times.end());
  figures.seconds = times[times.size() / 2];
  figures.runs = (int)times.size();
  return figures;
}

void Print(const char* what, const Figures& figures, double plain) {
  printf("  %-34s %10.1f ms  (%s of %d; %d listings, %d files read", what, figures.seconds * 1000,
         figures.runs > 1 ? "median" : "one run", figures.runs, figures.listings, figures.reads);
  if (plain > 0) printf("; %.0f times the plain stick", figures.seconds / plain);
  printf(")\n");
  const struct {
    unsigned limit;
    const char* what;
  } bounds[] = {{LIMIT_SHORTCUTS, "shortcuts"}, {LIMIT_ARGUMENT_WORDS, "words"}, {LIMIT_FOLDERS, "folders"}};
  std::string reached;
  for (const auto& bound : bounds)
    if (figures.findings.limits & bound.limit) reached += std::string(reached.empty() ? "" : ", ") + bound.what;
  if (!reached.empty()) printf("    bounds reached: %s\n", reached.c_str());
  if (figures.findings.cause != FE_OK) printf("    the root could not be read: %d\n", (int)figures.findings.cause);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !argv[1][0]) {
    fprintf(stderr, "usage: worm_findings_bench LETTER\n");
    return 2;
  }
  char letter = argv[1][0];
  static const FileLayer counting = Counting();
  UseFileLayer(&counting);
  EmptyRoot(letter);
  if (!MakePlainStick(letter)) {
    fprintf(stderr, "cannot write the stick in %c:\n", letter);
    return 1;
  }
  printf("one reading of the root for the worm's traces (InspectRoot), %c:\n", letter);
  Figures plain = Measure(letter);
  Print("plain stick:", plain, 0);
  for (int shortcuts : {16, 32}) {
    if (MakeStallingShortcuts(std::wstring(1, (wchar_t)letter) + L":", shortcuts, FOLDERS_PER_SHORTCUT)) {
      fprintf(stderr, "cannot write a shortcut in %c:\n", letter);
      return 1;
    }
    std::string what = "with " + std::to_string(shortcuts) + " shortcuts of 6,000 folders:";
    Print(what.c_str(), Measure(letter), plain.seconds);
  }
  EmptyRoot(letter);
  return 0;
}
