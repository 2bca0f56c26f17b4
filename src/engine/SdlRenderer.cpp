#include "engine/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SdlSupport.h"
#include "engine/SoftwareBlit.h"
#include "engine/SoftwareRaster.h"
#include "engine/Texture.h"
#include "engine/TriangleTiling.h"

namespace qw {

struct SdlRenderer::Impl {
  Backend backend = Backend::Software;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // software target, owned
  SDL_Window* window = nullptr;
  bool ownsWindow = false;
  bool premultipliedSupported = false;
  bool smooth = true;
  bool ownShearedFill = true;
  // GPU back-ends draw upright quads (copies and solid rectangles) into the
  // geometry batch, so a run of one texture and blend mode is one draw call;
  // the software renderer keeps its exact copies (its triangles cost about
  // three times more).
  bool batchQuads = false;
  SDL_BlendMode premultiplied = SDL_BLENDMODE_BLEND;
  // Offscreen OpenGL: a frame presented to a window nobody shows is never
  // swapped, so nothing hands the driver's queued work over and it grows by
  // about 115 KB a frame; a flush at present keeps it flat without waiting.
  void (*glFlush)() = nullptr;

  // The geometry batch being gathered: one SDL_RenderGeometry per run of the
  // same texture and blend mode.
  std::vector<SDL_Vertex> batchVertices;
  SDL_Texture* batchTexture = nullptr;
  SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;

  std::vector<Vertex> tiled;
  std::vector<SDL_Rect> clipStack;
  AffineTransform projection;

  ~Impl() {
    if (renderer) {
      sdl::releaseGpuTextures(renderer);
      SDL_DestroyRenderer(renderer);
    }
    if (surface) SDL_FreeSurface(surface);
    if (window && ownsWindow) SDL_DestroyWindow(window);
  }

