// The game screen's busiest moment: one statement's frames of level 3 with a
// picture statement, the character dancing, the clock marker sliding, the
// header pulsing and the finger's trail following a moving touch, at 450 x 800
// (the design area letterboxed into it).
//
// EngineOnly: one director frame (input, actions, the skeleton, transforms,
//   the draw list) with a back-end that draws nothing; against 1 ms and the
//   16.7 ms budget.
// Software / OpenGL: whole frames through our back-end, alternating in the
//   same run with SDL drawing the same draw list directly: every quad with
//   RenderCopy(Ex)F and the same edge rounding, every triangle list and
//   sheared quad with RenderGeometry, through the same letterbox projection.
//   OpenGL is llvmpipe held to two cores; both sides read one pixel back per
//   frame so the GPU work is inside the time.
//
// Counters are medians over the iterations, in milliseconds.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HeadToHead.h"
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

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

double msSince(bench::Clock::time_point start) { return bench::seconds(bench::Clock::now() - start) * 1e3; }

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

// SDL on its own, drawing a draw list of ours.
class DirectDrawing {
 public:
  DirectDrawing(SDL_Renderer* renderer, bool smooth) : renderer_(renderer), smooth_(smooth) {}
  ~DirectDrawing() {
    for (auto& [texture, sdl] : textures_) SDL_DestroyTexture(sdl);
  }

  // Uploads every texture of `list` (outside the timed frames).
  void prepare(const qw::DrawList& list) {
    for (const qw::DrawCommand& c : list.commands())
      if (c.texture) textureFor(c.texture);
  }

  void frame(const qw::DrawList& list) {
    const qw::Director& director = qw::Director::getInstance();
    const float scale = director.getFrameScale();
    const qw::Rect viewport = director.getViewport();
    const qw::Size design = director.getVisibleSize();
    projection_ = {scale, 0.0f, 0.0f, -scale, viewport.origin.x, viewport.origin.y + design.height * scale};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const qw::DrawCommand& c : list.commands()) {
      if (c.kind == qw::DrawCommand::Kind::Quad) quad(c);
      if (c.kind == qw::DrawCommand::Kind::Triangles) triangles(c, list);
    }
    SDL_RenderPresent(renderer_);
  }

 private:
  static SDL_FRect rounded(float x, float y, float w, float h) {
    float left = std::round(x);
    float top = std::round(y);
    return {left, top, std::round(x + w) - left, std::round(y + h) - top};
  }

  SDL_Texture* textureFor(const qw::Texture* texture) {
    auto found = textures_.find(texture);
    if (found != textures_.end()) return found->second;
    const int w = texture->getPixelsWide();
    const int h = texture->getPixelsHigh();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        qw::Color4B p = texture->getPixel(x, y);
        uint8_t* out = pixels + y * surface->pitch + x * 4;
        out[0] = p.r;
        out[1] = p.g;
        out[2] = p.b;
        out[3] = p.a;
      }
    }
    SDL_Texture* sdl = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdl, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    textures_[texture] = sdl;
    return sdl;
  }

  void quad(const qw::DrawCommand& c) {
    qw::AffineTransform toPixels = projection_ * c.transform;
    qw::Vec2 bottomLeft = toPixels.apply(c.quad.origin);
    qw::Vec2 alongX = toPixels.applyToVector({c.quad.size.width, 0.0f});
    qw::Vec2 alongY = toPixels.applyToVector({0.0f, c.quad.size.height});
    qw::Vec2 o = c.rotated ? bottomLeft : bottomLeft + alongY;
    qw::Vec2 a = c.rotated ? alongY : alongX;
    qw::Vec2 b = c.rotated ? alongX : -alongY;
    const float lengthA = a.length();
    const float lengthB = b.length();
    if (lengthA <= 0.0f || lengthB <= 0.0f) return;
    if (!c.texture) {
      qw::Vec2 far = o + a + b;
      SDL_FRect rect =
          rounded(std::min(o.x, far.x), std::min(o.y, far.y), std::fabs(far.x - o.x), std::fabs(far.y - o.y));
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderFillRectF(renderer_, &rect);
      return;
    }
    SDL_Texture* texture = textureFor(c.texture);
    const float w = c.rotated ? c.textureRect.size.height : c.textureRect.size.width;
    const float h = c.rotated ? c.textureRect.size.width : c.textureRect.size.height;
    SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(texture, c.color.a);
    const bool unskewed = std::fabs(a.dot(b)) <= 1e-4f * lengthA * lengthB;
    if (unskewed) {
      SDL_Rect src{static_cast<int>(std::lround(c.textureRect.origin.x)),
                   static_cast<int>(std::lround(c.textureRect.origin.y)), static_cast<int>(std::lround(w)),
                   static_cast<int>(std::lround(h))};
      const float cross = a.cross(b);
      const qw::Vec2 dirA = cross >= 0.0f ? a : -a;
      const double angle = std::atan2(dirA.y, dirA.x) * 57.29577951308232;
      const qw::Vec2 centre = o + (a + b) * 0.5f;
      SDL_FRect dst = rounded(centre.x - lengthA * 0.5f, centre.y - lengthB * 0.5f, lengthA, lengthB);
      SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr,
                        cross >= 0.0f ? SDL_FLIP_NONE : SDL_FLIP_HORIZONTAL);
      return;
    }
    const float tw = static_cast<float>(c.texture->getPixelsWide());
    const float th = static_cast<float>(c.texture->getPixelsHigh());
    const float u0 = c.textureRect.origin.x / tw, v0 = c.textureRect.origin.y / th;
    const float u1 = (c.textureRect.origin.x + w) / tw, v1 = (c.textureRect.origin.y + h) / th;
    const SDL_Color colour{c.color.r, c.color.g, c.color.b, c.color.a};
    const qw::Vec2 corners[4] = {o, o + a, o + a + b, o + b};
    SDL_Vertex v[4] = {{{corners[0].x, corners[0].y}, colour, {u0, v0}},
                       {{corners[1].x, corners[1].y}, colour, {u1, v0}},
                       {{corners[2].x, corners[2].y}, colour, {u1, v1}},
                       {{corners[3].x, corners[3].y}, colour, {u0, v1}}};
    static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, kOrder, 6);
  }

  void triangles(const qw::DrawCommand& c, const qw::DrawList& list) {
    const qw::AffineTransform toPixels = projection_ * c.transform;
    SDL_Texture* texture = c.texture ? textureFor(c.texture) : nullptr;
    vertices_.clear();
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
      const qw::Vertex& in = list.vertices()[c.firstVertex + i];
      const qw::Vec2 p = toPixels.apply(in.position);
      const auto tint = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); };
      vertices_.push_back({{p.x, p.y},
                           {tint(in.color.r, c.color.r), tint(in.color.g, c.color.g),
                            tint(in.color.b, c.color.b), tint(in.color.a, c.color.a)},
                           {in.texCoord.x, in.texCoord.y}});
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
  }

  SDL_Renderer* renderer_;
  bool smooth_;
  qw::AffineTransform projection_;
  std::map<const qw::Texture*, SDL_Texture*> textures_;
  std::vector<SDL_Vertex> vertices_;
};

