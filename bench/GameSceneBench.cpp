// The game screen's busiest moment: one statement's frames of level 3 with a
// picture statement, the character dancing, the clock marker sliding, the
// header pulsing and the finger's trail following a moving touch, at 450 x 800
// (the design area letterboxed into it).
//
// EngineOnly: one director frame (input, actions, the skeleton, transforms,
//   the draw list) with a back-end that draws nothing; against 1 ms and the
//   16.7 ms budget.
// Software / OpenGL: whole frames through our back-end, alternating in the
//   same run with a plain SDL program replaying the draw list our frame just
//   built (RawReplay.h: the same rounding, the same path per quad, the same
//   clear, through the same letterbox projection; recorded off the clock).
//   OpenGL is llvmpipe held to two cores; both sides read one pixel back per
//   frame so the GPU work is inside the time.
//
// Counters are medians over the iterations, in milliseconds; quads, triangle
// lists and quad pixels (thousands) of one frame as the raw side drew them,
// and differing_pixels between the two sides' last frames.
// decoded_MB: the pictures the frame draws from as decoded; resident_MB: the
// whole benchmark process's resident set at the end (both sides' copies).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FrameCounters.h"
#include "HeadToHead.h"
#include "RawReplay.h"
#include "data/DataShared.h"
#include "data/ProgressKeys.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/SdlRenderer.h"
#include "engine/SettingsStore.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "screens/GameScene.h"

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kEngineTargetMs = 1.0;
constexpr int kLevel = 3;

using bench::median;
using bench::msSince;

void prepareGame() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  qw::FileUtils& files = *qw::FileUtils::getInstance();
  files.setSearchPaths({QUIZWAY_ASSETS_DIR});
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "quizway-bench-game";
  std::filesystem::create_directories(data);
  files.setWritablePath(data.string());
  qw::SettingsStore::getInstance()->open((data / "settings.sqlite").string());
  quizway::progress::seedFirstRun(*qw::SettingsStore::getInstance());
  for (int sheet = 1; sheet <= 7; ++sheet)
    qw::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Published/iphone6/SpriteSheet" +
                                                                std::to_string(sheet) + ".plist");
  quizway::DataShared& content = quizway::DataShared::getInstance();
  content.language = quizway::DataShared::kEnglish;
  content.setEffectPlayer([](const std::string&) {});
  content.loadData();
}

// A picture statement on screen with a finger down on the street; answers
// the screen, or none when no seed of a few gives a picture.
GameScene* startStatement() {
  prepareGame();
  qw::Director& director = qw::Director::getInstance();
  for (uint32_t seed = 1; seed < 40; ++seed) {
    qw::Random::shared().seed(seed);
    quizway::DataShared::getInstance().currentLevel = kLevel;
    director.reset();
    director.setFixedTimeStep(true);
    director.setAnimationInterval(1.0 / 60.0);
    GameScene* game = GameScene::createScene();
    if (!game) return nullptr;
    director.runWithScene(game);
    director.stepFrames(60);  // the first statement at 0.5 s, grown by 0.8 s
    if (!game->getQuestionPicture()) continue;
    director.queueTouch(qw::TouchPhase::Began, 0, {80.0f, 300.0f});
    director.stepFrames(2);
    return game;
  }
  return nullptr;
}

// The finger circles slowly so the trail keeps growing and fading.
void moveFinger(int frame) {
  const float t = static_cast<float>(frame) * 0.05f;
  qw::Director::getInstance().queueTouch(qw::TouchPhase::Moved, 0,
                                         {187.0f + 60.0f * std::cos(t), 330.0f + 40.0f * std::sin(t)});
}