  SDL_BlendMode blendOf(BlendMode mode) const {
    switch (mode) {
      case BlendMode::Alpha:
        return SDL_BLENDMODE_BLEND;
      case BlendMode::Premultiplied:
        return premultipliedSupported ? premultiplied : SDL_BLENDMODE_BLEND;
      case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
      case BlendMode::Opaque:
        return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
  }

  void flush() {
    if (batchVertices.empty()) return;
    if (batchTexture) {
      SDL_SetTextureColorMod(batchTexture, 255, 255, 255);
      SDL_SetTextureAlphaMod(batchTexture, 255);
      SDL_SetTextureBlendMode(batchTexture, batchBlend);
    } else {
      SDL_SetRenderDrawBlendMode(renderer, batchBlend);
    }
    SDL_RenderGeometry(renderer, batchTexture, batchVertices.data(), static_cast<int>(batchVertices.size()),
                       nullptr, 0);
    batchVertices.clear();
  }

  void beginBatch(SDL_Texture* texture, SDL_BlendMode blend) {
    if (!batchVertices.empty() && (texture != batchTexture || blend != batchBlend)) flush();
    batchTexture = texture;
    batchBlend = blend;
  }

  bool clippedOut() const {
    return !clipStack.empty() && (clipStack.back().w <= 0 || clipStack.back().h <= 0);
  }

  void applyClip() {
    const SDL_Rect& top = clipStack.back();
    if (top.w > 0 && top.h > 0) SDL_RenderSetClipRect(renderer, &top);
  }

  // Adds the upright rectangle `dst` to the batch as a copy draws it: the
  // same corners split into the same two triangles; `uv` is {u0, v0, u1, v1}.
  void addRect(const SDL_FRect& dst, SDL_FRect uv, SDL_Color color) {
    const SDL_FPoint corners[4] = {
        {dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x, dst.y + dst.h}, {dst.x + dst.w, dst.y + dst.h}};
    const SDL_FPoint uvs[4] = {{uv.x, uv.y}, {uv.w, uv.y}, {uv.x, uv.h}, {uv.w, uv.h}};
    // A strip's two triangles: 0 1 2 and 2 1 3.
    static constexpr int kStrip[6] = {0, 1, 2, 2, 1, 3};
    for (int i : kStrip) batchVertices.push_back(SDL_Vertex{corners[i], color, uvs[i]});
  }

  // Whether our own fills can write this target: the software back-end's
  // surface in the one pixel format they know.
  [[nodiscard]] bool ownsTarget() const {
    return backend == Backend::Software && surface && surface->format->format == SDL_PIXELFORMAT_RGB888;
  }

  // Runs `draw(target, clip)` straight on the software surface, after the
  // batch and SDL's queued commands; false when the surface cannot be locked
  // or `draw` says it drew nothing.
  template <class Draw>
  bool drawIntoSurface(Draw&& draw) {
    flush();
    SDL_RenderFlush(renderer);  // SDL's queued commands land first
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const raster::Target target{static_cast<uint32_t*>(surface->pixels), surface->pitch, surface->w,
                                surface->h};
    const SDL_Rect& clip = clipStack.back();
    const bool drawn = draw(target, raster::Clip{clip.x, clip.y, clip.w, clip.h});
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return drawn;
  }

  void drawQuad(const DrawCommand& c);
  bool rasteriseQuad(const DrawCommand& c, Vec2 o, Vec2 a, Vec2 b);
  bool copyOwn(const DrawCommand& c, const SDL_Rect& src, const SDL_FRect& dst);
  bool fillOwn(const DrawCommand& c, const SDL_FRect& rect);
  bool fillSolidPatch(const DrawCommand& c, const SDL_Rect& src, const SDL_FRect& dst);
  bool rasteriseTriangles(const DrawCommand& c, const Vertex* vertices, size_t count);
  bool ownSource(const Texture* texture, raster::Source& source);
  void drawTriangles(const DrawCommand& c, const DrawList& list);
  void pushClip(const Rect& world);
  void popClip();
};

namespace {

constexpr float kRadiansToDegrees = 57.29577951308232f;

SDL_Color colorOf(Color4B c) { return {c.r, c.g, c.b, c.a}; }

// How our own fills blend a command's mode; premultiplied too blends as
// alpha, as SDL's software blending does.
raster::Blend ownBlend(BlendMode mode) {
  if (mode == BlendMode::Additive) return raster::Blend::Additive;
  if (mode == BlendMode::Opaque) return raster::Blend::Opaque;
  return raster::Blend::Alpha;
}

// SDL's software renderer cuts fractional rectangles down to whole pixels;
// rounding each edge keeps pieces where they belong (no 1-pixel shift) and
// neighbours edge to edge.
SDL_FRect roundedRect(float x, float y, float w, float h) {
  float left = std::round(x);
  float top = std::round(y);
  return {left, top, std::round(x + w) - left, std::round(y + h) - top};
}

uint8_t modulate(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

std::unique_ptr<SdlRenderer> finish(std::unique_ptr<SdlRenderer::Impl> impl) {
  SDL_Renderer* r = impl->renderer;
  // Premultiplied alpha needs a composed blend mode; probe whether this back-end takes it.
  impl->premultiplied = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  impl->premultipliedSupported = SDL_SetRenderDrawBlendMode(r, impl->premultiplied) == 0;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  auto renderer = std::make_unique<SdlRenderer>(std::move(impl));
  renderer->updateFrameSize();
  return renderer;
}

}  // namespace

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::createSoftware(int width, int height) {
  auto impl = std::make_unique<Impl>();
  impl->backend = Backend::Software;
  impl->smooth = false;
  // RGB888, not ARGB: an alpha channel in the target leaves half-transparent
  // edge pixels in screenshots.
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (!impl->surface) {
    log("SdlRenderer: no %d x %d surface: %s", width, height, SDL_GetError());
    return nullptr;
  }
  impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->renderer) {
    log("SdlRenderer: no software renderer: %s", SDL_GetError());
    return nullptr;
  }
  return finish(std::move(impl));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreenGL(int width, int height) {
  const char* current = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  if (current && std::string(current) != "offscreen") SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (!sdl::initSubsystem(SDL_INIT_VIDEO)) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->backend = Backend::OffscreenGL;
  impl->window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  impl->ownsWindow = true;
  if (!impl->window) {
    log("SdlRenderer: no offscreen OpenGL window: %s", SDL_GetError());
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  // Naming a driver turns SDL's own command batching off unless asked for.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
  if (!impl->renderer) {
    log("SdlRenderer: no OpenGL renderer: %s", SDL_GetError());
    return nullptr;
  }
  impl->batchQuads = true;
  impl->glFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  return finish(std::move(impl));
}

namespace sdl {

std::unique_ptr<SdlRenderer> createWindowRenderer(SDL_Window* window) {
  auto impl = std::make_unique<SdlRenderer::Impl>();
  impl->backend = SdlRenderer::Backend::Window;
  impl->window = window;
  impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, 0);
  if (!impl->renderer) {
    log("SdlRenderer: no renderer for the window: %s", SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info{};
  impl->batchQuads =
      SDL_GetRendererInfo(impl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
  return finish(std::move(impl));
}

SDL_Window* windowOf(SdlRenderer& renderer) { return renderer.impl().window; }

}  // namespace sdl

SdlRenderer::Backend SdlRenderer::getBackend() const { return impl_->backend; }

void SdlRenderer::setSmoothSampling(bool smooth) {
  if (impl_->smooth == smooth) return;
  impl_->smooth = smooth;
  sdl::setSmoothSampling(impl_->renderer, smooth);
}

bool SdlRenderer::isSmoothSampling() const { return impl_->smooth; }

bool SdlRenderer::prepareTexture(const Texture& texture) {
  return sdl::gpuTexture(texture, impl_->renderer, impl_->smooth) != nullptr;
}

bool SdlRenderer::holdsTexture(const Texture& texture) const {
  const Texture::Native& native = texture.native();
  return native.gpu != nullptr && native.owner == impl_->renderer;
}

void SdlRenderer::setOwnShearedQuadFill(bool own) { impl_->ownShearedFill = own; }

std::string SdlRenderer::getDriverName() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(impl_->renderer, &info) != 0 || !info.name) return {};
  return info.name;
}

Size SdlRenderer::getOutputSizeInPixels() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::updateFrameSize() {
  Size size = getOutputSizeInPixels();
  Director::getInstance().setFrameSize(size.width, size.height);
}

bool SdlRenderer::readPixelsInto(Image& image) {
  Size size = getOutputSizeInPixels();
  image.reshape(static_cast<int>(size.width), static_cast<int>(size.height));
  if (image.empty()) return false;
  impl_->flush();
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(),
                           image.getWidth() * 4) != 0) {
    log("SdlRenderer: cannot read the frame back: %s", SDL_GetError());
    image = Image();
    return false;
  }
  // The frame is opaque whatever the target's alpha channel holds.
  uint8_t* p = image.data();
  for (size_t i = 3; i < image.byteSize(); i += 4) p[i] = 255;
  return true;
}

void SdlRenderer::waitForFrame() {
  SDL_Rect one{0, 0, 1, 1};
  uint32_t pixel = 0;
  SDL_RenderReadPixels(impl_->renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
}

void SdlRenderer::present() {
  SDL_RenderPresent(impl_->renderer);
  if (impl_->glFlush) impl_->glFlush();
}

void SdlRenderer::execute(const DrawList& list, const Color4B& clearColor) {
  Impl& m = *impl_;
  SDL_Renderer* r = m.renderer;
  Director& director = Director::getInstance();
  Rect viewport = director.getViewport();
  float scale = director.getFrameScale();
  Size design = director.getDesignResolutionSize();
  // World points (y up) to output pixels (y down).
  m.projection = {scale, 0.0f, 0.0f, -scale, viewport.origin.x, viewport.origin.y + design.height * scale};

  SDL_Rect area{static_cast<int>(std::lround(viewport.origin.x)),
                static_cast<int>(std::lround(viewport.origin.y)),
                static_cast<int>(std::lround(viewport.size.width)),
                static_cast<int>(std::lround(viewport.size.height))};
  Size output = getOutputSizeInPixels();
  bool bars = area.x > 0 || area.y > 0 || area.w < static_cast<int>(output.width) ||
              area.h < static_cast<int>(output.height);
  SDL_RenderSetClipRect(r, nullptr);
  if (bars) {
    // One clear to the bars' black; the design area is filled again only
    // when its colour differs (a full-frame fill costs as much as the clear).
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (clearColor.r != 0 || clearColor.g != 0 || clearColor.b != 0) {
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, clearColor.r, clearColor.g, clearColor.b, 255);
      SDL_RenderFillRect(r, &area);
    }
  } else {
    SDL_SetRenderDrawColor(r, clearColor.r, clearColor.g, clearColor.b, 255);
    SDL_RenderClear(r);
  }
  m.clipStack.assign(1, area);
  if (bars) m.applyClip();

  for (const DrawCommand& c : list.commands()) {
    switch (c.kind) {
      case DrawCommand::Kind::Quad:
        if (!m.clippedOut()) m.drawQuad(c);
        break;
      case DrawCommand::Kind::Triangles:
        if (!m.clippedOut()) m.drawTriangles(c, list);
        break;
      case DrawCommand::Kind::PushClip:
        m.pushClip(c.quad);
        break;
      case DrawCommand::Kind::PopClip:
        m.popClip();
        break;
    }
  }
  m.flush();
  SDL_RenderSetClipRect(r, nullptr);
}

void SdlRenderer::Impl::drawQuad(const DrawCommand& c) {
  AffineTransform toPixels = projection * c.transform;
  Vec2 bottomLeft = toPixels.apply(c.quad.origin);
  Vec2 alongX = toPixels.applyToVector({c.quad.size.width, 0.0f});
  Vec2 alongY = toPixels.applyToVector({0.0f, c.quad.size.height});
  if (c.flipX) {
    bottomLeft += alongX;
    alongX = -alongX;
  }
  if (c.flipY) {
    bottomLeft += alongY;
    alongY = -alongY;
  }
  // The picture as stored: its top-left corner `o`, its rows along `a`, its
  // columns (downwards) along `b`. A frame stored rotated has its left edge on
  // top in the sheet.
  Vec2 o = c.rotated ? bottomLeft : bottomLeft + alongY;
  Vec2 a = c.rotated ? alongY : alongX;
  Vec2 b = c.rotated ? alongX : -alongY;
  SDL_BlendMode blend = blendOf(c.blend);

  float lengthA = a.length();
  float lengthB = b.length();
  if (lengthA <= 0.0f || lengthB <= 0.0f) return;
  {
    // Wholly outside the clip (most of a scrolling map): no call at all.
    Vec2 far = o + a + b;
    Vec2 side = o + a;
    Vec2 other = o + b;
    float minX = std::min({o.x, far.x, side.x, other.x});
    float maxX = std::max({o.x, far.x, side.x, other.x});
    float minY = std::min({o.y, far.y, side.y, other.y});
    float maxY = std::max({o.y, far.y, side.y, other.y});
    const SDL_Rect& clip = clipStack.back();
    if (maxX <= static_cast<float>(clip.x) - 1.0f || minX >= static_cast<float>(clip.x + clip.w) + 1.0f ||
        maxY <= static_cast<float>(clip.y) - 1.0f || minY >= static_cast<float>(clip.y + clip.h) + 1.0f)
      return;
  }
  bool unskewed = std::fabs(a.dot(b)) <= 1e-4f * lengthA * lengthB;
  bool axisAligned = unskewed && std::fabs(a.y) < 1e-4f && std::fabs(b.x) < 1e-4f;
  // What SDL would fill as triangles, the software back-end fills itself.
  if ((c.texture ? !unskewed : !axisAligned) && rasteriseQuad(c, o, a, b)) return;

  SDL_Texture* texture = c.texture ? sdl::gpuTexture(*c.texture, renderer, smooth) : nullptr;
  if (c.texture && !texture) return;
  SDL_Rect src{};
  float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
  if (texture) {
    float w = c.rotated ? c.textureRect.size.height : c.textureRect.size.width;
    float h = c.rotated ? c.textureRect.size.width : c.textureRect.size.height;
    src = {static_cast<int>(std::lround(c.textureRect.origin.x)),
           static_cast<int>(std::lround(c.textureRect.origin.y)), static_cast<int>(std::lround(w)),
           static_cast<int>(std::lround(h))};
    auto tw = static_cast<float>(c.texture->getPixelsWide());
    auto th = static_cast<float>(c.texture->getPixelsHigh());
    u0 = c.textureRect.origin.x / tw;
    v0 = c.textureRect.origin.y / th;
    u1 = (c.textureRect.origin.x + w) / tw;
    v1 = (c.textureRect.origin.y + h) / th;
  }

  if (!texture && axisAligned) {
    Vec2 far = o + a + b;
    SDL_FRect rect = roundedRect(std::min(o.x, far.x), std::min(o.y, far.y), std::fabs(a.x), std::fabs(b.y));
    if (batchQuads) {
      beginBatch(nullptr, blend);
      addRect(rect, {0.0f, 0.0f, 0.0f, 0.0f}, colorOf(c.color));
      return;
    }
    if (blend == SDL_BLENDMODE_BLEND && fillOwn(c, rect)) return;
    flush();
    SDL_SetRenderDrawBlendMode(renderer, blend);
    SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
    SDL_RenderFillRectF(renderer, &rect);
    return;
  }
  if (texture && unskewed) {
    // RenderCopyEx draws an upright rectangle turned clockwise about its
    // centre; a mirrored mapping needs the horizontal flip as well.
    float cross = a.cross(b);
    SDL_RendererFlip flip = cross >= 0.0f ? SDL_FLIP_NONE : SDL_FLIP_HORIZONTAL;
    Vec2 dirA = cross >= 0.0f ? a : -a;
    double angle = std::atan2(dirA.y, dirA.x) * static_cast<double>(kRadiansToDegrees);
    Vec2 centre = o + (a + b) * 0.5f;
    SDL_FRect dst = roundedRect(centre.x - lengthA * 0.5f, centre.y - lengthB * 0.5f, lengthA, lengthB);
    const double quarters = angle / 90.0;
    if (std::fabs(quarters - std::round(quarters)) < 1e-4) {
      // Turned by quarter turns the picture shows upright on the pixel grid:
      // round the edges of the rectangle as it shows and turn that back, so
      // that a side of odd length about a half-pixel centre neither gains
      // nor loses a row.
      const Vec2 far = o + a + b;
      const SDL_FRect shown =
          roundedRect(std::min({o.x, far.x, (o + a).x}), std::min({o.y, far.y, (o + a).y}),
                      std::fabs(a.x) + std::fabs(b.x), std::fabs(a.y) + std::fabs(b.y));
      const bool sideways = (std::lround(quarters) % 2) != 0;
      const float w = sideways ? shown.h : shown.w, h = sideways ? shown.w : shown.h;
      dst = {shown.x + shown.w * 0.5f - w * 0.5f, shown.y + shown.h * 0.5f - h * 0.5f, w, h};
    }
    bool upright = flip == SDL_FLIP_NONE && std::fabs(angle) < 1e-3;
    if (upright && fillSolidPatch(c, src, dst)) return;
    if (upright && batchQuads) {
      // The texture coordinates a copy takes from the whole-pixel source rectangle.
      auto tw = static_cast<float>(c.texture->getPixelsWide());
      auto th = static_cast<float>(c.texture->getPixelsHigh());
      beginBatch(texture, blend);
      addRect(dst,
              {static_cast<float>(src.x) / tw, static_cast<float>(src.y) / th,
               static_cast<float>(src.x + src.w) / tw, static_cast<float>(src.y + src.h) / th},
              colorOf(c.color));
      return;
    }
    if (upright && copyOwn(c, src, dst)) return;
    // Turned copies stay copies: a turn computed here lands a pixel apart
    // from the driver's where an edge falls on a pixel centre.
    flush();
    SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(texture, c.color.a);
    SDL_SetTextureBlendMode(texture, blend);
    if (upright) {
      SDL_RenderCopyF(renderer, texture, &src, &dst);
    } else {
      SDL_RenderCopyExF(renderer, texture, &src, &dst, angle, nullptr, flip);
    }
    return;
  }
  // Skewed: two triangles.
  beginBatch(texture, blend);
  SDL_Color color = colorOf(c.color);
  Vec2 corners[4] = {o, o + a, o + a + b, o + b};
  SDL_FPoint uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i : kOrder) {
    batchVertices.push_back(SDL_Vertex{{corners[i].x, corners[i].y}, color, uvs[i]});
  }
}

// The software back-end's own fill of a sheared (or turned solid) quad,
// written into the target surface after SDL's queued work. False when this
// back-end or texture has to go through SDL.
bool SdlRenderer::Impl::rasteriseQuad(const DrawCommand& c, Vec2 o, Vec2 a, Vec2 b) {
  if (!ownShearedFill || !ownsTarget()) return false;
  raster::Source source;
  if (c.texture) {
    if (smooth && c.texture->getFilter() == Texture::Filter::Linear)
      return false;  // ours samples nearest only
    const uint8_t* pixels = nullptr;
    int pitch = 0;
    if (!sdl::softwarePixels(*c.texture, renderer, smooth, pixels, pitch)) return false;
    const int wide = c.texture->getPixelsWide();
    const int high = c.texture->getPixelsHigh();
    float w = c.rotated ? c.textureRect.size.height : c.textureRect.size.width;
    float h = c.rotated ? c.textureRect.size.width : c.textureRect.size.height;
    // The same whole-pixel source rectangle as the copies, kept inside the picture.
    int x0 = std::clamp(static_cast<int>(std::lround(c.textureRect.origin.x)), 0, wide);
    int y0 = std::clamp(static_cast<int>(std::lround(c.textureRect.origin.y)), 0, high);
    int x1 = std::clamp(x0 + static_cast<int>(std::lround(w)), 0, wide);
    int y1 = std::clamp(y0 + static_cast<int>(std::lround(h)), 0, high);
    if (x1 <= x0 || y1 <= y0) return true;  // nothing to show
    source = {pixels, pitch, x0, y0, x1 - x0, y1 - y0};
  }
  const raster::Blend blend = ownBlend(c.blend);
  return drawIntoSurface([&](const raster::Target& target, const raster::Clip& clip) {
    raster::fillParallelogram(target, source, o, a, b, c.color, blend, clip);
    return true;
  });
}

// The software back-end's own upright copy, the pixels SDL's copy would
// make (SoftwareBlit.h) at a lower cost. False when SDL has to draw it.
bool SdlRenderer::Impl::copyOwn(const DrawCommand& c, const SDL_Rect& src, const SDL_FRect& dst) {
  if (c.blend == BlendMode::Premultiplied && premultipliedSupported) return false;
  raster::Source whole;
  if (!ownSource(c.texture, whole) || !whole.rgba) return false;
  const raster::Picture picture{whole.rgba, whole.pitch, whole.width, whole.height};
  // The destination is whole pixels already; SDL truncates it the same way.
  const raster::PixelRect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                             static_cast<int>(dst.h)};
  const raster::PixelRect from{src.x, src.y, src.w, src.h};
  const raster::Blend blend = ownBlend(c.blend);
  if (c.color.a == 0 && blend != raster::Blend::Opaque) return true;  // SDL's copy changes nothing either
  return drawIntoSurface([&](const raster::Target& target, const raster::Clip& clip) {
    return raster::copyUpright(target, picture, from, to, c.color, blend, clip);
  });
}

