// Simulated time against wall-clock time of a headless bot run (software
// back-end, 450 x 800, fixed 1/60 s frames), the game binary from exec to
// exit on a fresh data folder each run:
//
//   drawn     --screenshot asks for the last frame, so every frame is turned
//             into pixels, as every run did before
//   undrawn   no picture taken: every frame is built (update, visit, the
//             labels and textures a draw makes) but only the frames the game
//             captures itself become pixels
//
// The same seed and frames for both, so both play the very same game (the
// run's log is identical). Median of the runs; process start is included.
//
// Usage: bench_headless_run [runs] [frames]   (default 3 runs, 6000 frames)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double runSeconds(const std::string& arguments, const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  const std::string command = std::string(QUIZWAY_GAME_BINARY) +
                              " --headless --autoplay --seed 5 --data-dir " + folder.string() + " " +
                              arguments + " >/dev/null 2>&1";
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (status != 0) std::fprintf(stderr, "bench_headless_run: %s exited with %d\n", command.c_str(), status);
  return seconds;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 6000;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quizway-bench-headless-" + std::to_string(::getpid()));
  const double simulated = frames / 60.0;
  std::printf("headless bot run, seed 5, %d frames (%.0f s of game time), median of %d\n", frames, simulated,
              runs);
  double drawnMedian = 0.0;
  for (const bool drawn : {true, false}) {
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
      std::string arguments = "--frames " + std::to_string(frames);
      if (drawn) arguments += " --screenshot " + (folder / "last.png").string();
      seconds.push_back(runSeconds(arguments, folder));
    }
    const double wall = median(seconds);
    if (drawn) drawnMedian = wall;
    std::printf("  %-8s %8.2f s wall  %7.3f ms a frame  %7.1fx real time\n", drawn ? "drawn" : "undrawn",
                wall, wall * 1000.0 / frames, simulated / wall);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return drawnMedian > 0.0 ? 0 : 1;
}