void BM_GameSceneEngineOnly(benchmark::State& state) {
  qw::Director& director = qw::Director::getInstance();
  director.setRenderer(std::make_unique<qw::DrawListRenderer>());
  director.setFrameSize(kWidth, kHeight);
  if (!startStatement()) {
    state.SkipWithError("no picture statement could be set up");
    return;
  }
  std::vector<double> frames;
  int frame = 0;
  for (auto _ : state) {
    moveFinger(frame++);
    auto start = bench::Clock::now();
    director.mainLoop();
    frames.push_back(msSince(start));
  }
  const double m = median(frames);
  state.counters["median_ms"] = m;
  state.counters["target_share"] = m / kEngineTargetMs;
  state.counters["budget_share"] = m / kBudgetMs;
  state.counters["commands"] = static_cast<double>(director.getRenderer()->getDrawList().commands().size());
  director.reset();
  director.setRenderer(nullptr);
}

void compare(benchmark::State& state, std::unique_ptr<qw::SdlRenderer> ours, SDL_Renderer* raw,
             SDL_Surface* rawSurface, bool readBack) {
  if (!ours || !raw) {
    state.SkipWithError("back-end not available");
    return;
  }
  qw::Director& director = qw::Director::getInstance();
  qw::SdlRenderer* engine = ours.get();
  const bool smooth = engine->isSmoothSampling();
  director.setRenderer(std::move(ours));
  if (!startStatement()) {
    state.SkipWithError("no picture statement could be set up");
    return;
  }
  const qw::Color4B clear{0, 0, 0, 255};  // the level kit's scenes clear to black
  bench::RawReplay replay(raw, rawSurface, smooth);
  director.mainLoop();
  replay.record(engine->getDrawList(), clear);
  replay.frame();  // textures made before the timed frames
  std::vector<double> oursMs;
  std::vector<double> rawMs;
  int frame = 0;
  // The same list on both sides: SDL replays what our frame just built.
  bench::runAlternately(
      state,
      [&] {
        moveFinger(frame++);
        auto start = bench::Clock::now();
        director.mainLoop();
        if (readBack) engine->waitForFrame();
        oursMs.push_back(msSince(start));
      },
      [&] {
        replay.record(engine->getDrawList(), clear);
        auto start = bench::Clock::now();
        replay.frame();
        if (readBack) bench::readOnePixel(raw);
        rawMs.push_back(msSince(start));
      });
  bench::reportFrames(state, median(oursMs), median(rawMs), replay.counts());
  state.counters["quad_kpixels"] = replay.counts().pixels / 1000.0;
  state.counters["decoded_MB"] = bench::decodedBytes(engine->getDrawList()) / 1048576.0;
  state.counters["resident_MB"] = bench::residentMb();
  // Both sides' picture of the same list.
  replay.record(engine->getDrawList(), clear);
  replay.frame();
  state.counters["differing_pixels"] = static_cast<double>(
      bench::differingPixels(engine->readPixels(), bench::readFrame(raw, kWidth, kHeight)));
  director.reset();
  director.setRenderer(nullptr);
}

void BM_GameSceneSoftwareFrame(benchmark::State& state) {
  auto ours = qw::SdlRenderer::createSoftware(kWidth, kHeight);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* raw = SDL_CreateSoftwareRenderer(surface);
  compare(state, std::move(ours), raw, surface, false);
  SDL_DestroyRenderer(raw);
  SDL_FreeSurface(surface);
}

void BM_GameSceneOpenGLFrameTwoCores(benchmark::State& state) {
  auto ours = qw::SdlRenderer::createOffscreenGL(kWidth, kHeight);
  SDL_Window* window =
      ours ? SDL_CreateWindow("direct", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)
           : nullptr;
  SDL_Renderer* raw = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  compare(state, std::move(ours), raw, nullptr, true);
  if (raw) SDL_DestroyRenderer(raw);
  if (window) SDL_DestroyWindow(window);
}

}  // namespace

// Fewer frames than the statement's clock (8.1 s at level 3), so the clock never runs out.
BENCHMARK(BM_GameSceneEngineOnly)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneSoftwareFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneOpenGLFrameTwoCores)->Iterations(300)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::runFrameBenchmarks(argc, argv, 2); }
