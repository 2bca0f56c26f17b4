// Slider: the value follows the finger while dragging, one callback per change.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/WidgetTestSupport.h"

namespace qw::test {
namespace {

using ui::Slider;

// Checks a slider whose 200-point track stands for the values 0 to 100, so two points of finger
// travel change the value by one. makeSlider builds it and appends each reported value to values;
// the tests then drag or call setters and compare both the slider's state and that list.
class SliderTest : public WidgetTest {
 protected:
  Slider* makeSlider() {
    Slider* slider = Slider::create("track", "progress", "thumb");
    EXPECT_NE(slider, nullptr);
    slider->setPosition({160, 240});  // the track spans x 60..260
    slider->setMinimumValue(0);
    slider->setMaximumValue(100);
    // Added after the range is set, so values holds only what the test itself causes.
    slider->addValueChangedListener([this](Slider* s) { values.push_back(s->getValue()); });
    scene_->addChild(slider);
    return slider;
  }
  std::vector<float> values;
};

TEST_F(SliderTest, ValueFollowsTheFingerWhileDragging) {
  Slider* slider = makeSlider();
  drag({60 + 50, 240}, {60 + 150, 245}, 4);
  // Down at 25 %, then four moves of 25 % of the track each: 37.5, 50, 62.5, 75.
  EXPECT_EQ(values, (std::vector<float>{25, 37.5f, 50, 62.5f, 75}));
  EXPECT_FLOAT_EQ(slider->getValue(), 75);
  // Thumb and progress are measured from the track's left end: 75 % of 200 points is 150.
  EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPositionX(), 150);
  EXPECT_FLOAT_EQ(slider->getProgressSprite()->getContentSize().width, 150);
}

TEST_F(SliderTest, DraggingPastTheEndsClampsAndRepeatsNoCallback) {
  Slider* slider = makeSlider();
  // Down at 250 gives 95; the moves to 300, 350 and 400 all lie beyond the end at 260 and clamp to
  // 100.
  drag({250, 240}, {400, 240}, 3);
  EXPECT_FLOAT_EQ(slider->getValue(), 100);
  EXPECT_EQ(values.back(), 100);
  size_t calls = values.size();
  drag({260, 240}, {500, 250}, 3);  // already at the end: no change, no call
  EXPECT_EQ(values.size(), calls);
  drag({200, 240}, {-100, 240}, 2);
  EXPECT_FLOAT_EQ(slider->getValue(), 0);
}

TEST_F(SliderTest, SetValueClampsToTheRange) {
  Slider* slider = makeSlider();
  slider->setValue(50);
  slider->setValue(140);
  EXPECT_FLOAT_EQ(slider->getValue(), 100);
  // Lowering the maximum below the current value pulls the value down to 60 and reports that as a
  // change.
  slider->setMaximumValue(60);
  EXPECT_FLOAT_EQ(slider->getValue(), 60);
  EXPECT_EQ(values, (std::vector<float>{50, 100, 60}));
}

TEST_F(SliderTest, TouchesAwayFromTheTrackAreIgnored) {
  makeSlider();
  drag({160, 300}, {200, 300}, 2);
  EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace qw::test