// A blended solid rectangle on the software back-end (a fade's cover is one
// over the whole frame, every frame of the fade), written into the target
// after SDL's queued work, as SDL's fill would have written it.
bool SdlRenderer::Impl::fillOwn(const DrawCommand& c, const SDL_FRect& rect) {
  if (!ownsTarget()) return false;
  // SDL truncates the (already whole) rectangle and fills at least one pixel each way.
  const raster::PixelRect area{static_cast<int>(rect.x), static_cast<int>(rect.y),
                               std::max(static_cast<int>(rect.w), 1), std::max(static_cast<int>(rect.h), 1)};
  return drawIntoSurface([&](const raster::Target& target, const raster::Clip& clip) {
    raster::blendFill(target, area, c.color, clip);
    return true;
  });
}

// A stretched patch of one opaque colour (a screen's background is often a
// few pixels of a sheet spread over the whole frame) drawn as what it shows:
// a plain opaque fill of the same rectangle, the same pixels as the copy
// (every sample is that colour) without sampling or blending a frame's worth
// of pixels. False when the copy has to be drawn.
bool SdlRenderer::Impl::fillSolidPatch(const DrawCommand& c, const SDL_Rect& src, const SDL_FRect& dst) {
  if (!(c.color == Color4B{255, 255, 255, 255}) || c.blend == BlendMode::Additive) return false;
  if (src.w * src.h > Texture::kLargestSolidArea) return false;  // only patches are noted
  const std::optional<Color4B> solid = c.texture->solidColourOf(src.x, src.y, src.w, src.h);
  if (!solid) return false;
  if (batchQuads) {
    beginBatch(nullptr, SDL_BLENDMODE_NONE);
    addRect(dst, {0.0f, 0.0f, 0.0f, 0.0f}, colorOf(*solid));
    return true;
  }
  flush();
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, solid->r, solid->g, solid->b, 255);
  SDL_RenderFillRectF(renderer, &dst);
  return true;
}

