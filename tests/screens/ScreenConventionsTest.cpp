#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TransitionFade.h"
#include "engine/ui/Button.h"
#include "levelkit/LHUINode.h"
#include "screens/MapScene.h"
#include "screens/ScreenConventions.h"
#include "support/ScreenTestSupport.h"

namespace quizway {
namespace {

// A screen of the game's kind: a level, one button wired the conventional
// way, the back key on enter and every listener removed on exit.
class ProbeScreen : public LHScene {
 public:
  static ProbeScreen* createScene(const std::string& file = "Published/Loading.lhplist") {
    return createScreen<ProbeScreen>(file);
  }
  bool initWithContentOfFile(const std::string& fileName) override {
    if (!LHScene::initWithContentOfFile(fileName)) return false;
    button = qw::ui::Button::create();
    button->setContentSize({100.0f, 60.0f});
    button->setPosition(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
    button->addTouchEventListener([this](qw::Ref*, qw::ui::TouchEventType type) {
      if (!setSoundsButton(type)) return;
      ++actions;
    });
    getUINode()->addChild(button);
    return true;
  }
  void onEnter() override {
    LHScene::onEnter();
    registerBackKey(this, [this] {
      ++backs;
      changeScene(MapScene::createScene());
    });
  }
  void onExit() override {
    removeScreenListeners(this);
    LHScene::onExit();
  }

  qw::ui::Button* button = nullptr;
  int actions = 0;
  int backs = 0;
};

class ScreenConventionsTest : public test::ScreenTest {};

TEST_F(ScreenConventionsTest, SetSoundsButtonSoundsOnDownAndUpAndAnswersTrueOnlyOnRelease) {
  struct Case {
    qw::ui::TouchEventType type;
    bool acts;
    const char* sound;  // null: silent
  };
  const Case cases[] = {
      {qw::ui::TouchEventType::Began, false, kPressOnSound},
      {qw::ui::TouchEventType::Moved, false, nullptr},
      {qw::ui::TouchEventType::Ended, true, kPressOffSound},
      {qw::ui::TouchEventType::Canceled, false, nullptr},
  };
  for (const Case& c : cases) {
    qw::AudioEngine::getInstance().clearPlayed();
    EXPECT_EQ(setSoundsButton(c.type), c.acts) << static_cast<int>(c.type);
    if (!c.sound) {
      EXPECT_TRUE(played().empty());
      continue;
    }
    ASSERT_EQ(played().size(), 1u);
    const qw::AudioEngine::Played& sound = played().front();
    EXPECT_EQ(sound.path, c.sound);
    EXPECT_EQ(sound.kind, qw::AudioEngine::Played::Kind::Effect);
    EXPECT_FALSE(sound.loop);
    EXPECT_FLOAT_EQ(sound.pitch, 1.0f);
    EXPECT_FLOAT_EQ(sound.pan, 0.0f);
    EXPECT_FLOAT_EQ(sound.gain, 1.0f);
  }
}

TEST_F(ScreenConventionsTest, AButtonActsOnReleaseAndNeverWhenDraggedOff) {
  ProbeScreen* screen = ProbeScreen::createScene();
  ASSERT_TRUE(show(screen));
  const qw::Vec2 centre = centreOf(screen->button);

  drag(centre, centre + qw::Vec2{0.0f, 200.0f});
  EXPECT_EQ(screen->actions, 0);
  EXPECT_EQ(timesPlayed(kPressOnSound), 1);
  EXPECT_EQ(timesPlayed(kPressOffSound), 0);

  tap(screen->button);
  EXPECT_EQ(screen->actions, 1);
  EXPECT_EQ(timesPlayed(kPressOnSound), 2);
  EXPECT_EQ(timesPlayed(kPressOffSound), 1);
}

TEST_F(ScreenConventionsTest, ChangeSceneFadesThroughBlackInAFifthOfASecond) {
  ASSERT_TRUE(show(ProbeScreen::createScene()));
  MapScene* map = MapScene::createScene();
  ASSERT_NE(map, nullptr);
  changeScene(map);
  step();
  auto* fade = dynamic_cast<qw::TransitionFade*>(running());
  ASSERT_NE(fade, nullptr);
  EXPECT_FLOAT_EQ(fade->getDuration(), kSceneFadeSeconds);
  EXPECT_EQ(fade->getCoverColor(), qw::Color3B::BLACK);
  EXPECT_EQ(fade->getInScene(), map);

  // A second change asked for during the fade is dropped.
  changeScene(ProbeScreen::createScene());
  stepSeconds(kSceneFadeSeconds);
  EXPECT_EQ(running(), map);
}

// Taps and the back key in any frame of a change reach neither the screen
// being left nor the one coming in (whose back key is registered as the fade
// starts); once the fade is over the new screen takes them again.
TEST_F(ScreenConventionsTest, TapsAndTheBackKeyDuringAChangeAreDropped) {
  ProbeScreen* left = ProbeScreen::createScene();
  ASSERT_TRUE(show(left));
  const qw::Vec2 button = centreOf(left->button);
  qw::RefPtr<ProbeScreen> next(ProbeScreen::createScene("Published/Settings.lhplist"));
  ASSERT_NE(next, nullptr);
  changeScene(next.get());
  step();  // the fade starts in the frame after the request, as in a handler's
  ASSERT_NE(dynamic_cast<qw::TransitionFade*>(running()), nullptr);
  int fadeFrames = 0;
  for (bool back = false; running() != next.get() && fadeFrames < 40; ++fadeFrames, back = !back) {
    if (back) {
      pressBack();
    } else {
      tapAt(button);
    }
  }
  ASSERT_EQ(running(), next.get());
  EXPECT_GE(fadeFrames, 11);
  EXPECT_EQ(left->actions + left->backs, 0);
  EXPECT_EQ(next->actions + next->backs, 0);
  EXPECT_EQ(timesPlayed(kPressOnSound), 0);

  tapAt(centreOf(next->button));
  EXPECT_EQ(next->actions, 1);
  pressBack();
  EXPECT_EQ(next->backs, 1);
}

// The labels of the screen coming in are drawn to pixels in the frames of the
// fade that still show the screen being left, none in the frame that first
// shows it; the map's level titles, built over those frames, included.
TEST_F(ScreenConventionsTest, TheFadeDrawsTheNewScreensLabelsBeforeShowingIt) {
  ASSERT_TRUE(show(ProbeScreen::createScene()));
  MapScene* map = MapScene::createScene();
  ASSERT_NE(map, nullptr);
  auto pending = [map] {
    int count = 0;
    std::function<void(qw::Node*)> walk = [&](qw::Node* node) {
      if (auto* label = dynamic_cast<qw::Label*>(node)) count += label->isRasterPending();
      for (qw::Node* child : node->getChildren()) walk(child);
    };
    walk(map);
    return count;
  };
  ASSERT_GT(pending(), 0);
  changeScene(map);
  // Until the frame that shows the map, each frame draws the screen being left.
  int hiddenFrames = 0;
  int pendingBeforeShown = -1;
  for (int frame = 0; frame < 30; ++frame) {
    step();
    auto* fade = dynamic_cast<qw::TransitionFade*>(running());
    if (!fade || fade->getVisibleScene() == map) break;
    ++hiddenFrames;
    pendingBeforeShown = pending();
  }
  EXPECT_GE(hiddenFrames, 4);
  EXPECT_EQ(pendingBeforeShown, 0);
  EXPECT_NE(map->getLevelNode(MapScene::kLevelCount), nullptr);
}

TEST_F(ScreenConventionsTest, AMissingScreenLeavesTheCallerWhereItWas) {
  ProbeScreen* screen = ProbeScreen::createScene();
  ASSERT_TRUE(show(screen));
  EXPECT_EQ(ProbeScreen::createScene("Published/NoSuchScreen.lhplist"), nullptr);
  EXPECT_TRUE(log.contains("Could not load level file Published/NoSuchScreen.lhplist"));

  changeScene(ProbeScreen::createScene("Published/NoSuchScreen.lhplist"));
  step(30);
  EXPECT_EQ(running(), screen);
}

TEST_F(ScreenConventionsTest, TheBackKeyLeavesForTheMapAndTheHomeKeyOnlyLogs) {
  ProbeScreen* screen = ProbeScreen::createScene();
  ASSERT_TRUE(show(screen));

  pressHome();
  step(30);
  EXPECT_EQ(screen->backs, 0);
  EXPECT_EQ(running(), screen);
  EXPECT_TRUE(log.contains(kHomeKeyLogLine));
  // Keys with jobs of their own (a panel's Enter, the pause, the mute) are no back key.
  for (qw::KeyCode key :
       {qw::KeyCode::Enter, qw::KeyCode::Space, qw::KeyCode::Left, qw::KeyCode::M, qw::KeyCode::F3}) {
    pressKey(key);
    step();
  }
  EXPECT_EQ(screen->backs, 0);
  EXPECT_EQ(running(), screen);

  pressBack();
  EXPECT_EQ(screen->backs, 1);
  stepSeconds(kSceneFadeSeconds + 0.05);
  EXPECT_NE(dynamic_cast<MapScene*>(running()), nullptr);
}

TEST_F(ScreenConventionsTest, AScreenThatLeftHearsNoMoreKeys) {
  qw::RefPtr<ProbeScreen> screen = ProbeScreen::createScene();
  ASSERT_TRUE(show(screen.get()));
  const size_t withScreen = qw::Director::getInstance().getEventDispatcher()->getListenerCount();
  // The same level without the probe's button and key listener: the real map
  // holds far more listeners (one per button) than the probe.
  ASSERT_TRUE(show(LHScene::createWithContentOfFile("Published/Loading.lhplist")));
  EXPECT_LT(qw::Director::getInstance().getEventDispatcher()->getListenerCount(), withScreen);

  pressBack();
  EXPECT_EQ(screen->backs, 0);
}

TEST_F(ScreenConventionsTest, TheMapIsBuiltFromItsLevelAndReportsItself) {
  startServices();
  MapScene* map = MapScene::createScene();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getName(), MapScene::kLevelFile);

  std::ifstream analytics(dataFolder.string() + "/analytics.jsonl");
  std::string line;
  std::vector<std::string> screens;
  while (std::getline(analytics, line)) {
    if (line.find("\"kind\":\"screen\"") != std::string::npos) screens.push_back(line);
  }
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens.front().find("\"name\":\"Map\""), std::string::npos);
}

}  // namespace
}  // namespace quizway
