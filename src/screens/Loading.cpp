#include "screens/Loading.h"

#include <array>
#include <cstdio>
#include <optional>

#include "data/DataShared.h"
#include "data/HeartsTimer.h"
#include "data/ProgressKeys.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SettingsStore.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "levelkit/LHLevelFileCache.h"
#include "levelkit/LHUtils.h"
#include "screens/CharacterShop.h"
#include "screens/GameScene.h"
#include "screens/MapScene.h"
#include "screens/Report.h"
#include "screens/Result.h"
#include "screens/ScreenConventions.h"
#include "screens/Settings.h"
#include "skeleton/Atlas.h"

namespace quizway {

namespace {

// In this order: the effects the game plays most, ready before the map.
constexpr std::array<const char*, 18> kPreloadedEffects = {
    "sounds/yesA.wav",    "sounds/win.wav",      "sounds/timer.wav",  "sounds/swp.wav",   "sounds/screen.wav",
    "sounds/pressNo.wav", "sounds/pressOff.wav", "sounds/no.wav",     "sounds/lode.wav",  "sounds/car.wav",
    "sounds/locked.wav",  "sounds/Evet1.wav",    "sounds/hayir1.wav", "sounds/Evet2.wav", "sounds/hayir2.wav",
    "sounds/Evet3.wav",   "sounds/hayir3.wav",   "sounds/hayir4.wav"};

constexpr std::array<int, 2> kLoadingSheets = {1, 3};
constexpr std::array<int, 5> kMenuSheets = {2, 4, 5, 6, 7};

constexpr const char* kPublishedFolder = "Published/";
constexpr const char* kLogoSkeleton = "Spine/logo.json";
constexpr const char* kLogoAtlas = "%s/logo.atlas";  // in "Spine/<device suffix>"
constexpr float kSplashHeightFactor = 1.6f;          // the splash's y, in its own heights
constexpr float kSplashFadeSeconds = 1.0f;
// The pictures the map needs first (the menu sheets, then the character's
// atlas pages) are decoded during the splash, one per quarter second, so the
// hand-over frame only adds sprite frames and builds nodes: decoding them
// there made it about twenty-five times as long as a usual frame.
constexpr float kPictureDecodeInterval = 0.25f;
constexpr const char* kPictureDecodeKey = "decodeMapPictures";
// Each decoded picture is then handed to the back-end on a frame of its own:
// left to the map's first draw, those copies made its first frame several
// times a usual one.
constexpr const char* kPictureUploadKey = "uploadMapPictures";
constexpr const char* kFlushKey = "flushStore";
constexpr const char* kCharacterAtlas = "/main character.atlas";  // in "Spine/<device suffix>"
// After the pictures, the character's skeleton at each scale a screen shows
// it (the map's first): parsing it took about 2.5 ms of each screen's build.
constexpr std::array<float, 4> kCharacterScales = {MapScene::kCharacterScale, GameScene::kCharacterScale,
                                                   Result::kCharacterScale, CharacterShop::kCharacterScale};

int& languageOverride() {
  static int language = Loading::kNoLanguageOverride;
  return language;
}

}  // namespace

Loading* Loading::createScene() { return createScreen<Loading>(kLevelFile); }

void Loading::setContentLanguageOverride(int language) { languageOverride() = language; }
int Loading::getContentLanguageOverride() { return languageOverride(); }

bool Loading::initWithContentOfFile(const std::string& fileName) {
  if (!LHScene::initWithContentOfFile(fileName)) return false;

  qw::AudioEngine& audio = qw::AudioEngine::getInstance();
  for (const char* effect : kPreloadedEffects) audio.preloadEffect(effect);
  seedStore();
  for (int sheet : kLoadingSheets) addSpriteSheet(sheet, getCurrentDeviceSuffix());
  showLogo();
  showSplash();
  runAction(qw::Sequence::create(
      {qw::DelayTime::create(kSplashSeconds), qw::CallFunc::create([this] { goToMainMenu(); })}));
  loadContent();
  return true;
}

void Loading::onEnter() {
  LHScene::onEnter();
  schedule([this](float) { decodeNextMapPicture(); }, kPictureDecodeInterval, kPictureDecodeKey);
  schedule([this](float) { uploadNextMapPicture(); }, 0.0f, kPictureUploadKey);
}

std::vector<std::string> Loading::mapPictures() const {
  std::vector<std::string> pictures;
  for (int sheet : kMenuSheets) {
    pictures.push_back(LHUtils::getImagePathWithFilename("SpriteSheet" + std::to_string(sheet) + ".png",
                                                         kPublishedFolder, getCurrentDeviceSuffix()));
  }
  // A missing or broken atlas decodes nothing here; the map's character says so.
  if (const std::optional<qw::skel::Atlas> pages =
          qw::skel::Atlas::load("Spine/" + getCurrentDeviceSuffix() + kCharacterAtlas)) {
    for (const qw::skel::AtlasPage& page : pages->pages()) pictures.push_back(page.imagePath);
  }
  return pictures;
}

void Loading::decodeNextMapPicture() {
  if (!mapPicturesListed_) {
    mapPictures_ = mapPictures();
    mapPicturesListed_ = true;
  }
  if (mapPicturesDecoded_ < mapPictures_.size()) {
    // A menu sheet's list is parsed with its picture; its frames are added at the hand-over.
    if (mapPicturesDecoded_ < kMenuSheets.size())
      (void)qw::SpriteFrameCache::getInstance().getSheetDictionary(
          qw::FileUtils::getInstance()->fullPathForFilename(
              sheetList(kMenuSheets[mapPicturesDecoded_], getCurrentDeviceSuffix())));
    // A picture that cannot be decoded is left out; the sprites that need it say so.
    if (qw::Texture* texture = qw::TextureCache::getInstance().addImage(mapPictures_[mapPicturesDecoded_++]))
      picturesToUpload_.emplace_back(texture);
    return;
  }
  if (charactersDecoded_ < kCharacterScales.size()) {
    // The node goes at the frame's end; its skeleton data stays in the shared cache.
    (void)CharacterShop::createCharacter(*this, 0, kCharacterScales[charactersDecoded_++]);
    return;
  }
  if (!levelFilesParsed_) {
    // Every screen's level file, parsed here and kept: the map's is not read
    // in the hand-over, and the others (tens of KB each) not in the frame of
    // a later change, where reading and parsing one was a fifth of the build.
    LHLevelFileCache& cache = LHLevelFileCache::getInstance();
    cache.prepare(MapScene::kLevelFile);
    for (int world = 1; world <= GameScene::kWorldCount; ++world)
      cache.prepare(GameScene::levelFileForWorld(world));
    for (const char* file :
         {Result::kLevelFile, Report::kLevelFile, CharacterShop::kLevelFile, Settings::kLevelFile})
      cache.prepare(file);
    levelFilesParsed_ = true;
    return;
  }
  unschedule(kPictureDecodeKey);
}

void Loading::uploadNextMapPicture() {
  if (picturesToUpload_.empty()) {
    // Every picture decoded and handed over: nothing more comes to upload.
    if (mapPicturesListed_ && mapPicturesDecoded_ >= mapPictures_.size()) unschedule(kPictureUploadKey);
    return;
  }
  const qw::RefPtr<qw::Texture> texture = picturesToUpload_.front();
  picturesToUpload_.erase(picturesToUpload_.begin());
  // A renderer without a back-end copy (or a failed upload) leaves it to the first draw.
  if (qw::Renderer* renderer = qw::Director::getInstance().getRenderer())
    (void)renderer->prepareTexture(*texture);
}

void Loading::seedStore() {
  qw::SettingsStore& store = *qw::SettingsStore::getInstance();
  qw::AudioEngine& audio = qw::AudioEngine::getInstance();
  // Marks character 0 owned and, on a first run, fills the defaults; no sound
  // plays before the volumes below, so applying them after it is the same.
  const bool firstRun = progress::seedFirstRun(store);
  // The stored volumes, the first-run ones included; the audio engine keeps
  // them inside 0..1 whatever the store holds.
  audio.setBackgroundMusicVolume(store.getFloatForKey(progress::kMusicVolume));
  audio.setEffectsVolume(store.getFloatForKey(progress::kEffectsVolume));
  if (!firstRun) (void)HeartsTimer::getInstance()->loading();
}

std::string Loading::sheetList(int number, const std::string& deviceSuffix) {
  return LHUtils::getImagePathWithFilename("SpriteSheet" + std::to_string(number) + ".plist",
                                           kPublishedFolder, deviceSuffix);
}

void Loading::addSpriteSheet(int number, const std::string& deviceSuffix) {
  // A missing sheet leaves its frames out; the sprites that need them say so.
  (void)qw::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetList(number, deviceSuffix));
}

