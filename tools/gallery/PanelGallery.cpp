// Draws one of the game's panels over the screen that opens it, headless
// (software renderer, 450 x 800), and writes the frame as a picture.
//
//   panel_gallery PANEL LANG FRAMES OUT.png
//     PANEL   message (the map's exit question, over the map), locked (the
//             map's offer to unlock a level), shop (the gem shop opened from
//             the map) or tutorial1 / tutorial2 (a lesson over the first
//             level's game screen)
//     LANG    en, tr or ar
//     FRAMES  frames to run once the panel is open
//
// The game runs its own start first (loading screen, then the map), on a
// fresh data folder, so the store, the sheets and the content are as a
// player's first start leaves them.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/StartUp.h"
#include "data/DataShared.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "engine/Screenshot.h"
#include "engine/SettingsStore.h"
#include "panels/Message.h"
#include "panels/MessageTut.h"
#include "panels/OverlayPanel.h"
#include "panels/Shop.h"
#include "screens/GameScene.h"
#include "screens/Loading.h"
#include "screens/MapScene.h"

namespace {

constexpr int kHandOverFrames = 258 + 12 + 30;  // the splash, the fade, a moment of map

int fail(const std::string& message) {
  std::fprintf(stderr, "panel_gallery: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5)
    return fail("usage: panel_gallery message|locked|shop|tutorial1|tutorial2 en|tr|ar FRAMES OUT.png");
  const std::string panel = argv[1];
  const int language = quizway::contentLanguageForCode(argv[2]);
  const int frames = std::atoi(argv[3]);
  const std::string out = argv[4];
  if (language < 0) return fail(std::string("unknown language ") + argv[2]);

  // A private folder of its own: a fixed name under /tmp could be made first by someone else.
  std::string folder = (std::filesystem::temp_directory_path() / "quizway-gallery-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return fail("no private data folder under " + folder);
  const std::filesystem::path data = folder;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  qw::FileUtils::getInstance()->addSearchPath(QUIZWAY_ASSETS_DIR);
  qw::FileUtils::getInstance()->setWritablePath(data.string() + "/");
  qw::SettingsStore::getInstance()->open((data / "settings.sqlite").string());

  // Fixed draws: the lesson's statements are drawn at random, and the pictures must repeat run to run.
  qw::Random::shared().seed(1);
  ::srand48(1);

  qw::Director& director = qw::Director::getInstance();
  director.setFixedTimeStep(true);
  qw::Platform platform;
  if (!platform.openHeadless(qw::Platform::HeadlessRenderer::Software, 450, 800)) return fail("no renderer");
  qw::AudioEngine::getInstance().open(qw::AudioEngine::Output::Silent);
  quizway::Loading::setContentLanguageOverride(language);
  quizway::OverlayPanel::setRandomSource([] { return 1u; });  // slides from the left, quickly; first variant

  director.runWithScene(quizway::applicationDidFinishLaunching());
  director.stepFrames(kHandOverFrames);
  auto* map = dynamic_cast<quizway::MapScene*>(director.getRunningScene());
  if (!map) return fail("the map did not come up");

  quizway::DataShared& content = quizway::DataShared::getInstance();
  bool opened = false;
  if (panel == "message") {
    opened = quizway::Message::open(map, {}, "newCh.png", content.getTextName("ExitMesssage"),
                                    content.getTextName("Ok")) != nullptr;
  } else if (panel == "locked") {
    opened = quizway::Message::open(map, {}, "setting-69.png", content.getTextName("LockLevel"),
                                    content.getTextName("unlockIt")) != nullptr;
  } else if (panel == "shop") {
    opened = quizway::Shop::open(map, true) != nullptr;
  } else if (panel == "tutorial1" || panel == "tutorial2") {
    content.currentLevel = 1;
    content.newLevel();
    LHScene* game = GameScene::createScene();
    if (!game) return fail("the game screen did not build");
    director.replaceScene(game);
    director.stepFrames(2);
    const uint32_t variantDraw = panel == "tutorial1" ? 0u : 1u;
    bool first = true;
    quizway::OverlayPanel::setRandomSource([&first, variantDraw] {
      const uint32_t r = first ? variantDraw : 1u;
      first = false;
      return r;
    });
    opened = quizway::MessageTut::open(game, {}) != nullptr;
  } else {
    return fail("unknown panel " + panel);
  }
  if (!opened) return fail("the panel did not open");
  director.stepFrames(frames);
  const bool saved = qw::Screenshot::saveLastFrame(out);
  director.reset();
  platform.close();
  qw::AudioEngine::getInstance().close();
  std::filesystem::remove_all(data);
  return saved ? 0 : fail("could not write " + out);
}
