/*
 * Lists the asset files a start needs, finds the first one absent from a folder, and brings up the
 * services, the frame interval and the loading screen. The search for installed assets uses the
 * same check, so a file added to the list also decides which assets folder is taken.
 */
#include "app/StartUp.h"

#include <filesystem>
#include <system_error>

#include "data/DataShared.h"
#include "engine/Director.h"
#include "screens/Loading.h"
#include "screens/MapScene.h"
#include "services/EditionConfig.h"
#include "services/SDKShared.h"

namespace quizway {

namespace {
constexpr double kFrameInterval = 1.0 / 60.0;
}

// Built on the first call and kept, so the reference stays valid.
const std::vector<std::string>& requiredGameFiles() {
  // What the loading screen and the map read before the player can do anything.
  static const std::vector<std::string> files = [] {
    std::vector<std::string> list = {Loading::kLevelFile, MapScene::kLevelFile};
    for (int sheet = 1; sheet <= 7; ++sheet)
      list.push_back("Published/iphone6/SpriteSheet" + std::to_string(sheet) + ".plist");
    list.emplace_back("Spine/logo.json");
    list.emplace_back("Spine/iphone6/logo.atlas");
    // The content of all three languages is required, whichever one is played.
    for (int language : {DataShared::kEnglish, DataShared::kTurkish, DataShared::kArabic}) {
      list.push_back(DataShared::levelFile(language));
      list.push_back(DataShared::textFile(language));
    }
    list.emplace_back(Loading::kMusic);
    list.emplace_back(EditionConfig::kFileName);
    return list;
  }();
  return files;
}

std::string firstMissingGameFile(const std::string& assetsDir) {
  namespace fs = std::filesystem;
  for (const std::string& file : requiredGameFiles()) {
    std::error_code error;
    // With the error code nothing is thrown; a folder or a path that cannot be examined counts as
    // missing.
    if (!fs::is_regular_file(fs::path(assetsDir) / file, error)) return file;
  }
  return {};
}

int contentLanguageForCode(const std::string& code) {
  if (code == "en") return DataShared::kEnglish;
  if (code == "tr") return DataShared::kTurkish;
  if (code == "ar") return DataShared::kArabic;
  return -1;
}

// makePlayStartScene starts here too, so a change reaches both ways into the game.
qw::Scene* applicationDidFinishLaunching() {
  SDKShared::getInstance()->initSDKS();
  qw::Director::getInstance().setAnimationInterval(kFrameInterval);
  return Loading::createScene();
}

}  // namespace quizway
