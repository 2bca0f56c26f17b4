#pragma once
// The raw side of a frame head-to-head: a plain SDL program that draws what
// the engine's draw list holds, one SDL call per quad, with no engine in
// between. It does the same work as the engine's back-end, no less:
//   - the same pixel positions (the list's transforms through the same
//     projection, edges rounded to whole pixels as the back-end rounds them),
//     the same whole-pixel source rectangles and colour modulation;
//   - the same path per quad: upright or turned copies as RenderCopyF /
//     RenderCopyExF, solid upright rectangles as RenderFillRectF, sheared
//     quads as two triangles (on the software renderer the engine's own
//     nearest-sample fill, which is what the back-end uses there), triangle
//     lists as RenderGeometry;
//   - the same clear: once to the bar colour, the viewport filled only when
//     the scene's colour differs.
// It draws with its own renderer and its own copies of the textures (decoded
// again from their files, or copied pixel by pixel for made pictures).
// record() turns a list into SDL calls off the clock; frame() replays them.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/SoftwareRaster.h"
#include "engine/Texture.h"

namespace bench {

// Holds the process (and llvmpipe, which reads its thread count when the
// first context is made) to BENCH_CORES cores, or `defaultCores` without it;
// 0 leaves every core.
inline void holdToCores(int defaultCores) {
  const char* asked = std::getenv("BENCH_CORES");
  const int count = asked ? std::atoi(asked) : defaultCores;
  if (count <= 0) return;
  setenv("LP_NUM_THREADS", std::to_string(count).c_str(), 0);
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  for (int core = 0; core < count; ++core) CPU_SET(core, &cpus);
  sched_setaffinity(0, sizeof cpus, &cpus);
}

// The frame benchmarks' main: held to their cores before the first context is
// made, with no sound device.
inline int runFrameBenchmarks(int argc, char** argv, int defaultCores) {
  holdToCores(defaultCores);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Waits for a GPU renderer's queued work, as reading a frame back would.
inline void readOnePixel(SDL_Renderer* renderer) {
  SDL_Rect one{0, 0, 1, 1};
  uint32_t pixel = 0;
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  benchmark::DoNotOptimize(pixel);
}

// A whole frame of `renderer` read back (its queued work done first).
inline qw::Image readFrame(SDL_Renderer* renderer, int width, int height) {
  qw::Image image(width, height);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(), width * 4);
  return image;
}

// Pixels whose colour differs between two frames of one size (0: the same picture).
inline long differingPixels(const qw::Image& a, const qw::Image& b) {
  if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
    return static_cast<long>(a.getWidth()) * a.getHeight();
  long count = 0;
  for (int y = 0; y < a.getHeight(); ++y)
    for (int x = 0; x < a.getWidth(); ++x) {
      const qw::Color4B p = a.getPixel(x, y);
      const qw::Color4B q = b.getPixel(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b) ++count;
    }
  return count;
}

// Bytes of the decoded pictures a list draws from (each texture once), as
// the back-end holds them.
inline double decodedBytes(const qw::DrawList& list) {
  std::unordered_set<const qw::Texture*> seen;
  double bytes = 0.0;
  for (const qw::DrawCommand& c : list.commands())
    if (c.texture && seen.insert(c.texture).second)
      bytes += 4.0 * c.texture->getPixelsWide() * c.texture->getPixelsHigh();
  return bytes;
}

// This process's resident set now, in MB (both sides of a head-to-head are
// in it: read it for the figure, not for a ratio).
inline double residentMb() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (!file) return 0.0;
  long pages = 0;
  long resident = 0;
  const int read = std::fscanf(file, "%ld %ld", &pages, &resident);
  std::fclose(file);
  return read == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0
                   : 0.0;
}

class RawReplay {
 public:
  // `surface`: the software renderer's target (null on a GPU back-end);
  // `smooth`: sample textures linearly where they ask for it.
  RawReplay(SDL_Renderer* renderer, SDL_Surface* surface, bool smooth)
      : renderer_(renderer), surface_(surface), smooth_(smooth) {}
  ~RawReplay() {
    for (auto& [texture, raw] : textures_) SDL_DestroyTexture(raw.texture);
  }
  RawReplay(const RawReplay&) = delete;
  RawReplay& operator=(const RawReplay&) = delete;

  // What one recorded frame draws: quads (copies, fills, sheared), triangle
  // lists, and the pixels the quads cover (their areas, before clipping).
  struct Counts {
    long quads = 0;
    long triangleLists = 0;
    double pixels = 0.0;
  };

