// Scroll view: timed scrolls to a percentage, dragging with and without
// bounce, clipping, and a drag that starts on a button inside.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/WidgetTestSupport.h"

namespace qw::test {
namespace {

using ui::Button;
using ui::ScrollView;
using ui::TouchEventType;

class ScrollViewTest : public WidgetTest {
 protected:
  // A 200 x 300 view at (60, 90) on a container four times as tall.
  ScrollView* makeView() {
    ScrollView* view = place(ScrollView::create(), {200, 300}, {60, 90});
    view->setInnerContainerSize({200, 1200});
    return view;
  }
};

TEST_F(ScrollViewTest, ChildrenGoIntoTheInnerContainerWhoseTopShowsFirst) {
  ScrollView* view = makeView();
  Node* child = Node::create();
  view->addChild(child);
  EXPECT_EQ(child->getParent(), view->getInnerContainer());
  EXPECT_EQ(view->getInnerContainerPosition(), (Vec2{0, -900}));
  EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0.0f);
  view->removeChild(child);
  EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ScrollViewTest, ScrollToPercentTakesItsTime) {
  ScrollView* view = makeView();
  view->scrollToPercentVertical(50, 1.0f, false);
  Director::getInstance().stepFrames(30);
  EXPECT_NEAR(view->getInnerContainerPosition().y, -900 + 450 * 0.5f, 0.5f);  // half way, linear
  Director::getInstance().stepFrames(29);
  EXPECT_TRUE(view->isAutoScrolling());
  Director::getInstance().stepFrames(1);
  EXPECT_FALSE(view->isAutoScrolling());
  EXPECT_NEAR(view->getInnerContainerPosition().y, -450, 1e-3f);
  EXPECT_NEAR(view->getScrolledPercentVertical(), 50, 1e-3f);
}

TEST_F(ScrollViewTest, EasedScrollLeadsTheLinearOneAndEndsAtTheSamePlace) {
  ScrollView* view = makeView();
  view->scrollToPercentVertical(100, 1.0f, true);
  Director::getInstance().stepFrames(30);
  float halfway = view->getInnerContainerPosition().y;
  EXPECT_GT(halfway, -900 + 900 * 0.9f);  // ease-out: most of the way after half the time
  Director::getInstance().stepFrames(30);
  EXPECT_NEAR(view->getInnerContainerPosition().y, 0, 1e-3f);
}

TEST_F(ScrollViewTest, ScrollToBottomShowsTheContainersBottom) {
  ScrollView* view = makeView();
  view->scrollToBottom(0.1f, false);
  Director::getInstance().stepFrames(6);
  EXPECT_EQ(view->getInnerContainerPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 100.0f);
}

TEST_F(ScrollViewTest, DraggingMovesTheContainerAndStopsAtTheEdgeWithoutBounce) {
  ScrollView* view = makeView();
  view->setInertiaScrollEnabled(false);
  drag({160, 200}, {160, 300}, 5);
  EXPECT_NEAR(view->getInnerContainerPosition().y, -800, 1e-3f);
  drag({160, 300}, {160, 100}, 5);  // past the top edge
  EXPECT_NEAR(view->getInnerContainerPosition().y, -900, 1e-3f);
}

TEST_F(ScrollViewTest, WithBounceAnOverdragSpringsBack) {
  ScrollView* view = makeView();
  view->setBounceEnabled(true);
  view->setInertiaScrollEnabled(false);
  drag({160, 300}, {160, 200}, 5, false);  // 100 points past the top edge, followed at half speed
  EXPECT_NEAR(view->getInnerContainerPosition().y, -950, 1e-3f);
  touch(TouchPhase::Ended, {160, 200});
  Director::getInstance().stepFrames(30);
  EXPECT_NEAR(view->getInnerContainerPosition().y, -900, 1e-3f);
}

TEST_F(ScrollViewTest, AFlickGlidesOnAfterRelease) {
  ScrollView* view = makeView();
  drag({160, 150}, {160, 250}, 4);
  float released = view->getInnerContainerPosition().y;
  EXPECT_TRUE(view->isAutoScrolling());
  Director::getInstance().stepFrames(60);
  EXPECT_GT(view->getInnerContainerPosition().y, released + 50);
}

TEST_F(ScrollViewTest, DragStartingOnAButtonScrollsAndCancelsTheButton) {
  ScrollView* view = makeView();
  view->setInertiaScrollEnabled(false);
  Button* button = Button::create("button", "", "", Button::TextureResType::Plist);
  button->setPosition({100, 650});
  view->addChild(button);
  view->jumpToPercentVertical(50);  // the container at y -450: the button shows at (160, 290)
  std::vector<TouchEventType> events;
  button->addTouchEventListener([&](Ref*, TouchEventType type) { events.push_back(type); });

  drag({160, 290}, {160, 250}, 8);  // stays on the button all the way
  EXPECT_EQ(events.front(), TouchEventType::Began);
  EXPECT_EQ(events.back(), TouchEventType::Canceled);
  EXPECT_NEAR(view->getInnerContainerPosition().y, -490, 1e-3f);  // the map followed the finger
  EXPECT_FALSE(button->isHighlighted());

  events.clear();
  touch(TouchPhase::Began,
        {160, 250});  // where the button is now; a tremble below the threshold still presses
  touch(TouchPhase::Moved, {163, 252});
  touch(TouchPhase::Ended, {163, 252});
  EXPECT_EQ(events.back(), TouchEventType::Ended);
}

TEST_F(ScrollViewTest, ClippedButtonsOutsideTheViewTakeNoTouch) {
  ScrollView* view = makeView();
  Button* hidden = Button::create("button", "", "", Button::TextureResType::Plist);
  hidden->setPosition({100, 100});  // shown at (160, -710): far below the view
  view->addChild(hidden);
  view->jumpToPercentVertical(50);  // now at (160, -260 + ...) still outside
  int began = 0;
  hidden->addTouchEventListener([&](Ref*, TouchEventType type) { began += type == TouchEventType::Began; });
  Vec2 shown = hidden->convertToWorldSpaceAR({});
  ASSERT_LT(shown.y, 90.0f);
  touch(TouchPhase::Began, shown);
  touch(TouchPhase::Ended, shown);
  EXPECT_EQ(began, 0);
}

TEST_F(ScrollViewTest, WheelScrollsTheViewUnderThePointer) {
  ScrollView* view = makeView();
  Director::getInstance().queueMouseScroll(0, -2, {160, 240});
  Director::getInstance().mainLoop();
  EXPECT_NEAR(view->getInnerContainerPosition().y, -900 + 2 * ScrollView::kWheelStep, 1e-3f);
  Director::getInstance().queueMouseScroll(0, -2, {10, 10});  // not over the view
  Director::getInstance().mainLoop();
  EXPECT_NEAR(view->getInnerContainerPosition().y, -900 + 2 * ScrollView::kWheelStep, 1e-3f);
}

}  // namespace
}  // namespace qw::test
