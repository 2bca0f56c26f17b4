// Buttons: the event sequence of a tap, drag-off cancelling, pressed images,
// title placement.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/WidgetTestSupport.h"

namespace qw::test {
namespace {

using ui::Button;
using ui::TouchEventType;

// Records what a button reports: each touch event in order, and clicks counted apart. Tests send
// touches through the scene and then compare the two records.
class ButtonTest : public WidgetTest {
 protected:
  Button* makeButton() {
    Button* button = Button::create("button", "button-pressed", "", Button::TextureResType::Plist);
    // The position is the button's centre: half of its 100 by 40 size on each side gives the
    // range.
    button->setPosition({160, 240});  // covers x 110..210, y 220..260
    button->addTouchEventListener([this](Ref*, TouchEventType type) { events.push_back(type); });
    button->addClickEventListener([this](Ref*) { ++clicks; });
    scene_->addChild(button);
    return button;
  }
  std::vector<TouchEventType> events;
  int clicks = 0;
};

TEST_F(ButtonTest, TapReportsBeganThenEnded) {
  Button* button = makeButton();
  EXPECT_EQ(button->getContentSize(), (Size{100, 40}));
  touch(TouchPhase::Began, {150, 240});
  EXPECT_TRUE(button->isHighlighted());
  // Only one of the two images shows at a time; the release must swap them back.
  EXPECT_TRUE(button->getRendererClicked()->isVisible());
  EXPECT_FALSE(button->getRendererNormal()->isVisible());
  touch(TouchPhase::Ended, {152, 241});
  EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended}));
  // A tap is reported to both listeners, as Ended and as one click.
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(button->getRendererNormal()->isVisible());
}

TEST_F(ButtonTest, AKeyPressesAsAFingerWouldAndOnlyWhenOneCould) {
  Button* button = makeButton();
  // Returns whether the key was taken. The refused release must also report nothing, which the
  // comparison of events below confirms.
  EXPECT_FALSE(button->pressFromKey(false));  // an up without its down
  EXPECT_TRUE(button->pressFromKey(true));
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_TRUE(button->getRendererClicked()->isVisible());
  EXPECT_TRUE(button->pressFromKey(false));
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended}));
  EXPECT_EQ(clicks, 1);

  // Where a finger could not press it, neither can a key.
  struct Case {
    const char* what;
    void (*make)(Button*);
    void (*undo)(Button*);
  };
  for (Case c :
       {Case{"disabled", [](Button* b) { b->setEnabled(false); }, [](Button* b) { b->setEnabled(true); }},
        Case{"hidden", [](Button* b) { b->setVisible(false); }, [](Button* b) { b->setVisible(true); }},
        Case{"touch off", [](Button* b) { b->setTouchEnabled(false); },
             [](Button* b) { b->setTouchEnabled(true); }},
        Case{"parent hidden", [](Button* b) { b->getParent()->setVisible(false); },
             [](Button* b) { b->getParent()->setVisible(true); }}}) {
    c.make(button);
    EXPECT_FALSE(button->pressFromKey(true)) << c.what;
    EXPECT_FALSE(button->pressFromKey(false)) << c.what;
    c.undo(button);
  }
  // Still the Began and Ended of the first press: the refused ones added nothing.
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(ButtonTest, DraggingOffAndReleasingReportsCancelled) {
  Button* button = makeButton();
  touch(TouchPhase::Began, {150, 240});
  // y = 300 lies above the button's upper edge at 260. The highlight goes at once, but the outcome
  // is decided only on release.
  touch(TouchPhase::Moved, {150, 300});  // off the button
  EXPECT_FALSE(button->isHighlighted());
  touch(TouchPhase::Ended, {150, 300});
  EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved,
                                                 TouchEventType::Canceled}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, DraggingBackOnBeforeReleasingStillActs) {
  makeButton();
  touch(TouchPhase::Began, {150, 240});
  touch(TouchPhase::Moved, {150, 300});
  // The button keeps following the touch after it has left, so coming back needs no new Began.
  touch(TouchPhase::Moved, {155, 245});
  touch(TouchPhase::Ended, {155, 245});
  // Looks only at the last event, leaving open how many moves are reported on the way.
  EXPECT_EQ(events.back(), TouchEventType::Ended);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TouchesOutsideHiddenOrDisabledButtonsAreIgnored) {
  Button* button = makeButton();
  touch(TouchPhase::Began, {50, 50});
  touch(TouchPhase::Ended, {50, 50});
  button->setEnabled(false);
  touch(TouchPhase::Began, {150, 240});
  touch(TouchPhase::Ended, {150, 240});
  // Enabled again before hiding, so that being hidden is the only reason for the last tap to be
  // ignored.
  button->setEnabled(true);
  button->setVisible(false);
  touch(TouchPhase::Began, {150, 240});
  touch(TouchPhase::Ended, {150, 240});
  EXPECT_TRUE(events.empty());
}

TEST_F(ButtonTest, WithoutAPressedImageThePressedButtonGrows) {
  // Built without makeButton, which always supplies a pressed image; the empty second name is what
  // selects growing by a tenth.
  Button* button = Button::create("button", "", "", Button::TextureResType::Plist);
  button->setPosition({160, 240});
  scene_->addChild(button);
  touch(TouchPhase::Began, {160, 240});
  EXPECT_FLOAT_EQ(button->getRendererNormal()->getScale(), 1.1f);
  touch(TouchPhase::Ended, {160, 240});
  EXPECT_FLOAT_EQ(button->getRendererNormal()->getScale(), 1.0f);
}

TEST_F(ButtonTest, TitleIsCentredAtTheSizeOverTheDivisors) {
  Button* button = makeButton();
  button->setTitleText("12");
  button->setTitleFontSize(30);
  button->setTitleColor({254, 225, 112});
  // The divisors split the content size: 100 / 2 and 40 / 2 give (50, 20). With 1.2 and 8 below,
  // the title moves to about (83.3, 5).
  EXPECT_EQ(button->getTitleLabel()->getPosition(), (Vec2{50, 20}));  // (2, 2) by default
  button->setTitlePositionDivisors(1.2f, 8.0f);
  EXPECT_EQ(button->getTitleLabel()->getPosition(), (Vec2{100 / 1.2f, 40 / 8.0f}));
  EXPECT_EQ(button->getTitleText(), "12");
  EXPECT_EQ(button->getTitleColor(), (Color3B{254, 225, 112}));
  EXPECT_EQ(button->getTitleLabel()->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
}

TEST_F(ButtonTest, MissingFrameLeavesAButtonWithoutImage) {
  Button* button = Button::create("no such frame", "", "", Button::TextureResType::Plist);
  // An unknown frame is not a failure to create: the caller gets a usable button of zero size and
  // can ask hasNormalImage.
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->hasNormalImage());
  EXPECT_EQ(button->getContentSize(), (Size{0, 0}));
}

}  // namespace
}  // namespace qw::test
