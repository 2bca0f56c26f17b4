// Level files from outside: any bytes given as a level must load or be
// refused with the kit's message, never crash, hang or leak. The level sits in
// a scratch resource root beside a few asset files, so asset nodes, missing
// assets and assets inside themselves are reached too; the loaded scene is
// searched and run for a frame.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "levelkit/LHAsset.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUINode.h"

namespace {

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const std::filesystem::path& scratchRoot() {
  static const std::filesystem::path root = [] {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quizway-fuzz-level-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path / "Published");
    // An asset holding a node, and one that contains itself.
    writeFile(path / "Published/Panel.lhasset.plist",
              "<plist><dict><key>children</key><array><dict><key>nodeType</key><string>LHNode</string>"
              "<key>name</key><string>inside</string></dict></array></dict></plist>");
    writeFile(path / "Published/Self.lhasset.plist",
              "<plist><dict><key>children</key><array><dict><key>nodeType</key><string>LHAsset</string>"
              "<key>assetFile</key><string>Self.lhasset</string></dict></array></dict></plist>");
    qw::FileUtils::getInstance()->setSearchPaths({path.string()});
    qw::setLogSink([](std::string_view) {});
    qw::Director::getInstance().setFixedTimeStep(true);
    return path;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& root = scratchRoot();
  writeFile(root / "Published/Fuzz.lhplist", std::string_view(reinterpret_cast<const char*>(data), size));
  qw::FileUtils::getInstance()->purgeCachedEntries();

  qw::Director& director = qw::Director::getInstance();
  {
    qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Fuzz.lhplist");
    if (scene) {
      (void)scene->getChildNodeWithName("inside");
      (void)scene->getChildNodeWithUUID("");
      (void)scene->getChildrenWithTags({"a", "b"}, false);
      (void)scene->getChildrenOfType<qw::Node>();
      (void)scene->assetInfoForFile("Panel.lhasset");
      if (LHUINode* ui = scene->getUINode()) (void)LHAsset::createWithName("Panel", "Panel.lhasset", ui);
      director.runWithScene(scene);
      director.stepFrames(1);
    }
  }
  director.reset();
  return 0;
}