  void record(const qw::DrawList& list, qw::Color4B clearColor) {
    ops_.clear();
    vertices_.clear();
    counts_ = {};
    qw::Director& director = qw::Director::getInstance();
    const qw::Rect viewport = director.getViewport();
    const float scale = director.getFrameScale();
    const qw::Size design = director.getDesignResolutionSize();
    projection_ = {scale, 0.0f, 0.0f, -scale, viewport.origin.x, viewport.origin.y + design.height * scale};
    area_ = {static_cast<int>(std::lround(viewport.origin.x)),
             static_cast<int>(std::lround(viewport.origin.y)),
             static_cast<int>(std::lround(viewport.size.width)),
             static_cast<int>(std::lround(viewport.size.height))};
    clear_ = clearColor;
    clips_.assign(1, area_);
    for (const qw::DrawCommand& c : list.commands()) {
      switch (c.kind) {
        case qw::DrawCommand::Kind::Quad:
          if (!clippedOut()) recordQuad(c);
          break;
        case qw::DrawCommand::Kind::Triangles:
          if (!clippedOut()) recordTriangles(c, list);
          break;
        case qw::DrawCommand::Kind::PushClip:
          pushClip(c.quad);
          break;
        case qw::DrawCommand::Kind::PopClip:
          if (clips_.size() > 1) clips_.pop_back();
          pushClipOp();
          break;
      }
    }
  }

