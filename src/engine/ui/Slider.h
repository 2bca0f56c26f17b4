#pragma once
// A horizontal value control: a track, a progress bar that fills the track up
// to the value, and a thumb that the finger drags.
//
// Touching the slider (its track, widened by the thumb's size) moves the
// value to the finger at once; every move while dragging sets it again. The
// value-changed callback runs whenever the value actually changes, during the
// drag as well, so a listener sees each step. The value runs from the minimum
// to the maximum (0 to 100 by default) across the track's width.

#include <functional>
#include <string>

#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

namespace qw::ui {

class Slider : public Widget {
 public:
  using ValueChangedCallback = std::function<void(Slider* slider)>;

  /// From three sprite frames of the cache; null when one is missing.
  static Slider* create(const std::string& trackFrame, const std::string& progressFrame,
                        const std::string& thumbFrame);
  /// From three sprites (the thumb may be scaled beforehand).
  static Slider* create(Sprite* track, Sprite* progress, Sprite* thumb);
  bool init(Sprite* track, Sprite* progress, Sprite* thumb);

  void setMinimumValue(float value);
  void setMaximumValue(float value);
  [[nodiscard]] float getMinimumValue() const { return minimum_; }
  [[nodiscard]] float getMaximumValue() const { return maximum_; }
  /// Clamped to the range; runs the callback when the value changes.
  void setValue(float value);
  [[nodiscard]] float getValue() const { return value_; }
  void addValueChangedListener(ValueChangedCallback callback) { valueChanged_ = std::move(callback); }

  [[nodiscard]] Sprite* getTrackSprite() const { return track_.get(); }
  [[nodiscard]] Sprite* getProgressSprite() const { return progress_.get(); }
  [[nodiscard]] Sprite* getThumbSprite() const { return thumb_.get(); }

  [[nodiscard]] bool hitTest(const Vec2& worldPoint) const override;

  Slider() = default;

 protected:
  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onPressStateChangedToNormal() override;
  void onPressStateChangedToPressed() override;

 private:
  void setValueFromTouch(const Touch& touch);
  void layout();

  RefPtr<Sprite> track_;
  RefPtr<Sprite> progress_;
  RefPtr<Sprite> thumb_;
  Rect progressFullRect_;
  float thumbScale_ = 1.0f;
  float minimum_ = 0.0f;
  float maximum_ = 100.0f;
  float value_ = 0.0f;
  ValueChangedCallback valueChanged_;
};

}  // namespace qw::ui
