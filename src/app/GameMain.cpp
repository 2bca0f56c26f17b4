#include "app/GameMain.h"

#include <cstdio>
#include <ctime>

#include "app/CommandLine.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"

namespace quizway {

namespace {
constexpr int kDefaultHeadlessFrames = 600;  // ten seconds of game time
}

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

  qw::FileUtils& files = qw::FileUtils::getInstance();
  files.addSearchPath(options.assetsDir.empty() ? defaultAssetsDir : options.assetsDir);
  if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);
  qw::Random::shared().seed(options.seed ? *options.seed : static_cast<uint32_t>(std::time(nullptr)));
  if (!options.language.empty()) qw::Device::setLanguageCodeOverride(options.language);

  qw::Director& director = qw::Director::getInstance();
  director.setAnimationInterval(1.0 / 60.0);
  director.setFixedTimeStep(true);
  director.runWithScene(qw::Scene::create());

  int frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
  director.stepFrames(frames);
  qw::log("quizway: ran %d frames", frames);
  director.reset();
  return 0;
}

}  // namespace quizway
