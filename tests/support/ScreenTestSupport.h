#pragma once
// The headless screen fixture: the game's screens built from the shipped
// assets on a clean engine, stepped frame by frame at 1/60 s and driven by
// injected touches and keys.
//
// Per test: a fresh data folder (an empty settings store in it), the build's
// assets as the only search path, every process-wide object back at its start
// (director, caches, audio log and volumes, plug-ins and the services facade,
// the edition file, the random source, the device language), the engine log
// captured in `log`.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataShared.h"
#include "engine/AudioEngine.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextRenderer.h"
#include "engine/TextureCache.h"
#include "engine/TransitionFade.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUINode.h"
#include "panels/OverlayPanel.h"
#include "plugins/LocalGamesService.h"
#include "plugins/PluginManager.h"
#include "services/AdsHelper.h"
#include "services/EditionConfig.h"
#include "services/GooglePlayGamesHelper.h"
#include "services/SDKShared.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/EngineTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace quizway::test {

class ScreenTest : public qw::test::SceneTest {
 protected:
  static constexpr uint32_t kSeed = 20261224;
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    SceneTest::SetUp();  // the singletons reset, a scene running
    resetProcessState();
  }

  void TearDown() override {
    SceneTest::TearDown();
    qw::plugin::PluginManager::getInstance().reset();
    destroyServices();
    qw::Director::getInstance().stepFrames(2);  // posted plug-in events run out
    qw::Director::getInstance().reset();
    qw::SettingsStore::getInstance()->close();
    qw::TextRenderer::purgeFonts();
    qw::skel::SkeletonAnimation::purgeDataCache();
    qw::Device::setOpener({});
    OverlayPanel::setRandomSource({});
    qw::FileUtils* files = qw::FileUtils::getInstance();
    files->setSearchPaths({});
    files->setWritablePath({});
  }

  // --- the process ------------------------------------------------------------
  void resetProcessState() {
    qw::FileUtils* files = qw::FileUtils::getInstance();
    files->setSearchPaths({QUIZWAY_ASSETS_DIR});
    files->setWritablePath(dataFolder.string() + "/");
    files->purgeCachedEntries();
    qw::SettingsStore::getInstance()->open(dataFolder.string() + "/settings.sqlite");

    qw::Director& director = qw::Director::getInstance();
    director.resume();
    director.setContentScaleFactor(1.0f);
    qw::SpriteFrameCache::getInstance().removeSpriteFrames();
    qw::TextureCache::getInstance().removeAllTextures();

    qw::AudioEngine& audio = qw::AudioEngine::getInstance();
    audio.open(qw::AudioEngine::Output::Silent);
    audio.stopBackgroundMusic();
    audio.setEffectsVolume(1.0f);
    audio.setBackgroundMusicVolume(1.0f);
    audio.clearPlayed();

    qw::plugin::PluginManager& plugins = qw::plugin::PluginManager::getInstance();
    plugins.reset();
    destroyServices();
    plugins.setPluginOptions("GooglePlayGames", {{"loginDelay", "0"}});
    plugins.setPluginOptions("AdsUnity", {{"mode", "watch"}});
    plugins.setPluginOptions("VideoA", {{"mode", "watch"}});
    plugins.setPluginOptions("VideoB", {{"mode", "watch"}});
    EditionConfig::reload();

    qw::Random::shared().seed(kSeed);
    OverlayPanel::setRandomSource({});
    qw::Device::setLanguageOverride("");
    qw::Device::setOpener([this](const std::string& url) {
      openedLinks.push_back(url);
      return true;
    });
    DataShared::getInstance().useEngineServices();
  }

  static void destroyServices() { qw::test::resetServices(); }

  /// The services as start-up brings them up, so screens' analytics land in
  /// the analytics log.
  SDKShared* startServices() {
    SDKShared* services = SDKShared::getInstance();
    services->initSDKS();
    if (auto* games = dynamic_cast<qw::plugin::LocalGamesService*>(
            qw::plugin::PluginManager::getInstance().getLoadedPlugin("GooglePlayGames")))
      games->waitForLogin();
    step(2);
    return services;
  }

  /// The content of `language` as the loading screen loads it.
  static void loadContent(int language = DataShared::kEnglish) {
    DataShared& data = DataShared::getInstance();
    data.language = language;
    data.loadData();
  }

  // --- screens ----------------------------------------------------------------
  /// Makes `screen` the running scene at once (no fade); it has entered when
  /// this returns. False for none.
  bool show(qw::Scene* screen) {
    if (!screen) return false;
    qw::Director::getInstance().replaceScene(screen);
    step();
    return qw::Director::getInstance().getRunningScene() == screen;
  }
  [[nodiscard]] static qw::Scene* running() { return qw::Director::getInstance().getRunningScene(); }
  /// The running screen as T, looking through a fade to the screen coming in
  /// (none until the fade has built it, under its full cover).
  template <class T>
  [[nodiscard]] static T* runningAs() {
    qw::Scene* scene = running();
    if (auto* fade = dynamic_cast<qw::TransitionFade*>(scene)) scene = fade->getInScene();
    return dynamic_cast<T*>(scene);
  }
  [[nodiscard]] static bool isFading() { return dynamic_cast<qw::TransitionFade*>(running()) != nullptr; }
  /// Steps until the change running has built the screen coming in, which it
  /// does in its fully covered frame (at once when no change runs); answers
  /// the frames run, -1 on time-out.
  static int stepUntilBuilt(int maxFrames = 60) {
    return stepUntil(
        [] {
          auto* fade = dynamic_cast<qw::TransitionFade*>(running());
          return !fade || fade->getInScene() || fade->isFadingBack();
        },
        maxFrames);
  }

  /// Frames until `seconds` of game time have passed (rounded to frames).
  static void stepSeconds(double seconds) { step(static_cast<int>(std::lround(seconds / kFrame))); }
  /// Steps until `done` answers true or `maxFrames` ran; answers the frames run, -1 on time-out.
  static int stepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return frame;
      step();
    }
    return done() ? maxFrames : -1;
  }

  // --- input (delivered at the start of the next frame) ----------------------------
  static void touchDown(qw::Vec2 at, int id = 0) { queue(qw::TouchPhase::Began, at, id); }
  static void touchMove(qw::Vec2 at, int id = 0) { queue(qw::TouchPhase::Moved, at, id); }
  static void touchUp(qw::Vec2 at, int id = 0) { queue(qw::TouchPhase::Ended, at, id); }
  /// Down and up at one point, in one frame.
  static void tapAt(qw::Vec2 at) {
    touchDown(at);
    touchUp(at);
    step();
  }
  /// Taps the centre of `node` as it is on screen now.
  static void tap(const qw::Node* node) {
    ASSERT_NE(node, nullptr);
    tapAt(centreOf(node));
  }
  /// Taps the first node named `name` in the running scene.
  void tap(std::string_view name) {
    const qw::Node* node = findNode(name);
    ASSERT_NE(node, nullptr) << "no node named " << name;
    tapAt(centreOf(node));
  }
  /// Down at `from`, moves in `steps` frames to `to`, up there.
  static void drag(qw::Vec2 from, qw::Vec2 to, int steps = 6) {
    touchDown(from);
    step();
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      touchMove(from + (to - from) * t);
      step();
    }
    touchUp(to);
    step();
  }
  static void pressKey(qw::KeyCode key) {
    qw::Director& director = qw::Director::getInstance();
    director.queueKey(key, true);
    director.queueKey(key, false);
    step();
  }
  static void pressBack() { pressKey(qw::KeyCode::Back); }
  static void pressHome() { pressKey(qw::KeyCode::Home); }

  // --- the node tree --------------------------------------------------------------
  /// The first node named `name` below `root` (the running scene by default),
  /// pre-order, through every node (not only the kit's).
  [[nodiscard]] static qw::Node* findNode(std::string_view name, const qw::Node* root = nullptr) {
    if (!root) root = running();
    if (!root) return nullptr;
    for (qw::Node* child : root->getChildren()) {
      if (child->getName() == name) return child;
      if (qw::Node* found = findNode(name, child)) return found;
    }
    return nullptr;
  }
  /// Every node below `root` for which `match` is true, pre-order.
  static void collect(const qw::Node* root, const std::function<bool(const qw::Node&)>& match,
                      std::vector<qw::Node*>& out) {
    if (!root) return;
    for (qw::Node* child : root->getChildren()) {
      if (match(*child)) out.push_back(child);
      collect(child, match, out);
    }
  }
  /// The texts of every label below `root` (the running scene by default).
  [[nodiscard]] static std::vector<std::string> labelTexts(const qw::Node* root = nullptr) {
    std::vector<qw::Node*> labels;
    collect(
        root ? root : running(), [](const qw::Node& n) { return dynamic_cast<const qw::Label*>(&n); },
        labels);
    std::vector<std::string> texts;
    for (qw::Node* label : labels) texts.push_back(static_cast<qw::Label*>(label)->getString());
    return texts;
  }
  /// The first label whose text contains `part`, or none.
  [[nodiscard]] static qw::Label* findLabel(std::string_view part, const qw::Node* root = nullptr) {
    std::vector<qw::Node*> labels;
    collect(
        root ? root : running(),
        [part](const qw::Node& n) {
          const auto* label = dynamic_cast<const qw::Label*>(&n);
          return label && label->getString().find(part) != std::string::npos;
        },
        labels);
    return labels.empty() ? nullptr : static_cast<qw::Label*>(labels.front());
  }
  /// The centre of a node's content rectangle in scene (touch) coordinates.
  [[nodiscard]] static qw::Vec2 centreOf(const qw::Node* node) {
    const qw::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
  }

  // --- the store and the sound log --------------------------------------------------
  [[nodiscard]] static qw::SettingsStore& store() { return *qw::SettingsStore::getInstance(); }
  [[nodiscard]] static const std::vector<qw::AudioEngine::Played>& played() {
    return qw::AudioEngine::getInstance().getPlayed();
  }
  [[nodiscard]] static int timesPlayed(std::string_view path) {
    int count = 0;
    for (const qw::AudioEngine::Played& sound : played()) count += sound.path == path ? 1 : 0;
    return count;
  }

  qw::test::TempFolder dataFolder{"quizway-screens"};
  qw::test::LogCapture log;
  std::vector<std::string> openedLinks;  // what Device::openURL was asked to open

 private:
  static void queue(qw::TouchPhase phase, qw::Vec2 at, int id) {
    qw::Director::getInstance().queueTouch(phase, id, at);
  }
};

/// Screen tests over the English content, loaded as the loading screen loads it.
class ContentScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    loadContent();
  }

  /// A new Screen made the running scene at once.
  template <class Screen>
  Screen* showNew() {
    Screen* screen = Screen::createScene();
    EXPECT_TRUE(show(screen));
    return screen;
  }

  /// The panels open over `screen`: the tagged children of its UI layer.
  static int panelsOn(LHScene* screen) {
    int count = 0;
    for (qw::Node* child : screen->getUINode()->getChildren())
      count += child->getTag() == OverlayPanel::kPanelTag;
    return count;
  }
};

}  // namespace quizway::test
