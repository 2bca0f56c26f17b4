#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/TransitionFade.h"
#include "engine/ui/Button.h"
#include "levelkit/LHLevelFileCache.h"
#include "levelkit/LHUINode.h"
#include "plugins/AnalyticsLog.h"
#include "screens/MapScene.h"
#include "screens/ScreenConventions.h"
#include "support/ScreenTestSupport.h"
#include "support/TempFolder.h"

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
    hooks.push_back("enter");
    registerBackKey(this, [this] {
      ++backs;
      changeScene(&MapScene::createScene, MapScene::kLevelFile);
    });
  }
  void onExitTransitionDidStart() override {
    LHScene::onExitTransitionDidStart();
    hooks.push_back("leaving");
  }
  void onExit() override {
    removeScreenListeners(this);
    LHScene::onExit();
    hooks.push_back("exit");
  }
  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override {
    ++draws;
    LHScene::visit(renderer, parentToWorld);
  }

  qw::ui::Button* button = nullptr;
  int actions = 0;
  int backs = 0;
  int draws = 0;
  std::vector<std::string> hooks;
};

// Makes a ProbeScreen from `file` when the change asks, and remembers it.
struct ProbeFactory {
  std::string file = "Published/Settings.lhplist";
  qw::RefPtr<ProbeScreen> made;
  int calls = 0;
  ScreenFactory factory() {
    return [this]() -> qw::Scene* {
      ++calls;
      made = ProbeScreen::createScene(file);
      return made.get();
    };
  }
};

// Drawn to a list, so the tests see which screen each frame draws.
class ScreenConventionsTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    qw::Director::getInstance().setRenderer(std::make_unique<qw::DrawListRenderer>());
  }
  void TearDown() override {
    qw::Director::getInstance().setRenderer(nullptr);
    ScreenTest::TearDown();
  }
};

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

// The next screen is built in the frame the cover is full, and not before; it
// enters then (the screen left is told it is leaving in that frame too) and
// the screen left is never drawn again; a second change asked for at any time
// of the change is dropped.
TEST_F(ScreenConventionsTest, ChangeSceneBuildsTheNextScreenUnderTheFullCover) {
  ProbeScreen* left = ProbeScreen::createScene();
  ASSERT_TRUE(show(left));
  left->hooks.clear();
  ProbeFactory next;
  changeScene(next.factory(), next.file);
  ProbeFactory dropped;
  int frames = 0;
  int builtAt = -1;
  int drawsAtBuild = -1;
  for (; frames < 30; ++frames) {
    step();
    auto* fade = dynamic_cast<qw::TransitionFade*>(running());
    if (!fade) break;
    if (frames == 0) {
      EXPECT_FLOAT_EQ(fade->getDuration(), kSceneFadeSeconds);
      EXPECT_EQ(fade->getCoverColor(), qw::Color3B::BLACK);
    }
    if (frames == 2 || frames == 8) changeScene(dropped.factory(), dropped.file);
    if (builtAt < 0 && next.calls == 0) {
      EXPECT_LT(fade->getCoverOpacity(), 255) << frames;
      EXPECT_TRUE(left->hooks.empty()) << frames;
      EXPECT_EQ(fade->getVisibleScene(), left) << frames;
      continue;
    }
    if (builtAt < 0) {
      builtAt = frames;
      drawsAtBuild = left->draws;
      EXPECT_EQ(fade->getCoverOpacity(), 255);
      EXPECT_EQ(left->hooks, (std::vector<std::string>{"leaving"}));
      ASSERT_NE(next.made, nullptr);
      EXPECT_EQ(next.made->hooks, (std::vector<std::string>{"enter"}));
    }
    EXPECT_EQ(fade->getInScene(), next.made.get());
    EXPECT_EQ(fade->getVisibleScene(), next.made.get());
  }
  EXPECT_EQ(builtAt, 6);  // 0.1 s after the frame that started the fade
  EXPECT_EQ(next.calls, 1);
  EXPECT_EQ(dropped.calls, 0);
  ASSERT_EQ(running(), next.made.get());
  EXPECT_EQ(left->draws, drawsAtBuild);
  EXPECT_EQ(left->hooks, (std::vector<std::string>{"leaving", "exit"}));
  EXPECT_GT(next.made->draws, 0);
  step(30);
  EXPECT_EQ(running(), next.made.get());
}

// A build that fails under the cover (the file broke after the splash, or
// nothing read it then) uncovers the screen being left again: no hook of it
// ran, and once the fade is over it answers taps and its back key.
TEST_F(ScreenConventionsTest, AFailedBuildUncoversTheScreenLeftWhichRunsOn) {
  ProbeScreen* screen = ProbeScreen::createScene();
  ASSERT_TRUE(show(screen));
  screen->hooks.clear();
  ProbeFactory broken;
  broken.file = "Published/NoSuchScreen.lhplist";
  changeScene(broken.factory(), broken.file);
  std::vector<int> covers;
  for (int frame = 0; frame < 30 && (covers.empty() || isFading()); ++frame) {
    step();
    auto* fade = dynamic_cast<qw::TransitionFade*>(running());
    if (!fade) break;
    covers.push_back(fade->getCoverOpacity());
    EXPECT_EQ(fade->getVisibleScene(), screen);
  }
  EXPECT_EQ(broken.calls, 1);
  EXPECT_TRUE(log.contains("Could not load level file Published/NoSuchScreen.lhplist"));
  ASSERT_EQ(running(), screen);
  EXPECT_TRUE(screen->isRunning());
  EXPECT_TRUE(screen->hooks.empty());
  ASSERT_GE(covers.size(), 11u);
  EXPECT_EQ(*std::max_element(covers.begin(), covers.end()), 255);
  EXPECT_LT(covers.back(), 64);  // on the way back to none

  const int drawsBefore = screen->draws;
  step();
  EXPECT_GT(screen->draws, drawsBefore);
  tap(screen->button);
  EXPECT_EQ(screen->actions, 1);
  pressBack();
  EXPECT_EQ(screen->backs, 1);
  stepUntil([] { return !isFading(); }, 30);
  EXPECT_NE(dynamic_cast<MapScene*>(running()), nullptr);
}

