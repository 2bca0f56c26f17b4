// Level files from outside: any bytes given as a level must load or be
// refused with the kit's message, never crash, hang or leak. The level sits in
// a scratch resource root beside a few asset files and a sprite sheet, so
// asset nodes, missing assets, assets inside themselves and sprite frames are
// reached too; the loaded scene is searched, its sprites are turned into
// buttons and it runs for a frame, then draws a few more with a swipe across
// the screen (physics nodes, ropes, water and gravity areas act there).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Touch.h"
#include "levelkit/LHAnimation.h"
#include "levelkit/LHAsset.h"
#include "levelkit/LHCamera.h"
#include "levelkit/LHJointsProtocol.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHSprite.h"
#include "levelkit/LHUINode.h"

namespace {

// A 4 × 4 RGBA picture: the image of the sheet "Published/iphone6/Sheet.png".
constexpr unsigned char kSheetPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9,
    0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x38,
    0x91, 0x62, 0xf4, 0x1f, 0x19, 0x33, 0x90, 0x2e, 0x00, 0x00, 0x02, 0x97, 0x25, 0xd1, 0x99,
    0x13, 0x12, 0xb7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Two frames, one with an editor body.
constexpr const char* kSheetList =
    "<plist><dict><key>frames</key><dict>"
    "<key>a</key><dict><key>frame</key><string>{{0,0},{2,2}}</string><key>offset</key><string>{0,0}</string>"
    "<key>rotated</key><false/><key>sourceSize</key><string>{2,2}</string>"
    "<key>body</key><dict><key>shape</key><integer>0</integer></dict></dict>"
    "<key>b</key><dict><key>frame</key><string>{{2,0},{2,4}}</string><key>offset</key><string>{0,0}</string>"
    "<key>rotated</key><true/><key>sourceSize</key><string>{4,2}</string></dict>"
    "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const std::filesystem::path& scratchRoot() {
  static const std::filesystem::path root = [] {
    // Each input is written as a file: in memory when the system offers it,
    // since a disc's truncate and flush cost a fifth of the run.
    std::error_code ignored;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory, ignored) ? memory : std::filesystem::temp_directory_path();
    std::filesystem::path path = base / ("quizway-fuzz-level-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path / "Published/iphone6");
    writeFile(path / "Published/iphone6/Sheet.png",
              std::string_view(reinterpret_cast<const char*>(kSheetPng), sizeof kSheetPng));
    writeFile(path / "Published/iphone6/Sheet.plist", kSheetList);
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

// Animations, cameras and parallax act on drawing passes (the frames below
// draw); before those, the kit's motion operations are asked with odd values.
void exerciseMotion(LHScene& scene) {
  int asked = 0;
  for (qw::Node* node : scene.getChildrenOfType<qw::Node>()) {
    if (++asked > 16) break;
    if (auto* animated = dynamic_cast<LHNodeAnimationProtocol*>(node)) {
      for (const qw::RefPtr<LHAnimation>& animation : animated->getAnimations()) {
        animation->setCurrentFrame(animation->totalFrames() * 0.5);
        animation->setCurrentFrame(-1.0);
      }
      (void)animated->setActiveAnimationWithName("walk");
    }
    if (auto* camera = dynamic_cast<LHCamera*>(node)) {
      camera->setActive(true);
      camera->zoomToValueInSeconds(0.0f, -1.0f);
      camera->pinchZoomWithScaleDeltaAndCenter(-10.0f, {1e9f, -1e9f});
      camera->lookAtPositionInSeconds({5.0f, 5.0f}, 0.01f);
      camera->resetLookAtInSeconds(0.0f);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& root = scratchRoot();
  // Registered once the root exists, so it runs before the root is destroyed.
  static const bool cleanupRegistered = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(scratchRoot(), ignored);
                                        }) == 0;
  (void)cleanupRegistered;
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
      int converted = 0;
      for (LHSprite* sprite : scene->getChildrenOfType<LHSprite>()) {
        if (++converted > 8) break;
        (void)sprite->convertToButton();
      }
      exerciseMotion(*scene);
      director.runWithScene(scene);
      director.stepFrames(1);
      // Physics nodes act in drawing passes: draw a few frames (joints real
      // or reported by the input's length), and swipe across every rope.
      LHJointsProtocol::setRealJointsEnabled(size % 2 == 1);
      if (!director.getRenderer()) director.setRenderer(std::make_unique<qw::DrawListRenderer>());
      qw::Touch from{1, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
      qw::Touch to{1, {400.0f, 700.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
      scene->onTouchesBegan({&from});
      director.stepFrames(2);
      scene->onTouchesEnded({&to});
      director.stepFrames(3);
    }
  }
  director.reset();
  qw::AutoreleasePool::getInstance().clear();
  return 0;
}
