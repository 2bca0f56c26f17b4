// Renders the game's skeletons for review: every skin of the character in a
// grid, frames of each of its animations, and frames of the logo, each as a
// PNG file, through the same node and software renderer the game uses.
//
// Usage: skeleton_sheet --assets ASSETS_DIR --out OUT_DIR

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

// A skeleton and the atlas of its pictures, always loaded together.
struct SkeletonFiles {
  const char* json;
  const char* atlas;
};
constexpr SkeletonFiles kCharacter{"Spine/main character.json", "Spine/iphone6/main character.atlas"};
constexpr SkeletonFiles kLogo{"Spine/logo.json", "Spine/iphone6/logo.atlas"};
constexpr int kSkins = 27;
constexpr int kFramesPerAnimation = 8;
const char* const kAnimations[] = {"dance 1", "dance 2", "dance 3", "dance 4", "dance 5",
                                   "dance 6", "sad2",    "yes",     "no"};

struct Cell {
  std::string skin;
  std::string animation;
  float time = 0;
  float x = 0, y = 0;  // where the skeleton's origin goes, in pixels from the bottom-left
};

// One picture: a scene of skeleton nodes drawn by the software renderer.
bool renderSheet(const SkeletonFiles& files, float scale, int width, int height,
                 const std::vector<Cell>& cells, const std::string& path) {
  qw::Director& director = qw::Director::getInstance();
  director.setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height));
  director.setFrameSize(static_cast<float>(width), static_cast<float>(height));
  std::unique_ptr<qw::SdlRenderer> renderer = qw::SdlRenderer::createSoftware(width, height);
  if (!renderer) return false;
  qw::RefPtr<qw::Scene> scene = qw::Scene::create();
  for (const Cell& cell : cells) {
    qw::skel::SkeletonAnimation* node =
        qw::skel::SkeletonAnimation::createWithJsonFile(files.json, files.atlas, scale);
    if (!node) return false;
    if (!cell.skin.empty() && !node->setSkin(cell.skin)) return false;
    if (!node->setAnimation(0, cell.animation, true)) return false;
    node->update(cell.time);
    node->setPosition(cell.x, cell.y);
    scene->addChild(node);
  }
  renderer->renderFrame(*scene, {236, 244, 248, 255});
  const bool saved = renderer->readPixels().save(path);
  if (saved) std::printf("wrote %s\n", path.c_str());
  qw::AutoreleasePool::getInstance().clear();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets, out;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--assets") == 0)
      assets = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0)
      out = argv[i + 1];
  }
  if (assets.empty() || out.empty()) {
    std::fprintf(stderr, "usage: %s --assets ASSETS_DIR --out OUT_DIR\n", argv[0]);
    return 2;
  }
  std::filesystem::create_directories(out);
  qw::FileUtils::getInstance()->addSearchPath(assets);

  // Every skin, nine to a row, caught early in the first dance.
  constexpr int kColumns = 9, kCellW = 150, kCellH = 190;
  std::vector<Cell> cells;
  for (int i = 0; i < kSkins; ++i) {
    const int column = i % kColumns, row = i / kColumns;
    cells.push_back({"skin" + std::to_string(i + 1), "dance 1", 0.1f, kCellW * (column + 0.5f),
                     kCellH * (2 - row) + 20.0f});
  }
  bool ok = renderSheet(kCharacter, 0.55f, kColumns * kCellW, 3 * kCellH, cells, out + "/skins.png");

  // Each animation across its length, one row each, in three skins so the
  // pictures under the moves show too.
  constexpr int kAnimCount = static_cast<int>(std::size(kAnimations));
  constexpr int kFrameW = 110, kFrameH = 150;
  const char* const rowSkins[] = {"skin1", "skin7", "skin22"};
  cells.clear();
  for (int a = 0; a < kAnimCount; ++a) {
    for (int f = 0; f < kFramesPerAnimation; ++f) {
      // Frames spread over one loop; durations are read by the node itself.
      Cell cell{rowSkins[a % 3], kAnimations[a], 0, kFrameW * (f + 0.5f),
                kFrameH * (kAnimCount - 1 - a) + 14.0f};
      cell.time = -1.0f - static_cast<float>(f);  // filled below
      cells.push_back(cell);
    }
  }
  {
    qw::skel::SkeletonAnimation* probe =
        qw::skel::SkeletonAnimation::createWithJsonFile(kCharacter.json, kCharacter.atlas, 0.4f);
    if (!probe) return 1;
    for (Cell& cell : cells) {
      const qw::skel::Animation* animation = probe->getSkeleton().getData().findAnimation(cell.animation);
      if (!animation) return 1;
      const int frame = static_cast<int>(-cell.time - 1.0f);
      cell.time = animation->duration * static_cast<float>(frame) / kFramesPerAnimation;
    }
    qw::AutoreleasePool::getInstance().clear();
  }
  ok = ok && renderSheet(kCharacter, 0.4f, kFramesPerAnimation * kFrameW, kAnimCount * kFrameH, cells,
                         out + "/animations.png");

  // The logo: frames of its one animation, top to bottom, the last at its end.
  constexpr int kLogoFrames = 6, kLogoW = 520, kLogoH = 120;
  cells.clear();
  for (int f = 0; f < kLogoFrames; ++f)
    cells.push_back({"", "animation", 0, kLogoW / 2.0f, kLogoH * (kLogoFrames - 1 - f) + 50.0f});
  {
    qw::skel::SkeletonAnimation* probe =
        qw::skel::SkeletonAnimation::createWithJsonFile(kLogo.json, kLogo.atlas, 1.0f);
    if (!probe) return 1;
    const float duration = probe->getSkeleton().getData().findAnimation("animation")->duration;
    for (int f = 0; f < kLogoFrames; ++f)
      cells[static_cast<size_t>(f)].time = duration * static_cast<float>(f) / (kLogoFrames - 1);
    qw::AutoreleasePool::getInstance().clear();
  }
  // Once-only, as the loading screen plays it: the last frame is the end pose.
  ok = ok && renderSheet(kLogo, 1.0f, kLogoW, kLogoFrames * kLogoH, cells, out + "/logo.png");
  return ok ? 0 : 1;
}
