// Start-up and the first screen change, measured the way the game runs
// headless (software renderer, 450 x 800, fixed 1/60 s frames).
//
//   process      the game binary from exec to exit with one frame
//                (--headless --frames 1): the whole start, an upper bound
//                of "process start to the first frame", best of 5 runs
//   in-process   from this program's main to the first frame of the loading
//                screen, split into the platform, the services, building
//                the loading screen (content load included) and that frame;
//                the content load alone; medians of 5 fresh starts are not
//                possible in one process, so this is the cold first start
//   head-to-head the game binary against bench_minimal_start (a plain SDL
//                program loading the same images, MinimalStart.cpp), each
//                from exec to exit, alternating, median of 5: with one frame
//                (the images the loading screen's first frame had decoded in
//                process) and with 600 frames (the images decoded by then),
//                the latter also by peak resident memory (the kernel's
//                maximum resident set of the child)
//   frames       every frame of a run of 4.3 s of loading screen, the fade
//                and 4.3 s of map, each run from empty picture caches as a
//                new process would: the longest frame of the change (from
//                the goToMainMenu frame to the end of the fade) against the
//                median frame of the run and the median frame of the map,
//                with the hand-over frame (the flag, the menu sheets, the
//                music), the one after it (the store's flush) and the fade's
//                covered frame that builds the map on their own; first runs
//                (a fresh store) and later runs (the store a first run left)
//   changes      every later change the game makes, from the map on: the
//                frame in which the change is asked for and the fade starts
//                (as a button handler does it; frame 0), the fade, whose
//                fully covered frame builds the next screen, then a second of
//                the new screen; per change the longest frame of the change
//                against the median frame of the whole tour, which frame of
//                the change it was, and the build's own share of the frame
//                it ran in (with that frame's number)
//
// The store writes to the data folder under TMPDIR: TMPDIR=/dev/shm leaves
// the disk's syncs out, to see the frames' own work on a busy machine. Frames
// are timed twice: by the wall clock, and by the game thread's own processor
// time ("cpu"), which a machine with more runnable work than cores does not
// inflate (a frame taken off its core for a few milliseconds shows in the
// first only); a frame that waits on a file or a lock counts in the first only.
//
// Usage: bench_startup [runs]   (frame runs, default 3); BENCH_CHANGE_FRAMES=1
// also prints every frame of the change into the map (wall/cpu ms).

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "data/DataShared.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TransitionFade.h"
#include "screens/CharacterShop.h"
#include "screens/GameScene.h"
#include "screens/Loading.h"
#include "screens/MapScene.h"
#include "screens/Report.h"
#include "screens/Result.h"
#include "screens/ScreenConventions.h"
#include "screens/Settings.h"
#include "services/SDKShared.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProgramStart = Clock::now();

constexpr int kRunFrames = 528;  // 4.3 s of loading, the 0.2 s fade, 4.3 s of map

// This thread's processor time, in ms.
double threadCpuMs() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

struct ProcessRun {
  double ms = 0.0;
  double peakMb = 0.0;  // the child's own resident high-water mark
};

// VmHWM of a process, in MB.
double peakResidentMb(pid_t pid) {
  std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!file) return 0.0;
  char line[256];
  long kilobytes = 0;
  while (std::fgets(line, sizeof line, file))
    if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) break;
  std::fclose(file);
  return static_cast<double>(kilobytes) / 1024.0;
}

// Runs `program` with `args` (standard output and errors thrown away). The
// peak is read at the child's exit stop: the rusage of a forked child would
// count this (large) process's pages as of the fork.
ProcessRun runProcess(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  const Clock::time_point start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execv(program.c_str(), argv.data());
    std::_Exit(127);
  }
  ProcessRun run;
  int status = 0;
  ::waitpid(pid, &status, 0);  // stopped at the exec
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT));
  ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  while (::waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
    long signal = 0;
    if ((status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      run.peakMb = peakResidentMb(pid);
    } else {
      signal = WSTOPSIG(status);  // the child's own signals go through
    }
    ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(signal));
  }
  run.ms = msBetween(start, Clock::now());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_startup: %s failed (status %d)\n", program.c_str(), status);
    std::exit(1);
  }
  return run;
}

