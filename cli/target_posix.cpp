// Targets on Linux are directories, passed to the core as given.
#include <errno.h>
#include <limits.h>
#include <sys/stat.h>

#include "immunity/immunity_names.h"
#include "cli/target.h"
#include "fileio/file_layer.h"

namespace {

// The deepest path that immunizing makes below a root.
const char DEEPEST_PATH[] = "/" IMMUNE_AUTORUN_NAME "/" IMMUNE_INNER_NAME "/" IMMUNE_PAGE_NAME;
}  // namespace

CliText DiagnoseTarget(const Target& target) {
  const std::string& path = target.shown;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENAMETOOLONG) return TX_PATH_TOO_LONG;
    if (errno == ENOENT) return TX_NO_SUCH_DIRECTORY;
    if (errno == ENOTDIR) return TX_NOT_A_DIRECTORY;
    return TX_COUNT;  // the core reads the root and tells why it cannot
  }
  return S_ISDIR(st.st_mode) ? TX_COUNT : TX_NOT_A_DIRECTORY;
}

Target DirectoryTarget(const std::string& path) {
  std::string root = path;
  while (!root.empty() && root.back() == '/') root.pop_back();
  // "/" itself becomes "": the core's "/Autorun.inf" is then right below it.
  // An empty name is no directory (and must never become "/").
  if (path.empty()) return Target{path, path, root, TX_NO_SUCH_DIRECTORY};
  bool tooLong = path.size() + sizeof DEEPEST_PATH > PATH_MAX;
  return Target{path, path, root, tooLong ? TX_PATH_TOO_LONG : TX_COUNT};
}

Target ResolveTarget(const std::string& typed) { return DirectoryTarget(typed); }

bool IsPathTooLong(const FileResult& failure) { return failure.systemCode == ENAMETOOLONG; }
