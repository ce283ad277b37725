// Arguments arrive as UTF-16, whatever the system's code page.
#include <windows.h>

#include "cli/cli_main.h"
#include "system/system_library.h"
#include "text/win_text.h"

const char PROGRAM_NAME[] = "quellibor-cli";

int wmain(int argc, wchar_t** argv) {
  RestrictLibrarySearch();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8FromWide(argv[i]));
  return RunCommandLine(args);
}
