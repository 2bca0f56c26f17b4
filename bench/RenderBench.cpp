// Whole frames at 450 x 800, ours against a plain SDL program doing the same
// work (RawReplay.h: the engine's own draw list replayed with one SDL call per
// quad, positions rounded as our back-end rounds them, the same clear).
//
// Synthetic: 300 sprites (two thirds turning, one in ten skewed) and 30
//   labels; the design area equals the output (no bars).
// Map: the shipped map level (Published/Map.lhplist, a 375 x 667 design in a
//   376 x 667 scene) on the 450 x 800 output: letterboxed, as on a phone.
//
// EngineOnly: one frame of the director (actions, transforms, the draw list)
//   with a back-end that draws nothing; against the 16.7 ms budget.
// Software / OpenGL: alternating in the same run; the raw side replays the
//   list the engine built in that iteration, recorded off the clock. OpenGL
//   is llvmpipe; both sides read one pixel back per frame so the GPU work is
//   inside the time. BENCH_CORES=N holds the process (and llvmpipe's threads)
//   to N cores; all cores by default.
//
// Counters: medians in milliseconds and their ratio; quads, triangle lists and
// quad pixels (thousands) of one frame as the raw side drew them; and
// differing_pixels between the two sides' last frames (0: the same picture).
// decoded_MB: the pictures the frame draws from as decoded; resident_MB: the
// whole benchmark process's resident set at the end (both sides' copies).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FrameCounters.h"
#include "RawReplay.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/Sprite.h"
#include "engine/TextRenderer.h"
#include "engine/Texture.h"
#include "levelkit/LHScene.h"

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr int kSprites = 300;
constexpr int kLabels = 30;
constexpr int kSpriteSize = 64;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr float kDt = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

using bench::median;
using bench::msSince;

qw::Image spriteImage() {
  qw::Image image(kSpriteSize, kSpriteSize);
  float r = kSpriteSize / 2.0f;
  for (int y = 0; y < kSpriteSize; ++y) {
    for (int x = 0; x < kSpriteSize; ++x) {
      float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
      if (d <= r) {
        image.setPixel(x, y, {static_cast<uint8_t>(120 + x * 2), static_cast<uint8_t>(200 - y * 2), 90, 255});
      }
    }
  }
  return image;
}

// What both sides draw, in the same order.
struct SpriteState {
  float x, y;
  float angle;  // degrees, clockwise
  float speed;  // degrees a second
  float skewX;  // degrees; 0 for plain sprites
};

std::vector<SpriteState> spriteStates() {
  std::vector<SpriteState> states;
  for (int i = 0; i < kSprites; ++i) {
    SpriteState s{};
    s.x = 30.0f + static_cast<float>((i * 37) % 390);
    s.y = 30.0f + static_cast<float>((i * 53) % 740);
    s.angle = static_cast<float>((i * 29) % 360);
    s.speed = i % 3 != 0 ? 90.0f : 0.0f;
    s.skewX = i % 10 == 0 ? 20.0f : 0.0f;
    states.push_back(s);
  }
  return states;
}

std::string labelText(int i) { return "Label " + std::to_string(i) + ": 0123456789"; }

qw::Scene* buildScene(const std::vector<SpriteState>& states) {
  qw::Director& director = qw::Director::getInstance();
  director.reset();
  director.setDesignResolutionSize(kWidth, kHeight);
  director.setFixedTimeStep(true);
  qw::Texture* texture = qw::Texture::createWithImage(spriteImage(), "bench sprite");
  qw::Scene* scene = qw::Scene::create();
  for (const SpriteState& s : states) {
    qw::Sprite* sprite = qw::Sprite::createWithTexture(texture);
    sprite->setPosition({s.x, s.y});
    sprite->setRotation(s.angle);
    sprite->setSkewX(s.skewX);
    if (s.speed != 0.0f) sprite->runAction(qw::RepeatForever::create(qw::RotateBy::create(1.0f, s.speed)));
    scene->addChild(sprite);
  }
  for (int i = 0; i < kLabels; ++i) {
    qw::Label* label = qw::Label::createWithSystemFont(labelText(i), "", 18);
    label->setPosition({225.0f, 20.0f + 26.0f * static_cast<float>(i)});
    scene->addChild(label);
  }
  director.runWithScene(scene);
  return scene;
}