// Whether our own fill can sample this texture (or colour, for none), and
// the whole picture as its source.
bool SdlRenderer::Impl::ownSource(const Texture* texture, raster::Source& source) {
  if (!ownShearedFill || !ownsTarget()) return false;
  source = {};
  if (!texture) return true;
  if (smooth && texture->getFilter() == Texture::Filter::Linear) return false;  // ours samples nearest only
  const uint8_t* pixels = nullptr;
  int pitch = 0;
  if (!sdl::softwarePixels(*texture, renderer, smooth, pixels, pitch)) return false;
  source = {pixels, pitch, 0, 0, texture->getPixelsWide(), texture->getPixelsHigh()};
  return true;
}

// The software back-end's own fill of triangles whose corners share one
// colour (meshes, skeleton pieces): SDL's software geometry costs about two
// microseconds a triangle before it fills a pixel. False when any triangle
// has to go through SDL (colour gradients, repeating textures).
bool SdlRenderer::Impl::rasteriseTriangles(const DrawCommand& c, const Vertex* vertices, size_t count) {
  if (c.blend == BlendMode::Premultiplied && premultipliedSupported) return false;
  if (c.texture && c.texture->isRepeat()) return false;
  raster::Source source;
  if (!ownSource(c.texture, source)) return false;
  for (size_t i = 0; i + 2 < count; i += 3)
    if (!(vertices[i].color == vertices[i + 1].color) || !(vertices[i].color == vertices[i + 2].color))
      return false;
  const raster::Blend blend = ownBlend(c.blend);
  return drawIntoSurface([&](const raster::Target& target, const raster::Clip& pixelClip) {
    const AffineTransform toPixels = projection * c.transform;
    const bool white = c.color == Color4B{255, 255, 255, 255};
    const float texelsWide = static_cast<float>(source.width), texelsHigh = static_cast<float>(source.height);
    for (size_t i = 0; i + 2 < count; i += 3) {
      Vec2 points[3], texels[3];
      for (size_t k = 0; k < 3; ++k) {
        points[k] = toPixels.apply(vertices[i + k].position);
        texels[k] = {vertices[i + k].texCoord.x * texelsWide, vertices[i + k].texCoord.y * texelsHigh};
      }
      Color4B color = vertices[i].color;
      if (!white)
        color = {modulate(color.r, c.color.r), modulate(color.g, c.color.g), modulate(color.b, c.color.b),
                 modulate(color.a, c.color.a)};
      raster::fillTriangle(target, source, points, texels, color, blend, pixelClip);
    }
    return true;
  });
}

