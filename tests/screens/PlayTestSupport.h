#pragma once
// A headless play for the game, continue-offer and result tests: a fresh
// data folder seeded as on a first run, the shipped assets and English
// content, the director stepped at 1/60 s, and a player's hands (taps on the
// screen's buttons, swipes, reading the truth the way a player who knows the
// questions would).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/DataShared.h"
#include "data/ProgressKeys.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHUINode.h"
#include "panels/ContentGuards.h"
#include "screens/GameScene.h"
#include "screens/MapScene.h"
#include "screens/Result.h"
#include "services/GooglePlayGamesHelper.h"
#include "services/SDKShared.h"
#include "support/TempFolder.h"

namespace quizway::test {

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qw::FileUtils& files = *qw::FileUtils::getInstance();
    files.setSearchPaths({QUIZWAY_ASSETS_DIR});
    files.setWritablePath(folder.string());
    qw::SettingsStore::getInstance()->open(folder.string() + "/settings.sqlite");
    progress::seedFirstRun(store());
    qw::Director& director = qw::Director::getInstance();
    director.reset();
    director.setFixedTimeStep(true);
    director.setAnimationInterval(1.0 / 60.0);
    director.runWithScene(qw::Scene::create());
    static bool sheetsLoaded = false;
    if (!sheetsLoaded) {
      for (int sheet = 1; sheet <= 7; ++sheet)
        qw::SpriteFrameCache::getInstance().addSpriteFramesWithFile("Published/iphone6/SpriteSheet" +
                                                                    std::to_string(sheet) + ".plist");
      sheetsLoaded = true;
    }
    qw::Random::shared().seed(12345);
    qw::AudioEngine& audio = qw::AudioEngine::getInstance();
    audio.open(qw::AudioEngine::Output::Silent);
    audio.clearPlayed();
    SDKShared::destroyInstance();
    resetContentReports();
    DataShared& data = DataShared::getInstance();
    data.useEngineServices();
    data.setEffectPlayer([](const std::string&) {});
    data.language = DataShared::kEnglish;
    data.category = 0;
    data.loadData();
  }

  void TearDown() override {
    qw::Director::getInstance().reset();
    playedGames.clear();
    SDKShared::destroyInstance();
    qw::SettingsStore::getInstance()->close();
    DataShared::getInstance().useEngineServices();
  }

  static qw::SettingsStore& store() { return *qw::SettingsStore::getInstance(); }
  static DataShared& data() { return DataShared::getInstance(); }
  static void step(int frames = 1) { qw::Director::getInstance().stepFrames(frames); }
  static void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  template <class Screen>
  static Screen* running() {
    return dynamic_cast<Screen*>(qw::Director::getInstance().getRunningScene());
  }

  /// Steps until `done` holds or `limit` frames have passed; answers `done`.
  static bool stepUntil(const std::function<bool()>& done, int limit = 60 * 30) {
    for (int i = 0; i < limit && !done(); ++i) step();
    return done();
  }

  /// The game of `level`, built as the map would and running.
  GameScene* startLevel(int level) {
    data().currentLevel = level;
    GameScene* game = GameScene::createScene();
    EXPECT_NE(game, nullptr);
    qw::Director::getInstance().replaceScene(game);
    step();
    // Held to the test's end, so a test may read it after it has left.
    playedGames.emplace_back(game);
    return game;
  }

  static void touch(qw::TouchPhase phase, qw::Vec2 at) {
    qw::Director::getInstance().queueTouch(phase, 0, at);
  }

  static qw::Vec2 centreOf(const qw::Node* node) {
    const qw::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
  }

  /// A press and release on `node`, one frame apart, then one more frame.
  static void tap(const qw::Node* node) {
    ASSERT_NE(node, nullptr);
    touch(qw::TouchPhase::Began, centreOf(node));
    step();
    touch(qw::TouchPhase::Ended, centreOf(node));
    step();
  }

  /// A finger drawn from `from` by `dy` points on an empty part of the screen.
  static void swipe(qw::Vec2 from, float dy) {
    touch(qw::TouchPhase::Began, from);
    step();
    touch(qw::TouchPhase::Moved, {from.x, from.y + dy / 2.0f});
    step();
    touch(qw::TouchPhase::Ended, {from.x, from.y + dy});
    step();
  }

  /// Until the statement is up and answerable.
  static bool waitForStatement(GameScene* game) {
    return stepUntil([game] {
      return !game->isTouchDisabled() && !game->isRoundChanging() &&
             game->getSnake()->getNumberOfRunningActions() > 0 && game->getLine2Label()->getScaleX() == 1.0f;
    });
  }

  /// Judges the statement on screen: `correctly` picks the true judgement.
  static void answer(GameScene* game, bool correctly) {
    ASSERT_TRUE(waitForStatement(game));
    bool truth = data().getAnswer(data().questionIndex);
    tap(game->getButton(truth == correctly ? "Right" : "Wrong"));
  }

  /// The effects asked for since the last call, oldest first.
  static std::vector<std::string> takeSounds() {
    qw::AudioEngine& audio = qw::AudioEngine::getInstance();
    std::vector<std::string> paths;
    for (const qw::AudioEngine::Played& played : audio.getPlayed())
      if (played.kind == qw::AudioEngine::Played::Kind::Effect) paths.push_back(played.path);
    audio.clearPlayed();
    return paths;
  }

  static bool contains(const std::vector<std::string>& paths, const std::string& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
  }

  /// The continue offer's asset when one is up.
  static qw::Node* offer(GameScene* game) {
    qw::Node* ui = game->getUINode();
    return ui ? ui->getChildByName("DeathTimer") : nullptr;
  }

  static qw::Node* offerButton(GameScene* game, const char* name) {
    qw::Node* asset = offer(game);
    LHNodeProtocol* kit = asset ? LHGetNodeProtocol(asset) : nullptr;
    return kit ? kit->getChildNodeWithName(name) : nullptr;
  }

  /// Steps through the fade to the result screen.
  static Result* waitForResult() {
    EXPECT_TRUE(stepUntil([] { return running<Result>() != nullptr; }, 60 * 5));
    return running<Result>();
  }

  qw::test::TempFolder folder{"play"};
  std::vector<qw::RefPtr<GameScene>> playedGames;
};

}  // namespace quizway::test
