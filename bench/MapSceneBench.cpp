// The world map, the largest screen: 85 level nodes with their titles and
// turning stars, the character dancing on its anchor, four worlds of art in a
// scroll view, at 450 x 800 (the 375 x 667 design letterboxed into it). The
// store holds a mid-game player: 30 levels done with 1 to 3 stars each.
//
// Build: MapScene::createScene() and its levels (the level file, every button,
//   star, title and the character); the first build after emptying the
//   picture caches (cold) and the median of the later ones (warm), against the
//   16.7 ms frame; warm_create_ms is createScene alone (levels included: the
//   whole map is built in the fade's fully covered frame);
//   and the level file alone through the level kit, the kit's share of it.
// Scrolling: whole frames while the map moves (the scroll position steps as a
//   steady drag would, bottom to top and back), through our back-end,
//   against a plain SDL program drawing the same draw list with the same
//   rounding, paths and letterbox clear (RawReplay.h); software and llvmpipe
//   OpenGL (both sides read one pixel back so the GPU work is inside the
//   time); the two sides alternate which goes first. Held to two cores, as
//   the game screen's benchmark is (BENCH_CORES=N for another count).
//
// Counters: medians in milliseconds and their ratio; quads and triangle lists
// of one frame as the raw side drew them; differing_pixels between the two
// sides' last frames (0: the same picture).
//
// The change into the map (its longest frame against the run's median) is
// measured by bench_startup, which runs the real hand-overs.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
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
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/SdlRenderer.h"
#include "engine/SettingsStore.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/ui/ScrollView.h"
#include "levelkit/LHScene.h"
#include "screens/MapScene.h"
#include "services/SDKShared.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

using Clock = bench::Clock;
using quizway::MapScene;

constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kLevelsDone = 30;
constexpr float kScrollStep = 0.8f;  // percent of the scroll range a frame: about 30 points

using bench::median;
using bench::msSince;

void preparePlayer() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  qw::FileUtils& files = *qw::FileUtils::getInstance();
  files.setSearchPaths({QUIZWAY_ASSETS_DIR});
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("quizway-bench-map-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  files.setWritablePath(data.string() + "/");
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  store.open((data / "settings.sqlite").string());
  quizway::progress::seedFirstRun(store);
  store.setIntegerForKey(quizway::progress::kYourLevel, kLevelsDone);
  for (int level = 1; level <= kLevelsDone; ++level)
    store.setIntegerForKey(quizway::progress::starsForLevel(level), 1 + level % 3);
  qw::AudioEngine::getInstance().open(qw::AudioEngine::Output::Silent);
  quizway::SDKShared::getInstance()->initSDKS();
  quizway::DataShared& content = quizway::DataShared::getInstance();
  content.language = quizway::DataShared::kEnglish;
  content.loadData();
}

// The map running and settled: the snap to the current level is over.
MapScene* runMap() {
  preparePlayer();
  qw::Director& director = qw::Director::getInstance();
  director.reset();
  director.setFixedTimeStep(true);
  qw::Random::shared().seed(7);
  MapScene* map = MapScene::createScene();
  if (!map) std::abort();  // a broken level would measure nothing
  director.runWithScene(map);
  director.stepFrames(90);
  return map;
}

void BM_MapBuild(benchmark::State& state) {
  preparePlayer();
  qw::Director& director = qw::Director::getInstance();
  director.reset();
  qw::TextureCache::getInstance().removeAllTextures();
  qw::SpriteFrameCache::getInstance().removeSpriteFrames();
  qw::skel::SkeletonAnimation::purgeDataCache();
  double cold = -1.0;
  std::vector<double> warm, warmCreate;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    MapScene* map = MapScene::createScene();
    const double createMs = msSince(start);
    benchmark::DoNotOptimize(map->getLevelNode(1));
    const double ms = msSince(start);
    if (cold < 0.0) {
      cold = ms;
    } else {
      warm.push_back(ms);
      warmCreate.push_back(createMs);
    }
    state.PauseTiming();
    director.runWithScene(map);  // the autorelease pool lets it go at the frame's end
    director.mainLoop();
    director.reset();
    state.ResumeTiming();
  }
  const double m = median(warm);
  state.counters["cold_ms"] = cold;
  state.counters["warm_ms"] = m;
  state.counters["warm_budget_share"] = m / kBudgetMs;
  state.counters["warm_create_ms"] = median(warmCreate);  // the part inside the frame of the change
}

