/*
 * Holds a picture's pixels in an SDL surface and turns them into a back-end texture the first time
 * a renderer asks. The three init paths fill the surface by copying an Image, by taking over its
 * buffer or by decoding a file. gpuTexture then uploads it and, for file pictures, frees the
 * surface, which reloadPixels can decode again from the same name. A registry of live textures
 * lets releaseGpuTextures and setSmoothSampling reach each upload that belongs to one renderer.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SdlSupport.h"

namespace qw {

namespace {
// Every live texture, so a back-end that goes away can drop its uploads first.
std::unordered_set<const Texture*>& liveTextures() {
  // Raw pointers that own nothing: the constructor adds each texture and the destructor takes it
  // out, so an entry never outlives its object.
  static std::unordered_set<const Texture*> textures;
  return textures;
}

// Linear needs both the renderer-wide smooth flag and the texture's own Linear filter; either one
// alone gives nearest.
SDL_ScaleMode scaleModeOf(const Texture& texture) {
  return texture.native().smooth && texture.getFilter() == Texture::Filter::Linear ? SDL_ScaleModeLinear
                                                                                   : SDL_ScaleModeNearest;
}
}  // namespace

Texture::Texture() : native_(std::make_unique<Native>()) { liveTextures().insert(this); }

Texture::~Texture() {
  liveTextures().erase(this);
  if (native_->gpu) SDL_DestroyTexture(native_->gpu);
  // The surface may point into the adopted image's buffer, so it has to go before that buffer is
  // recycled for another picture.
  if (native_->surface) SDL_FreeSurface(native_->surface);
  // A label's raster goes with its text; its buffer serves the next one.
  if (!native_->adopted.empty()) Image::recycle(std::move(native_->adopted));
}

Texture* Texture::createWithImage(const Image& image, std::string_view name) {
  return createAutoreleased<Texture>(image, name);
}

bool Texture::init(const Image& image, std::string_view name) {
  if (image.empty()) return false;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, image.getWidth(), image.getHeight(), 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log("Texture: cannot hold %.*s: %s", static_cast<int>(name.size()), name.data(), SDL_GetError());
    return false;
  }
  SDL_LockSurface(surface);
  auto* dst = static_cast<uint8_t*>(surface->pixels);
  size_t row = static_cast<size_t>(image.getWidth()) * 4;
  for (int y = 0; y < image.getHeight(); ++y) {
    // Copied row by row because SDL chooses the surface's pitch, which need not equal width * 4.
    std::memcpy(dst + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch),
                image.data() + static_cast<size_t>(y) * row, row);
  }
  SDL_UnlockSurface(surface);
  native_->surface = surface;
  width_ = image.getWidth();
  height_ = image.getHeight();
  name_ = name;
  return true;
}

Texture* Texture::createWithImage(Image&& image, std::string_view name) {
  return createAutoreleased<Texture>(std::move(image), name);
}

bool Texture::init(Image&& image, std::string_view name) {
  if (image.empty()) return false;
  // Read before the move below, which leaves the image empty.
  const int width = image.getWidth();
  const int height = image.getHeight();
  native_->adopted = std::move(image);
  // SDL copies nothing here: the surface borrows the adopted buffer, which must stay in place as
  // long as the surface does.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(native_->adopted.data(), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log("Texture: cannot hold %.*s: %s", static_cast<int>(name.size()), name.data(), SDL_GetError());
    native_->adopted = Image();
    return false;
  }
  native_->surface = surface;
  width_ = width;
  height_ = height;
  name_ = name;
  return true;
}

Texture* Texture::createWithFileData(const std::vector<uint8_t>& bytes, const std::string& path) {
  return createAutoreleased<Texture>(bytes, path);
}

bool Texture::init(const std::vector<uint8_t>& bytes, const std::string& path) {
  SDL_Surface* surface = sdl::decodeSurface(bytes, path);
  if (!surface) return false;
  native_->surface = surface;
  width_ = surface->w;
  height_ = surface->h;
  name_ = path;
  reloadable_ = true;
  return true;
}

bool Texture::holdsPixels() const { return native_->surface != nullptr; }

Size Texture::getContentSize() const {
  // With a scale factor of 2, a picture 200 pixels wide measures 100 points.
  float scale = Director::getInstance().getContentScaleFactor();
  return {static_cast<float>(width_) / scale, static_cast<float>(height_) / scale};
}

void Texture::setFilter(Filter filter) {
  if (filter_ == filter) return;
  // Set before scaleModeOf runs, since that reads the filter back from the texture.
  filter_ = filter;
  // In place: uploading again would decode a file texture once more.
  if (native_->gpu) SDL_SetTextureScaleMode(native_->gpu, scaleModeOf(*this));
}

namespace {

// The file's pixels again, after an upload let them go. False (with a
// message) when the file is gone or damaged: the texture then draws nothing.
bool reloadPixels(const Texture& texture) {
  Texture::Native& native = texture.native();
  if (native.surface) return true;
  if (!texture.isReloadable()) return false;
  SDL_Surface* surface =
      sdl::decodeSurface(FileUtils::getInstance()->getDataFromFile(texture.getName()), texture.getName());
  // The size recorded at the first load must still hold, because getPixel checks its bounds
  // against it and not against the new surface.
  if (surface && (surface->w != texture.getPixelsWide() || surface->h != texture.getPixelsHigh())) {
    log("Texture: %s changed size on disc; not drawn", texture.getName().c_str());
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
  native.surface = surface;
  return surface != nullptr;
}

}  // namespace

Color4B Texture::getPixel(int x, int y) const {
  // Outside the picture the answer is transparent black, given before any decoding is tried.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* pixels = nullptr;
  int pitch = 0;
  if (native_->surface || reloadPixels(*this)) {
    pixels = static_cast<const uint8_t*>(native_->surface->pixels);
    pitch = native_->surface->pitch;
  }
  if (!pixels) return {0, 0, 0, 0};
  // Four bytes a pixel, rows a pitch apart: with a pitch of 40, pixel (3, 2) starts at byte 2 * 40
  // + 3 * 4 = 92.
  const uint8_t* p =
      pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void Texture::noteSolidArea(int x, int y, int w, int h) {
  // The limit is on the area, so 16 x 16 = 256 still passes and 17 x 16 = 272 does not.
  if (w <= 0 || h <= 0 || w * h > kLargestSolidArea || !native_->surface) return;
  if (x < 0 || y < 0 || x + w > width_ || y + h > height_) return;
  if (solidColourOf(x, y, w, h)) return;
  // Sampling clamps at the picture's edge. The pixels are held (checked
  // above), so getPixel reloads nothing.
  const auto at = [&](int px, int py) {
    return getPixel(std::clamp(px, 0, width_ - 1), std::clamp(py, 0, height_ - 1));
  };
  const Color4B colour = at(x, y);
  if (colour.a != 255) return;
  // Covers the area plus one pixel on each side: x = 4 with w = 2 checks columns 3 to 6. At x = 0,
  // column -1 clamps to column 0. One differing pixel ends the check with nothing noted.
  for (int py = y - 1; py <= y + h; ++py)
    for (int px = x - 1; px <= x + w; ++px)
      if (!(at(px, py) == colour)) return;
  solidAreas_.push_back({x, y, w, h, colour});
}

std::optional<Color4B> Texture::solidColourOf(int x, int y, int w, int h) const {
  // Only the exact rectangle matches: after noting (4, 4, 8, 8), asking for (5, 5, 2, 2) finds
  // nothing, though it lies inside.
  for (const SolidArea& area : solidAreas_)
    if (area.x == x && area.y == y && area.w == w && area.h == h) return area.colour;
  return std::nullopt;
}

namespace sdl {

SDL_Texture* gpuTexture(const Texture& texture, SDL_Renderer* renderer, bool smooth) {
  Texture::Native& native = texture.native();
  // An upload serves only the renderer that made it; for another one it is destroyed and made
  // anew. On this early return `smooth` is ignored, and later changes come through
  // setSmoothSampling.
  if (native.gpu && native.owner == renderer) return native.gpu;
  if (native.gpu) SDL_DestroyTexture(native.gpu);
  native.gpu = nullptr;
  native.owner = nullptr;
  if (!reloadPixels(texture)) return nullptr;
  SDL_RendererInfo info{};
  const bool software =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software) {
    // The software renderer keeps a surface of its own: a streaming one in
    // our format, so its pixels serve our own fills as well (softwarePixels).
    native.gpu = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                   native.surface->w, native.surface->h);
    if (native.gpu &&
        SDL_UpdateTexture(native.gpu, nullptr, native.surface->pixels, native.surface->pitch) != 0) {
      SDL_DestroyTexture(native.gpu);
      native.gpu = nullptr;
    }
  } else {
    native.gpu = SDL_CreateTextureFromSurface(renderer, native.surface);
  }
  if (!native.gpu) {
    log("Texture: cannot upload %s: %s", texture.getName().c_str(), SDL_GetError());
    return nullptr;
  }
  native.owner = renderer;
  native.ownerIsSoftware = software;
  // Must be stored before scaleModeOf is called below, which reads it.
  native.smooth = smooth;
  SDL_SetTextureBlendMode(native.gpu, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(native.gpu, scaleModeOf(texture));
  if (texture.isReloadable()) {
    SDL_FreeSurface(native.surface);  // the back-end has its own copy; the file has the rest
    native.surface = nullptr;
  }
  return native.gpu;
}

bool softwarePixels(const Texture& texture, SDL_Renderer* renderer, bool smooth, const uint8_t*& pixels,
                    int& pitch) {
  Texture::Native& native = texture.native();
  // A reloadable texture skips this branch even while its surface is held, since the next upload
  // would free that surface and leave the caller's pointer dangling.
  if (native.surface && !texture.isReloadable()) {
    // Made pictures keep theirs.
    pixels = static_cast<const uint8_t*>(native.surface->pixels);
    pitch = native.surface->pitch;
    return true;
  }
  // Uploads first if needed, which also settles ownerIsSoftware; an accelerated renderer gets
  // false.
  if (!gpuTexture(texture, renderer, smooth) || !native.ownerIsSoftware) return false;
  // A software texture's lock hands out its own surface's pixels, as they
  // are; unlocking changes nothing, so they stay readable while it lives.
  void* locked = nullptr;
  if (SDL_LockTexture(native.gpu, nullptr, &locked, &pitch) != 0) return false;
  SDL_UnlockTexture(native.gpu);
  pixels = static_cast<const uint8_t*>(locked);
  return true;
}

// Meant to run before the renderer is destroyed, as SDL frees a renderer's textures with it and
// the handles kept here would dangle. Clearing gpu makes the next gpuTexture call upload again.
void releaseGpuTextures(SDL_Renderer* renderer) {
  for (const Texture* texture : liveTextures()) {
    Texture::Native& native = texture->native();
    if (native.owner == renderer && native.gpu) {
      SDL_DestroyTexture(native.gpu);
      native.gpu = nullptr;
      native.owner = nullptr;
    }
  }
}

void setSmoothSampling(SDL_Renderer* renderer, bool smooth) {
  for (const Texture* texture : liveTextures()) {
    Texture::Native& native = texture->native();
    // Textures not uploaded to this renderer are passed over; they take the flag as an argument
    // when gpuTexture uploads them.
    if (native.owner != renderer || !native.gpu) continue;
    native.smooth = smooth;
    SDL_SetTextureScaleMode(native.gpu, scaleModeOf(*texture));
  }
}

bool initSubsystem(uint32_t flags) {
  // SDL_WasInit returns the subset already running, so asking for video and audio with only video
  // up compares unequal and goes on to start them.
  if (SDL_WasInit(flags) == flags) return true;
  if (SDL_InitSubSystem(flags) != 0) {
    log("SDL: cannot start (flags 0x%x): %s", flags, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace sdl
}  // namespace qw
