// Runs inputs through a fuzz target's entry point, outside libFuzzer: each
// argument a file or a folder of them. Built with the sanitizers, a
// regression that comes back ends the run as it did under the fuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Replay(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A heap copy of exactly its size, so that a read past the end is caught.
  std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
  std::fprintf(stderr, "replay %s (%zu bytes)\n", file.c_str(), exact.size());
  static std::uint8_t none;  // as libFuzzer, never a null pointer, even for no bytes
  LLVMFuzzerTestOneInput(exact.empty() ? &none : exact.data(), exact.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path given(argv[i]);
    std::error_code error;
    if (std::filesystem::is_regular_file(given, error)) {
      Replay(given);
      ++replayed;
      continue;
    }
    if (!std::filesystem::is_directory(given, error)) {
      std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
      return 1;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(given)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) Replay(file);
    replayed += files.size();
  }
  std::printf("replayed %zu inputs\n", replayed);
  // No input at all means the folders were not where they should be.
  return replayed ? 0 : 1;
}
