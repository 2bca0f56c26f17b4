/*
 * Builds the screen shown after a play: it reads the outcome from DataShared, writes progress to
 * the settings store and fills the loaded level with labels, buttons, a character and animations.
 * Nearly all of it happens once, in buildScreen, whose order matters: progress is stored before
 * the star total is summed, and the report button is dropped before the screenshot read is
 * scheduled. Afterwards timers and button presses drive the gem, the video request, the picture
 * kept for the report and the ways out through changeScene. The report returns through
 * createSceneAgain, which repeats the build without submitting the total again.
 */
#include "screens/Result.h"

#include <cstdio>
#include <string>
#include <utility>

#include "data/DataShared.h"
#include "data/FormatInt.h"
#include "data/HeartsTimer.h"
#include "data/ProgressKeys.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHSprite.h"
#include "levelkit/LHUINode.h"
#include "panels/ContentGuards.h"
#include "panels/DialogText.h"
#include "panels/LabelFit.h"
#include "screens/CharacterShop.h"
#include "screens/GameScene.h"
#include "screens/MapScene.h"
#include "screens/Report.h"
#include "screens/ScreenConventions.h"
#include "services/EditionConfig.h"
#include "services/GooglePlayGamesHelper.h"
#include "services/SDKShared.h"
#include "skeleton/SkeletonAnimation.h"

using quizway::DataShared;
namespace progress = quizway::progress;
using quizway::formatInt;

namespace {
// Node names of "Published/Result.lhplist" (game world layer).
constexpr const char* kReport = "ReportQ";
constexpr const char* kHearts = "HeartsB";
constexpr const char* kLevelBox = "highScore";
constexpr const char* kExplanationBox = "expl";
constexpr const char* kScoreBox = "Score1";
// Ordered by rating: the build hides index 2 below three stars and index 1 below two.
constexpr const char* kStars[3] = {"Star1", "Star2", "Star3"};
constexpr const char* kNext = "Next";
constexpr const char* kRestart = "restart";
constexpr const char* kBack = "back2";
constexpr const char* kScreenshotReadKey = "readScreenshotAhead";
constexpr const char* kScreenshotUploadKey = "uploadScreenshotAhead";

constexpr double kClockSecondsPerMultiplier = 2.7;  // T, without the clock's extra second
// Bonus time needed per correct answer and unit of multiplier: 2.7 / 1.8 = 1.5 for three stars,
// 2.7 / 2.2 = about 1.23 for two. The smaller divisor sets the higher bar; if it were the larger
// one, two stars could never be earned.
constexpr double kThreeStarDivisor = 1.8;
constexpr double kTwoStarDivisor = 2.2;
constexpr float kReportTitleSize = 22.0f;
constexpr float kStarDegreesPerSecond = 180.0f;
constexpr float kGemDelay = 1.5f;
// Random picks run from 1 to these counts, so the texts EndNote1 to EndNote7 and the animations
// "dance 1" to "dance 6" must exist.
constexpr int kEndNotes = 7;
constexpr int kDances = 6;
constexpr float kCaptionFloorFont = 9.0f;
constexpr float kExplanationFloorFont = 12.0f;

const qw::Color3B kRed{217, 37, 77};
const qw::Color3B kBlue{72, 176, 255};

uint32_t nextRandom() { return qw::Random::shared().next(); }
qw::SettingsStore& store() { return *qw::SettingsStore::getInstance(); }

// A boxed label gets its box and alignment with its text: each later change
// renders it again, and the explanation is the longest text of the screen.
qw::Label* addLabel(qw::Node* parent, const std::string& text, float size, qw::Vec2 at,
                    const qw::Color3B& colour, const char* name = nullptr, qw::Size box = {}) {
  // A box without width gives a label of its natural size, which callers then pass to fitLabel.
  // The parent must not be null; it holds the label, and callers only borrow the pointer.
  qw::Label* label =
      box.width > 0.0f
          ? qw::Label::createWithSystemFont(text, DataShared::getInstance().fontName, size, box,
                                            qw::TextHAlignment::Center, qw::TextVAlignment::Center)
          : qw::Label::createWithSystemFont(text, DataShared::getInstance().fontName, size);
  label->setPosition(at);
  label->setColor(colour);
  if (name) label->setName(name);
  parent->addChild(label);
  return label;
}
}  // namespace