// The image files under the assets folder that the texture cache holds now
// (its keys are the names asked for: relative to the assets folder, or full
// paths for skeleton atlas pages).
std::vector<std::string> decodedImages() {
  namespace fs = std::filesystem;
  std::vector<std::string> images;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(QUIZWAY_ASSETS_DIR)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".png" && extension != ".jpg")) continue;
    const std::string relative = fs::relative(entry.path(), QUIZWAY_ASSETS_DIR).generic_string();
    const qw::TextureCache& cache = qw::TextureCache::getInstance();
    if (cache.getTextureForKey(relative) || cache.getTextureForKey(entry.path().string()))
      images.push_back(entry.path().string());
  }
  return images;
}

// The game against the minimal program over `frames` frames, alternating;
// medians of `runs` each.
void headToHead(int frames, const std::vector<std::string>& images, const std::string& dataDir, int runs) {
  std::vector<std::string> minimalArgs = {std::to_string(frames)};
  minimalArgs.insert(minimalArgs.end(), images.begin(), images.end());
  const std::vector<std::string> gameArgs = {"--headless", "--frames", std::to_string(frames), "--data-dir",
                                             dataDir};
  std::vector<double> gameMs, minimalMs, gameMb, minimalMb;
  for (int i = 0; i < runs; ++i) {
    const bool gameFirst = i % 2 == 0;
    for (int side = 0; side < 2; ++side) {
      if ((side == 0) == gameFirst) {
        const ProcessRun run = runProcess(QUIZWAY_GAME_BINARY, gameArgs);
        gameMs.push_back(run.ms);
        gameMb.push_back(run.peakMb);
      } else {
        const ProcessRun run = runProcess(QUIZWAY_MINIMAL_BINARY, minimalArgs);
        minimalMs.push_back(run.ms);
        minimalMb.push_back(run.peakMb);
      }
    }
  }
  const double g = median(gameMs), m = median(minimalMs);
  const double gMb = median(gameMb), mMb = median(minimalMb);
  // Over many frames the two draw different pictures: only the start compares in time.
  if (frames == 1)
    std::printf(
        "%d frame(s), exec to exit (median of %d): game %.1f ms, minimal SDL program with the same %zu "
        "images %.1f ms, ratio %.2f\n",
        frames, runs, g, images.size(), m, g / m);
  std::printf("%d frame(s), peak resident memory: game %.1f MB, minimal program %.1f MB, ratio %.2f\n",
              frames, gMb, mMb, gMb / mMb);
}

// The images a run from empty caches has decoded after `frames` frames.
std::vector<std::string> imagesDecodedBy(int frames) {
  qw::TextureCache::getInstance().removeAllTextures();
  qw::SpriteFrameCache::getInstance().removeSpriteFrames();
  qw::skel::SkeletonAnimation::purgeDataCache();
  qw::Director& director = qw::Director::getInstance();
  director.runWithScene(quizway::applicationDidFinishLaunching());
  for (int frame = 0; frame < frames; ++frame) director.mainLoop();
  std::vector<std::string> images = decodedImages();
  director.reset();
  return images;
}

