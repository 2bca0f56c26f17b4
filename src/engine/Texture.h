#pragma once
// A picture the renderer can draw: pixels kept in memory, uploaded to the
// back-end on first use (and again after the back-end changes).
//
// [X] from an Image (decoded file, label raster) or raw RGBA pixels
// [X] size in pixels, and in points through the director's content scale factor
// [X] linear or nearest filtering; repeat wrapping, honoured by triangle lists
//     (coordinates outside 0..1 tile; quads always clamp)
// [ ] no mipmaps, no compressed formats, no render targets

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"

namespace qw {

class Texture : public Ref {
 public:
  enum class Filter { Linear, Nearest };
  enum class Wrap { Clamp, Repeat };

  /// Null when the image is empty.
  [[nodiscard]] static Texture* createWithImage(const Image& image, std::string_view name = {});
  bool init(const Image& image, std::string_view name);

  [[nodiscard]] int getPixelsWide() const { return width_; }
  [[nodiscard]] int getPixelsHigh() const { return height_; }
  [[nodiscard]] Size getContentSizeInPixels() const {
    return {static_cast<float>(width_), static_cast<float>(height_)};
  }
  /// Pixels divided by the content scale factor.
  [[nodiscard]] Size getContentSize() const;
  /// The file it came from, or a label's name; for messages.
  [[nodiscard]] const std::string& getName() const { return name_; }

  void setFilter(Filter filter);
  [[nodiscard]] Filter getFilter() const { return filter_; }
  void setWrap(Wrap wrap) { wrap_ = wrap; }
  [[nodiscard]] Wrap getWrap() const { return wrap_; }
  [[nodiscard]] bool isRepeat() const { return wrap_ == Wrap::Repeat; }

  /// Straight-alpha colour of one pixel (rows top first).
  [[nodiscard]] Color4B getPixel(int x, int y) const;

  struct Native;  // the back-end's side; see SdlSupport.h
  [[nodiscard]] Native& native() const { return *native_; }

  Texture();

 protected:
  ~Texture() override;

 private:
  std::unique_ptr<Native> native_;
  int width_ = 0;
  int height_ = 0;
  std::string name_;
  Filter filter_ = Filter::Linear;
  Wrap wrap_ = Wrap::Clamp;
};

}  // namespace qw
