#include "app/GameMain.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AutoPlay.h"
#include "app/AutoPlayMap.h"
#include "app/CommandLine.h"
#include "app/DesktopHabits.h"
#include "app/FileViewer.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/LevelViewer.h"
#include "app/PlayStart.h"
#include "app/StartUp.h"
#include "data/SoundMute.h"
#include "engine/AudioEngine.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screenshot.h"
#include "engine/SettingsStore.h"
#include "levelkit/LHJointsProtocol.h"
#include "plugins/PluginManager.h"
#include "screens/Loading.h"

namespace quizway {

namespace {
constexpr int kDefaultHeadlessFrames = 600;  // ten seconds of game time
// Eight hours of game time: a seed that loses often took over 600 plays (four hours) to win the last level.
constexpr int kLongestBotRunFrames = 60 * 60 * 60 * 8;
constexpr int kScreenWidth = 450;  // a phone held upright, in window points / headless pixels
constexpr int kScreenHeight = 800;

// A script of kind T (touches and keys, or a tour) read from `path`; none,
// with "quizway: <what> <why>" on stderr, when it cannot be read.
template <class T>
std::optional<T> loadScript(const std::string& path, const char* what) {
  std::string error;
  std::optional<T> loaded = T::load(path, error);
  if (!loaded) std::fprintf(stderr, "quizway: %s %s\n", what, error.c_str());
  return loaded;
}

// The command line that replays a recording of this run, less the frame count
// (the recording's last line gives it).
std::string replayHint(const CommandLine& options, uint32_t seed, bool storeCopied) {
  std::string hint = "quizway --headless --script " + options.record + " --seed " + std::to_string(seed);
  if (!options.language.empty()) hint += " --lang " + options.language;
  if (options.play > 0) hint += " --play " + std::to_string(options.play);
  if (!options.level.empty()) hint += " --level " + options.level;
  hint += " --frames N";
  if (storeCopied)
    hint += " --data-dir DIR, DIR holding " + options.record + ".settings.sqlite as settings.sqlite";
  return hint;
}

// The store as the run found it, beside the recording: the replay must start
// from the same progress. Before anything opens the store, so the file is whole.
bool copyStoreForRecording(const std::string& dataDir, const std::string& record) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path store = fs::path(dataDir) / "settings.sqlite";
  if (!fs::is_regular_file(store, error)) return false;
  fs::copy_file(store, record + ".settings.sqlite", fs::copy_options::overwrite_existing, error);
  if (error) {
    qw::log("quizway: cannot copy the store beside the recording: %s", error.message().c_str());
    return false;
  }
  const fs::path journal = fs::path(dataDir) / "settings.sqlite-wal";
  if (fs::is_regular_file(journal, error))
    fs::copy_file(journal, record + ".settings.sqlite-wal", fs::copy_options::overwrite_existing, error);
  return true;
}
}  // namespace