  void frame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (clear_.r != 0 || clear_.g != 0 || clear_.b != 0) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
      SDL_RenderFillRect(renderer_, &area_);
    }
    SDL_RenderSetClipRect(renderer_, &area_);
    for (const Op& op : ops_) play(op);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderPresent(renderer_);
  }

  [[nodiscard]] const Counts& counts() const { return counts_; }

 private:
  struct Raw {
    SDL_Texture* texture = nullptr;
    qw::Image pixels;  // kept for the software fill
  };
  struct Op {
    enum Kind : uint8_t { Clip, Copy, CopyEx, Fill, Geometry, Raster } kind = Copy;
    SDL_Rect clip{};
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0.0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    qw::Color4B color;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    uint32_t firstVertex = 0;
    int vertexCount = 0;
    // Raster
    const qw::Image* pixels = nullptr;
    qw::raster::Source source;
    qw::Vec2 o, a, b;
    qw::raster::Blend rasterBlend = qw::raster::Blend::Alpha;
  };

  static SDL_FRect rounded(float x, float y, float w, float h) {
    const float left = std::round(x);
    const float top = std::round(y);
    return {left, top, std::round(x + w) - left, std::round(y + h) - top};
  }
  static SDL_BlendMode blendOf(qw::BlendMode mode) {
    switch (mode) {
      case qw::BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
      case qw::BlendMode::Opaque:
        return SDL_BLENDMODE_NONE;
      default:
        return SDL_BLENDMODE_BLEND;
    }
  }

  Raw& raw(const qw::Texture& texture) {
    auto found = textures_.find(&texture);
    if (found != textures_.end()) return found->second;
    Raw made;
    std::vector<uint8_t> bytes = qw::FileUtils::getInstance()->getDataFromFile(texture.getName());
    if (!bytes.empty()) made.pixels = qw::Image::decode(bytes, texture.getName());
    if (made.pixels.getWidth() != texture.getPixelsWide() ||
        made.pixels.getHeight() != texture.getPixelsHigh()) {
      made.pixels = qw::Image(texture.getPixelsWide(), texture.getPixelsHigh());
      for (int y = 0; y < texture.getPixelsHigh(); ++y)
        for (int x = 0; x < texture.getPixelsWide(); ++x) made.pixels.setPixel(x, y, texture.getPixel(x, y));
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(made.pixels.data(), made.pixels.getWidth(),
                                                        made.pixels.getHeight(), 32,
                                                        made.pixels.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    made.texture = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    const bool linear = smooth_ && texture.getFilter() == qw::Texture::Filter::Linear;
    SDL_SetTextureScaleMode(made.texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return textures_.emplace(&texture, std::move(made)).first->second;
  }

  void pushClipOp() {
    Op op;
    op.kind = Op::Clip;
    op.clip = clips_.back();
    ops_.push_back(op);
  }

  [[nodiscard]] bool clippedOut() const { return clips_.back().w <= 0 || clips_.back().h <= 0; }

  void pushClip(const qw::Rect& world) {
    const qw::Rect pixels = projection_.applyToRect(world);
    const SDL_Rect& outer = clips_.back();
    const int x0 = std::max(static_cast<int>(std::floor(pixels.getMinX() + 0.5f)), outer.x);
    const int y0 = std::max(static_cast<int>(std::floor(pixels.getMinY() + 0.5f)), outer.y);
    const int x1 = std::min(static_cast<int>(std::floor(pixels.getMaxX() + 0.5f)), outer.x + outer.w);
    const int y1 = std::min(static_cast<int>(std::floor(pixels.getMaxY() + 0.5f)), outer.y + outer.h);
    clips_.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    pushClipOp();
  }

  void recordQuad(const qw::DrawCommand& c) {
    const qw::AffineTransform toPixels = projection_ * c.transform;
    qw::Vec2 bottomLeft = toPixels.apply(c.quad.origin);
    qw::Vec2 alongX = toPixels.applyToVector({c.quad.size.width, 0.0f});
    qw::Vec2 alongY = toPixels.applyToVector({0.0f, c.quad.size.height});
    if (c.flipX) {
      bottomLeft += alongX;
      alongX = -alongX;
    }
    if (c.flipY) {
      bottomLeft += alongY;
      alongY = -alongY;
    }
    const qw::Vec2 o = c.rotated ? bottomLeft : bottomLeft + alongY;
    const qw::Vec2 a = c.rotated ? alongY : alongX;
    const qw::Vec2 b = c.rotated ? alongX : -alongY;
    const float lengthA = a.length();
    const float lengthB = b.length();
    if (lengthA <= 0.0f || lengthB <= 0.0f) return;
    const bool unskewed = std::fabs(a.dot(b)) <= 1e-4f * lengthA * lengthB;
    const bool axisAligned = unskewed && std::fabs(a.y) < 1e-4f && std::fabs(b.x) < 1e-4f;
    ++counts_.quads;
    counts_.pixels += std::fabs(static_cast<double>(a.cross(b)));

    Op op;
    op.clip = clips_.back();
    op.color = c.color;
    op.blend = blendOf(c.blend);
    Raw* texture = c.texture ? &raw(*c.texture) : nullptr;
    op.texture = texture ? texture->texture : nullptr;
    const float w = c.rotated ? c.textureRect.size.height : c.textureRect.size.width;
    const float h = c.rotated ? c.textureRect.size.width : c.textureRect.size.height;
    op.src = {static_cast<int>(std::lround(c.textureRect.origin.x)),
              static_cast<int>(std::lround(c.textureRect.origin.y)), static_cast<int>(std::lround(w)),
              static_cast<int>(std::lround(h))};

    const bool sheared = texture ? !unskewed : !axisAligned;
    if (sheared && surface_) {
      op.kind = Op::Raster;
      if (texture) {
        const qw::Image& pixels = texture->pixels;
        const int x0 = std::clamp(op.src.x, 0, pixels.getWidth());
        const int y0 = std::clamp(op.src.y, 0, pixels.getHeight());
        const int x1 = std::clamp(x0 + op.src.w, 0, pixels.getWidth());
        const int y1 = std::clamp(y0 + op.src.h, 0, pixels.getHeight());
        if (x1 <= x0 || y1 <= y0) return;
        op.source = {pixels.data(), pixels.getWidth() * 4, x0, y0, x1 - x0, y1 - y0};
      }
      op.rasterBlend = c.blend == qw::BlendMode::Additive ? qw::raster::Blend::Additive
                       : c.blend == qw::BlendMode::Opaque ? qw::raster::Blend::Opaque
                                                          : qw::raster::Blend::Alpha;
      op.o = o;
      op.a = a;
      op.b = b;
      ops_.push_back(op);
      return;
    }
    if (!texture && axisAligned) {
      const qw::Vec2 far = o + a + b;
      op.kind = Op::Fill;
      op.dst = rounded(std::min(o.x, far.x), std::min(o.y, far.y), std::fabs(a.x), std::fabs(b.y));
      ops_.push_back(op);
      return;
    }
    if (texture && unskewed) {
      const float cross = a.cross(b);
      op.flip = cross >= 0.0f ? SDL_FLIP_NONE : SDL_FLIP_HORIZONTAL;
      const qw::Vec2 dirA = cross >= 0.0f ? a : -a;
      op.angle = std::atan2(dirA.y, dirA.x) * 57.29577951308232;
      const qw::Vec2 centre = o + (a + b) * 0.5f;
      op.dst = rounded(centre.x - lengthA * 0.5f, centre.y - lengthB * 0.5f, lengthA, lengthB);
      const double quarters = op.angle / 90.0;
      if (std::fabs(quarters - std::round(quarters)) < 1e-4) {
        // Quarter turns: the edges rounded as the picture shows, as the back-end does.
        const qw::Vec2 far = o + a + b;
        const SDL_FRect shown = rounded(std::min({o.x, far.x, (o + a).x}), std::min({o.y, far.y, (o + a).y}),
                                        std::fabs(a.x) + std::fabs(b.x), std::fabs(a.y) + std::fabs(b.y));
        const bool sideways = (std::lround(quarters) % 2) != 0;
        const float sw = sideways ? shown.h : shown.w;
        const float sh = sideways ? shown.w : shown.h;
        op.dst = {shown.x + shown.w * 0.5f - sw * 0.5f, shown.y + shown.h * 0.5f - sh * 0.5f, sw, sh};
      }
      op.kind = op.flip == SDL_FLIP_NONE && std::fabs(op.angle) < 1e-3 ? Op::Copy : Op::CopyEx;
      ops_.push_back(op);
      return;
    }
    // Sheared on a GPU: two triangles of one call.
    const float tw = texture ? static_cast<float>(c.texture->getPixelsWide()) : 1.0f;
    const float th = texture ? static_cast<float>(c.texture->getPixelsHigh()) : 1.0f;
    const float u0 = texture ? c.textureRect.origin.x / tw : 0.0f;
    const float v0 = texture ? c.textureRect.origin.y / th : 0.0f;
    const float u1 = texture ? (c.textureRect.origin.x + w) / tw : 0.0f;
    const float v1 = texture ? (c.textureRect.origin.y + h) / th : 0.0f;
    const SDL_Color color{c.color.r, c.color.g, c.color.b, c.color.a};
    const qw::Vec2 corners[4] = {o, o + a, o + a + b, o + b};
    const SDL_FPoint uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    op.kind = Op::Geometry;
    op.firstVertex = static_cast<uint32_t>(vertices_.size());
    op.vertexCount = 6;
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({{corners[i].x, corners[i].y}, color, uvs[i]});
    ops_.push_back(op);
  }

  void recordTriangles(const qw::DrawCommand& c, const qw::DrawList& list) {
    ++counts_.triangleLists;
    Op op;
    op.kind = Op::Geometry;
    op.clip = clips_.back();
    op.texture = c.texture ? raw(*c.texture).texture : nullptr;
    op.blend = blendOf(c.blend);
    op.firstVertex = static_cast<uint32_t>(vertices_.size());
    op.vertexCount = static_cast<int>(c.vertexCount);
    const qw::AffineTransform toPixels = projection_ * c.transform;
    const auto modulate = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); };
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
      const qw::Vertex& v = list.vertices()[c.firstVertex + i];
      const qw::Vec2 p = toPixels.apply(v.position);
      const SDL_Color color{modulate(v.color.r, c.color.r), modulate(v.color.g, c.color.g),
                            modulate(v.color.b, c.color.b), modulate(v.color.a, c.color.a)};
      vertices_.push_back({{p.x, p.y}, color, {v.texCoord.x, v.texCoord.y}});
    }
    ops_.push_back(op);
  }

  void play(const Op& op) {
    switch (op.kind) {
      case Op::Clip:
        if (op.clip.w > 0 && op.clip.h > 0) SDL_RenderSetClipRect(renderer_, &op.clip);
        break;
      case Op::Copy:
      case Op::CopyEx:
        SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
        SDL_SetTextureAlphaMod(op.texture, op.color.a);
        SDL_SetTextureBlendMode(op.texture, op.blend);
        if (op.kind == Op::Copy) {
          SDL_RenderCopyF(renderer_, op.texture, &op.src, &op.dst);
        } else {
          SDL_RenderCopyExF(renderer_, op.texture, &op.src, &op.dst, op.angle, nullptr, op.flip);
        }
        break;
      case Op::Fill:
        SDL_SetRenderDrawBlendMode(renderer_, op.blend);
        SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
        SDL_RenderFillRectF(renderer_, &op.dst);
        break;
      case Op::Geometry:
        if (op.texture) {
          SDL_SetTextureColorMod(op.texture, 255, 255, 255);
          SDL_SetTextureAlphaMod(op.texture, 255);
          SDL_SetTextureBlendMode(op.texture, op.blend);
        } else {
          SDL_SetRenderDrawBlendMode(renderer_, op.blend);
        }
        SDL_RenderGeometry(renderer_, op.texture, vertices_.data() + op.firstVertex, op.vertexCount, nullptr,
                           0);
        break;
      case Op::Raster: {
        SDL_RenderFlush(renderer_);
        const qw::raster::Target target{static_cast<uint32_t*>(surface_->pixels), surface_->pitch,
                                        surface_->w, surface_->h};
        qw::raster::fillParallelogram(target, op.source, op.o, op.a, op.b, op.color, op.rasterBlend,
                                      {op.clip.x, op.clip.y, op.clip.w, op.clip.h});
        break;
      }
    }
  }

  SDL_Renderer* renderer_;
  SDL_Surface* surface_;
  bool smooth_;
  std::unordered_map<const qw::Texture*, Raw> textures_;
  std::vector<Op> ops_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<SDL_Rect> clips_;
  qw::AffineTransform projection_;
  SDL_Rect area_{};
  qw::Color4B clear_;
  Counts counts_;
};

}  // namespace bench
