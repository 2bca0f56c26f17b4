#pragma once
// An RGBA picture in memory (8 bits a channel, straight alpha, rows top first):
// decoded image files, read-back frames and label rasters.
//
// [X] decode PNG and JPEG (anything SDL2_image reads) from bytes or a file
// [X] save as PNG or JPEG, chosen by the file's extension (.png, .jpg, .jpeg)
// [X] per-pixel access for tests and comparisons
// [ ] no other pixel formats, no premultiplied alpha

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Geometry.h"

namespace qw {

class Image {
 public:
  Image() = default;
  Image(int width, int height, Color4B fill = {0, 0, 0, 0});
  Image(const Image&) = default;
  Image& operator=(const Image&) = default;
  // A moved-from image is an empty one, not a size with no pixels behind it.
  Image(Image&& other) noexcept
      : width_(std::exchange(other.width_, 0)),
        height_(std::exchange(other.height_, 0)),
        pixels_(std::move(other.pixels_)) {}
  Image& operator=(Image&& other) noexcept {
    if (this == &other) return *this;
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    pixels_ = std::move(other.pixels_);
    other.pixels_.clear();
    return *this;
  }

  /// A `width` x `height` picture filled with `fill`, made in a buffer that
  /// recycle() handed back when one fits (not much larger). Label rasters are made
  /// for every statement and dropped with it: a few buffers going round
  /// spare the allocator tens of kilobytes a statement.
  [[nodiscard]] static Image recycled(int width, int height, Color4B fill);
  /// Keeps `image`'s buffer for recycled() when it is label-sized (at most
  /// kLargestRecycled bytes), among the kRecycledKept largest handed back.
  static void recycle(Image&& image);
  /// How many buffers wait for recycled(); dropRecycled frees them.
  [[nodiscard]] static size_t recycledKept();
  static void dropRecycled();
  static constexpr size_t kLargestRecycled = size_t{128} << 10;
  static constexpr size_t kRecycledKept = 6;

  /// Empty (and one log line naming `name`) when the bytes are no image.
  [[nodiscard]] static Image decode(const std::vector<uint8_t>& bytes, std::string_view name);
  /// Reads an absolute path or a name through the search paths.
  [[nodiscard]] static Image load(const std::string& pathOrRelative);

  /// PNG or JPEG by extension; false and a message on failure.
  bool save(const std::string& fullPath, int jpegQuality = 90) const;

  [[nodiscard]] bool empty() const { return width_ == 0 || height_ == 0; }
  [[nodiscard]] int getWidth() const { return width_; }
  [[nodiscard]] int getHeight() const { return height_; }
  [[nodiscard]] Color4B getPixel(int x, int y) const;
  void setPixel(int x, int y, Color4B color);
  /// Makes this a `width` x `height` picture with unspecified pixels, in the
  /// buffer it has when that is large enough: a picture made again and again
  /// at one size (a captured frame) then allocates once.
  void reshape(int width, int height);
  [[nodiscard]] const uint8_t* data() const { return pixels_.data(); }
  [[nodiscard]] uint8_t* data() { return pixels_.data(); }
  [[nodiscard]] size_t byteSize() const { return pixels_.size(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;  // width * height * 4
};

}  // namespace qw
