#include "engine/Texture.h"

#include <cstring>
#include <unordered_set>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SdlSupport.h"

namespace qw {

namespace {
// Every live texture, so a back-end that goes away can drop its uploads first.
std::unordered_set<Texture::Native*>& liveTextures() {
  static std::unordered_set<Texture::Native*> textures;
  return textures;
}
}  // namespace

Texture::Texture() : native_(std::make_unique<Native>()) { liveTextures().insert(native_.get()); }

Texture::~Texture() {
  liveTextures().erase(native_.get());
  if (native_->gpu) SDL_DestroyTexture(native_->gpu);
  if (native_->surface) SDL_FreeSurface(native_->surface);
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

Size Texture::getContentSize() const {
  float scale = Director::getInstance().getContentScaleFactor();
  return {static_cast<float>(width_) / scale, static_cast<float>(height_) / scale};
}

void Texture::setFilter(Filter filter) {
  if (filter_ == filter) return;
  filter_ = filter;
  // Uploaded again on the next draw, with the sampling the back-end allows.
  if (native_->gpu) SDL_DestroyTexture(native_->gpu);
  native_->gpu = nullptr;
  native_->owner = nullptr;
}

Color4B Texture::getPixel(int x, int y) const {
  SDL_Surface* s = native_->surface;
  if (!s || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const auto* p = static_cast<const uint8_t*>(s->pixels) +
                  static_cast<size_t>(y) * static_cast<size_t>(s->pitch) + static_cast<size_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

namespace sdl {

SDL_Texture* gpuTexture(const Texture& texture, SDL_Renderer* renderer, bool smooth) {
  Texture::Native& native = texture.native();
  if (native.gpu && native.owner == renderer) return native.gpu;
  if (native.gpu) SDL_DestroyTexture(native.gpu);
  native.gpu = nullptr;
  native.owner = nullptr;
  if (!native.surface) return nullptr;
  native.gpu = SDL_CreateTextureFromSurface(renderer, native.surface);
  if (!native.gpu) {
    log("Texture: cannot upload %s: %s", texture.getName().c_str(), SDL_GetError());
    return nullptr;
  }
  native.owner = renderer;
  SDL_SetTextureBlendMode(native.gpu, SDL_BLENDMODE_BLEND);
  bool linear = smooth && texture.getFilter() == Texture::Filter::Linear;
  SDL_SetTextureScaleMode(native.gpu, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return native.gpu;
}

void releaseGpuTextures(SDL_Renderer* renderer) {
  for (Texture::Native* native : liveTextures()) {
    if (native->owner == renderer && native->gpu) {
      SDL_DestroyTexture(native->gpu);
      native->gpu = nullptr;
      native->owner = nullptr;
    }
  }
}

bool initSubsystem(uint32_t flags) {
  if (SDL_WasInit(flags) == flags) return true;
  if (SDL_InitSubSystem(flags) != 0) {
    log("SDL: cannot start (flags 0x%x): %s", flags, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace sdl
}  // namespace qw