int runGame(const std::vector<std::string>& args, const std::string& defaultAssetsDir) {
  CommandLineResult parsed = parseCommandLine(args);
  if (!parsed.options) {
    std::fprintf(stderr, "quizway: %s\n%s", parsed.error.c_str(), commandLineUsage().c_str());
    return 2;
  }
  const CommandLine& options = *parsed.options;
  if (options.help) {
    std::fputs(commandLineUsage().c_str(), stdout);
    return 0;
  }

  const std::string assetsDir = options.assetsDir.empty() ? defaultAssetsDir : options.assetsDir;
  const bool startsTheGame = options.level.empty();
  if (startsTheGame) {
    const std::string missing = firstMissingGameFile(assetsDir);
    if (!missing.empty()) {
      std::fprintf(stderr, "quizway: the assets folder %s lacks the game's file %s\n", assetsDir.c_str(),
                   missing.c_str());
      return 1;
    }
  }
  qw::FileUtils& files = *qw::FileUtils::getInstance();
  files.setApplicationName(kApplicationName);
  files.addSearchPath(assetsDir);
  // Says where an installed game found its files; the viewers stay silent on a good file.
  if (startsTheGame) qw::log("quizway: assets from %s", assetsDir.c_str());
  if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);
  const uint32_t seed = options.seed ? *options.seed : static_cast<uint32_t>(std::time(nullptr));
  qw::Random::shared().seed(seed);
  ::srand48(seed);  // the shake's jitter draws from the system's 48-bit generator
  if (!options.language.empty()) {
    qw::Device::setLanguageOverride(options.language);
    Loading::setContentLanguageOverride(contentLanguageForCode(options.language));
  }
  for (const std::string& name : options.disabledPlugins)
    qw::plugin::PluginManager::getInstance().setDisabled(name);

  std::optional<InputRecorder> recorder;
  if (!options.record.empty()) {
    const bool copied = copyStoreForRecording(files.getWritablePath(), options.record);
    std::string error;
    recorder.emplace();
    if (!recorder->open(options.record, replayHint(options, seed, copied), error)) {
      std::fprintf(stderr, "quizway: %s\n", error.c_str());
      return 2;
    }
  }

  std::optional<InputScript> script;
  if (!options.script.empty()) {
    script = loadScript<InputScript>(options.script, "script");
    if (!script) return 2;
  }
  std::optional<Tour> tour;
  if (!options.tour.empty()) {
    tour = loadScript<Tour>(options.tour, "tour");
    if (!tour) return 2;
  }

  if (!options.view.empty()) {
    if (std::optional<int> status =
            printIfNothingToShow({options.view, options.atlas, options.skin, options.animation}))
      return *status;
  }

  qw::Director& director = qw::Director::getInstance();
  director.setAnimationInterval(1.0 / 60.0);

  qw::Platform platform;
  bool headless = options.headless;
  qw::Platform::WindowOptions window;
  window.title = kWindowTitle;
  window.geometry = DesktopHabits::loadWindow(files.getWritablePath());
  if (!headless && !platform.openWindow(window)) {
    std::fprintf(stderr, "quizway: no display to open a window on; running headless\n");
    headless = true;
  }
  if (headless) {
    bool gl = options.renderer == "gl";
    bool opened = platform.openHeadless(
        gl ? qw::Platform::HeadlessRenderer::OpenGL : qw::Platform::HeadlessRenderer::Software, kScreenWidth,
        kScreenHeight);
    if (!opened && gl) {
      std::fprintf(stderr, "quizway: no offscreen OpenGL here; drawing with the software renderer\n");
      opened = platform.openHeadless(qw::Platform::HeadlessRenderer::Software, kScreenWidth, kScreenHeight);
    }
    if (!opened) std::fprintf(stderr, "quizway: nothing to draw with; frames run undrawn\n");
    // Nobody sees the frames of a headless run that takes no picture and
    // records nothing: build them all, turn into pixels only what is captured.
    const bool picturesTaken =
        !options.screenshot.empty() || !options.shotsDir.empty() || !options.record.empty();
    if (qw::Renderer* renderer = director.getRenderer(); renderer && !picturesTaken)
      renderer->setDrawsOnlyCapturedFrames(true);
  }
  // Headless: every frame is exactly 1/60 s and no sound card is touched.
  // So is a recorded run in a window: its replay steps 1/60 s a frame too.
  director.setFixedTimeStep(headless || recorder);
  qw::AudioEngine::getInstance().open(headless ? qw::AudioEngine::Output::Silent
                                               : qw::AudioEngine::Output::Auto);
  applyStoredMute(qw::AudioEngine::getInstance(), *qw::SettingsStore::getInstance());
  DesktopHabits habits;
  habits.start();

  qw::Scene* first = nullptr;
  if (!options.view.empty()) {
    const ViewResult view = openFileViewer({options.view, options.atlas, options.skin, options.animation});
    if (!view.scene) {
      if (!view.printedOnly) std::fprintf(stderr, "quizway: %s\n", view.error.c_str());
      platform.close();
      qw::AudioEngine::getInstance().close();
      return view.printedOnly ? 0 : 1;
    }
    first = view.scene;
  } else if (!options.level.empty()) {
    // The kit has already said what is wrong with the file.
    std::string error;
    LHJointsProtocol::setRealJointsEnabled(options.realJoints);
    first = makeLevelViewerScene(options.level, error);
    if (!first) {
      std::fprintf(stderr, "quizway: %s\n", error.c_str());
      platform.close();
      qw::AudioEngine::getInstance().close();
      return 1;
    }
  } else if (options.play > 0) {
    first = makePlayStartScene(options.play);
  } else {
    first = applicationDidFinishLaunching();
    if (!first) {
      // The kit has said what is wrong with the level file.
      std::fprintf(stderr, "quizway: the loading screen %s could not be built\n", Loading::kLevelFile);
      director.reset();
      platform.close();
      qw::AudioEngine::getInstance().close();
      return 1;
    }
  }
  director.runWithScene(first ? first : qw::Scene::create());
  if (recorder) recorder->start();
  if (script) script->start();
  std::optional<AutoPlay> bot;
  std::shared_ptr<WorldRun> world;
  if (options.autoplay) {
    bot.emplace(AutoPlay::Options{options.botAccuracy, seed, options.play > 0});
    if (tour) {
      // Nobody is left to play a headless run once its tour is over; in a
      // window the person watching carries on.
      tour->attach(*bot, options.shotsDir, false, headless);
    } else if (options.play == 0) {
      world = addWorldSteps(*bot);
    }
    bot->start();
  }

  // A bot's run ends when the bot says so (or the window closes).
  int headlessFrames = options.autoplay ? kLongestBotRunFrames : kDefaultHeadlessFrames;
  int frames = options.frames >= 0 ? options.frames : (headless ? headlessFrames : -1);
  int ran = platform.run(frames);
  int status = 0;
  if (!options.screenshot.empty() && !qw::Screenshot::saveLastFrame(options.screenshot)) {
    std::fprintf(stderr, "quizway: could not write the screenshot %s\n", options.screenshot.c_str());
    status = 1;
  }
  qw::log("quizway: ran %d frames", ran);
  if (tour && !tour->finished()) {
    std::fprintf(stderr, "quizway: the tour stopped after %zu of %zu steps\n", tour->stepsDone(),
                 tour->steps().size());
    status = 1;
  }
  if (world) {
    // The endless bot's run counts only when the store kept its rules, and,
    // unless it was given its frames, when it won the last level.
    world->check();
    for (const std::string& broken : world->getBrokenRules())
      std::fprintf(stderr, "quizway: the store broke a rule: %s\n", broken.c_str());
    if (!world->getBrokenRules().empty()) status = 1;
    if (world->detourFailed()) {
      std::fprintf(stderr, "quizway: the bot's round of the side screens stopped on a step\n");
      status = 1;
    }
    if (!world->reachedTheEnd() && options.frames < 0) {
      std::fprintf(stderr, "quizway: the bot stopped with level %d of %d won after %d plays\n",
                   world->getLevelsWon(), world->getLastLevel(), world->getPlays());
      status = 1;
    }
  }
  if (script) script->stop();
  if (bot) bot->stop();
  if (recorder) recorder->stop();
  habits.stop();
  if (std::optional<qw::Platform::WindowGeometry> geometry = platform.getWindowGeometry())
    DesktopHabits::saveWindow(files.getWritablePath(), *geometry);
  director.reset();
  platform.close();
  qw::AudioEngine::getInstance().close();
  return status;
}

}  // namespace quizway