Result* Result::createScene() { return quizway::createScreen<Result>(kLevelFile); }

Result* Result::createSceneAgain() {
  // The build reads the flag, so it is set before the file is loaded.
  return qw::createAutoreleasedWith<Result>([](Result& scene) {
    scene.shownAgain_ = true;
    return scene.initWithContentOfFile(kLevelFile);
  });
}

bool Result::initWithContentOfFile(const std::string& fileName) {
  // The base class loads the level first, because buildScreen finds its nodes by name.
  if (!LHScene::initWithContentOfFile(fileName)) return false;
  return buildScreen();
}

// Compares the bonus time with a bar that grows with the correct answers and the multiplier. With
// 10 correct and multiplier 1 the bars are about 15 and 12.3: a bonus of 16 gives 3 stars, 13
// gives 2 and 12 gives 1. The result is never 0, so it is meant for won levels only.
int Result::starRating(double bonusTime, int correctCount, double timerMultiplier) {
  const double t = timerMultiplier * kClockSecondsPerMultiplier;
  if (bonusTime > correctCount * (t / kThreeStarDivisor)) return 3;
  if (bonusTime > correctCount * (t / kTwoStarDivisor)) return 2;
  return 1;
}

// Null for an unknown name, and for the report button once a win or a timeout has removed it.
qw::ui::Button* Result::getButton(const std::string& name) const {
  if (name == kReport) return reportButton_;
  if (name == kNext) return nextButton_;
  if (name == kRestart) return restartButton_;
  if (name == kBack) return backButton_;
  return nullptr;
}

// Turns a level sprite into a button that runs `action` when setSoundsButton accepts the touch
// event. Needs world_ to be set. Null when the sprite is absent or cannot be converted, so callers
// check before using the button.
qw::ui::Button* Result::makeButton(const char* name, void (Result::*action)()) {
  // The cast yields null both for a missing node and for one that is not an LHSprite.
  auto* sprite = dynamic_cast<LHSprite*>(LHGetNodeProtocol(world_)->getChildNodeWithName(name));
  if (!sprite) {
    qw::log("Result: the level has no button \"%s\"", name);
    return nullptr;
  }
  qw::ui::Button* button = sprite->convertToButton();
  if (!button) return nullptr;
  button->setName(name);
  button->addTouchEventListener([this, action](qw::Ref*, qw::ui::TouchEventType type) {
    if (quizway::setSoundsButton(type)) (this->*action)();
  });
  return button;
}

// Loops the node through two random points and back, one second per leg. With offsets (3, 7) and
// (5, 2) it visits home + (3, 7), then home + (8, 9), then home. Home is the position at the time
// of the call, so the node must already be in place.
void Result::drift(qw::Node* node) {
  if (!node) return;
  auto offset = [] {
    return qw::Vec2{static_cast<float>(nextRandom() % 10 + 1), static_cast<float>(nextRandom() % 10 + 1)};
  };
  const qw::Vec2 home = node->getPosition();
  const qw::Vec2 first = home + offset();
  const qw::Vec2 second = first + offset();  // the second offset goes on from the first
  node->runAction(qw::RepeatForever::create(qw::Sequence::create(
      {qw::MoveTo::create(1.0f, first), qw::MoveTo::create(1.0f, second), qw::MoveTo::create(1.0f, home)})));
}

void Result::showGem() {
  const char* frame = "gemSprit.png";
  // Checked before the sprite is created, because the gem is used below without a null test.
  if (!qw::SpriteFrameCache::getInstance().getSpriteFrameByName(frame)) {
    quizway::reportMissingFrame(frame);
    return;
  }
  qw::Node* ui = getUINode();
  if (!ui) return;
  const qw::Size size = qw::Director::getInstance().getVisibleSize();
  qw::Sprite* gem = qw::Sprite::createWithSpriteFrameName(frame);
  gem->setName(kGemName);
  gem->setPosition(ui->convertToNodeSpace({size.width / 2.0f, size.height / 2.0f}));
  gem->setScale(0.0f);
  ui->addChild(gem);
  // The scaling takes 0.2 + 0.6 + 0.2 = 1 second, the same as the rise that runs beside it, so the
  // gem vanishes as it arrives. It stays in the tree at scale 0.
  gem->runAction(qw::Sequence::create(
      {qw::ScaleTo::create(0.2f, 1.5f), qw::DelayTime::create(0.6f), qw::ScaleTo::create(0.2f, 0.0f)}));
  gem->runAction(qw::EaseSineIn::create(
      qw::MoveTo::create(1.0f, ui->convertToNodeSpace({size.width / 2.0f, size.height / 1.5f}))));
}

