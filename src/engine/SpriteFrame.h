#pragma once
// A rectangle of a texture drawn as one picture: where it sits in its sheet,
// whether the sheet stores it turned 90° clockwise, and how the trimmed
// rectangle sits inside the untrimmed picture.
//
// Sizes and offsets are kept in pixels and answered in points through the
// content scale factor. The offset is the trimmed rectangle's centre minus the
// untrimmed picture's centre, y up.
//
// A frame may also carry a default anchor and a polygon: triangles that cover
// only the picture's opaque part, so that drawing skips its transparent
// corners. Polygon vertices are in untrimmed picture pixels (y down), their
// texture coordinates in sheet pixels.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/Value.h"

namespace qw {

class SpriteFrame : public Ref {
 public:
  /// The whole rectangle, untrimmed and unrotated.
  [[nodiscard]] static SpriteFrame* create(Texture* texture, const Rect& rectInPixels);
  [[nodiscard]] static SpriteFrame* create(Texture* texture, const Rect& rectInPixels, bool rotated,
                                           const Vec2& offsetInPixels, const Size& originalSizeInPixels);
  bool init(Texture* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
            const Size& originalSizeInPixels);

  [[nodiscard]] Texture* getTexture() const { return texture_.get(); }
  /// x, y: top-left corner in the sheet; width, height: the picture as shown.
  [[nodiscard]] const Rect& getRectInPixels() const { return rectInPixels_; }
  [[nodiscard]] Rect getRect() const;
  [[nodiscard]] bool isRotated() const { return rotated_; }
  [[nodiscard]] const Vec2& getOffsetInPixels() const { return offsetInPixels_; }
  [[nodiscard]] Vec2 getOffset() const;
  [[nodiscard]] const Size& getOriginalSizeInPixels() const { return originalSizeInPixels_; }
  [[nodiscard]] Size getOriginalSize() const;

  /// The frame's keys beyond the standard ones, as the sheet had them.
  [[nodiscard]] const ValueMap& getUserInfo() const { return userInfo_; }
  void setUserInfo(ValueMap info) { userInfo_ = std::move(info); }

  /// The anchor a sprite made from this frame starts with, when the sheet gives one.
  [[nodiscard]] const std::optional<Vec2>& getAnchorPoint() const { return anchor_; }
  void setAnchorPoint(std::optional<Vec2> anchor) { anchor_ = anchor; }

  struct Polygon {
    std::vector<Vec2> vertices;     // untrimmed picture pixels, y down
    std::vector<Vec2> texels;       // sheet pixels, one per vertex
    std::vector<uint16_t> indices;  // three per triangle
  };
  [[nodiscard]] const Polygon* getPolygon() const { return polygon_ ? &*polygon_ : nullptr; }
  void setPolygon(std::optional<Polygon> polygon) { polygon_ = std::move(polygon); }

  SpriteFrame() = default;

 private:
  RefPtr<Texture> texture_;
  Rect rectInPixels_;
  bool rotated_ = false;
  Vec2 offsetInPixels_;
  Size originalSizeInPixels_;
  ValueMap userInfo_;
  std::optional<Vec2> anchor_;
  std::optional<Polygon> polygon_;
};

}  // namespace qw
