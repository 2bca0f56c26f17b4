/*
 * Drives the loading screen frame by frame and checks what it has done at three points: once it is
 * created and shown, on the last frame of the splash, and when the map takes over. By the first
 * point the stored settings, heart clock and content language are settled; the splash frames
 * decode pictures, level files, sheet lists and the character; the frame that ends the splash
 * registers the sheets, starts the music and begins the fade. Several tests therefore step
 * kSplashFrames - 1 frames, look, then step once more. The store, caches, audio engine and
 * Director are singletons, so setup has to come before the screen is created.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "data/HeartsTimer.h"
#include "data/ProgressKeys.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/PropertyList.h"
#include "engine/SdlRenderer.h"
#include "engine/SettingsStore.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "levelkit/LHLevelFileCache.h"
#include "screens/CharacterShop.h"
#include "screens/GameScene.h"
#include "screens/Loading.h"
#include "screens/MapScene.h"
#include "screens/Report.h"
#include "screens/Result.h"
#include "screens/Settings.h"
#include "support/ScreenTestSupport.h"
#include "support/TempFolder.h"

namespace quizway {
namespace {

// The instant the heart clock reads in these tests. Being fixed, it lets a saved stamp be compared
// exactly instead of within a tolerance.
constexpr double kNow = 1'800'000'000.0;
// Both counts are in steps of 1/60 s: 4.3 * 60 = 258 and 0.2 * 60 = 12.
constexpr int kSplashFrames = 258;  // 4.3 s
constexpr int kFadeFrames = 12;     // 0.2 s

// Fixture that gives each test the fixed clock and no language override. Both are static settings
// that would otherwise carry over from one test to the next.
class LoadingTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    HeartsTimer::setClock([] { return kNow; });
    Loading::setContentLanguageOverride(Loading::kNoLanguageOverride);
  }
  void TearDown() override {
    Loading::setContentLanguageOverride(Loading::kNoLanguageOverride);
    // The fake clock is removed and the timer instance dropped before the base class tears down,
    // so neither outlives the test that used them.
    HeartsTimer::setClock({});
    HeartsTimer::destroyInstance();
    ScreenTest::TearDown();
  }
  // A store as an earlier run left it.
  void storeEarlierRun(float music, float effects, int hearts, double stamp) {
    // Marks the store as already set up. Without the flag the screen would take this for a first
    // start and store its defaults instead of keeping the values below.
    store().setBoolForKey(progress::kFirstRunDone, true);
    store().setFloatForKey(progress::kMusicVolume, music);
    store().setFloatForKey(progress::kEffectsVolume, effects);
    store().setIntegerForKey(progress::kHearts, hearts);
    store().setDoubleForKey(progress::kSavedTime, stamp);
  }
};

TEST_F(LoadingTest, TheFirstStartStoresEveryDefaultAndLeavesTheHeartClockAlone) {
  Loading* loading = Loading::createScene();
  ASSERT_NE(loading, nullptr);
  // All of it is there before the screen has run a single frame.
  EXPECT_TRUE(store().getBoolForKey(progress::kFirstRunDone));
  EXPECT_TRUE(store().getBoolForKey(progress::characterUnlocked(0)));
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), 10);
  EXPECT_EQ(store().getIntegerForKey(progress::kHearts), 8);
  EXPECT_EQ(store().getIntegerForKey(progress::kSkip), 10);
  EXPECT_EQ(store().getIntegerForKey(progress::kFreeze), 10);
  EXPECT_FLOAT_EQ(store().getFloatForKey(progress::kMusicVolume), 0.5f);
  EXPECT_FLOAT_EQ(store().getFloatForKey(progress::kEffectsVolume), 1.0f);
  // A stamp of zero shows that a first start hands out its hearts without starting to count time.
  EXPECT_DOUBLE_EQ(store().getDoubleForKey(progress::kSavedTime), 0.0);
  EXPECT_FLOAT_EQ(qw::AudioEngine::getInstance().getBackgroundMusicVolume(), 0.5f);
  EXPECT_FLOAT_EQ(qw::AudioEngine::getInstance().getEffectsVolume(), 1.0f);
  EXPECT_FALSE(store().getBoolForKey(progress::kAdsLaunched));
  // The sheets of the loading screen only.
  EXPECT_TRUE(qw::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(
      "Published/iphone6/SpriteSheet1.plist"));
  EXPECT_FALSE(qw::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(
      "Published/iphone6/SpriteSheet2.plist"));
}

TEST_F(LoadingTest, TheMapTakesOverFourPointThreeSecondsAfterTheScreenStarts) {
  ASSERT_TRUE(show(Loading::createScene()));
  // After 257 frames one is still missing, so nothing of the hand-over may show yet: no music, no
  // flag, no map.
  step(kSplashFrames - 1);
  EXPECT_NE(dynamic_cast<Loading*>(running()), nullptr);
  EXPECT_TRUE(played().empty());
  EXPECT_FALSE(store().getBoolForKey(progress::kAdsLaunched));

  // The 258th frame does the whole hand-over: it starts the fade, sets the flag, registers sheets
  // 2 to 7 and starts the music.
  step();
  ASSERT_TRUE(isFading());
  EXPECT_EQ(runningAs<MapScene>(), nullptr);  // built under the fade's full cover
  EXPECT_TRUE(store().getBoolForKey(progress::kAdsLaunched));
  for (int sheet = 2; sheet <= 7; ++sheet) {
    EXPECT_TRUE(qw::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(
        "Published/iphone6/SpriteSheet" + std::to_string(sheet) + ".plist"))
        << sheet;
  }
  // Exactly one sound, so the looping music is started once and nothing else plays with it.
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played().front().kind, qw::AudioEngine::Played::Kind::Music);
  EXPECT_EQ(played().front().path, Loading::kMusic);
  EXPECT_TRUE(played().front().loop);

  // The map is built at the middle of the fade, 12 / 2 = 6 frames in. The other 6 uncover it, and
  // only after them must the running scene itself be the map.
  EXPECT_EQ(stepUntilBuilt(), kFadeFrames / 2);
  EXPECT_NE(runningAs<MapScene>(), nullptr);
  step(kFadeFrames / 2);
  EXPECT_NE(dynamic_cast<MapScene*>(running()), nullptr);
}

// What the store's database file holds without its write-ahead log: what a
// flush has written through.
bool flushedLaunchedFlagNow() {
  // In SQLite's write-ahead mode a commit first lands in the -wal file and reaches the main file
  // at a checkpoint. Copying the main file alone, under another name, leaves the log behind, so
  // opening the copy shows just what was checkpointed.
  const std::filesystem::path file = qw::SettingsStore::getInstance()->getPath();
  const std::filesystem::path copy = file.parent_path() / "flushed-copy.sqlite";
  std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
  qw::SettingsStore flushed;
  // A copy that cannot be opened counts as not flushed, because the && then skips the read.
  const bool launched = flushed.open(copy.string()) && flushed.getBoolForKey(progress::kAdsLaunched);
  flushed.close();
  // Opening the copy may have left a log and a shared-memory file beside it. Removing a file that
  // does not exist is no error here, so all three names are simply tried.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(copy.string() + suffix);
  return launched;
}

// The flush only asks: the store's own thread copies the log a moment later.
bool flushedLaunchedFlag(bool waitForTheCopy = false) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Without waitForTheCopy the loop ends at once and the file is looked at a single time. With it,
  // the file is polled about every 2 ms until the flag shows or ten seconds have passed, so a
  // flush that never comes fails the test instead of hanging it.
  while (waitForTheCopy && !flushedLaunchedFlagNow() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return flushedLaunchedFlagNow();
}

TEST_F(LoadingTest, TheLaunchedFlagIsFlushedInTheFrameAfterTheHandOver) {
  ASSERT_TRUE(show(Loading::createScene()));
  step(kSplashFrames);
  ASSERT_TRUE(isFading());
  EXPECT_TRUE(store().getBoolForKey(progress::kAdsLaunched));
  EXPECT_FALSE(flushedLaunchedFlag());  // the sheets' registration has the frame to itself
  step();
  EXPECT_TRUE(flushedLaunchedFlag(true));
}

TEST_F(LoadingTest, AScreenTornDownInTheHandOverFrameStillFlushesTheLaunchedFlag) {
  ASSERT_TRUE(show(Loading::createScene()));
  step(kSplashFrames);
  ASSERT_FALSE(flushedLaunchedFlag());
  // Resetting the Director here takes the screen away before the next frame, the one that would
  // normally flush the flag, so the flush has to come from the teardown.
  qw::Director::getInstance().reset();
  EXPECT_TRUE(flushedLaunchedFlag(true));
}

TEST_F(LoadingTest, TheMapsPicturesAreDecodedDuringTheSplashAndItsFramesAddedOnlyAtTheHandOver) {
  Loading* loading = Loading::createScene();
  ASSERT_TRUE(show(loading));
  const std::vector<std::string> pictures = loading->mapPictures();
  // The five menu sheets and at least one page of the character's atlas.
  ASSERT_GE(pictures.size(), 6u);
  // The character's atlas pages come after the menu sheets in the list, so the last entry must be
  // one of them.
  EXPECT_NE(pictures.back().find("main character"), std::string::npos) << pictures.back();
  qw::TextureCache& textures = qw::TextureCache::getInstance();
  for (const std::string& picture : pictures)
    EXPECT_EQ(textures.getTextureForKey(picture), nullptr) << picture;

  step(kSplashFrames - 1);
  ASSERT_NE(dynamic_cast<Loading*>(running()), nullptr);
  for (const std::string& picture : pictures)
    EXPECT_NE(textures.getTextureForKey(picture), nullptr) << picture;
  // Decoding a sheet's picture and registering its frames are separate steps: by now the first is
  // done, the second is left to the hand-over.
  EXPECT_FALSE(qw::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(
      "Published/iphone6/SpriteSheet2.plist"));

  // The map's character then wears the page already decoded: no picture is
  // added while the map is built, in the hand-over or the fade after it.
  const size_t before = textures.size();
  step();
  stepUntilBuilt();
  ASSERT_NE(runningAs<MapScene>(), nullptr);
  // The map is built halfway through the fade, so a full fade length more is enough to finish it
  // and let the map run some frames by itself.
  step(kFadeFrames);
  ASSERT_NE(dynamic_cast<MapScene*>(running()), nullptr);
  // The count was taken on the last splash frame, so a picture first decoded during the hand-over,
  // the building of the map or the fade would raise it.
  EXPECT_EQ(textures.size(), before);
}

// Every screen's level file is parsed during the splash and kept, so no
// screen change reads or parses one in the frame that builds the screen.
TEST_F(LoadingTest, EveryScreensLevelFileIsParsedDuringTheSplashNotInAChange) {
  std::vector<std::string> levelFiles = {MapScene::kLevelFile, Result::kLevelFile, Report::kLevelFile,
                                         CharacterShop::kLevelFile, Settings::kLevelFile};
  for (int world = 1; world <= GameScene::kWorldCount; ++world)
    levelFiles.push_back(GameScene::levelFileForWorld(world));
  std::vector<std::string> paths;
  for (const std::string& file : levelFiles) {
    // The cache is asked by full path, so each name is resolved first. The check after it stops
    // the test on a name that resolves to nothing, which would make the later lookups meaningless.
    paths.push_back(qw::FileUtils::getInstance()->fullPathForFilename(file));
    ASSERT_FALSE(paths.back().empty()) << file;
  }
  LHLevelFileCache& levels = LHLevelFileCache::getInstance();
  ASSERT_TRUE(show(Loading::createScene()));
  // Nothing is parsed just by showing the screen; the work falls to the splash frames that follow.
  for (const std::string& path : paths) EXPECT_FALSE(levels.holds(path)) << path;
  step(kSplashFrames - 1);
  ASSERT_NE(dynamic_cast<Loading*>(running()), nullptr);
  for (const std::string& path : paths) EXPECT_TRUE(levels.holds(path)) << path;
  step();
  stepUntilBuilt();
  ASSERT_NE(runningAs<MapScene>(), nullptr);
  // The files must still be held after the change to the map, since the screens reached later rely
  // on them too.
  for (const std::string& path : paths) EXPECT_TRUE(levels.holds(path)) << path;
}

// The menu sheets' lists are parsed during the splash: copies overwritten
// after it (as if they could no longer be read) still give every frame.
TEST_F(LoadingTest, TheHandOverAddsTheMenuSheetsFramesWithoutReadingTheirLists) {
  qw::test::TempFolder folder("quizway-menu-sheets");
  std::vector<std::filesystem::path> copies;
  // Sheet 3 is not among these five, although the hand-over registers it as well.
  for (int sheet : {2, 4, 5, 6, 7}) {
    const std::string list = "Published/iphone6/SpriteSheet" + std::to_string(sheet) + ".plist";
    // The copy keeps the path it has below the assets folder, so the same relative name finds it
    // through the search paths.
    copies.push_back(folder / list);
    std::filesystem::create_directories(copies.back().parent_path());
    std::filesystem::copy_file(std::filesystem::path(QUIZWAY_ASSETS_DIR) / list, copies.back());
  }
  qw::FileUtils& files = *qw::FileUtils::getInstance();
  // The copies are searched first and the real assets serve everything else. Purging afterwards
  // drops paths resolved earlier, which would still lead to the originals.
  files.setSearchPaths({folder.string(), QUIZWAY_ASSETS_DIR});
  files.purgeCachedEntries();

  ASSERT_TRUE(show(Loading::createScene()));
  step(kSplashFrames - 1);
  ASSERT_NE(dynamic_cast<Loading*>(running()), nullptr);
  qw::SpriteFrameCache& frames = qw::SpriteFrameCache::getInstance();
  const size_t before = frames.size();
  // Each temporary stream closes at the end of its statement, so the useless text is on disk
  // before the next step runs.
  for (const std::filesystem::path& copy : copies) std::ofstream(copy, std::ios::trunc) << "not a list";
  step();
  stepUntilBuilt();
  ASSERT_NE(runningAs<MapScene>(), nullptr);
  for (int sheet : {2, 4, 5, 6, 7})
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("Published/iphone6/SpriteSheet" + std::to_string(sheet) +
                                                    ".plist"))
        << sheet;
  // A sheet marked as loaded without its frames would pass the loop above; the growth by more than
  // 100 frames rules that out.
  EXPECT_GT(frames.size(), before + 100);
  // The map's own pictures come from those sheets.
  EXPECT_NE(frames.getSpriteFrameByName("map-75.png"), nullptr);
}

TEST_F(LoadingTest, TheMapsPicturesAreHeldByTheBackEndBeforeTheMapsFirstDraw) {
  std::unique_ptr<qw::SdlRenderer> owned = qw::SdlRenderer::createSoftware(375, 667);
  ASSERT_NE(owned, nullptr);
  // The reference is taken before ownership moves to the Director, because owned is null after the
  // move and the test still has to ask the renderer which textures it holds.
  qw::SdlRenderer& renderer = *owned;
  // Set before the screen is created, so the splash has a back end to hand its decoded pictures
  // to.
  qw::Director::getInstance().setRenderer(std::move(owned));
  Loading* loading = Loading::createScene();
  ASSERT_TRUE(show(loading));
  const std::vector<std::string> pictures = loading->mapPictures();
  qw::TextureCache& textures = qw::TextureCache::getInstance();

  step(kSplashFrames - 1);
  ASSERT_NE(dynamic_cast<Loading*>(running()), nullptr);
  for (const std::string& picture : pictures) {
    const qw::Texture* texture = textures.getTextureForKey(picture);
    ASSERT_NE(texture, nullptr) << picture;
    EXPECT_TRUE(renderer.holdsTexture(*texture)) << picture;
  }
  // The copies made early are the ones the map draws with; the pixels stay
  // readable from the file after the decoded ones were let go.
  step();
  stepUntilBuilt();
  ASSERT_NE(runningAs<MapScene>(), nullptr);
  step(kFadeFrames);
  for (const std::string& picture : pictures) {
    const qw::Texture* texture = textures.getTextureForKey(picture);
    ASSERT_NE(texture, nullptr) << picture;
    EXPECT_TRUE(renderer.holdsTexture(*texture)) << picture;
  }
  const qw::Texture* sheet = textures.getTextureForKey(pictures.front());
  bool anyOpaque = false;
  // Samples every seventh pixel in both directions and stops at the first that is not fully
  // transparent. Pixels that could no longer be read back and came out empty would leave anyOpaque
  // false.
  for (int y = 0; y < sheet->getPixelsHigh() && !anyOpaque; y += 7)
    for (int x = 0; x < sheet->getPixelsWide() && !anyOpaque; x += 7) anyOpaque = sheet->getPixel(x, y).a > 0;
  EXPECT_TRUE(anyOpaque);
}

TEST_F(LoadingTest, TheCharacterIsDecodedDuringTheSplashAtTheScaleOfEveryScreenThatDrawsIt) {
  // The skeleton file is read from a copy in front of the assets; the copy
  // is broken once the splash is over, so a screen that still had to parse
  // it at its own scale would show no character.
  qw::test::TempFolder front{"quizway-character-copy"};
  const std::filesystem::path skeleton = front.path() / "Spine/main character.json";
  std::filesystem::create_directories(skeleton.parent_path());
  std::filesystem::copy_file(std::filesystem::path(QUIZWAY_ASSETS_DIR) / "Spine/main character.json",
                             skeleton);
  qw::FileUtils* files = qw::FileUtils::getInstance();
  // The second argument puts the folder ahead of the assets, so the copy hides the original
  // skeleton file.
  files->addSearchPath(front.string(), true);
  files->purgeCachedEntries();

  ASSERT_TRUE(show(Loading::createScene()));
  step(kSplashFrames - 1);
  ASSERT_NE(dynamic_cast<Loading*>(running()), nullptr);
  // From here on any parse of the skeleton fails, so a character that still appears must come from
  // data read during the splash.
  std::ofstream(skeleton, std::ios::trunc) << "{ not a skeleton";
  files->purgeCachedEntries();

  step();
  stepUntilBuilt();
  MapScene* map = runningAs<MapScene>();
  ASSERT_NE(map, nullptr);
  EXPECT_NE(map->getCharacter(), nullptr);
  // GameScene::createScene takes no level, so the level is chosen in DataShared and prepared by
  // newLevel before the scene is created.
  DataShared::getInstance().currentLevel = 1;
  DataShared::getInstance().newLevel();
  GameScene* game = GameScene::createScene();
  ASSERT_NE(game, nullptr);
  EXPECT_NE(game->getCharacter(), nullptr);
  Result* result = Result::createScene();
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result->getCharacter(), nullptr);
  CharacterShop* shop = CharacterShop::createScene();
  ASSERT_NE(shop, nullptr);
  EXPECT_NE(shop->getCharacter(0), nullptr);
  // The copy is what was read: a run without the splash finds it broken.
  qw::skel::SkeletonAnimation::purgeDataCache();
  // With the parsed data gone the character has to be read from the broken copy, and null is the
  // expected result. This proves the checks above did not quietly fall back to the intact file in
  // the assets.
  EXPECT_EQ(CharacterShop::createCharacter(*map, 0, MapScene::kCharacterScale), nullptr);
}

TEST_F(LoadingTest, ALaterStartAppliesTheStoredVolumesBeforeAnySoundAndRunsTheHeartClock) {
  struct Case {
    float storedMusic;
    float storedEffects;
    float music;  // as the audio engine takes them
    float effects;
  };
  // An ordinary pair, silence, and values out of range: the stored 1.7 reaches the engine as 1.0
  // and -0.4 as 0.0. The zeros make sure a stored silence is not taken for a missing value.
  const Case cases[] = {{0.3f, 0.7f, 0.3f, 0.7f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.7f, -0.4f, 1.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedMusic);
    // The cases share one audio engine, so its record is emptied to make played().front() the
    // first sound of this pass.
    qw::AudioEngine::getInstance().clearPlayed();
    // Three hearts saved 2,000 s ago must have become five once the screen is shown, with the
    // stamp moved up to kNow.
    storeEarlierRun(c.storedMusic, c.storedEffects, 3, kNow - 2'000);
    ASSERT_TRUE(show(Loading::createScene()));
    EXPECT_EQ(store().getIntegerForKey(progress::kHearts), 5);
    EXPECT_DOUBLE_EQ(store().getDoubleForKey(progress::kSavedTime), kNow);
    EXPECT_FLOAT_EQ(store().getFloatForKey(progress::kMusicVolume), c.storedMusic);  // not rewritten

    step(kSplashFrames + kFadeFrames);
    ASSERT_NE(dynamic_cast<MapScene*>(running()), nullptr);
    ASSERT_FALSE(played().empty());
    EXPECT_EQ(played().front().kind, qw::AudioEngine::Played::Kind::Music);
    // This is the volume recorded with the sound itself, so it shows that the stored setting was
    // applied before the music began.
    EXPECT_FLOAT_EQ(played().front().volume, c.music);
    EXPECT_FLOAT_EQ(qw::AudioEngine::getInstance().getEffectsVolume(), c.effects);
  }
}

TEST_F(LoadingTest, TheLogoPlaysOnceAtTheCentreAndTheSplashFadesIn) {
  Loading* loading = Loading::createScene();
  ASSERT_TRUE(show(loading));
  qw::skel::SkeletonAnimation* logo = loading->getLogo();
  qw::Sprite* splash = loading->getSplash();
  ASSERT_NE(logo, nullptr);
  ASSERT_NE(splash, nullptr);
  const qw::Size size = loading->getContentSize();

  EXPECT_EQ(logo->getPosition(), (qw::Vec2{size.width / 2.0f, size.height / 2.0f}));
  ASSERT_NE(logo->getCurrent(0), nullptr);
  EXPECT_EQ(logo->getCurrent(0)->animation->name, Loading::kLogoAnimation);
  EXPECT_FALSE(logo->getCurrent(0)->loop);

  EXPECT_FLOAT_EQ(splash->getPositionX(), size.width / 2.0f);
  EXPECT_FLOAT_EQ(splash->getPositionY(), 1.6f * splash->getContentSize().height);
  EXPECT_EQ(splash->getOpacity(), 0);
  step(30);
  // The fade-in takes 60 frames: after 30 the opacity is about 255 / 2 = 127.5, and the tolerance
  // absorbs rounding.
  EXPECT_NEAR(splash->getOpacity(), 128, 2);
  step(30);
  EXPECT_EQ(splash->getOpacity(), 255);
}

TEST_F(LoadingTest, TheContentLanguageIsChosenAndLoadedWhileTheScreenIsBuilt) {
  struct Case {
    int stored;
    const char* device;
    int override;
    int language;
  };
  // An override for the run wins over the stored choice, and the stored choice wins over the
  // device. Stored 0 means no choice, 1 English and 2 Turkish: {2, "en"} without an override gives
  // Turkish, with an English override English.
  const Case cases[] = {
      {0, "en", Loading::kNoLanguageOverride, DataShared::kEnglish},
      {0, "tr", Loading::kNoLanguageOverride, DataShared::kTurkish},
      {0, "ar", Loading::kNoLanguageOverride, DataShared::kEnglish},  // Arabic only by choice of the run
      {2, "en", Loading::kNoLanguageOverride, DataShared::kTurkish},
      {1, "tr", Loading::kNoLanguageOverride, DataShared::kEnglish},
      {2, "en", DataShared::kEnglish, DataShared::kEnglish},
      {2, "tr", DataShared::kArabic, DataShared::kArabic},
  };
  DataShared& data = DataShared::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + c.device + " " + std::to_string(c.override));
    store().setIntegerForKey(progress::kLanguage, c.stored);
    qw::Device::setLanguageOverride(c.device);
    Loading::setContentLanguageOverride(c.override);
    // Emptied so that the 85 levels counted below must have been loaded by this createScene, not
    // left by the case before.
    data.levels.clear();
    ASSERT_NE(Loading::createScene(), nullptr);
    EXPECT_EQ(data.language, c.language);
    EXPECT_EQ(data.fontName, DataShared::fontFor(c.language));
    EXPECT_EQ(data.levels.size(), 85u);
    // The language in use is not written back: a stored 0 stays 0 after the device decided, and a
    // stored 2 stays 2 under an override.
    EXPECT_EQ(store().getIntegerForKey(progress::kLanguage), c.stored);
  }
}

TEST_F(LoadingTest, NothingAdvancesWhileTheGameIsInTheBackground) {
  Loading* loading = Loading::createScene();
  ASSERT_TRUE(show(loading));
  step(30);
  const uint8_t opacity = loading->getSplash()->getOpacity();
  qw::Director::getInstance().pause();
  // 600 frames are more than twice the whole splash, so if paused frames counted the map would
  // long have taken over.
  step(600);
  EXPECT_EQ(loading->getSplash()->getOpacity(), opacity);
  EXPECT_EQ(running(), loading);
  qw::Director::getInstance().resume();
  step(30);
  EXPECT_EQ(loading->getSplash()->getOpacity(), 255);
  // Only unpaused frames count: 30 + 30 + (258 - 60 - 1) = 257, one short of the hand-over, which
  // the next step brings.
  step(kSplashFrames - 60 - 1);
  EXPECT_FALSE(isFading());
  step();
  EXPECT_TRUE(isFading());
}

TEST_F(LoadingTest, LoadingTheNextLevelLeavesTheScreenOnShowItsSize) {
  Loading* loading = Loading::createScene();
  ASSERT_TRUE(show(loading));
  // Held by value, so it keeps the size from before the other level is loaded.
  const qw::Size shown = loading->getContentSize();
  // A level laid out for another device size, as a later screen may be.
  qw::test::TempFolder other{"quizway-other-level"};
  std::filesystem::create_directories(other.path() / "Published");
  const qw::ValueMap level{{"designResolution", "{320, 480}"},
                           {"devices", qw::ValueVector{qw::ValueMap{
                                           {"size", "{640, 960}"}, {"ratio", 2.0}, {"suffix", "iphone6"}}}}};
  std::ofstream(other / "Published/Other.lhplist") << qw::PropertyList::writeXml(qw::Value(level));
  qw::FileUtils::getInstance()->addSearchPath(other.string(), true);

  LHScene* next = LHScene::createWithContentOfFile("Published/Other.lhplist");
  ASSERT_NE(next, nullptr);
  // Makes sure the other level really has a different size; with equal sizes the last check would
  // prove nothing.
  EXPECT_NE(next->getContentSize(), shown);
  EXPECT_EQ(loading->getContentSize(), shown);
}

}  // namespace
}  // namespace quizway
