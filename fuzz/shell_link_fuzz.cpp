// ParseShellLink on any bytes, both readings: never a read outside them or
// undefined behaviour (the sanitizers), and what either reading accepts is
// sound: every text valid UTF-8, a path from the ID list a drive and whole
// names, and the two readings one wherever no limited field is over the
// limit. ShellLinkReadings gives just the readings that can differ.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "repair/shell_link.h"
#include "text/utf8.h"

namespace {

void RequireSound(const ShellLink& link) {
  for (const std::string* text : {&link.localBasePath, &link.name, &link.relativePath, &link.workingDir,
                                  &link.arguments, &link.iconLocation, &link.environmentTarget,
                                  &link.idListPath})
    Require(IsValidUtf8(*text), "every text read is valid UTF-8");
  Require(link.idListPath.empty() || IsDrivePath(link.idListPath),
          "the ID list's path is a drive and whole names");
}

bool SameTexts(const ShellLink& a, const ShellLink& b) {
  return a.flags == b.flags && a.localBasePath == b.localBasePath && a.name == b.name &&
         a.relativePath == b.relativePath && a.workingDir == b.workingDir && a.arguments == b.arguments &&
         a.iconLocation == b.iconLocation && a.environmentTarget == b.environmentTarget &&
         a.idListPath == b.idListPath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ShellLink shell, byCount;
  bool shellRead = ParseShellLink(data, size, &shell, SR_SHELL);
  bool countRead = ParseShellLink(data, size, &byCount, SR_BY_COUNT);
  if (shellRead) RequireSound(shell);
  if (countRead) RequireSound(byCount);
  Require(shell.overLimit == byCount.overLimit, "both readings meet a field over the limit alike");
  if (!shell.overLimit) {
    Require(shellRead == countRead, "without a field over the limit both readings accept alike");
    Require(!shellRead || SameTexts(shell, byCount), "without a field over the limit both read the same");
  }
  ShellLink links[2];
  int readings = ShellLinkReadings(std::string((const char*)data, size), links);
  Require(readings == (shellRead ? 1 : 0) + (shell.overLimit && countRead ? 1 : 0),
          "the readings given are the shell's and, over the limit, the one by count");
  if (shellRead) Require(SameTexts(links[0], shell), "the first reading given is the shell's");
  if (readings == 2 || (readings == 1 && !shellRead))
    Require(SameTexts(links[readings - 1], byCount), "the reading by count is given as read");
  return 0;
}
