/*
 * Tests the overlay that the panels share, through a small probe panel that records what the
 * overlay passes to it. The probe is opened over a screen that counts the touches reaching it, so
 * a test can tell whether a touch was claimed by the panel or fell through. Scripted draws fix the
 * slide directions and times, and frames are stepped one by one at 60 a second to check when each
 * phase ends. Weak pointers and a shared counter let tests see the panel's end without touching a
 * freed object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "levelkit/LHUINode.h"
#include "levelkit/LevelKitTestSupport.h"
#include "panels/OverlayPanel.h"
#include "panels/PanelTestSupport.h"

namespace quizway {
namespace {

// A panel written the way the game's panels are, over the message asset:
// "mExit" closes, "mOk" only counts.
class ProbePanel {
 public:
  // Returns a raw pointer that does not own the panel: after `start` the overlay keeps it alive
  // through the shared pointer it is given. If the asset did not open, the local shared pointer is
  // the sole owner and the panel is destroyed on return. `observer` lets a test watch the lifetime
  // without prolonging it.
  static ProbePanel* open(LHScene* host, OverlayStyle style, std::weak_ptr<ProbePanel>* observer = nullptr) {
    std::shared_ptr<ProbePanel> panel(new ProbePanel(host, std::move(style)));
    if (!panel->overlay.isOpen()) return nullptr;
    ProbePanel* raw = panel.get();
    if (observer) *observer = panel;
    // The callbacks capture the raw pointer, since a captured shared pointer would be a further
    // owner for as long as the callbacks lived.
    panel->overlay.start(panel, {[raw](qw::Vec2 at) { raw->handleNodesAtLocation(at); },
                                 [raw] { ++raw->enterSounds; }, [raw] { raw->endChild(); }});
    return raw;
  }

  void handleNodesAtLocation(qw::Vec2 location) {
    // Counted before the closing check, so that touches claimed but ignored during closing show up
    // too.
    ++touches;
    if (overlay.isClosing()) return;
    qw::Node* banner = overlay.findInAsset("bannerMessage");
    // Buttons are compared in the space of the node passed as their parent, so the touch is
    // converted to the banner's space first.
    const qw::Vec2 local = banner->convertToNodeSpace(location);
    if (overlay.isButton(local, "mExit", banner)) {
      hits.emplace_back("mExit");
      overlay.closeLayer();
    } else if (overlay.isButton(local, "mOk", banner)) {
      hits.emplace_back("mOk");
    }
  }
  void endChild() {
    // Raises the shared integer, not the pointer, and does so before the overlay starts to let the
    // panel go.
    ++*endChildren;
    overlay.endChild();
  }

  OverlayPanel overlay;
  int touches = 0;
  int enterSounds = 0;
  // Shared, so a test can still read it once the panel has been freed.
  std::shared_ptr<int> endChildren = std::make_shared<int>(0);
  std::vector<std::string> hits;

 private:
  ProbePanel(LHScene* host, OverlayStyle style) : overlay(host, std::move(style)) {}
};

// The settings most tests start from; a test that needs others changes its own copy. The divisor
// 2.5 puts the asset at the visible height / 2.5, for example y = 400 on a screen 1000 high.
OverlayStyle messageStyle() {
  OverlayStyle style;
  style.assetName = "Message";
  style.assetFile = "Message.lhasset";
  style.heightDivisor = 2.5f;
  return style;
}

// The screen below: counts what reaches it through the kit's touch hook and
// through a button of its own under the panel.
class HostScreen : public LHScene {
 public:
  static HostScreen* createScene() {
    return levelkit::test::createSceneOfType<HostScreen>("Published/Loading.lhplist");
  }
  bool initWithContentOfFile(const std::string& fileName) override {
    if (!LHScene::initWithContentOfFile(fileName)) return false;
    // The button covers the whole screen, so a tap anywhere that no panel claims raises its
    // counter.
    button = qw::ui::Button::create();
    button->setContentSize({getContentSize().width, getContentSize().height});
    button->setPosition(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
    button->addTouchEventListener([this](qw::Ref*, qw::ui::TouchEventType type) {
      if (type == qw::ui::TouchEventType::Began) ++buttonTouches;
    });
    getUINode()->addChild(button);
    return true;
  }
  bool onTouchBegan(qw::Touch* touch) override {
    // Counts first and then hands the touch on, so the scene's own handling and its result stay
    // unchanged.
    ++sceneTouches;
    return LHScene::onTouchBegan(touch);
  }
  qw::ui::Button* button = nullptr;
  int buttonTouches = 0;
  int sceneTouches = 0;
};

class OverlayPanelTest : public test::OverlayHostTest {
 protected:
  void SetUp() override {
    OverlayHostTest::SetUp();
    screen = HostScreen::createScene();
    showHost(screen);
  }

  HostScreen* screen = nullptr;  // the host, with its counters
};

TEST_F(OverlayPanelTest, OpeningDimsTheScreenAndPlacesTheTaggedAssetOnTop) {
  ProbePanel* panel = ProbePanel::open(host, messageStyle());
  ASSERT_NE(panel, nullptr);
  qw::LayerColor* dim = panel->overlay.getDimLayer();
  LHAsset* asset = panel->overlay.getAsset();
  ASSERT_NE(dim, nullptr);
  ASSERT_NE(asset, nullptr);

  EXPECT_EQ(dim->getParent(), host->getUINode());
  EXPECT_EQ(asset->getParent(), host->getUINode());
  EXPECT_EQ(dim->getLocalZOrder(), OverlayPanel::kDimZOrder);
  EXPECT_EQ(asset->getLocalZOrder(), OverlayPanel::kAssetZOrder);
  EXPECT_EQ(dim->getColor(), (qw::Color3B{99, 152, 254}));
  EXPECT_EQ(dim->getContentSize(), visible);
  EXPECT_EQ(dim->getOpacity(), 0);
  EXPECT_EQ(asset->getTag(), OverlayPanel::kPanelTag);
  EXPECT_EQ(host->getUINode()->getChildByTag(OverlayPanel::kPanelTag), asset);
  EXPECT_EQ(asset->getName(), "Message");
  EXPECT_FLOAT_EQ(asset->getPositionX(), visible.width / 2.0f);
  EXPECT_FLOAT_EQ(asset->getPositionY(), visible.height / 2.5f);

  // 30 frames are 0.5 s: the fade is under way but not finished. It reaches full opacity by frame
  // 60, and the further 60 frames show that the enter sound does not repeat.
  step(30);
  EXPECT_GT(dim->getOpacity(), 0);
  EXPECT_LT(dim->getOpacity(), OverlayPanel::kDimOpacity);
  EXPECT_EQ(panel->enterSounds, 1);  // 0.5 s after opening
  step(30);
  EXPECT_EQ(dim->getOpacity(), OverlayPanel::kDimOpacity);
  step(60);
  EXPECT_EQ(panel->enterSounds, 1);
}

TEST_F(OverlayPanelTest, ChildrenSlideInFromTheDrawnSideForTheDrawnTimeAndEndWhereDesigned) {
  struct Case {
    uint32_t side;
    uint32_t time;
    float startX;  // in units of the visible width
    int frames;    // 0.2 s or 1.2 s
  };
  // The first draw picks the side: even values start two screen widths to the right, odd ones one
  // width to the left. The second picks the time: here 3 and 4 give 0.2 s, or 12 frames, while 5
  // and 9 give 1.2 s, or 72.
  const Case cases[] = {{0, 3, 2.0f, 12}, {1, 4, -1.0f, 12}, {2, 5, 2.0f, 72}, {7, 9, -1.0f, 72}};
  for (const Case& c : cases) {
    script({c.side, c.time});
    ProbePanel* panel = ProbePanel::open(host, messageStyle());
    ASSERT_NE(panel, nullptr);
    qw::Node* banner = panel->overlay.findInAsset("bannerMessage");
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(banner->getPositionX(), c.startX * visible.width) << c.side;
    const qw::Vec2 designed{0.0f, banner->getPositionY()};  // the asset file puts it at the asset's origin
    // Stops one frame short, where the banner must not have arrived yet; the next frame must put
    // it exactly in place, and five more must not move it.
    step(c.frames - 1);
    EXPECT_NE(banner->getPosition(), designed) << c.side << " ended early";
    step();
    EXPECT_EQ(banner->getPosition(), designed) << c.side;
    step(5);
    EXPECT_EQ(banner->getPosition(), designed) << c.side;
    panel->overlay.endChild();
    step();
  }
}

TEST_F(OverlayPanelTest, APanelTakesEveryTouchUntilItIsRemoved) {
  std::weak_ptr<ProbePanel> alive;
  ProbePanel* panel = ProbePanel::open(host, messageStyle(), &alive);
  ASSERT_NE(panel, nullptr);
  step(80);  // slid in and idle

  tapAt({5.0f, 5.0f});  // the dim area, over the screen's own button
  EXPECT_EQ(panel->touches, 1);
  EXPECT_TRUE(panel->hits.empty());
  EXPECT_EQ(screen->buttonTouches, 0);
  EXPECT_EQ(screen->sceneTouches, 0);

  tapAt(centreOfNamed("mExit"));
  ASSERT_EQ(panel->hits, std::vector<std::string>{"mExit"});
  EXPECT_TRUE(panel->overlay.isClosing());
  EXPECT_EQ(timesPlayed(OverlayPanel::kPressSound), 1);

  // Closing: touches are still claimed, and ignored.
  tapAt(centreOfNamed("mOk"));
  // The three touches are the dim area, Exit and OK. The last one reached the handler but added no
  // hit, since the panel was already closing.
  EXPECT_EQ(panel->touches, 3);
  EXPECT_EQ(panel->hits.size(), 1u);
  EXPECT_EQ(screen->buttonTouches, 0);

  // Input is handled before the frame's actions, so the tap's own frame is the
  // removal delay's first step: 78 frames in all.
  step(75);
  // The shared counter is copied out while the panel still exists, as the next tap's frame frees
  // it. The count so far is the Exit tap, the OK tap and 75 steps, 77 frames; the tap below is the
  // 78th. Its touch is handled before the removal in that same frame, so the screen's button still
  // gets nothing.
  const std::shared_ptr<int> ended = panel->endChildren;
  EXPECT_EQ(*ended, 0);
  tapAt({5.0f, 5.0f});
  EXPECT_EQ(screen->buttonTouches, 0);
  EXPECT_EQ(*ended, 1);
  EXPECT_EQ(host->getUINode()->getChildByTag(OverlayPanel::kPanelTag), nullptr);
  // Freed at the end of the frame that ran endChild, not before it returned.
  EXPECT_TRUE(alive.expired()) << "the panel object outlived its removal";

  step();
  tapAt({5.0f, 5.0f});
  EXPECT_EQ(screen->buttonTouches, 1);
}

TEST_F(OverlayPanelTest, ClosingSlidesEveryChildOutAndFadesTheDim) {
  script({1, 3});  // in from the left in 0.2 s
  ProbePanel* panel = ProbePanel::open(host, messageStyle());
  ASSERT_NE(panel, nullptr);
  step(70);
  qw::Node* banner = panel->overlay.findInAsset("bannerMessage");
  const float y = banner->getPositionY();

  // Closing draws a side again, independent of the one the panel came in from; the even value 4
  // sends it to the right.
  script({4});  // out to the right
  panel->overlay.closeLayer();
  panel->overlay.closeLayer();  // a second close changes nothing
  // 17 frames and one more make 18, so the slide out takes 0.3 s. The dim is checked after 60
  // frames, at 1 s, and the removal after 78, at 1.3 s.
  step(17);
  EXPECT_LT(banner->getPositionX(), 2.0f * visible.width);
  step();
  EXPECT_FLOAT_EQ(banner->getPositionX(), 2.0f * visible.width);
  EXPECT_FLOAT_EQ(banner->getPositionY(), y);
  qw::LayerColor* dim = panel->overlay.getDimLayer();
  const std::shared_ptr<int> ended = panel->endChildren;
  step(42);
  EXPECT_EQ(dim->getOpacity(), 0);
  step(18);
  EXPECT_EQ(*ended, 1);
}

TEST_F(OverlayPanelTest, ThePressFeedbackTintsTheButtonAndBack) {
  ProbePanel* panel = ProbePanel::open(host, messageStyle());
  ASSERT_NE(panel, nullptr);
  step(80);
  tapAt(centreOfNamed("mOk"));
  ASSERT_EQ(panel->hits, std::vector<std::string>{"mOk"});
  qw::Node* ok = host->getChildNodeWithName("mOk");
  step(5);  // the tap's frame ran the first step; 0.1 s in all
  EXPECT_EQ(ok->getColor(), (qw::Color3B{150, 150, 150}));
  // With these 18 frames 24 have run since the tap, so the tint must be gone after 0.4 s.
  step(18);
  EXPECT_EQ(ok->getColor(), qw::Color3B::WHITE);
}

TEST_F(OverlayPanelTest, StylesChangeTheLookupTheSoundAndTheSlide) {
  OverlayStyle style = messageStyle();
  style.slideIn = false;
  style.tagged = false;
  style.pressSound = false;
  style.enterSound = false;
  style.buttonLookup = OverlayStyle::ButtonLookup::ChildrenOfParent;
  ProbePanel* panel = ProbePanel::open(host, style);
  ASSERT_NE(panel, nullptr);
  qw::Node* banner = panel->overlay.findInAsset("bannerMessage");
  // Checked before any frame has run: without the slide the banner is at its designed place from
  // the start.
  EXPECT_EQ(banner->getPosition(), (qw::Vec2{0.0f, 0.0f}));
  EXPECT_NE(panel->overlay.getAsset()->getTag(), OverlayPanel::kPanelTag);
  // 40 frames go past the 0.5 s at which the enter sound would otherwise be due.
  step(40);
  EXPECT_EQ(panel->enterSounds, 0);

  const qw::Node* ok = host->getChildNodeWithName("mOk");
  const qw::Vec2 onOk = banner->convertToNodeSpace(centreOf(ok));
  // Only a direct child of the node given counts.
  EXPECT_FALSE(panel->overlay.isButton(onOk, "mOk", panel->overlay.getAsset()));
  // The hit needs the right parent, the right name and a point on that button; a name that does
  // not exist gives false.
  EXPECT_TRUE(panel->overlay.isButton(onOk, "mOk", banner));
  EXPECT_FALSE(panel->overlay.isButton(onOk, "mExit", banner));
  EXPECT_FALSE(panel->overlay.isButton(onOk, "noSuchButton", banner));
  EXPECT_EQ(timesPlayed(OverlayPanel::kPressSound), 0);
}

TEST_F(OverlayPanelTest, AMissingAssetOpensNothingAndLeavesNothingBehind) {
  const size_t before = host->getUINode()->getChildrenCount();
  OverlayStyle style = messageStyle();
  style.assetFile = "NoSuchPanel.lhasset";
  EXPECT_EQ(ProbePanel::open(host, style), nullptr);
  // A null host is refused in the same way as a missing asset file.
  EXPECT_EQ(ProbePanel::open(nullptr, messageStyle()), nullptr);
  EXPECT_TRUE(log.contains("NoSuchPanel.lhasset"));
  EXPECT_EQ(host->getUINode()->getChildrenCount(), before);
  // An invisible layer left behind would swallow this tap, so its arrival at the screen's button
  // shows that nothing still claims touches.
  tapAt({5.0f, 5.0f});
  EXPECT_EQ(screen->buttonTouches, 1);
}

// Works on plain rectangles, so it needs no fixture. A cut at one side is mirrored on the other to
// keep the text centred, a cut from below raises the bottom edge, and the top stays put.
TEST(OverlayPanelLayout, ATextBoxIsCutBackFromTheSideFacingAnObstacle) {
  const qw::Rect box{0.0f, 0.0f, 200.0f, 100.0f};
  const qw::Size floor{50.0f, 20.0f};
  struct Case {
    const char* what;
    qw::Rect obstacle;
    qw::Rect kept;
  };
  // On the left edge the obstacle ends at 30, and the gap of 4 makes 34; both sides lose 34, which
  // leaves a width of 132. Cutting from below would leave a height of 100 - 84 = 16, under the
  // floor of 20. Below the middle the bottom rises to 20 + 4 = 24. In the corner the limit is 190
  // - 4 = 186, so 14 goes from each side. Where no cut can work, the box comes back whole.
  const Case cases[] = {
      {"apart", {300.0f, 0.0f, 10.0f, 10.0f}, box},
      {"just touching with the gap", {204.0f, 0.0f, 10.0f, 10.0f}, box},
      {"on the left edge", {-20.0f, 20.0f, 50.0f, 60.0f}, {34.0f, 0.0f, 132.0f, 100.0f}},
      {"below the middle", {80.0f, -30.0f, 40.0f, 50.0f}, {0.0f, 24.0f, 200.0f, 76.0f}},
      {"in the top right corner", {190.0f, 90.0f, 30.0f, 30.0f}, {14.0f, 0.0f, 172.0f, 100.0f}},
      {"across the top: the top never moves", {-10.0f, 80.0f, 220.0f, 40.0f}, box},
      {"everywhere: no cut keeps the floor", {-10.0f, -10.0f, 220.0f, 120.0f}, box},
  };
  for (const Case& c : cases) {
    const qw::Rect kept = OverlayPanel::keepClearOf(box, c.obstacle, 4.0f, floor);
    EXPECT_EQ(kept.origin, c.kept.origin) << c.what;
    EXPECT_EQ(kept.size, c.kept.size) << c.what;
  }
}

TEST_F(OverlayPanelTest, APanelStillOpenWhenItsScreenGoesIsFreedWithIt) {
  std::weak_ptr<ProbePanel> alive;
  ASSERT_NE(ProbePanel::open(host, messageStyle(), &alive), nullptr);
  step(10);
  ASSERT_FALSE(alive.expired());
  // The fixture's pointer is cleared before the scene is replaced, so that it does not outlive the
  // screen. The panel was never closed, so its release has to come from the screen's own end.
  host = nullptr;
  ASSERT_TRUE(show(qw::Scene::create()));
  step();
  EXPECT_TRUE(alive.expired());
}

}  // namespace
}  // namespace quizway
