// The immunize command: occupies the name Autorun.inf in a drive's root with
// a directory, puts a directory Con and a small page into it, and words the
// outcome as one log line. Forced mode only deletes a file Autorun.inf.
#include "immunity/immunize.h"

#include "immunity/immunity_names.h"
#include "fileio/file_layer.h"
#include "fileio/file_names.h"

namespace {

const char IMMUNITY_DIRECTORY[] = "/" IMMUNE_AUTORUN_NAME;
// Inside the immunity directory; the closing slash lets the directory take
// the reserved device name.
const char INNER_DIRECTORY[] = "/" IMMUNE_INNER_NAME "/";
const char SUCCESS_TEXT[] = "盘免疫成功！";
const char LOG_LINE_END[] = "\r\n";

FileError WritePage(const FileLayer& files, const std::string& path) {
  FileHandle page;
  FileError cause = files.openTextOutput(path, &page);
  if (cause != FE_OK) return cause;
  for (const char* line : PAGE_LINES) {
    cause = files.writeLine(page, line);
    if (cause != FE_OK) {
      files.closeFile(page);  // what was written stays; the first failure is the one told
      return cause;
    }
  }
  return files.closeFile(page);
}

}  // namespace

std::string FailureLine(FileError cause) {
  return std::string(FileErrorText(cause)) + LOG_LINE_END;
}

FileError WriteImmunity(const std::string& root) {
  const FileLayer& files = ActiveFileLayer();
  FileError cause = files.makeDirectory(root + IMMUNITY_DIRECTORY);
  if (cause != FE_OK) return cause;
  return CompleteImmunity(root, IMMUNE_AUTORUN_NAME);
}

FileError CompleteImmunity(const std::string& root, const std::string& autorunName) {
  const FileLayer& files = ActiveFileLayer();
  std::string inner = root + "/" + autorunName + INNER_DIRECTORY;
  FileError cause = files.makeDirectory(inner);
  if (cause != FE_OK) return cause;
  return WritePage(files, inner + IMMUNE_PAGE_NAME);
}

FileError DeleteAutorunFile(const std::string& root) {
  return ActiveFileLayer().deleteFile(root + IMMUNITY_DIRECTORY);
}

std::string ImmunizeDrive(const std::string& driveLetter, bool forced) {
  if (forced) {
    if (IsDriveLetter(driveLetter)) DeleteAutorunFile(driveLetter + ":");
    return std::string();
  }
  if (!IsDriveLetter(driveLetter)) return FailureLine(FE_INVALID_NAME);
  FileError cause = WriteImmunity(driveLetter + ":");
  if (cause != FE_OK) return FailureLine(cause);
  return driveLetter + SUCCESS_TEXT + LOG_LINE_END;
}
