#include "engine/SpriteFrame.h"

#include "engine/Director.h"

namespace qw {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels) {
  return create(texture, rectInPixels, false, Vec2{}, rectInPixels.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rectInPixels, bool rotated,
                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels) {
  return createAutoreleased<SpriteFrame>(texture, rectInPixels, rotated, offsetInPixels,
                                         originalSizeInPixels);
}

bool SpriteFrame::init(Texture* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                       const Size& originalSizeInPixels) {
  if (!texture) return false;
  texture_ = texture;
  rectInPixels_ = rectInPixels;
  rotated_ = rotated;
  offsetInPixels_ = offsetInPixels;
  originalSizeInPixels_ = originalSizeInPixels;
  return true;
}

Rect SpriteFrame::getRect() const {
  float s = Director::getInstance().getContentScaleFactor();
  return {rectInPixels_.origin / s, rectInPixels_.size / s};
}

Vec2 SpriteFrame::getOffset() const {
  return offsetInPixels_ / Director::getInstance().getContentScaleFactor();
}

Size SpriteFrame::getOriginalSize() const {
  return originalSizeInPixels_ / Director::getInstance().getContentScaleFactor();
}

}  // namespace qw