void Loading::addMenuSheet(size_t index) {
  const std::string list = sheetList(kMenuSheets[index], getCurrentDeviceSuffix());
  qw::SpriteFrameCache& frames = qw::SpriteFrameCache::getInstance();
  if (frames.isSpriteFramesWithFileLoaded(list)) return;
  // The list parsed and the picture decoded during the splash: only the frames are made here.
  const std::shared_ptr<const qw::ValueMap> sheet =
      frames.getSheetDictionary(qw::FileUtils::getInstance()->fullPathForFilename(list));
  const std::string& picture = mapPictures_.size() > index ? mapPictures_[index] : std::string();
  const bool namesThePicture = sheet && !picture.empty() &&
                               list.substr(0, list.find_last_of('/') + 1) +
                                       (*sheet)["metadata"].asValueMap()["textureFileName"].asString() ==
                                   picture;
  qw::Texture* texture = namesThePicture ? qw::TextureCache::getInstance().addImage(picture) : nullptr;
  if (texture && frames.addSpriteFramesWithDictionary(*sheet, texture)) {
    frames.markSpriteFramesWithFileLoaded(list);
    return;
  }
  // Anything unusual goes the usual way, which reads the file again and says what is wrong.
  addSpriteSheet(kMenuSheets[index], getCurrentDeviceSuffix());
}

