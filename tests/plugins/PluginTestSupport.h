#pragma once
// A clean plug-in world per test: the headless fixture (fresh data folder,
// singletons reset, fixed 1/60 s clock), the build's assets on the search
// path, a running scene, and the log captured.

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
#include "support/HeadlessTest.h"

namespace qw::plugin::test {

class PluginTest : public qw::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dataFolder = dataDir();
    useAssets();
    scene = runScene();
    step();  // the scene is on and running from here

    setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
  }

  void TearDown() override {
    scene.reset();
    HeadlessTest::TearDown();
  }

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

  std::string dataFolder;
  RefPtr<Scene> scene;
  std::vector<std::string> logLines;
};

}  // namespace qw::plugin::test
