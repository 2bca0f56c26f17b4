// Renders a screen of a built assets folder, optionally with an overlay panel
// over it, through the level kit and the engine's headless software renderer:
// the reference pictures of docs/screens.
//
// [X] a level file as the level kit builds it, drawn after a few frames
// [X] a panel asset placed as the panels place it: over a dim layer, in the
//     UI layer at (W / 2, H / k), z 3
// [X] the game world moved down by a number of points, to show a part of a
//     tall level such as the map
// [ ] no game code: labels, titles and characters that the screens add at
//     run time are not drawn, nor are animations of the panels
//
//   asset_render ASSETS_DIR LEVEL_FILE OUT.png [--panel NAME ASSET_FILE K] [--scroll POINTS]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayerColor.h"
#include "engine/Platform.h"
#include "engine/Screenshot.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "levelkit/LHAsset.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUINode.h"

namespace {
constexpr int kWidth = 450;   // 375 x 667 design points at 1.2 pixels per point
constexpr int kHeight = 800;
constexpr int kFrames = 3;
}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: asset_render ASSETS_DIR LEVEL_FILE OUT.png [--panel NAME ASSET_FILE K] [--scroll POINTS]\n");
    return 2;
  }
  std::string panelName, panelFile;
  float panelDivisor = 2.0f;
  float scroll = 0.0f;
  for (int i = 4; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--panel" && i + 3 < argc) {
      panelName = argv[i + 1];
      panelFile = argv[i + 2];
      panelDivisor = std::strtof(argv[i + 3], nullptr);
      i += 3;
    } else if (option == "--scroll" && i + 1 < argc) {
      scroll = std::strtof(argv[++i], nullptr);
    } else {
      std::fprintf(stderr, "asset_render: unknown option %s\n", option.c_str());
      return 2;
    }
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  qw::FileUtils::getInstance()->setSearchPaths({std::string(argv[1])});
  qw::Director& director = qw::Director::getInstance();
  director.setAnimationInterval(1.0 / 60.0);
  director.setFixedTimeStep(true);
  qw::Platform platform;
  if (!platform.openHeadless(qw::Platform::HeadlessRenderer::Software, kWidth, kHeight)) {
    std::fprintf(stderr, "asset_render: no headless renderer\n");
    return 1;
  }
  LHScene* scene = LHScene::createWithContentOfFile(argv[2]);
  if (!scene) {
    std::fprintf(stderr, "asset_render: %s does not load\n", argv[2]);
    return 1;
  }
  if (scroll != 0.0f && scene->getGameWorldNode()) {
    LHGameWorldNode* world = scene->getGameWorldNode();
    world->setPosition(world->getPosition() - qw::Vec2(0.0f, scroll));
  }
  if (!panelName.empty()) {
    LHUINode* ui = scene->getUINode();
    const qw::Size size = scene->getContentSize();
    auto* dim = qw::LayerColor::create(qw::Color4B(99, 152, 254, 166), size.width, size.height);
    ui->addChild(dim, 2);
    LHAsset* panel = LHAsset::createWithName(panelName, panelFile, ui);
    if (!panel || panel->getChildren().empty()) {
      std::fprintf(stderr, "asset_render: panel %s builds nothing\n", panelFile.c_str());
      return 1;
    }
    panel->setLocalZOrder(3);
    panel->setPosition(qw::Vec2(size.width / 2, size.height / panelDivisor));
  }
  director.runWithScene(scene);
  platform.run(kFrames);
  const bool saved = qw::Screenshot::saveLastFrame(argv[3]);
  director.reset();
  qw::SpriteFrameCache::getInstance().removeSpriteFrames();
  qw::TextureCache::getInstance().removeAllTextures();
  platform.close();
  if (!saved) {
    std::fprintf(stderr, "asset_render: could not write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