bool Result::buildScreen() {
  DataShared& data = DataShared::getInstance();
  qw::SettingsStore& settings = store();
  world_ = getGameWorldNode();
  // This layer is the one node the build cannot do without; the named nodes below are each checked
  // and skipped when absent.
  if (!world_) {
    qw::log("Result: the level has no game world layer");
    return false;
  }
  LHNodeProtocol* world = LHGetNodeProtocol(world_);
  const qw::Size screen = qw::Director::getInstance().getVisibleSize();

  // 1.
  quizway::SDKShared::getInstance()->logScreen("Result");
  quizway::HeartsTimer::getInstance()->saveCurrentTime();

  // 2.
  if (data.correctCount > settings.getIntegerForKey(progress::kHighScore))
    settings.setIntegerForKey(progress::kHighScore, data.correctCount);

  // 3.
  reportButton_ = makeButton(kReport, &Result::reportQF);
  if (reportButton_) {
    const qw::Size button = reportButton_->getContentSize();
    quizway::fitTitle(reportButton_, data.getTextName("lookQ"), data.fontName, kReportTitleSize,
                      kCaptionFloorFont, button.width * 0.8f, button.height * 0.8f);
    reportButton_->setTitlePositionDivisors(2.3f, 1.8f);
  }

  // 4: a new level brings one gem; a replay brings none.
  int yourLevel = settings.getIntegerForKey(progress::kYourLevel);
  // Only the level right after the completed ones counts as new. With 12 stored, winning level 13
  // stores 13 and adds a gem, while winning level 5 again changes neither. Storing the new count
  // also keeps a rebuilt screen from paying twice. The gem is saved at once; the delayed action
  // only shows it.
  if (data.levelWon && data.currentLevel == yourLevel + 1) {
    settings.setIntegerForKey(progress::kYourLevel, yourLevel + 1);
    settings.setIntegerForKey(progress::kGems, settings.getIntegerForKey(progress::kGems) + 1);
    runAction(qw::Sequence::create(
        {qw::DelayTime::create(kGemDelay), qw::CallFunc::create([this] { showGem(); })}));
  }

  // 11 (the rating) is stored before the total is sent, so a first win counts.
  if (data.levelWon) {
    stars_ = starRating(static_cast<double>(data.bonusTime), data.correctCount,
                        static_cast<double>(data.timerMultiplier));
    progress::raiseStars(settings, data.currentLevel, stars_);
  }

  // 5.
  int total = 0;
  // Read from the store again, since step 4 may have raised it and the local yourLevel is then one
  // behind. The cap keeps the sum within the existing levels.
  int completed = std::min(settings.getIntegerForKey(progress::kYourLevel), progress::kLevelCount);
  for (int level = 1; level <= completed; ++level)
    total += settings.getIntegerForKey(progress::starsForLevel(level));
  // A screen rebuilt after the report submits nothing: the first build of this result already had
  // its chance.
  quizway::GooglePlayGamesHelper& games = *quizway::GooglePlayGamesHelper::getInstance();
  if (games.isLogined() && !shownAgain_)
    games.submitScore(quizway::EditionConfig::getInstance().getLeaderboardId(data.language),
                      static_cast<float>(total));

  // 6: hearts are neither spent nor won.
  if (qw::Node* hearts = world->getChildNodeWithName(kHearts)) hearts->removeFromParent();

  // 7: the level box.
  const bool arabic = data.language == DataShared::kArabic;
  if (qw::Node* box = world->getChildNodeWithName(kLevelBox)) {
    const qw::Size s = box->getContentSize();
    levelNumber_ = addLabel(box, formatInt("%i", data.currentLevel), s.width / 1.3f, {0.0f, s.height / 4.0f},
                            quizway::kGreyOnWhite, kLevelLabelName);
    // Arabic swaps the two captions: "best" is the large one there, "score" elsewhere.
    const std::string large = data.getTextName(arabic ? "best" : "score");
    const std::string small = data.getTextName(arabic ? "score" : "best");
    qw::Label* big = addLabel(box, large, s.width / 3.0f, {s.width, s.height / 2.0f}, kRed);
    qw::Label* little = addLabel(box, small, s.width / 4.0f, {s.width / 1.2f, 0.0f}, kRed);
    // The captions sit right of the number, up to the character's ground.
    quizway::fitLabel(big, s.width / 3.0f, kCaptionFloorFont, s.width * 1.4f, 0.0f);
    quizway::fitLabel(little, s.width / 4.0f, kCaptionFloorFont, s.width * 1.4f, 0.0f);
    // These pointers follow the meaning of the caption, not its size, so the swap is undone here.
    scoreCaption_ = arabic ? little : big;
    bestCaption_ = arabic ? big : little;
  }

  // 8: the explanation, or a closing note after a win.
  std::string text = data.getExplanation(data.questionIndex);
  if (data.levelWon) {
    // A win has no question to look up. The pointer is cleared with the node, because the later
    // steps and getButton test it.
    if (reportButton_) {
      reportButton_->removeFromParent();
      reportButton_ = nullptr;
    }
    text = data.getTextName(formatInt("EndNote%i", static_cast<int>(nextRandom() % kEndNotes) + 1));
  }
  // Also clears the pointer, so no screenshot is read ahead for a report that cannot be opened.
  if (reportButton_ && data.endedByTimeout) {
    reportButton_->removeFromParent();
    reportButton_ = nullptr;
  }
  // Comes last, so on level 11 this text replaces both the explanation and the closing note.
  if (data.currentLevel == 11) text = data.getTextName("TextQWrong");
  if (qw::Node* box = world->getChildNodeWithName(kExplanationBox)) {
    const qw::Size s = box->getContentSize();
    explanation_ = addLabel(box, text, s.width / 13.0f, {s.width / 2.0f, 0.0f}, kBlue, kExplanationLabelName,
                            {s.width, s.height});
    quizway::fitLabel(explanation_, s.width / 13.0f, kExplanationFloorFont, s.width, s.height);
  }

  // 9: the score box.
  if (qw::Node* box = world->getChildNodeWithName(kScoreBox)) {
    const qw::Size s = box->getContentSize();
    scoreNow_ =
        addLabel(box, data.getTextName("scoreNow"), s.width / 7.0f, {s.width, s.height / 4.0f}, kBlue);
    quizway::fitLabel(scoreNow_, s.width / 7.0f, kCaptionFloorFont, s.width * 1.2f, 0.0f);
    char count[64];
    // A win shows the target on both sides whatever the count: "15/15" for a target of 15, where a
    // loss with 9 correct shows "9/15".
    std::snprintf(count, sizeof count, "%i/%i", data.levelWon ? data.targetScore : data.correctCount,
                  data.targetScore);
    count_ =
        addLabel(box, count, s.width / 3.0f, {0.0f, s.height / 4.0f}, quizway::kGreyOnWhite, kCountLabelName);
  }

  // 10: the character.
  character_ = quizway::CharacterShop::createCharacter(
      *this, settings.getIntegerForKey(progress::kSelectedCharacter), kCharacterScale);
  if (character_) {
    character_->setName("character");
    world_->addChild(character_);
    // The point is given in screen terms and converted, so it holds wherever the world layer
    // itself is placed.
    character_->setPosition(world_->convertToNodeSpace({screen.width / 1.3f, screen.height / 2.0f}));
  }

  // 11-12: stars and the way on.
  qw::Node* stars[3] = {};
  for (int i = 0; i < 3; ++i) stars[i] = world->getChildNodeWithName(kStars[i]);
  if (data.levelWon) {
    for (qw::Node* star : stars)
      if (star) star->runAction(qw::RepeatForever::create(qw::RotateBy::create(1.0f, kStarDegreesPerSecond)));
    // The stars are made invisible rather than removed: a rating of 2 hides the third, a rating of
    // 1 the second and third. The first stays, as a win rates at least 1.
    if (stars_ < 3 && stars[2]) stars[2]->setOpacity(0);
    if (stars_ < 2 && stars[1]) stars[1]->setOpacity(0);
    nextButton_ = makeButton(kNext, &Result::goToNextLevel);
    if (character_)
      character_->setAnimation(0, formatInt("dance %i", static_cast<int>(nextRandom() % kDances) + 1), true);
  } else {
    for (qw::Node* star : stars)
      if (star) star->setOpacity(0);
    // After a loss the sprite is hidden and never turned into a button, so it has no action to
    // press.
    if (qw::Node* next = world->getChildNodeWithName(kNext)) next->setOpacity(0);
    if (character_) character_->setAnimation(0, "sad2", true);
  }

  // 13.
  restartButton_ = makeButton(kRestart, &Result::goToGamePlay);
  if (nextButton_) drift(nextButton_);
  if (restartButton_) {
    // The drift moves the position and the sequence below changes the scale, so both can run
    // together. The button stays at scale 0 for two seconds, then grows in 0.2 seconds.
    drift(restartButton_);
    restartButton_->setScale(0.0f);
    restartButton_->runAction(
        qw::Sequence::create({qw::DelayTime::create(2.0f), qw::ScaleTo::create(0.2f, 1.0f)}));
  }

  // 14.
  backButton_ = makeButton(kBack, &Result::goToMain);

  // 15.
  runAction(qw::Sequence::create(
      {qw::DelayTime::create(kLookForVideoDelay), qw::CallFunc::create([this] { lookForVideo(); })}));

  // Tested only now, after step 8 has settled whether the report can be reached at all.
  if (reportButton_)
    scheduleOnce([this](float) { readScreenshotAhead(); }, kScreenshotReadDelay, kScreenshotReadKey);
  return true;
}

