// Runs a fuzz target over every file of the folders or files given, without
// libFuzzer: each input, and a fixed set of truncations and byte flips of it,
// must return without crashing. Deterministic, so a failure repeats.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
int runFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto run = [](const std::vector<char>& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  };
  run(bytes);
  int runs = 1;
  for (size_t cut : {bytes.size() / 2, bytes.size() / 3, bytes.size() * 9 / 10}) {
    run(std::vector<char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    ++runs;
  }
  uint32_t state = 2463534242u;  // xorshift: the same flips on every run
  for (int flip = 0; flip < 16 && !bytes.empty(); ++flip) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    std::vector<char> mutated = bytes;
    mutated[state % mutated.size()] = static_cast<char>(state >> 24);
    run(mutated);
    ++runs;
  }
  return runs;
}
}  // namespace

int main(int argc, char** argv) {
  int inputs = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path arg(argv[i]);
    if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
        if (entry.is_regular_file()) inputs += runFile(entry.path());
      }
    } else if (std::filesystem::is_regular_file(arg)) {
      inputs += runFile(arg);
    }
  }
  std::printf("replayed %d inputs\n", inputs);
  return inputs > 0 ? 0 : 1;
}
