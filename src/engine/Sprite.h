#pragma once
// A textured rectangle: a whole image, or a sprite frame of a sheet.
//
// The content size is the untrimmed picture in points; a trimmed frame's quad
// sits inside it where the frame's offset puts it. Colour and opacity tint the
// texture; the transform may rotate, scale and skew it freely.

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace qw {

class Sprite : public Node {
 public:
  /// An empty sprite (no texture) that can get one later.
  static Sprite* create();
  /// A whole image through the texture cache; null when it cannot be loaded.
  static Sprite* create(const std::string& filename);
  /// A whole image read afresh and kept out of the texture cache: for a picture
  /// that changes under one name, or that the cache would hold to the end of
  /// the game; null when it cannot be loaded.
  static Sprite* createUncached(const std::string& filename);
  static Sprite* createWithTexture(Texture* texture);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  /// Null (and a message) when the cache has no frame of that name.
  static Sprite* createWithSpriteFrameName(const std::string& frameName);

  bool init() override;
  bool initWithFile(const std::string& filename);
  bool initWithTexture(Texture* texture);
  bool initWithSpriteFrame(SpriteFrame* frame);

  [[nodiscard]] Texture* getTexture() const { return texture_.get(); }
  /// Shows the whole texture.
  void setTexture(Texture* texture);
  void setSpriteFrame(SpriteFrame* frame);
  /// Keeps the current frame when the cache has none of that name.
  void setSpriteFrame(const std::string& frameName);
  /// The frame shown, or one made from the current texture rectangle.
  [[nodiscard]] SpriteFrame* getSpriteFrame() const;

  /// `rect` in points of the texture (top-left origin), unrotated, untrimmed.
  void setTextureRect(const Rect& rect);
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  [[nodiscard]] const Rect& getTextureRect() const { return rect_; }
  [[nodiscard]] bool isTextureRectRotated() const { return rotated_; }
  /// Where the trimmed quad sits in the content rectangle, in points.
  [[nodiscard]] Rect getQuadRect() const { return {offsetPosition_, rect_.size}; }

  /// Mirrors the picture; a trimmed frame's offset is mirrored with it.
  void setFlippedX(bool flipped);
  void setFlippedY(bool flipped);
  [[nodiscard]] bool isFlippedX() const { return flippedX_; }
  [[nodiscard]] bool isFlippedY() const { return flippedY_; }
  void setBlendMode(BlendMode mode) { blend_ = mode; }
  [[nodiscard]] BlendMode getBlendMode() const { return blend_; }

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  /// The quad this sprite would draw, for nodes that draw a sprite they own.
  [[nodiscard]] DrawCommand makeQuad(const AffineTransform& nodeToWorld, Color4B color) const;

  Sprite() = default;

 private:
  void placeQuad();

  RefPtr<Texture> texture_;
  RefPtr<SpriteFrame> frame_;
  std::vector<Vertex> polygonVertices_;  // a polygon frame's triangles, reused each draw
  Rect rect_;                            // points
  bool rotated_ = false;
  Vec2 unflippedOffsetInPixels_;
  Vec2 offsetPosition_;
  bool flippedX_ = false;
  bool flippedY_ = false;
  BlendMode blend_ = BlendMode::Alpha;
};

}  // namespace qw