void SdlRenderer::Impl::drawTriangles(const DrawCommand& c, const DrawList& list) {
  const Vertex* vertices = list.vertices().data() + c.firstVertex;
  size_t count = c.vertexCount;
  if (rasteriseTriangles(c, vertices, count)) return;
  SDL_Texture* texture = c.texture ? sdl::gpuTexture(*c.texture, renderer, smooth) : nullptr;
  if (c.texture && !texture) return;
  if (texture && c.texture->isRepeat()) {
    tiled.clear();
    tileTriangles(vertices, count, tiled);
    vertices = tiled.data();
    count = tiled.size();
  }
  beginBatch(texture, blendOf(c.blend));
  AffineTransform toPixels = projection * c.transform;
  bool white = c.color == Color4B{255, 255, 255, 255};
  for (size_t i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    Vec2 p = toPixels.apply(v.position);
    Color4B color = v.color;
    if (!white) {
      color = {modulate(color.r, c.color.r), modulate(color.g, c.color.g), modulate(color.b, c.color.b),
               modulate(color.a, c.color.a)};
    }
    SDL_FPoint uv = texture ? SDL_FPoint{v.texCoord.x, v.texCoord.y} : SDL_FPoint{0.0f, 0.0f};
    batchVertices.push_back(SDL_Vertex{{p.x, p.y}, colorOf(color), uv});
  }
}

void SdlRenderer::Impl::pushClip(const Rect& world) {
  flush();
  Rect pixels = projection.applyToRect(world);
  int x0 = static_cast<int>(std::floor(pixels.getMinX() + 0.5f));
  int y0 = static_cast<int>(std::floor(pixels.getMinY() + 0.5f));
  int x1 = static_cast<int>(std::floor(pixels.getMaxX() + 0.5f));
  int y1 = static_cast<int>(std::floor(pixels.getMaxY() + 0.5f));
  const SDL_Rect& outer = clipStack.back();
  x0 = std::max(x0, outer.x);
  y0 = std::max(y0, outer.y);
  x1 = std::min(x1, outer.x + outer.w);
  y1 = std::min(y1, outer.y + outer.h);
  clipStack.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  applyClip();
}

void SdlRenderer::Impl::popClip() {
  if (clipStack.size() <= 1) return;  // unbalanced: keep the viewport clip
  flush();
  clipStack.pop_back();
  applyClip();
}

}  // namespace qw