void readOnePixel(SDL_Renderer* renderer) {
  SDL_Rect one{0, 0, 1, 1};
  uint32_t pixel = 0;
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  benchmark::DoNotOptimize(pixel);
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
             bool readBack) {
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
  DirectDrawing direct(raw, smooth);
  director.mainLoop();
  direct.prepare(engine->getDrawList());
  std::vector<double> oursMs;
  std::vector<double> rawMs;
  int frame = 0;
  // The same list on both sides: SDL draws what our frame just built.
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
        auto start = bench::Clock::now();
        direct.frame(engine->getDrawList());
        if (readBack) readOnePixel(raw);
        rawMs.push_back(msSince(start));
      });
  const double o = median(oursMs);
  const double r = median(rawMs);
  state.counters["ours_ms"] = o;
  state.counters["sdl_ms"] = r;
  state.counters["ratio"] = r > 0.0 ? o / r : 0.0;
  director.reset();
  director.setRenderer(nullptr);
}

void BM_GameSceneSoftwareFrame(benchmark::State& state) {
  auto ours = qw::SdlRenderer::createSoftware(kWidth, kHeight);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* raw = SDL_CreateSoftwareRenderer(surface);
  compare(state, std::move(ours), raw, false);
  SDL_DestroyRenderer(raw);
  SDL_FreeSurface(surface);
}

void BM_GameSceneOpenGLFrameTwoCores(benchmark::State& state) {
  auto ours = qw::SdlRenderer::createOffscreenGL(kWidth, kHeight);
  SDL_Window* window =
      ours ? SDL_CreateWindow("direct", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)
           : nullptr;
  SDL_Renderer* raw = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  compare(state, std::move(ours), raw, true);
  if (raw) SDL_DestroyRenderer(raw);
  if (window) SDL_DestroyWindow(window);
}

}  // namespace

// Fewer frames than the statement's clock (8.1 s at level 3), so the clock never runs out.
BENCHMARK(BM_GameSceneEngineOnly)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneSoftwareFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameSceneOpenGLFrameTwoCores)->Iterations(300)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // llvmpipe reads its thread count when the first context is made.
  setenv("LP_NUM_THREADS", "2", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  CPU_SET(0, &cpus);
  CPU_SET(1, &cpus);
  sched_setaffinity(0, sizeof cpus, &cpus);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
