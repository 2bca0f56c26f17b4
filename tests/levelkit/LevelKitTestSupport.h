#pragma once
// Shared set-up of the level-kit tests: a clean director and empty picture
// caches, resource roots at a
// per-test scratch folder (for levels written by the test) and at the level
// fixtures, and the engine's log captured line by line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/Value.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUINode.h"
#include "support/HeadlessTest.h"
#include "support/TempFolder.h"

namespace levelkit::test {

// A device entry of a level's "devices" table.
inline qw::Value device(std::string_view size, double ratio, std::string_view suffix = "ipad") {
  return qw::ValueMap{{"size", std::string(size)}, {"ratio", ratio}, {"suffix", std::string(suffix)}};
}

// A level root for the reference device, design size 375 × 667, holding `children`.
inline qw::ValueMap level(qw::ValueVector children = {}) {
  return qw::ValueMap{{"designResolution", "{375, 667}"},
                      {"devices", qw::ValueVector{device("{750, 1334}", 2.0, "iphone6")}},
                      {"children", std::move(children)}};
}

// Loads a level into a game's scene class, as LHScene::createWithContentOfFile
// does for the kit's own: autoreleased, or null when the level does not load.
template <class SceneType>
SceneType* createSceneOfType(const std::string& file) {
  return qw::createAutoreleasedWith<SceneType>(
      [&](SceneType& scene) { return scene.initWithContentOfFile(file); });
}

inline qw::ValueMap node(std::string_view type, std::string_view name, qw::ValueMap extra = {},
                         qw::ValueVector children = {}) {
  extra.insert_or_assign("nodeType", std::string(type));
  if (!name.empty()) extra.insert_or_assign("name", std::string(name));
  if (!children.empty()) extra.insert_or_assign("children", std::move(children));
  return extra;
}

class LevelKitTest : public qw::test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::filesystem::create_directories(scratch_ / "Published");
    qw::FileUtils::getInstance()->setSearchPaths(
        {scratch_.string(), std::string(QUIZWAY_TEST_FIXTURES) + "/levels"});

    qw::setLogSink([this](std::string_view line) { logLines_.emplace_back(line); });
  }

  // Writes `root` as an XML plist under the scratch root; answers the relative name.
  std::string writePlist(const std::string& relativeName, const qw::Value& root) {
    writeText(relativeName, qw::PropertyList::writeXml(root));
    return relativeName;
  }
  void writeText(const std::string& relativeName, const std::string& text) {
    const std::filesystem::path path = scratch_ / relativeName;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    qw::FileUtils::getInstance()->purgeCachedEntries();
  }
  void copyFixtureToScratch(const std::string& relativeName) {
    const std::filesystem::path target = scratch_ / relativeName;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::copy_file(std::filesystem::path(QUIZWAY_TEST_FIXTURES) / "levels" / relativeName, target,
                               std::filesystem::copy_options::overwrite_existing);
    qw::FileUtils::getInstance()->purgeCachedEntries();
  }
  void removeScratchFile(const std::string& relativeName) {
    std::filesystem::remove(scratch_ / relativeName);
    qw::FileUtils::getInstance()->purgeCachedEntries();
  }

  [[nodiscard]] const std::vector<std::string>& logLines() const { return logLines_; }
  [[nodiscard]] bool logged(std::string_view line) const {
    for (const std::string& logged : logLines_) {
      if (logged == line) return true;
    }
    return false;
  }
  [[nodiscard]] bool loggedContaining(std::string_view part) const {
    for (const std::string& logged : logLines_) {
      if (logged.find(part) != std::string::npos) return true;
    }
    return false;
  }
  void clearLog() { logLines_.clear(); }

  qw::test::TempFolder scratch_{"quizway-levelkit"};

 private:
  std::vector<std::string> logLines_;
};

// Loads one of the fixture levels before each test, with its UI layer at hand.
class FixtureLevelTest : public LevelKitTest {
 protected:
  explicit FixtureLevelTest(std::string file) : file_(std::move(file)) {}
  void SetUp() override {
    LevelKitTest::SetUp();
    scene = LHScene::createWithContentOfFile(file_);
    ASSERT_TRUE(scene) << file_;
    ui = scene->getUINode();
    ASSERT_NE(ui, nullptr);
  }

  qw::RefPtr<LHScene> scene;
  LHUINode* ui = nullptr;

 private:
  std::string file_;
};

}  // namespace levelkit::test
