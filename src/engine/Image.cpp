/*
 * Builds pictures from a fill colour or from encoded bytes, writes them back to image files, and
 * passes used pixel buffers on to new pictures. Loading goes from FileUtils to an SDL surface in
 * RGBA order, whose rows are then copied into the picture's own tightly packed vector. Spare
 * buffers sit in one process-wide pool behind a mutex: recycle() puts them in, and recycled()
 * takes out the best fit or allocates. Failures to load or save are logged and come back as an
 * empty picture, a null surface or false.
 */
#include "engine/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SdlSupport.h"

namespace qw {

namespace {
// Only `text` is lowered, so `suffix` must be given in lower case. The cast is needed because
// tolower is undefined for most negative char values.
bool endsWithNoCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}
}  // namespace

namespace {
void fillPixels(std::vector<uint8_t>& pixels, Color4B fill) {
  for (size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = fill.r;
    pixels[i + 1] = fill.g;
    pixels[i + 2] = fill.b;
    pixels[i + 3] = fill.a;
  }
}

struct SpareBuffers {
  std::mutex lock;
  std::vector<std::vector<uint8_t>> buffers;
};

// Large pictures (statements) are made in whole steps of this.
constexpr size_t kRecycleStep = size_t{16} << 10;

// Whether a buffer of `capacity` bytes may hold a picture of `bytes`: not
// one much larger, for a kept raster (a cached title) would hold the whole
// buffer while it counts only its pixels.
bool bufferFits(size_t capacity, size_t bytes) {
  // For 4000 bytes, capacities from 4000 to 5000 fit. For 20000 bytes a quarter allows 5000 spare,
  // yet recycled() reserves 32768, which is 12768 too many; the step rule lets that buffer serve
  // the same size again.
  if (capacity < bytes) return false;
  const size_t spare = capacity - bytes;
  return spare <= bytes / 4 || (bytes >= kRecycleStep && spare < kRecycleStep);
}

SpareBuffers& spares() {
  static SpareBuffers* kept = new SpareBuffers();  // never destroyed: textures die at exit too
  return *kept;
}
}  // namespace

Image::Image(int width, int height, Color4B fill) : width_(std::max(0, width)), height_(std::max(0, height)) {
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  fillPixels(pixels_, fill);
}

Image Image::recycled(int width, int height, Color4B fill) {
  Image image;
  image.width_ = std::max(0, width);
  image.height_ = std::max(0, height);
  if (image.width_ == 0 || image.height_ == 0) return {};
  const size_t bytes = static_cast<size_t>(image.width_) * static_cast<size_t>(image.height_) * 4;
  {
    // The lock covers only the search and the taking; allocating and filling happen after it is
    // released.
    SpareBuffers& kept = spares();
    std::lock_guard<std::mutex> guard(kept.lock);
    // The smallest that fits, so a large one stays for a large picture.
    auto best = kept.buffers.end();
    for (auto it = kept.buffers.begin(); it != kept.buffers.end(); ++it)
      if (bufferFits(it->capacity(), bytes) &&
          (best == kept.buffers.end() || it->capacity() < best->capacity()))
        best = it;
    if (best != kept.buffers.end()) {
      image.pixels_ = std::move(*best);
      kept.buffers.erase(best);
    }
  }
  // Made in whole steps, so that a statement of about the same size finds
  // it fits.
  if (image.pixels_.capacity() < bytes && bytes >= kRecycleStep)
    image.pixels_.reserve((bytes + kRecycleStep - 1) / kRecycleStep * kRecycleStep);
  // A reused buffer can still hold old pixels, and resize clears only the bytes it adds, so the
  // fill below has to cover the whole picture.
  image.pixels_.resize(bytes);
  fillPixels(image.pixels_, fill);
  return image;
}

size_t Image::recycledKept() {
  SpareBuffers& kept = spares();
  std::lock_guard<std::mutex> guard(kept.lock);
  return kept.buffers.size();
}

void Image::dropRecycled() {
  SpareBuffers& kept = spares();
  std::lock_guard<std::mutex> guard(kept.lock);
  kept.buffers.clear();
}