void BM_EngineOnly(benchmark::State& state) {
  qw::Director& director = qw::Director::getInstance();
  director.setRenderer(std::make_unique<qw::DrawListRenderer>());
  buildScene(spriteStates());
  director.stepFrames(5);
  std::vector<double> frames;
  for (auto _ : state) {
    auto start = Clock::now();
    director.mainLoop();
    frames.push_back(msSince(start));
  }
  double m = median(frames);
  state.counters["median_ms"] = m;
  state.counters["budget_share"] = m / kBudgetMs;
  state.counters["commands"] = static_cast<double>(director.getRenderer()->getDrawList().commands().size());
  director.reset();
  director.setRenderer(nullptr);
}

// The raw side's renderer: the same kind as ours, its own target.
struct RawSide {
  SDL_Surface* surface = nullptr;  // software only
  SDL_Window* window = nullptr;    // OpenGL only
  SDL_Renderer* renderer = nullptr;
  ~RawSide() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
  }
};

std::unique_ptr<qw::SdlRenderer> makeOurs(bool gl, RawSide& raw) {
  std::unique_ptr<qw::SdlRenderer> ours = gl ? qw::SdlRenderer::createOffscreenGL(kWidth, kHeight)
                                             : qw::SdlRenderer::createSoftware(kWidth, kHeight);
  if (!ours) return nullptr;
  if (gl) {
    raw.window = SDL_CreateWindow("raw", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    raw.renderer = raw.window ? SDL_CreateRenderer(raw.window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  } else {
    raw.surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
    raw.renderer = raw.surface ? SDL_CreateSoftwareRenderer(raw.surface) : nullptr;
  }
  return ours;
}

// `build` makes and runs the scene once our renderer is the director's.
template <class Build>
void compare(benchmark::State& state, bool gl, Build build) {
  RawSide raw;
  std::unique_ptr<qw::SdlRenderer> ours = makeOurs(gl, raw);
  if (!ours || !raw.renderer) {
    state.SkipWithError("back-end not available");
    return;
  }
  qw::Director& director = qw::Director::getInstance();
  qw::SdlRenderer* engine = ours.get();
  director.setRenderer(std::move(ours));
  build();
  const qw::Color4B clear{0, 0, 0, 255};
  bench::RawReplay replay(raw.renderer, raw.surface, engine->isSmoothSampling());
  for (int i = 0; i < 5; ++i) {
    director.mainLoop();
    replay.record(engine->getDrawList(), clear);
    replay.frame();
  }
  std::vector<double> oursMs;
  std::vector<double> rawMs;
  for (auto _ : state) {
    auto start = Clock::now();
    director.mainLoop();
    if (gl) engine->waitForFrame();
    oursMs.push_back(msSince(start));
    state.PauseTiming();
    replay.record(engine->getDrawList(), clear);
    state.ResumeTiming();
    start = Clock::now();
    replay.frame();
    if (gl) bench::readOnePixel(raw.renderer);
    rawMs.push_back(msSince(start));
  }
  bench::reportFrames(state, median(oursMs), median(rawMs), replay.counts());
  state.counters["quad_kpixels"] = replay.counts().pixels / 1000.0;
  state.counters["decoded_MB"] = bench::decodedBytes(engine->getDrawList()) / 1048576.0;
  state.counters["resident_MB"] = bench::residentMb();
  state.counters["differing_pixels"] = static_cast<double>(
      bench::differingPixels(engine->readPixels(), bench::readFrame(raw.renderer, kWidth, kHeight)));
  director.reset();
  director.setRenderer(nullptr);
}

void buildSynthetic() { buildScene(spriteStates()); }

void buildMap() {
  qw::FileUtils::getInstance()->setSearchPaths({QUIZWAY_ASSETS_DIR});
  qw::Director& director = qw::Director::getInstance();
  director.reset();
  director.setFixedTimeStep(true);
  LHScene* scene = LHScene::createWithContentOfFile("Published/Map.lhplist");
  if (!scene) std::abort();  // a broken level would measure nothing
  director.runWithScene(scene);
}

void BM_SoftwareFrame(benchmark::State& state) { compare(state, false, buildSynthetic); }
void BM_OpenGLFrame(benchmark::State& state) { compare(state, true, buildSynthetic); }
void BM_MapSoftwareFrame(benchmark::State& state) { compare(state, false, buildMap); }
void BM_MapOpenGLFrame(benchmark::State& state) { compare(state, true, buildMap); }

}  // namespace

BENCHMARK(BM_EngineOnly)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrame)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGLFrame)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapSoftwareFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapOpenGLFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::runFrameBenchmarks(argc, argv, 0); }