// Works in two timed steps, reading and decoding first and preparing the texture for drawing
// later, so the two costs do not fall on one frame. Without a texture the second step is not
// scheduled.
void Result::readScreenshotAhead() {
  screenshotAhead_ = quizway::Report::readScreenshotAhead();
  if (!screenshotAhead_.texture) return;
  scheduleOnce(
      [this](float) {
        // A renderer without a back-end copy (or a failed upload) leaves it to the first draw.
        if (!screenshotAhead_.texture) return;
        // Only a head start: the result is ignored.
        if (qw::Renderer* renderer = qw::Director::getInstance().getRenderer())
          (void)renderer->prepareTexture(*screenshotAhead_.texture);
      },
      kScreenshotUploadDelay, kScreenshotUploadKey);
}

// Asking for the video leaves the flag set; this class clears it only in didFinshWatchingVideo.
void Result::lookForVideo() {
  if (store().getBoolForKey(progress::kForceToWatchVideo))
    quizway::SDKShared::getInstance()->showVideoAds(this);
}

void Result::didFinshWatchingVideo(int) {
  qw::SettingsStore& settings = store();
  settings.setBoolForKey(progress::kForceToWatchVideo, false);
  settings.setIntegerForKey(progress::kVideoCounter, settings.getIntegerForKey(progress::kVideoCounter) + 1);
}

void Result::reportQF() {
  // The lambda uses this screen's picture, so the screen must still exist when changeScene runs
  // it.
  quizway::changeScene([this] { return createReport(); }, quizway::Report::kLevelFile);
}

quizway::Report* Result::createReport() {
  // Hands the picture over and leaves an empty one behind, which is why the upload step tests the
  // texture again. If the read has not run yet, the report gets no texture and reads the file
  // itself.
  return quizway::Report::createScene(std::exchange(screenshotAhead_, {}));
}

void Result::goToNextLevel() {
  // Moves only the level in DataShared; the progress was stored during the build. The way on leads
  // through the map, not straight into the game.
  DataShared::getInstance().currentLevel += 1;
  quizway::changeScene(&quizway::MapScene::createScene, quizway::MapScene::kLevelFile);
}

void Result::goToGamePlay() {
  // currentLevel is untouched here, so the level just played starts again.
  quizway::changeScene(&GameScene::createScene, GameScene::levelFileForCurrentLevel());
}

void Result::goToMain() {
  // Unlike goToNextLevel, this leaves currentLevel as it was.
  quizway::changeScene(&quizway::MapScene::createScene, quizway::MapScene::kLevelFile);
}
