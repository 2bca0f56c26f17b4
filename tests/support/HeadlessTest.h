#pragma once
// The one headless fixture the tests of every layer derive from.
//
// Each case starts and ends on the same clean process: every singleton the
// engine and the game keep state in is reset (the layers this test program
// links, see QUIZWAY_TESTS_LINK_* set by tests/CMakeLists.txt), the director
// runs on the fixed 1/60 s frame with the 375 × 667 design area, and the
// writable folder is a fresh, empty data folder of this case.
//
//   class MyTest : public qw::test::HeadlessTest {};
//   TEST_F(MyTest, Moves) {
//     qw::Scene* scene = runScene();   // an empty running scene
//     ...;
//     step(60);                        // one second of frames
//   }
//
// Derived fixtures that override SetUp or TearDown call the base first (SetUp)
// or last (TearDown). Search paths start empty: `useAssets()` adds the build's
// assets folder, tests add their fixture folders themselves.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Geometry.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextRenderer.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "support/TempFolder.h"

#if QUIZWAY_TESTS_LINK_SKELETON
#include "skeleton/SkeletonAnimation.h"
#endif
#if QUIZWAY_TESTS_LINK_PLUGINS
#include "plugins/PluginManager.h"
#endif
#if QUIZWAY_TESTS_LINK_SERVICES
#include "services/AdsHelper.h"
#include "services/EditionConfig.h"
#include "services/GooglePlayGamesHelper.h"
#include "services/SDKShared.h"
#endif
#if QUIZWAY_TESTS_LINK_DATA
#include "data/DataShared.h"
#endif
#if QUIZWAY_TESTS_LINK_LEVELKIT
#include "levelkit/LHLevelFileCache.h"
#endif

namespace qw::test {

#if QUIZWAY_TESTS_LINK_SERVICES
/// The game's service wrappers gone, so the next use starts them afresh
/// (fixtures that restart the services within a case call this too).
inline void resetServices() {
  quizway::SDKShared::destroyInstance();
  quizway::SDKShared::setScreenCapture({});
  quizway::AdsHelper::destroyInstance();
  quizway::GooglePlayGamesHelper::destroyInstance();
}
#endif

/// Puts every process-wide object back as at start, game layers first (they
/// hold engine objects). The writable folder and search paths are left to the
/// caller.
inline void resetSingletons() {
#if QUIZWAY_TESTS_LINK_SERVICES
  resetServices();
  quizway::EditionConfig::destroyInstance();
#endif
#if QUIZWAY_TESTS_LINK_DATA
  quizway::DataShared::getInstance().reset();
#endif
#if QUIZWAY_TESTS_LINK_PLUGINS
  plugin::PluginManager::getInstance().reset();
#endif
  Director::getInstance().reset();
#if QUIZWAY_TESTS_LINK_SKELETON
  skel::SkeletonAnimation::purgeDataCache();
#endif
#if QUIZWAY_TESTS_LINK_LEVELKIT
  LHLevelFileCache::getInstance().reset();
#endif
  SpriteFrameCache::getInstance().removeSpriteFrames();
  TextureCache::getInstance().removeAllTextures();
  TextRenderer::purgeFonts();
  AudioEngine::getInstance().reset();
  SettingsStore::getInstance()->reset();
  Random::shared().seed(std::mt19937::default_seed);  // the same draws in every case
  FileUtils::getInstance()->purgeCachedEntries();
  AutoreleasePool::getInstance().clear();
}

class HeadlessTest : public ::testing::Test {
 protected:
  static constexpr float kDesignWidth = 375.0f;
  static constexpr float kDesignHeight = 667.0f;

  void SetUp() override {
    resetSingletons();
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({});
    files->setWritablePath(dataFolder_.string());
    Director& director = Director::getInstance();
    director.setRenderer(nullptr);
    director.setFixedTimeStep(true);
    director.setAnimationInterval(1.0 / 60.0);
    director.setContentScaleFactor(1.0f);
    director.setClearColor({0, 0, 0, 255});
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight);
    director.setFrameSize(kDesignWidth, kDesignHeight);
  }

  void TearDown() override {
    resetSingletons();
    // Events that destroyed plug-ins had posted are dropped in these frames.
    Director::getInstance().stepFrames(2);
    AutoreleasePool::getInstance().clear();
    Director::getInstance().setRenderer(nullptr);
    setLogSink({});
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({});
    files->setWritablePath({});
  }

  /// Runs `frames` frames of exactly 1/60 s each.
  static void step(int frames = 1) { Director::getInstance().stepFrames(frames); }

  /// A new empty scene, running (its onEnter has run).
  static Scene* runScene() {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    return scene;
  }

  /// Adds the build's compiled assets as a resource root.
  static void useAssets() { FileUtils::getInstance()->addSearchPath(QUIZWAY_ASSETS_DIR); }

  /// A touch pressed at `point` (design points, y up) in the next frame and
  /// released in the frame after; both frames are run.
  static void tapAt(Vec2 point, int finger = 0) {
    Director& director = Director::getInstance();
    director.queueTouch(TouchPhase::Began, finger, point);
    step();
    director.queueTouch(TouchPhase::Ended, finger, point);
    step();
  }

  /// A key pressed and released in the next frame, which is run.
  static void pressKey(KeyCode key) {
    Director& director = Director::getInstance();
    director.queueKey(key, true);
    director.queueKey(key, false);
    step();
  }

  /// This case's writable folder, ending with "/" (empty at the start of the
  /// case, removed at its end).
  [[nodiscard]] std::string dataDir() const { return dataFolder_.string() + "/"; }

 private:
  TempFolder dataFolder_{"quizway-data"};
};

}  // namespace qw::test
