/*
 * Turns a horizontal finger position into a value and draws that value as a thumb position and a
 * cropped progress bar. Touch handlers convert the finger's x through setValueFromTouch into
 * setValue, which clamps, stores, redraws and then notifies the listener. layout derives the
 * picture entirely from the value, the range and the full progress rectangle saved in init, so it
 * must run after any of them changes.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace qw::ui {

namespace {
constexpr float kPressedThumbGrowth = 1.1f;  // the thumb swells a little while held
}

Slider* Slider::create(const std::string& trackFrame, const std::string& progressFrame,
                       const std::string& thumbFrame) {
  Sprite* track = Sprite::createWithSpriteFrameName(trackFrame);
  Sprite* progress = Sprite::createWithSpriteFrameName(progressFrame);
  Sprite* thumb = Sprite::createWithSpriteFrameName(thumbFrame);
  if (!track || !progress || !thumb) return nullptr;
  return create(track, progress, thumb);
}

Slider* Slider::create(Sprite* track, Sprite* progress, Sprite* thumb) {
  return createAutoreleased<Slider>(track, progress, thumb);
}

bool Slider::init(Sprite* track, Sprite* progress, Sprite* thumb) {
  if (!track || !progress || !thumb || !Widget::init()) return false;
  track_ = track;
  progress_ = progress;
  thumb_ = thumb;
  // The scale the sprite arrives with is the resting scale that the press looks return to.
  thumbScale_ = thumb->getScaleX();
  // Saved before layout first crops the sprite, because every later crop is cut from this full
  // rectangle.
  progressFullRect_ = progress->getTextureRect();
  setContentSize(track->getContentSize());
  addChild(track, 0);
  addChild(progress, 1);
  addChild(thumb, 2);
  track->setPosition({getContentSize().width / 2.0f, getContentSize().height / 2.0f});
  // Anchored at its left edge, so cropping the width leaves the left end in place.
  progress->setAnchorPoint({0.0f, 0.5f});
  setPropagateTouchEvents(false);  // a slider inside a scroll view keeps its drag
  setTouchEnabled(true);
  layout();
  return true;
}

void Slider::setMinimumValue(float value) {
  minimum_ = value;
  // Drags the other bound along, since std::clamp in setValue needs minimum <= maximum. Raising
  // the minimum of a 0 to 100 slider to 120 makes both bounds and the value 120.
  if (maximum_ < minimum_) maximum_ = minimum_;
  setValue(value_);
  // Needed even when setValue returns early: with value 50 in 0 to 100, a new minimum of 25 keeps
  // the value but moves the thumb from 1/2 to 1/3 of the track.
  layout();
}

void Slider::setMaximumValue(float value) {
  maximum_ = value;
  if (minimum_ > maximum_) minimum_ = maximum_;
  setValue(value_);
  layout();
}

void Slider::setValue(float value) {
  value = std::clamp(value, minimum_, maximum_);
  // An unchanged value stops here, so a listener that sets the same value again does not call
  // itself endlessly.
  if (value == value_) return;
  value_ = value;
  layout();
  // The listener may drop the last reference to the slider. It runs after the value and picture
  // are updated, so it reads the new state.
  RefPtr<Slider> self(this);
  if (valueChanged_) valueChanged_(this);
}

void Slider::layout() {
  const Size& size = getContentSize();
  float range = maximum_ - minimum_;
  // An empty range puts the thumb at the left end instead of dividing by zero.
  float fraction = range > 0.0f ? (value_ - minimum_) / range : 0.0f;
  thumb_->setPosition({size.width * fraction, size.height / 2.0f});
  // The progress bar shows the left part of its picture, as wide as the value.
  progress_->setPosition({(size.width - progressFullRect_.size.width) / 2.0f, size.height / 2.0f});
  Rect shown = progressFullRect_;
  // On a 200-point track with a 180-point bar, value 25 of 0 to 100 puts the thumb at x = 50 and
  // shows 45 points of the bar, starting at x = 10.
  shown.size.width = progressFullRect_.size.width * fraction;
  progress_->setTextureRect(shown, progress_->isTextureRectRotated(), shown.size);
  progress_->setVisible(shown.size.width > 0.0f);
}

bool Slider::hitTest(const Vec2& worldPoint) const {
  Vec2 local = convertToNodeSpace(worldPoint);
  const Size& size = getContentSize();
  Size thumb = thumb_->getBoundingBox().size;
  // At either end half the thumb hangs over the track, so that half must be touchable too. A 200 x
  // 20 track with a 40 x 40 thumb accepts x from -20 to 220 and y from -10 to 30.
  float padX = thumb.width / 2.0f;
  float padY = std::max(0.0f, (thumb.height - size.height) / 2.0f);
  return local.x >= -padX && local.x <= size.width + padX && local.y >= -padY &&
         local.y <= size.height + padY;
}

void Slider::setValueFromTouch(const Touch& touch) {
  float x = convertToNodeSpace(touch.getLocation()).x;
  float width = getContentSize().width;
  // Only x counts, and a finger beyond an end gives that end's value.
  float fraction = width > 0.0f ? std::clamp(x / width, 0.0f, 1.0f) : 0.0f;
  setValue(minimum_ + fraction * (maximum_ - minimum_));
}

bool Slider::onTouchBegan(Touch* touch) {
  if (!Widget::onTouchBegan(touch)) return false;
  setValueFromTouch(*touch);
  return true;
}

void Slider::onTouchMoved(Touch* touch) {
  Widget::onTouchMoved(touch);
  // Must follow the base call, which has just set the highlight from the hit test. Staying
  // highlighted also makes a release beside the slider report Ended instead of Canceled.
  setHighlighted(true);  // held until release, wherever the finger goes
  setValueFromTouch(*touch);
}

void Slider::onTouchEnded(Touch* touch) {
  // Set before the base reports the release, so a touch callback reads the final value.
  setValueFromTouch(*touch);
  Widget::onTouchEnded(touch);
}

void Slider::onPressStateChangedToNormal() { thumb_->setScale(thumbScale_); }

// Scaled from the stored resting scale, so repeated presses do not add up: 0.5 becomes 0.55 each
// time.
void Slider::onPressStateChangedToPressed() { thumb_->setScale(thumbScale_ * kPressedThumbGrowth); }

}  // namespace qw::ui