// The level file alone, as the level kit builds it without the map's own
// set-up: the share of the build that belongs to the kit.
void BM_MapLevelFileOnly(benchmark::State& state) {
  preparePlayer();
  qw::Director& director = qw::Director::getInstance();
  director.reset();
  std::vector<double> builds;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    LHScene* level = LHScene::createWithContentOfFile(MapScene::kLevelFile);
    builds.push_back(msSince(start));
    benchmark::DoNotOptimize(level);
    state.PauseTiming();
    director.runWithScene(level);
    director.mainLoop();
    director.reset();
    state.ResumeTiming();
  }
  builds.erase(builds.begin());  // the first one decodes the sheets
  state.counters["warm_ms"] = median(builds);
}

// The raw side's target: a surface for the software renderer, a hidden
// window for OpenGL.
struct RawTarget {
  SDL_Surface* surface = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  RawTarget(const RawTarget&) = delete;
  RawTarget& operator=(const RawTarget&) = delete;
  explicit RawTarget(bool gl) {
    if (gl) {
      window = SDL_CreateWindow("raw map", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    } else {
      surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
      renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
  }
  ~RawTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
  }
};

void finishGpu(SDL_Renderer* renderer) {
  SDL_Rect one{0, 0, 1, 1};
  uint32_t pixel = 0;
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  benchmark::DoNotOptimize(pixel);
}

long differingPixels(const qw::Image& a, SDL_Renderer* raw) {
  qw::Image b(kWidth, kHeight);
  SDL_RenderReadPixels(raw, nullptr, SDL_PIXELFORMAT_RGBA32, b.data(), kWidth * 4);
  long count = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const qw::Color4B p = a.getPixel(x, y);
      const qw::Color4B q = b.getPixel(x, y);
      count += (p.r != q.r || p.g != q.g || p.b != q.b) ? 1 : 0;
    }
  return count;
}

void scrolling(benchmark::State& state, bool gl) {
  std::unique_ptr<qw::SdlRenderer> ours = gl ? qw::SdlRenderer::createOffscreenGL(kWidth, kHeight)
                                             : qw::SdlRenderer::createSoftware(kWidth, kHeight);
  if (!ours) {
    state.SkipWithError("back-end not available");
    return;
  }
  RawTarget raw(gl);
  if (!raw.renderer) {
    state.SkipWithError("no raw SDL renderer");
    return;
  }
  qw::Director& director = qw::Director::getInstance();
  qw::SdlRenderer* engine = ours.get();
  director.setRenderer(std::move(ours));
  MapScene* map = runMap();
  qw::ui::ScrollView* view = map->getScrollView();
  if (!view) std::abort();

  const qw::Color4B clear{0, 0, 0, 255};
  bench::RawReplay replay(raw.renderer, raw.surface, engine->isSmoothSampling());
  float percent = view->getScrolledPercentVertical();
  float step = -kScrollStep;  // the snap leaves the map low: go up first
  auto nextPosition = [&] {
    percent += step;
    if (percent <= 0.0f || percent >= 100.0f) {
      percent = std::clamp(percent, 0.0f, 100.0f);
      step = -step;
    }
    view->jumpToPercentVertical(percent);
  };
  for (int i = 0; i < 5; ++i) {  // both sides' textures uploaded before the clock
    nextPosition();
    director.mainLoop();
    replay.record(engine->getDrawList(), clear);
    replay.frame();
  }
  // Each iteration draws one frame on each side, in alternating order; the
  // raw side replays the list our frame just built, recorded off the clock.
  std::vector<double> oursMs;
  std::vector<double> rawMs;
  bench::runAlternately(
      state,
      [&] {
        nextPosition();
        const Clock::time_point start = Clock::now();
        director.mainLoop();
        if (gl) engine->waitForFrame();
        oursMs.push_back(msSince(start));
        state.PauseTiming();
        replay.record(engine->getDrawList(), clear);
        state.ResumeTiming();
      },
      [&] {
        const Clock::time_point start = Clock::now();
        replay.frame();
        if (gl) finishGpu(raw.renderer);
        rawMs.push_back(msSince(start));
      });
  // The picture check needs both sides on one list: the raw side may have
  // gone first in the last iteration.
  replay.record(engine->getDrawList(), clear);
  replay.frame();
  bench::reportFrames(state, median(oursMs), median(rawMs), replay.counts());
  state.counters["differing_pixels"] =
      static_cast<double>(differingPixels(engine->readPixels(), raw.renderer));
  director.reset();
  director.setRenderer(nullptr);
}

void BM_MapScrollingSoftwareFrame(benchmark::State& state) { scrolling(state, false); }
void BM_MapScrollingOpenGLFrameTwoCores(benchmark::State& state) { scrolling(state, true); }

}  // namespace

BENCHMARK(BM_MapBuild)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapLevelFileOnly)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapScrollingSoftwareFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapScrollingOpenGLFrameTwoCores)->Iterations(300)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::runFrameBenchmarks(argc, argv, 2); }
