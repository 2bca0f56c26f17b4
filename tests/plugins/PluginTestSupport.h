#pragma once
// A clean plug-in world per test: a temporary user data folder, the build's
// assets on the search path, a fresh plug-in manager, a running scene on the
// fixed 1/60 s clock, and the log captured.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextRenderer.h"
#include "plugins/PluginManager.h"
#include "plugins/PluginOverlay.h"
#include "support/TempFolder.h"

namespace qw::plugin::test {

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataFolder = dataRoot.string() + "/";
    FileUtils* files = FileUtils::getInstance();
    savedSearchPaths_ = files->getSearchPaths();
    files->setSearchPaths({QUIZWAY_ASSETS_DIR});
    files->setWritablePath(dataFolder);
    PluginManager::getInstance().reset();

    Director& director = Director::getInstance();
    director.reset();
    director.setFixedTimeStep(true);
    director.setAnimationInterval(1.0 / 60.0);
    director.setDesignResolutionSize(375.0f, 667.0f);
    scene = Scene::create();
    director.runWithScene(scene.get());
    step();  // the scene is on and running from here

    setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
  }

  void TearDown() override {
    PluginManager::getInstance().reset();
    Director::getInstance().reset();
    // Posted events of destroyed plug-ins are dropped; run them out now.
    Director::getInstance().stepFrames(2);
    setLogSink({});
    TextRenderer::purgeFonts();  // overlays open the bundled font; close it like a shutdown does
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths(savedSearchPaths_);
    files->setWritablePath({});
  }

  static void step(int frames = 1) { Director::getInstance().stepFrames(frames); }

  [[nodiscard]] bool logged(std::string_view fragment) const {
    for (const std::string& line : logLines) {
      if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  /// Plug-in overlays on the test's scene.
  [[nodiscard]] size_t overlayCount() const {
    size_t count = 0;
    for (Node* child : scene->getChildren()) count += dynamic_cast<PluginOverlay*>(child) != nullptr ? 1 : 0;
    return count;
  }

  /// Loads a plug-in of a known kind with options.
  template <class T>
  T* load(const std::string& name, StringMap options = {}) {
    PluginManager::getInstance().setPluginOptions(name, std::move(options));
    return dynamic_cast<T*>(PluginManager::getInstance().loadPlugin(name));
  }

  qw::test::TempFolder dataRoot{"quizway-plugins"};
  std::string dataFolder;
  RefPtr<Scene> scene;
  std::vector<std::string> logLines;

 private:
  std::vector<std::string> savedSearchPaths_;
};

}  // namespace qw::plugin::test
