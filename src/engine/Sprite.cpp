/*
 * Shows a picture, or a cut-out part of one, as a node. The factories run an init method that sets
 * up the node first and then its picture. Changes of texture, frame or rectangle end in the
 * three-argument setTextureRect, which stores the rectangle, sizes the node and has placeQuad work
 * out where the visible part sits. Drawing reads that stored state and submits either one quad or,
 * when the current frame has a polygon, its triangles. Rectangles are kept in points and
 * multiplied by the content scale factor wherever pixels are needed.
 */
#include "engine/Sprite.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SetIfChanged.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace qw {

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
  return createAutoreleasedWith<Sprite>([&](Sprite& sprite) { return sprite.initWithFile(filename); });
}

Sprite* Sprite::createUncached(const std::string& filename) {
  Texture* texture =
      Texture::createWithFileData(FileUtils::getInstance()->getDataFromFile(filename), filename);
  return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  return createAutoreleasedWith<Sprite>([&](Sprite& sprite) { return sprite.initWithTexture(texture); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  return createAutoreleasedWith<Sprite>([&](Sprite& sprite) { return sprite.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (!frame) {
    log("Sprite: no sprite frame named %s", frameName.c_str());
    return nullptr;
  }
  return createWithSpriteFrame(frame);
}

bool Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

bool Sprite::initWithFile(const std::string& filename) {
  Texture* texture = TextureCache::getInstance().addImage(filename);
  return texture && initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture* texture) {
  if (!texture || !init()) return false;
  setTexture(texture);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame || !init()) return false;
  setSpriteFrame(frame);
  // Has to follow init, which sets the anchor to the centre and would overwrite the frame's own. A
  // later setSpriteFrame leaves the anchor alone.
  if (frame->getAnchorPoint()) setAnchorPoint(*frame->getAnchorPoint());
  return true;
}

void Sprite::setTexture(Texture* texture) {
  // The same texture still needs work while a frame is set, because the frame may show only part
  // of it. Without a frame, a rectangle chosen through setTextureRect survives this call.
  if (texture_.get() == texture && !frame_) return;
  texture_ = texture;
  frame_.reset();
  unflippedOffsetInPixels_ = {};
  Size size = texture ? texture->getContentSize() : Size{};
  setTextureRect(Rect{Vec2{}, size}, false, size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  // Null is ignored and does not clear the picture.
  if (!frame || frame_.get() == frame) return;
  texture_ = frame->getTexture();
  frame_ = frame;
  unflippedOffsetInPixels_ = frame->getOffsetInPixels();
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
  SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (!frame) {
    log("Sprite: no sprite frame named %s", frameName.c_str());
    return;
  }
  setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
  if (frame_) return frame_.get();
  if (!texture_) return nullptr;
  float s = Director::getInstance().getContentScaleFactor();
  // Without a frame, one is built from the current state, points turned into pixels: at scale 2 a
  // 50 x 30 rectangle becomes 100 x 60.
  return SpriteFrame::create(texture_.get(), Rect{rect_.origin * s, rect_.size * s}, rotated_,
                             unflippedOffsetInPixels_, getContentSize() * s);
}

void Sprite::setTextureRect(const Rect& rect) {
  // Cleared before the call below, since placeQuad reads it. Dropping the frame also ends polygon
  // drawing.
  unflippedOffsetInPixels_ = {};
  frame_.reset();
  setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  rect_ = rect;
  rotated_ = rotated;
  // The node takes the untrimmed size, and must have it before placeQuad centres the rectangle in
  // it.
  setContentSize(untrimmedSize);
  placeQuad();
}

void Sprite::setFlippedX(bool flipped) {
  if (setIfChanged(flippedX_, flipped)) placeQuad();
}

void Sprite::setFlippedY(bool flipped) {
  if (setIfChanged(flippedY_, flipped)) placeQuad();
}

void Sprite::placeQuad() {
  // At scale 1, a 60-wide rectangle in a 100-wide box with offset 10 starts at 20 + 10 = 30;
  // flipped, at 20 - 10 = 10, the mirrored margin.
  Vec2 offset = unflippedOffsetInPixels_ / Director::getInstance().getContentScaleFactor();
  if (flippedX_) offset.x = -offset.x;
  if (flippedY_) offset.y = -offset.y;
  const Size& size = getContentSize();
  offsetPosition_ = {(size.width - rect_.size.width) / 2.0f + offset.x,
                     (size.height - rect_.size.height) / 2.0f + offset.y};
}

DrawCommand Sprite::makeQuad(const AffineTransform& nodeToWorld, Color4B color) const {
  float s = Director::getInstance().getContentScaleFactor();
  DrawCommand quad;
  quad.texture = texture_.get();
  quad.transform = nodeToWorld;
  quad.quad = getQuadRect();
  quad.textureRect = {rect_.origin * s, rect_.size * s};
  quad.rotated = rotated_;
  quad.flipX = flippedX_;
  quad.flipY = flippedY_;
  quad.color = color;
  quad.blend = blend_;
  return quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (!texture_) return;
  const Color3B& c = getDisplayedColor();
  const Color4B color{c.r, c.g, c.b, getDisplayedOpacity()};
  const SpriteFrame::Polygon* polygon = frame_ ? frame_->getPolygon() : nullptr;
  if (!polygon) {
    renderer.drawQuad(makeQuad(nodeToWorld, color));
    return;
  }
  // The frame's own triangles: untrimmed picture pixels (y down) to points,
  // mirrored inside the content box when flipped.
  const float s = Director::getInstance().getContentScaleFactor();
  const Size& size = getContentSize();
  const float texelsWide = static_cast<float>(texture_->getPixelsWide());
  const float texelsHigh = static_cast<float>(texture_->getPixelsHigh());
  // Emptied first, or the previous draw's triangles would be submitted again.
  polygonVertices_.clear();
  for (uint16_t index : polygon->indices) {
    const Vec2 v = polygon->vertices[index];
    // At scale 2 and height 40, pixel (20, 10) becomes point (10, 35), or (10, 5) when flipped
    // vertically.
    Vec2 point{v.x / s, size.height - v.y / s};
    if (flippedX_) point.x = size.width - point.x;
    if (flippedY_) point.y = size.height - point.y;
    const Vec2 t = polygon->texels[index];
    // Texels stay unmirrored, so moving the points alone flips the picture. Vertices are white
    // because the tint goes in separately below.
    polygonVertices_.push_back({point, {t.x / texelsWide, t.y / texelsHigh}, {255, 255, 255, 255}});
  }
  renderer.drawTriangles(nodeToWorld, texture_.get(), polygonVertices_.data(), polygonVertices_.size(), color,
                         blend_);
}

}  // namespace qw
