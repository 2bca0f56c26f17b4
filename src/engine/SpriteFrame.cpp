/*
 * Keeps a frame's measurements in sheet pixels and answers in points by dividing by the Director's
 * content scale factor at each call. No converted value is stored, so a change of the factor shows
 * in the next answer.
 */
#include "engine/SpriteFrame.h"

#include <cmath>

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
  // Refused before a field is set; noteSolidArea below needs the texture too.
  if (!texture) return false;
  texture_ = texture;
  rectInPixels_ = rectInPixels;
  rotated_ = rotated;
  offsetInPixels_ = offsetInPixels;
  originalSizeInPixels_ = originalSizeInPixels;
  // Read now, while a sheet's pixels are still here: the back-end may draw a
  // one-colour patch as a fill once they are gone.
  const int w = static_cast<int>(std::lround(rotated ? rectInPixels.size.height : rectInPixels.size.width));
  // The size is that of the picture as shown, so a turned frame swaps its sides to cover its area
  // in the sheet: 30 by 50 shown takes up 50 by 30 there.
  const int h = static_cast<int>(std::lround(rotated ? rectInPixels.size.width : rectInPixels.size.height));
  texture->noteSolidArea(static_cast<int>(std::lround(rectInPixels.origin.x)),
                         static_cast<int>(std::lround(rectInPixels.origin.y)), w, h);
  return true;
}

Rect SpriteFrame::getRect() const {
  // At a factor of 2, a rectangle at (10, 20) sized 64 by 32 becomes (5, 10) sized 32 by 16.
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
