#pragma once
// A picture the renderer can draw, uploaded to the back-end on first use.
//
// [X] from an Image (label raster, made art): its pixels stay in memory, so it
//     can be uploaded again after the back-end changes
// [X] from a file's bytes (what the texture cache loads): decoded straight
//     into the surface that is uploaded, and that copy freed once the back-end
//     holds its own (each sheet is in memory once, not twice); decoded again
//     from the file when the upload is lost (a new back-end) or pixels are read
// [X] size in pixels, and in points through the director's content scale factor
// [X] linear or nearest filtering; repeat wrapping, honoured by triangle lists
//     (coordinates outside 0..1 tile; quads always clamp)
// [ ] no mipmaps, no compressed formats, no render targets

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  /// Keeps the image's own pixels rather than a copy (a label's raster is
  /// made, handed over and never used again); `image` is left empty.
  [[nodiscard]] static Texture* createWithImage(Image&& image, std::string_view name = {});
  bool init(const Image& image, std::string_view name);
  bool init(Image&& image, std::string_view name);
  /// Decodes `bytes` (PNG or JPEG) read from `path`; null with a message when
  /// they are not a picture. `path` is where the pixels are read again from.
  [[nodiscard]] static Texture* createWithFileData(const std::vector<uint8_t>& bytes,
                                                   const std::string& path);
  bool init(const std::vector<uint8_t>& bytes, const std::string& path);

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

  /// Straight-alpha colour of one pixel (rows top first); decodes the file
  /// again when its pixels were let go.
  [[nodiscard]] Color4B getPixel(int x, int y) const;
  /// Whether the decoded pixels are held here (besides the back-end's copy).
  [[nodiscard]] bool holdsPixels() const;
  /// True when the pixels can be let go once uploaded (they come from a file).
  [[nodiscard]] bool isReloadable() const { return reloadable_; }

  /// Notes whether the stored pixels [x, x + w) x [y, y + h) and the ring of
  /// pixels around them (what linear sampling reaches) are one opaque
  /// colour: a patch a sheet stretches over a whole screen then draws as a
  /// plain fill. Small areas only, and only while the pixels are held;
  /// solidColourOf answers after they are gone.
  void noteSolidArea(int x, int y, int w, int h);
  static constexpr int kLargestSolidArea = 256;  // pixels: patches, not pictures
  /// The colour of an area noted as one opaque colour; none otherwise.
  [[nodiscard]] std::optional<Color4B> solidColourOf(int x, int y, int w, int h) const;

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
  bool reloadable_ = false;
  struct SolidArea {
    int x, y, w, h;
    Color4B colour;
  };
  std::vector<SolidArea> solidAreas_;
};

}  // namespace qw
