// The immunize command: occupies the name Autorun.inf in a drive's root with
// a directory, puts a directory Con and a small page into it, and words the
// outcome as one log line. Forced mode only deletes a file Autorun.inf.
#include "app/immunize.h"

#include "app/texts.h"
#include "fileio/file_layer.h"

namespace {

const char IMMUNITY_DIRECTORY[] = ":/Autorun.inf";
const char INNER_DIRECTORY[] = ":/Autorun.inf/Con/";
const char PAGE_FILE[] = ":/Autorun.inf/Con/磁盘免疫成功！.html";
const char BLOCKED_FILE[] = ":/Autorun.inf";
const char SUCCESS_TEXT[] = "盘免疫成功！";
const char LOG_LINE_END[] = "\r\n";

const char* const PAGE_LINES[] = {
    "<html>",
    "<head>",
    "<meta http-equiv='refresh' content='0.1;url=" DISTRIBUTOR_URL "'>",
    "</head>",
    "</html>",
};

// Only a single ASCII letter makes a drive path; anything else would name
// some other place (a relative path, a device, a longer path).
bool IsDriveLetter(const std::string& letter) {
  if (letter.size() != 1) return false;
  char c = letter[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string FailureLine(FileError cause) {
  return std::string(FileErrorText(cause)) + LOG_LINE_END;
}

std::string WritePage(const FileLayer& files, const std::string& path) {
  FileHandle page;
  FileError cause = files.openTextOutput(path, &page);
  if (cause != FE_OK) return FailureLine(cause);
  for (const char* line : PAGE_LINES) {
    cause = files.writeLine(page, line);
    if (cause != FE_OK) {
      files.closeFile(page);  // what was written stays; the first failure is the one told
      return FailureLine(cause);
    }
  }
  cause = files.closeFile(page);
  if (cause != FE_OK) return FailureLine(cause);
  return std::string();
}

}  // namespace

std::string ImmunizeDrive(const std::string& driveLetter, bool forced) {
  const FileLayer& files = ActiveFileLayer();
  if (forced) {
    if (IsDriveLetter(driveLetter)) files.deleteFile(driveLetter + BLOCKED_FILE);
    return std::string();
  }
  if (!IsDriveLetter(driveLetter)) return FailureLine(FE_INVALID_NAME);

  FileError cause = files.makeDirectory(driveLetter + IMMUNITY_DIRECTORY);
  if (cause != FE_OK) return FailureLine(cause);
  cause = files.makeDirectory(driveLetter + INNER_DIRECTORY);
  if (cause != FE_OK) return FailureLine(cause);
  std::string failure = WritePage(files, driveLetter + PAGE_FILE);
  if (!failure.empty()) return failure;
  return driveLetter + SUCCESS_TEXT + LOG_LINE_END;
}