void Loading::showLogo() {
  char atlas[256];
  std::snprintf(atlas, sizeof atlas, kLogoAtlas, ("Spine/" + getCurrentDeviceSuffix()).c_str());
  qw::skel::SkeletonAnimation* logo =
      qw::skel::SkeletonAnimation::createWithJsonFile(kLogoSkeleton, atlas, kLogoScale);
  if (!logo) return;
  logo->setPosition(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
  addChild(logo);
  logo->setAnimation(0, kLogoAnimation, false);
  logo_ = logo;
}

void Loading::showSplash() {
  qw::Sprite* splash = qw::Sprite::createWithSpriteFrameName(kSplashFrame);
  if (!splash) return;
  addChild(splash);
  splash->setPosition(getContentSize().width / 2.0f, kSplashHeightFactor * splash->getContentSize().height);
  splash->setOpacity(0);
  splash->runAction(qw::FadeTo::create(kSplashFadeSeconds, 255));
  splash_ = splash;
}

void Loading::loadContent() {
  DataShared& data = DataShared::getInstance();
  const int forced = getContentLanguageOverride();
  if (forced == DataShared::kArabic || forced == DataShared::kEnglish || forced == DataShared::kTurkish) {
    data.language = forced;
  } else {
    const int stored = qw::SettingsStore::getInstance()->getIntegerForKey(progress::kLanguage);
    data.language = DataShared::chooseStartLanguage(stored, qw::Device::getLanguageCode());
  }
  data.loadData();
}

void Loading::onExit() {
  flushStore();
  LHScene::onExit();
}

void Loading::flushStore() {
  if (!flushPending_) return;
  flushPending_ = false;
  unschedule(kFlushKey);
  qw::SettingsStore::getInstance()->flush();
}

void Loading::goToMainMenu() {
  qw::SettingsStore::getInstance()->setBoolForKey(progress::kAdsLaunched, true);
  // The write to disk takes as long as the sheets' registration (or longer):
  // it gets the fade's next frame to itself. The map is built later, under
  // the fade's full cover.
  flushPending_ = true;
  scheduleOnce([this](float) { flushStore(); }, 0.0f, kFlushKey);
  for (size_t sheet = 0; sheet < kMenuSheets.size(); ++sheet) addMenuSheet(sheet);
  qw::AudioEngine::getInstance().playBackgroundMusic(kMusic, true);
  changeScene(&MapScene::createScene, MapScene::kLevelFile);
}

}  // namespace quizway
