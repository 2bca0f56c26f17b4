#pragma once
// Texture atlas in the common text form of sprite packers: pages, each an
// image with its regions.
//
// [X] the older form: per region "rotate: true|false", "xy", "size", "orig",
//     "offset", "index"; page "size", "format", "filter", "repeat"
// [X] the newer form: "bounds: x, y, w, h", "offsets: x, y, origW, origH",
//     "rotate: 90", page "pma: true"; tabs or spaces, header lines before the
//     first page
// [X] regions packed rotated a quarter turn; trimmed regions with offsets
// [X] bad input: one log line naming the file, the line and what was wrong;
//     the atlas then reads as empty (loaders answer none)
// [ ] nine-patch "split"/"pad" values are read and ignored; no other rotations
//     than 0 and 90 degrees (the packers write no others)
//
// Region sizes are the unrotated ones; a rotated region fills height x width
// pixels of its page.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qw::skel {

struct AtlasPage {
  std::string name;       // image file as written in the atlas
  std::string imagePath;  // name joined to the atlas file's folder
  int width = 0;          // pixels; 0 when the atlas does not say
  int height = 0;
  bool linearFilter = true;
  bool repeatX = false;
  bool repeatY = false;
  bool premultipliedAlpha = false;
};

struct AtlasRegion {
  std::string name;
  int page = 0;
  int x = 0, y = 0;                           // top-left corner in the page, pixels, y down
  int width = 0, height = 0;                  // unrotated size of the packed pixels
  int originalWidth = 0, originalHeight = 0;  // size before trimming
  float offsetX = 0, offsetY = 0;             // trimmed pixels left and below
  int degrees = 0;                            // 0 or 90
  int index = -1;
  // Texture coordinates of the packed rectangle: (u, v) top-left, (u2, v2)
  // bottom-right, 0..1 over the page.
  float u = 0, v = 0, u2 = 0, v2 = 0;
};

class Atlas {
 public:
  /// Parses atlas text; `folder` is prefixed to page names (may be empty).
  /// `sourceName` only names the file in messages. Answers none on bad input.
  [[nodiscard]] static std::optional<Atlas> parse(std::string_view text, const std::string& folder,
                                                  std::string_view sourceName);
  /// Reads a file through the engine's file lookup.
  [[nodiscard]] static std::optional<Atlas> load(const std::string& path);

  [[nodiscard]] const std::vector<AtlasPage>& pages() const { return pages_; }
  [[nodiscard]] const std::vector<AtlasRegion>& regions() const { return regions_; }
  /// The first region of that name, or null.
  [[nodiscard]] const AtlasRegion* findRegion(std::string_view name) const;

 private:
  std::vector<AtlasPage> pages_;
  std::vector<AtlasRegion> regions_;
  std::unordered_map<std::string, size_t> byName_;
};

}  // namespace qw::skel