// Wall time of one run of the game binary, in ms.
double timeProcess(const std::string& dataDir) {
  std::fflush(stdout);
  const Clock::time_point start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execl(QUIZWAY_GAME_BINARY, QUIZWAY_GAME_BINARY, "--headless", "--frames", "1", "--data-dir",
            dataDir.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return msBetween(start, Clock::now());
}

struct FrameRun {
  double longestChange = 0.0;
  double median = 0.0;
  double mapMedian = 0.0;
  int longestFrame = 0;
  double handOver = 0.0;  // the goToMainMenu frame: the flag's write, the sheets, the music
  double afterIt = 0.0;   // the next one, which has the store's flush
  double building = 0.0;  // the fade's covered frame, which builds the map
  int buildFrame = 0;
  double longestChangeCpu = 0.0;
  double medianCpu = 0.0;
};

void timeChanges();

// Runs the loading screen and the map after it, timing every frame; with
// `thenTour` the later changes follow from that map.
FrameRun timeFrames(bool thenTour) {
  // Each run starts as a new process would: nothing decoded yet.
  qw::TextureCache::getInstance().removeAllTextures();
  qw::SpriteFrameCache::getInstance().removeSpriteFrames();
  qw::skel::SkeletonAnimation::purgeDataCache();
  qw::Director& director = qw::Director::getInstance();
  director.runWithScene(quizway::applicationDidFinishLaunching());
  std::vector<double> frames, cpuFrames;
  int changeStart = -1;
  int changeEnd = -1;
  int buildFrame = -1;
  for (int frame = 0; frame < kRunFrames; ++frame) {
    const bool wasLoading = dynamic_cast<quizway::Loading*>(director.getRunningScene()) != nullptr;
    auto* fadeBefore = dynamic_cast<qw::TransitionFade*>(director.getRunningScene());
    const bool unbuilt = fadeBefore && !fadeBefore->getInScene();
    const Clock::time_point start = Clock::now();
    const double cpuStart = threadCpuMs();
    director.mainLoop();
    frames.push_back(msBetween(start, Clock::now()));
    cpuFrames.push_back(threadCpuMs() - cpuStart);
    qw::Scene* now = director.getRunningScene();
    if (wasLoading && dynamic_cast<qw::TransitionFade*>(now)) changeStart = frame;
    if (unbuilt && now == fadeBefore && fadeBefore->getInScene()) buildFrame = frame;
    if (changeStart >= 0 && changeEnd < 0 && dynamic_cast<quizway::MapScene*>(now)) changeEnd = frame;
  }
  FrameRun run;
  run.median = median(frames);
  run.medianCpu = median(cpuFrames);
  if (changeStart < 0 || changeEnd < 0) {
    std::fprintf(stderr, "bench_startup: the map never took over\n");
    std::exit(1);
  }
  run.mapMedian = median(std::vector<double>(frames.begin() + changeEnd + 1, frames.end()));
  run.handOver = frames[static_cast<size_t>(changeStart)];
  run.afterIt = frames[static_cast<size_t>(changeStart + 1)];
  run.buildFrame = buildFrame;
  if (buildFrame >= 0) run.building = frames[static_cast<size_t>(buildFrame)];
  for (int frame = changeStart; frame <= changeEnd; ++frame) {
    if (frames[static_cast<size_t>(frame)] > run.longestChange) {
      run.longestChange = frames[static_cast<size_t>(frame)];
      run.longestFrame = frame;
    }
    run.longestChangeCpu = std::max(run.longestChangeCpu, cpuFrames[static_cast<size_t>(frame)]);
  }
  if (std::getenv("BENCH_CHANGE_FRAMES")) {
    std::printf("  frames %d..%d:", changeStart - 1, changeEnd + 2);
    for (int frame = changeStart - 1; frame <= changeEnd + 2; ++frame)
      std::printf(" %.2f/%.2f", frames[static_cast<size_t>(frame)], cpuFrames[static_cast<size_t>(frame)]);
    std::printf("\n");
  }
  if (thenTour) timeChanges();
  director.reset();
  return run;
}

struct Change {
  const char* name;
  std::function<qw::Scene*()> build;
  std::string levelFile;
  std::function<void()> settled;  // once the change is over, on the new screen
};

// From the map running, through every kind of change the screens make. The
// build runs inside the timed frame, as a button handler's would.
void timeChanges() {
  qw::Director& director = qw::Director::getInstance();
  quizway::DataShared& data = quizway::DataShared::getInstance();
  const Change changes[] = {
      {"map -> game",
       [&data] {
         data.currentLevel = 1;
         data.newLevel();
         return GameScene::createScene();
       },
       GameScene::levelFileForWorld(1),
       // The play ends on the game screen: the picture the report shows is
       // written then, as a real play leaves it.
       [] { quizway::SDKShared::getInstance()->takeScreenshot(); }},
      {"game -> result", [] { return Result::createScene(); }, Result::kLevelFile, {}},
      // Through the result screen's report button, which hands over what it read ahead.
      {"result -> report",
       [&director] {
         // Built under the fade's cover: the result screen is the one it covers.
         auto* fade = dynamic_cast<qw::TransitionFade*>(director.getRunningScene());
         auto* result = dynamic_cast<Result*>(fade ? fade->getOutScene() : director.getRunningScene());
         return result ? result->createReport() : quizway::Report::createScene();
       },
       quizway::Report::kLevelFile,
       {}},
      {"report -> result", [] { return Result::createSceneAgain(); }, Result::kLevelFile, {}},
      {"result -> map", [] { return quizway::MapScene::createScene(); }, quizway::MapScene::kLevelFile, {}},
      {"map -> character shop",
       [] { return quizway::CharacterShop::createScene(); },
       quizway::CharacterShop::kLevelFile,
       {}},
      {"character shop -> map",
       [] { return quizway::MapScene::createScene(); },
       quizway::MapScene::kLevelFile,
       {}},
      {"map -> settings", [] { return quizway::Settings::createScene(); }, quizway::Settings::kLevelFile, {}},
      {"settings -> map", [] { return quizway::MapScene::createScene(); }, quizway::MapScene::kLevelFile, {}},
  };
  constexpr int kFadeFrames = 12;
  constexpr int kSettleFrames = 60;
  std::vector<double> all, allCpu;
  struct Longest {
    const char* name;
    double ms;
    double cpuMs;
    int frame;       // 0: the frame that asks for the change
    double buildMs;  // the build alone, inside frame buildFrame
    int buildFrame;
    double settledMs;  // the new screen's median frame once the change is over
  };
  std::vector<Longest> longest;
  for (const Change& change : changes) {
    double worst = 0.0;
    double worstCpu = 0.0;
    int worstFrame = 0;
    double buildMs = 0.0;
    std::vector<double> settled;
    int buildFrame = -1;
    int frame = 0;
    for (; frame < 1 + kFadeFrames + kSettleFrames; ++frame) {
      const Clock::time_point start = Clock::now();
      const double cpuStart = threadCpuMs();
      if (frame == 0) {
        quizway::changeScene(
            [&change, &buildMs, &buildFrame, &frame] {
              const Clock::time_point buildStart = Clock::now();
              qw::Scene* next = change.build();
              buildMs = msBetween(buildStart, Clock::now());
              buildFrame = frame;
              return next;
            },
            change.levelFile);
      }
      if (frame == kFadeFrames + 1 && change.settled) change.settled();
      director.mainLoop();
      const double ms = msBetween(start, Clock::now());
      const double cpuMs = threadCpuMs() - cpuStart;
      all.push_back(ms);
      if (frame > kFadeFrames) settled.push_back(ms);
      allCpu.push_back(cpuMs);
      if (frame <= kFadeFrames && ms > worst) {
        worst = ms;
        worstFrame = frame;
      }
      if (frame <= kFadeFrames) worstCpu = std::max(worstCpu, cpuMs);
    }
    longest.push_back({change.name, worst, worstCpu, worstFrame, buildMs, buildFrame, median(settled)});
  }
  const double tourMedian = median(all);
  const double tourMedianCpu = median(allCpu);
  std::printf("later changes (median frame of the tour %.2f ms, cpu %.2f ms):\n", tourMedian, tourMedianCpu);
  for (const Longest& change : longest)
    std::printf(
        "  %-22s longest change frame %6.2f ms (ratio %.2f), frame %d of the change; build %.2f ms; cpu "
        "longest %.2f ms (ratio %.2f); built in frame %d; the new screen's median frame %.2f ms\n",
        change.name, change.ms, change.ms / tourMedian, change.frame, change.buildMs, change.cpuMs,
        change.cpuMs / tourMedianCpu, change.buildFrame, change.settledMs);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("quizway-bench-startup-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  // In-process start, cold.
  const Clock::time_point mainEntered = Clock::now();
  qw::FileUtils& files = *qw::FileUtils::getInstance();
  files.addSearchPath(QUIZWAY_ASSETS_DIR);
  files.setWritablePath(dataDir.string() + "/");
  qw::Director& director = qw::Director::getInstance();
  director.setFixedTimeStep(true);
  qw::Platform platform;
  if (!platform.openHeadless(qw::Platform::HeadlessRenderer::Software, 450, 800)) {
    std::fprintf(stderr, "bench_startup: no headless renderer\n");
    return 1;
  }
  qw::AudioEngine::getInstance().open(qw::AudioEngine::Output::Silent);
  const Clock::time_point platformReady = Clock::now();
  quizway::SDKShared::getInstance()->initSDKS();
  const Clock::time_point servicesReady = Clock::now();
  qw::Scene* loading = quizway::Loading::createScene();
  const Clock::time_point loadingBuilt = Clock::now();
  director.runWithScene(loading);
  director.mainLoop();
  const Clock::time_point firstFrame = Clock::now();
  const std::vector<std::string> firstFrameImages = decodedImages();
  director.reset();

  // The content load on its own, warm (files cached by the system).
  std::vector<double> contentLoads;
  for (int i = 0; i < 5; ++i) {
    const Clock::time_point start = Clock::now();
    quizway::DataShared::getInstance().loadData();
    contentLoads.push_back(msBetween(start, Clock::now()));
  }

  std::printf("in-process start to the first loading-screen frame: %.1f ms\n",
              msBetween(kProgramStart, firstFrame));
  std::printf("  static initialisation before main work   %6.1f ms\n", msBetween(kProgramStart, mainEntered));
  std::printf("  platform (headless renderer, audio)      %6.1f ms\n", msBetween(mainEntered, platformReady));
  std::printf("  services (initSDKS)                      %6.1f ms\n",
              msBetween(platformReady, servicesReady));
  std::printf("  loading screen built (content included)  %6.1f ms\n",
              msBetween(servicesReady, loadingBuilt));
  std::printf("  its first frame                          %6.1f ms\n", msBetween(loadingBuilt, firstFrame));
  std::printf("content load alone (median of 5, warm): %.1f ms\n", median(contentLoads));

  std::vector<double> processes;
  for (int i = 0; i < 5; ++i) processes.push_back(timeProcess((dataDir / "process").string()));
  std::printf("game process, exec to exit after one frame (best of 5): %.1f ms\n",
              *std::min_element(processes.begin(), processes.end()));

  constexpr int kLongRunFrames = 600;
  const std::vector<std::string> longRunImages = imagesDecodedBy(kLongRunFrames);
  headToHead(1, firstFrameImages, (dataDir / "process").string(), 5);
  headToHead(kLongRunFrames, longRunImages, (dataDir / "process").string(), 5);

  for (const char* kind : {"first run", "later run"}) {
    for (int run = 0; run < runs; ++run) {
      if (std::string(kind) == "first run") {
        qw::SettingsStore::getInstance()->close();
        std::filesystem::remove_all(dataDir / "frames");
        std::filesystem::create_directories(dataDir / "frames");
        qw::SettingsStore::getInstance()->open((dataDir / "frames/settings.sqlite").string());
      }
      const bool last = std::string(kind) == "later run" && run == runs - 1;
      const FrameRun frames = timeFrames(last);
      std::printf(
          "%s %d: longest change frame %.2f ms (frame %d); median frame %.2f ms (ratio %.2f), of the map "
          "%.2f ms (ratio %.2f); hand-over frame %.2f ms, the next %.2f ms; cpu longest %.2f ms, median "
          "%.2f ms (ratio %.2f); the map built in frame %d, %.2f ms\n",
          kind, run + 1, frames.longestChange, frames.longestFrame, frames.median,
          frames.longestChange / frames.median, frames.mapMedian, frames.longestChange / frames.mapMedian,
          frames.handOver, frames.afterIt, frames.longestChangeCpu, frames.medianCpu,
          frames.longestChangeCpu / frames.medianCpu, frames.buildFrame, frames.building);
    }
  }
  platform.close();
  qw::AudioEngine::getInstance().close();
  std::filesystem::remove_all(dataDir);
  return 0;
}