void Image::recycle(Image&& image) {
  // The caller's image ends up empty whether or not its buffer is kept.
  std::vector<uint8_t> buffer = std::move(image.pixels_);
  image = Image();
  // The capacity is judged, not the size in use: 131072 bytes, enough for 256 x 128 pixels, is the
  // most that is kept.
  if (buffer.capacity() == 0 || buffer.capacity() > kLargestRecycled) return;
  SpareBuffers& kept = spares();
  std::lock_guard<std::mutex> guard(kept.lock);
  if (kept.buffers.size() < kRecycledKept) {
    kept.buffers.push_back(std::move(buffer));
    return;
  }
  // With the pool full, the new buffer takes the place of the smallest one if it is larger, and is
  // freed on return otherwise.
  auto smallest = std::min_element(kept.buffers.begin(), kept.buffers.end(),
                                   [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
  if (smallest->capacity() < buffer.capacity()) *smallest = std::move(buffer);
}

Image Image::decode(const std::vector<uint8_t>& bytes, std::string_view name) {
  SDL_Surface* rgba = sdl::decodeSurface(bytes, name);
  if (!rgba) return {};
  Image image(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  size_t row = static_cast<size_t>(rgba->w) * 4;
  // Copied row by row because a surface may pad its rows, making pitch larger than width * 4,
  // while pixels_ has no padding.
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(image.pixels_.data() + static_cast<size_t>(y) * row,
                src + static_cast<size_t>(y) * rgba->pitch, row);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return image;
}

namespace sdl {

// The caller owns the returned surface and must free it with SDL_FreeSurface.
SDL_Surface* decodeSurface(const std::vector<uint8_t>& bytes, std::string_view name) {
  if (bytes.empty()) {
    log("Image: %.*s is empty or missing", static_cast<int>(name.size()), name.data());
    return nullptr;
  }
  // SDL reads straight from `bytes` without copying them, so they must outlive the decoding. The 1
  // below makes IMG_Load_RW close `rw`, on failure too.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!loaded) {
    log("Image: cannot decode %.*s: %s", static_cast<int>(name.size()), name.data(), IMG_GetError());
    return nullptr;
  }
  // PNGs with alpha decode as RGBA32 already: converting would copy the
  // whole picture once more for nothing.
  if (loaded->format->format == SDL_PIXELFORMAT_RGBA32) return loaded;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba)
    log("Image: cannot convert %.*s: %s", static_cast<int>(name.size()), name.data(), SDL_GetError());
  return rgba;
}

}  // namespace sdl

// A missing or refused file arrives here as no bytes, so it is logged twice, by FileUtils and by
// decodeSurface, and gives an empty picture.
Image Image::load(const std::string& pathOrRelative) {
  return decode(FileUtils::getInstance()->getDataFromFile(pathOrRelative), pathOrRelative);
}

// The path goes to SDL as given, without the search paths. jpegQuality has no effect on a PNG.
bool Image::save(const std::string& fullPath, int jpegQuality) const {
  if (empty()) {
    log("Image: nothing to save to %s", fullPath.c_str());
    return false;
  }
  bool png = endsWithNoCase(fullPath, ".png");
  bool jpeg = endsWithNoCase(fullPath, ".jpg") || endsWithNoCase(fullPath, ".jpeg");
  if (!png && !jpeg) {
    log("Image: %s: the name must end in .png, .jpg or .jpeg", fullPath.c_str());
    return false;
  }
  // SDL wants a mutable pointer but only reads the pixels when saving.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels_.data()), width_,
                                                            height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log("Image: cannot save %s: %s", fullPath.c_str(), SDL_GetError());
    return false;
  }
  int result =
      png ? IMG_SavePNG(surface, fullPath.c_str()) : IMG_SaveJPG(surface, fullPath.c_str(), jpegQuality);
  // The surface only borrowed pixels_, so freeing it leaves the picture intact.
  SDL_FreeSurface(surface);
  if (result != 0) {
    log("Image: cannot write %s: %s", fullPath.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

// One side of zero makes both zero. Old bytes are not rearranged for a new width, so the caller
// has to write every pixel; shrinking keeps the capacity for later growth.
void Image::reshape(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
}

// Outside the picture this gives transparent black, which a real pixel can also be. Inside, a
// width of 10 and (3,2) lead to byte (2 * 10 + 3) * 4 = 92.
Color4B Image::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p =
      pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Replaces all four channels, alpha included, without blending; a position outside the picture is
// ignored silently.
void Image::setPixel(int x, int y, Color4B color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p =
      pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = color.a;
}

}  // namespace qw
