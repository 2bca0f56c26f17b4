// Page view: turning by drag and by code, the page-turning event.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "engine/ui/WidgetTestSupport.h"

namespace qw::test {
namespace {

using ui::Layout;
using ui::PageView;

// Drives a view of three pages with injected touches and direct calls, and records the
// page-turning events. makeView adds the pages and a listener that asks the view for its current
// page and appends that index to turns, so a test can compare the whole sequence. drag and touch
// deliver one phase a frame. The glide to a page takes further frames, so tests run stepFrames(20)
// before they check where the view came to rest.
class PageViewTest : public WidgetTest {
 protected:
  // Three pages of 100 x 200 in a view at (110, 140).
  PageView* makeView() {
    PageView* view = place(PageView::create(), {100, 200}, {110, 140});
    for (int i = 0; i < 3; ++i) view->addPage(Layout::create());
    view->addEventListener([this](Ref* sender, PageView::EventType) {
      turns.push_back(static_cast<PageView*>(sender)->getCurrentPageIndex());
    });
    return view;
  }
  std::vector<int> turns;
};

TEST_F(PageViewTest, PagesSitSideBySideOneViewWide) {
  PageView* view = makeView();
  EXPECT_EQ(view->getPageCount(), 3u);
  EXPECT_EQ(view->getPage(2)->getPosition(), (Vec2{200, 0}));
  EXPECT_EQ(view->getPage(1)->getContentSize(), (Size{100, 200}));
  EXPECT_EQ(view->getInnerContainerSize(), (Size{300, 200}));
}

TEST_F(PageViewTest, DragPastHalfAPageTurnsItAndFiresOnce) {
  PageView* view = makeView();
  drag({200, 240}, {130, 240}, 20);  // 70 points left, slowly
  EXPECT_TRUE(turns.empty());        // the turn fires when the page arrives
  Director::getInstance().stepFrames(20);
  EXPECT_EQ(turns, (std::vector<int>{1}));
  EXPECT_EQ(view->getCurrentPageIndex(), 1);
  // Page 1 starts at x 100 in the container, so the container has to sit at -100 to show it.
  EXPECT_NEAR(view->getInnerContainerPosition().x, -100, 1e-3f);
}

TEST_F(PageViewTest, ShortSlowDragSnapsBackToTheSamePage) {
  PageView* view = makeView();
  // 20 points in 20 frames is 60 points a second: under half a page and far slower than the flick
  // in the next test.
  drag({200, 240}, {180, 240}, 20);
  Director::getInstance().stepFrames(20);
  EXPECT_EQ(view->getCurrentPageIndex(), 0);
  // Settling back on the same page still fires the event, so a listener can't take it as proof of
  // a change.
  EXPECT_EQ(turns, (std::vector<int>{0}));
  EXPECT_NEAR(view->getInnerContainerPosition().x, 0, 1e-3f);
}

TEST_F(PageViewTest, QuickFlickTurnsEvenAShortWay) {
  PageView* view = makeView();
  drag({200, 240}, {170, 240}, 2);  // 30 points in two frames: 900 points a second
  Director::getInstance().stepFrames(20);
  EXPECT_EQ(view->getCurrentPageIndex(), 1);
}

TEST_F(PageViewTest, ScrollToPageFiresForThePageReachedEvenTheCurrentOne) {
  PageView* view = makeView();
  view->scrollToPage(0);
  Director::getInstance().stepFrames(20);
  EXPECT_EQ(turns, (std::vector<int>{0}));
  view->scrollToPage(2);
  Director::getInstance().stepFrames(20);
  EXPECT_EQ(turns, (std::vector<int>{0, 2}));
  view->setCurrentPageIndex(1);  // a jump: no event
  EXPECT_EQ(turns.size(), 2u);
  EXPECT_NEAR(view->getInnerContainerPosition().x, -100, 1e-3f);
}

TEST_F(PageViewTest, DragStartingOnAButtonOfAPageTurnsThePageAndCancelsTheButton) {
  PageView* view = makeView();
  auto* button = ui::Button::create("button", "", "", ui::Button::TextureResType::Plist);
  button->setPosition({50, 100});  // the middle of page 0: (160, 240) on the screen
  view->getPage(0)->addChild(button);
  std::vector<ui::TouchEventType> events;
  button->addTouchEventListener([&](Ref*, ui::TouchEventType type) { events.push_back(type); });
  // 65 points left is past half of the 100-point page, so the page turns although the button got
  // the touch first.
  drag({160, 240}, {95, 240}, 20);
  Director::getInstance().stepFrames(20);
  EXPECT_EQ(events.back(), ui::TouchEventType::Canceled);
  EXPECT_EQ(view->getCurrentPageIndex(), 1);
}

TEST_F(PageViewTest, TapWithoutDragTurnsNothing) {
  makeView();
  touch(TouchPhase::Began, {150, 240});
  touch(TouchPhase::Ended, {150, 240});
  Director::getInstance().stepFrames(20);
  // No page moved, so not even the same-page event of a short drag fires.
  EXPECT_TRUE(turns.empty());
}

}  // namespace
}  // namespace qw::test
