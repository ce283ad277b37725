/*
 * Hands the arguments after argv[0] to RunCommandLine and returns its result.
 */
#include "cli/cli_main.h"

const char PROGRAM_NAME[] = "quellibor";

int main(int argc, char** argv) {
  return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
