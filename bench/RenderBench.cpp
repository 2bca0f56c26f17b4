// A 450 x 800 frame of 300 sprites (two thirds turning, one in ten skewed)
// and 30 labels.
//
// EngineOnly: one frame of the director (actions, transforms, the draw list)
//   with a back-end that draws nothing; reported against the 16.7 ms budget.
// Software / OpenGL: whole frames through our back-end, alternating in the
//   same run with a hand-written loop that draws the same sprites and label
//   pictures with SDL directly (RenderCopyExF, one RenderGeometry per skewed
//   sprite) with the same sampling (nearest on the software renderer, linear
//   on OpenGL); reported as the ratio of the two medians. OpenGL is llvmpipe held
//   to two cores (LP_NUM_THREADS=2 and the process pinned to two CPUs); both
//   sides read one pixel back per frame so the GPU work is inside the time.
//
// Counters are medians over the iterations, in milliseconds.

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

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/Sprite.h"
#include "engine/TextRenderer.h"
#include "engine/Texture.h"

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr int kSprites = 300;
constexpr int kLabels = 30;
constexpr int kSpriteSize = 64;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr float kDt = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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

// SDL on its own: the same pictures and motions, no engine in between.
class DirectDrawing {
 public:
  // `smooth`: sample linearly, as our back-end does on the GPU.
  DirectDrawing(SDL_Renderer* renderer, std::vector<SpriteState> states, bool smooth)
      : renderer_(renderer), states_(std::move(states)), smooth_(smooth) {
    qw::Image image = spriteImage();
    sprite_ = upload(image);
    for (int i = 0; i < kLabels; ++i) {
      qw::TextStyle style;
      style.pixelSize = 18;
      qw::Image text = qw::TextRenderer::render(labelText(i), style);
      labels_.push_back({upload(text), text.getWidth(), text.getHeight()});
    }
  }
  ~DirectDrawing() {
    SDL_DestroyTexture(sprite_);
    for (auto& l : labels_) SDL_DestroyTexture(l.texture);
  }

  void frame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    constexpr float half = kSpriteSize / 2.0f;
    for (SpriteState& s : states_) {
      s.angle += s.speed * kDt;
      float sx = s.x;
      float sy = static_cast<float>(kHeight) - s.y;
      if (s.skewX == 0.0f) {
        SDL_FRect dst{sx - half, sy - half, kSpriteSize, kSpriteSize};
        SDL_RenderCopyExF(renderer_, sprite_, nullptr, &dst, s.angle, nullptr, SDL_FLIP_NONE);
        continue;
      }
      float k = std::tan(s.skewX * 3.14159265f / 180.0f);
      float a = -s.angle * 3.14159265f / 180.0f;
      float c = std::cos(a);
      float n = std::sin(a);
      const float corners[4][2] = {{-half, half}, {half, half}, {half, -half}, {-half, -half}};
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      SDL_Vertex v[4];
      for (int i = 0; i < 4; ++i) {
        float lx = corners[i][0] + k * corners[i][1];
        float ly = corners[i][1];
        v[i] = {{sx + c * lx - n * ly, sy - (n * lx + c * ly)}, {255, 255, 255, 255}, {uv[i][0], uv[i][1]}};
      }
      static const int indices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(renderer_, sprite_, v, 4, indices, 6);
    }
    for (int i = 0; i < kLabels; ++i) {
      const Text& t = labels_[static_cast<size_t>(i)];
      float y = static_cast<float>(kHeight) - (20.0f + 26.0f * static_cast<float>(i));
      SDL_FRect dst{225.0f - static_cast<float>(t.w) / 2.0f, y - static_cast<float>(t.h) / 2.0f,
                    static_cast<float>(t.w), static_cast<float>(t.h)};
      SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
  }

 private:
  struct Text {
    SDL_Texture* texture;
    int w;
    int h;
  };
  SDL_Texture* upload(const qw::Image& image) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.data()), image.getWidth(),
                                                        image.getHeight(), 32, image.getWidth() * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_FreeSurface(s);
    return t;
  }

  SDL_Renderer* renderer_;
  std::vector<SpriteState> states_;
  bool smooth_;
  SDL_Texture* sprite_ = nullptr;
  std::vector<Text> labels_;
};

void readOnePixel(SDL_Renderer* renderer) {
  SDL_Rect one{0, 0, 1, 1};
  uint32_t pixel = 0;
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  benchmark::DoNotOptimize(pixel);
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

// `raw` is a second renderer of the same kind for the direct loop.
void compare(benchmark::State& state, std::unique_ptr<qw::SdlRenderer> ours, SDL_Renderer* raw,
             bool readBack) {
  if (!ours || !raw) {
    state.SkipWithError("back-end not available");
    return;
  }
  qw::Director& director = qw::Director::getInstance();
  qw::SdlRenderer* engine = ours.get();
  director.setRenderer(std::move(ours));
  std::vector<SpriteState> states = spriteStates();
  buildScene(states);
  DirectDrawing direct(raw, states, engine->isSmoothSampling());
  for (int i = 0; i < 5; ++i) {
    director.mainLoop();
    direct.frame();
  }
  std::vector<double> oursMs;
  std::vector<double> rawMs;
  for (auto _ : state) {
    auto start = Clock::now();
    director.mainLoop();
    if (readBack) engine->waitForFrame();
    oursMs.push_back(msSince(start));
    start = Clock::now();
    direct.frame();
    if (readBack) readOnePixel(raw);
    rawMs.push_back(msSince(start));
  }
  double o = median(oursMs);
  double r = median(rawMs);
  state.counters["ours_ms"] = o;
  state.counters["sdl_ms"] = r;
  state.counters["ratio"] = r > 0.0 ? o / r : 0.0;
  director.reset();
  director.setRenderer(nullptr);
}

void BM_SoftwareFrame(benchmark::State& state) {
  auto ours = qw::SdlRenderer::createSoftware(kWidth, kHeight);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* raw = SDL_CreateSoftwareRenderer(surface);
  compare(state, std::move(ours), raw, false);
  SDL_DestroyRenderer(raw);
  SDL_FreeSurface(surface);
}

void BM_OpenGLFrameTwoCores(benchmark::State& state) {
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

BENCHMARK(BM_EngineOnly)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrame)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenGLFrameTwoCores)->Iterations(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // llvmpipe reads its thread count when the first context is made.
  setenv("LP_NUM_THREADS", "2", 0);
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