// A file the splash already found unreadable answers nothing at the press: no
// fade at all and no build, and the file mended is built again.
TEST_F(ScreenConventionsTest, AScreenKnownBrokenIsNotEvenFadedTo) {
  qw::test::TempFolder folder("quizway-broken-screen");
  const std::filesystem::path copy = folder / "Published/Settings.lhplist";
  std::filesystem::create_directories(copy.parent_path());
  std::ofstream(copy) << "<plist><dict><key>unclosed";
  qw::FileUtils& files = *qw::FileUtils::getInstance();
  files.setSearchPaths({folder.string(), QUIZWAY_ASSETS_DIR});
  files.purgeCachedEntries();
  LHLevelFileCache::getInstance().prepare("Published/Settings.lhplist");
  ASSERT_TRUE(LHLevelFileCache::getInstance().isKnownBroken("Published/Settings.lhplist"));

  ProbeScreen* screen = ProbeScreen::createScene();
  ASSERT_TRUE(show(screen));
  ProbeFactory next;
  changeScene(next.factory(), next.file);
  step();
  EXPECT_FALSE(isFading());
  EXPECT_EQ(next.calls, 0);
  EXPECT_EQ(running(), screen);

  std::filesystem::remove(copy);
  files.purgeCachedEntries();
  EXPECT_FALSE(LHLevelFileCache::getInstance().isKnownBroken("Published/Settings.lhplist"));
  changeScene(next.factory(), next.file);
  step();
  stepUntil([] { return !isFading(); }, 30);
  EXPECT_EQ(next.calls, 1);
  ASSERT_NE(next.made, nullptr);
  EXPECT_EQ(running(), next.made.get());
  LHLevelFileCache::getInstance().reset();
}

// Taps and the back key in any frame of a change reach neither the screen
// being left nor the one coming in (whose back key is registered as it is
// built); once the fade is over the new screen takes them again.
TEST_F(ScreenConventionsTest, TapsAndTheBackKeyDuringAChangeAreDropped) {
  ProbeScreen* left = ProbeScreen::createScene();
  ASSERT_TRUE(show(left));
  const qw::Vec2 button = centreOf(left->button);
  ProbeFactory next;
  changeScene(next.factory(), next.file);
  step();  // the fade starts in the frame after the request, as in a handler's
  ASSERT_TRUE(isFading());
  int fadeFrames = 0;
  for (bool back = false; (!next.made || running() != next.made.get()) && fadeFrames < 40;
       ++fadeFrames, back = !back) {
    if (back) {
      pressBack();
    } else {
      tapAt(button);
    }
  }
  ASSERT_NE(next.made, nullptr);
  ASSERT_EQ(running(), next.made.get());
  EXPECT_GE(fadeFrames, 11);
  EXPECT_EQ(left->actions + left->backs, 0);
  EXPECT_EQ(next.made->actions + next.made->backs, 0);
  EXPECT_EQ(timesPlayed(kPressOnSound), 0);

  tapAt(centreOf(next.made->button));
  EXPECT_EQ(next.made->actions, 1);
  pressBack();
  EXPECT_EQ(next.made->backs, 1);
}

// The build's frame draws nothing of either screen, so it also draws the new
// screen's labels to pixels (the map's 85 level titles among them): the first
// frame that shows the map has none left to draw.
TEST_F(ScreenConventionsTest, TheBuildsFrameDrawsTheNewScreensLabels) {
  ASSERT_TRUE(show(ProbeScreen::createScene()));
  MapScene* map = nullptr;
  int pendingAtBuild = -1;
  changeScene(
      [&map, &pendingAtBuild]() -> qw::Scene* {
        map = MapScene::createScene();
        pendingAtBuild = 0;
        std::function<void(qw::Node*)> walk = [&](qw::Node* node) {
          if (auto* label = dynamic_cast<qw::Label*>(node)) pendingAtBuild += label->isRasterPending();
          for (qw::Node* child : node->getChildren()) walk(child);
        };
        walk(map);
        return map;
      },
      MapScene::kLevelFile);
  stepUntil([&map] { return map != nullptr; }, 30);
  ASSERT_NE(map, nullptr);
  EXPECT_GT(pendingAtBuild, 0);
  int pending = 0;
  std::function<void(qw::Node*)> walk = [&](qw::Node* node) {
    if (auto* label = dynamic_cast<qw::Label*>(node)) pending += label->isRasterPending();
    for (qw::Node* child : node->getChildren()) walk(child);
  };
  walk(map);
  EXPECT_EQ(pending, 0);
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

// Reached through a change, the map reports itself once, as it is built.
TEST_F(ScreenConventionsTest, TheMapIsBuiltFromItsLevelAndReportsItselfOnce) {
  startServices();
  ASSERT_TRUE(show(ProbeScreen::createScene()));
  changeScene(&MapScene::createScene, MapScene::kLevelFile);
  stepSeconds(kSceneFadeSeconds + 0.5);
  auto* map = dynamic_cast<MapScene*>(running());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getName(), MapScene::kLevelFile);

  if (auto* analyticsLog = dynamic_cast<qw::plugin::AnalyticsLog*>(
          qw::plugin::PluginManager::getInstance().getLoadedPlugin("Analytics")))
    analyticsLog->flush();  // screens and events are buffered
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
