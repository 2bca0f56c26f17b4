/*
 * Plays one level of right-or-wrong statements against a clock. createScene() settles the level's
 * numbers in DataShared, buildScreen() builds the nodes, and from then on reloadData() is the hub:
 * it banks time, ends a won level, or goes on to a round change or to the next statement. The
 * clock is a move action on the snake node whose arrival calls gameOver(); its tag tells whether
 * the time left counts. Answers and power-ups are held back by touchDisabled_, roundChanging_ and
 * gameEnded_, and freezePlay() shuts the play down before another screen is requested.
 */
#include "screens/GameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/DataShared.h"
#include "data/FormatInt.h"
#include "data/ProgressKeys.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/MotionStreak.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHSprite.h"
#include "levelkit/LHUINode.h"
#include "panels/ContentGuards.h"
#include "panels/DeathTimer.h"
#include "panels/LabelFit.h"
#include "panels/MessageTut.h"
#include "panels/Shake.h"
#include "screens/CharacterShop.h"
#include "screens/JudgementMark.h"
#include "screens/MapScene.h"
#include "screens/PlayKeys.h"
#include "screens/Result.h"
#include "screens/ScreenConventions.h"
#include "services/SDKShared.h"
#include "skeleton/SkeletonAnimation.h"

using quizway::DataShared;
using quizway::fitLabel;
namespace progress = quizway::progress;
using quizway::formatInt;

namespace {
// Node names of "Published/GamePlay%i.lhplist".
constexpr const char* kBack = "Back";
constexpr const char* kSkip = "Skip";
constexpr const char* kFreeze = "Freez";
constexpr const char* kRight = "Right";
constexpr const char* kWrong = "Wrong";
constexpr const char* kLabelBox = "LabelNode1";
constexpr const char* kStreet = "Street";
constexpr const char* kSnake = "Snake";
constexpr const char* kCar = "car";
constexpr const char* kCarSign = "LabelCar";
constexpr const char* kHighScore = "highScore";

// The time for a statement is the multiplier * 2.7 + 1 s, so a multiplier of 10 gives 28 s.
constexpr double kClockSecondsPerMultiplier = 2.7;
constexpr float kClockExtraSecond = 1.0f;
constexpr float kFreezeFallbackLeft = 2.0f;  // a second freeze of one statement starts from this
constexpr float kFreezeSlowdown = 3.0f;      // a frozen clock runs at a third of its speed
constexpr float kFirstStatementDelay = 0.5f;
constexpr float kHandDelay = 1.5f;
constexpr float kShakeDelay = 0.5f;
constexpr float kShakeSeconds = 1.0f;
constexpr float kShakeStrength = 3.0f;
constexpr float kMixSeconds = 0.2f;
constexpr int kStatementZ = 0;
constexpr int kLabelTag = 1;
constexpr int kTrailZ = 5;
constexpr int kHandZ = 100;
constexpr int kProgressOpacity = 100;
// Side margin of the statement lines on the street, so a long line never
// touches the screen edge.
constexpr float kStreetMargin = 10.0f;
constexpr float kStatementFloorFont = 14.0f;
constexpr float kHeaderFloorFont = 12.0f;

const qw::Color3B kWhite{255, 255, 255};
const qw::Color3B kStockColour{254, 225, 112};
constexpr float kStockFontSize = 14.0f;  // the power-up counts' size, as a button title's
constexpr float kStockFloorSize = 5.0f;
const qw::Color3B kTrailUp{70, 123, 222};
const qw::Color3B kTrailDown{157, 76, 209};
const qw::Color3B kTrailLeft{242, 90, 117};
const qw::Color3B kTrailRight{123, 211, 161};
const qw::Color3B kCarLabelColour{62, 188, 162};

struct PressedFrames {
  const char* skip;
  const char* freeze;
  const char* right;
  const char* wrong;
};
// Pressed looks of the four game buttons, by world 1..4.
constexpr PressedFrames kPressed[4] = {
    {"game play-65.png", "game play-66.png", "game play-54.png", "game play-55.png"},
    {"game play-69.png", "game play-70.png", "game play-53.png", "game play-56.png"},
    {"game play-65.png", "game play-66.png", "World3-GP-9", "World3-GP-8"},
    {"World4-29", "World4-28", "World4-26", "World4-25"},
};

qw::Color3B headerColour(int world) {
  if (world == 4) return {249, 237, 50};
  if (world == 3) return {209, 131, 101};
  return {62, 188, 162};
}

std::string progressText(int count, int target) {
  char text[64];
  std::snprintf(text, sizeof text, "%i/%i", count, target);
  return text;
}

uint32_t nextRandom() { return qw::Random::shared().next(); }

qw::SettingsStore& store() { return *qw::SettingsStore::getInstance(); }

void playEffect(const std::string& path) { qw::AudioEngine::getInstance().playEffect(path); }

qw::Label* makeLabel(const std::string& text, float size, const std::string& name) {
  qw::Label* label = qw::Label::createWithSystemFont(text, DataShared::getInstance().fontName, size);
  label->setName(name);
  return label;
}
}  // namespace

qw::Color3B GameScene::statementColour(uint32_t r) {
  // A deep blue (53, 95, 157) and a burnt orange (211, 84, 10) were barely
  // legible on the dark streets; both are lighter in their own hue, so every
  // colour reads at 3.5 : 1 or more on each world's street.
  switch (r % 7) {
    case 1:
      return {255, 165, 100};
    case 2:
      return {255, 209, 12};
    case 3:
      return {150, 200, 255};
    case 4:
      return {247, 209, 148};
    case 5:
      return {255, 246, 141};
    default:
      return kWhite;
  }
}

// Worlds change after levels 25, 50 and 75: level 25 is world 1, 26 is world 2, and 76 and above
// are world 4. buildScreen() uses the result minus one as an index into kPressed, so it must stay
// within 1 to 4.
int GameScene::worldForLevel(int level) {
  if (level < 26) return 1;
  if (level < 51) return 2;
  if (level < 76) return 3;
  return 4;
}

GameScene* GameScene::createScene() {
  DataShared& data = DataShared::getInstance();
  // DataShared has to be ready before the screen is created, since buildScreen() reads the level,
  // the world, the timer multiplier and the target score from it. The numbers are sanitised after
  // newLevel(), just before that reading.
  data.world = worldForLevel(data.currentLevel);
  data.newLevel();
  quizway::sanitiseLevelNumbers(data);
  return quizway::createScreen<GameScene>(levelFileForWorld(data.world));
}

std::string GameScene::levelFileForWorld(int world) {
  return formatInt("Published/GamePlay%i.lhplist", world);
}

std::string GameScene::levelFileForCurrentLevel() {
  return levelFileForWorld(worldForLevel(DataShared::getInstance().currentLevel));
}

bool GameScene::initWithContentOfFile(const std::string& fileName) {
  if (!LHScene::initWithContentOfFile(fileName)) return false;
  return buildScreen();
}

qw::ui::Button* GameScene::getButton(const std::string& name) const {
  if (name == kBack) return backButton_;
  if (name == kSkip) return skipButton_;
  if (name == kFreeze) return freezeButton_;
  if (name == kRight) return rightButton_;
  if (name == kWrong) return wrongButton_;
  return nullptr;
}

bool GameScene::soundsButton(qw::ui::TouchEventType type) const {
  // Tested first, so a blocked button does not even reach the shared helper. The buttons made by
  // makeButton() all pass here, Back included.
  if (touchDisabled_) return false;
  return quizway::setSoundsButton(type);
}

// Turns a level sprite into a button and ties it to a member function. A missing node, or one that
// is not an LHSprite, gives null and the screen goes on without that button, so code that uses the
// button members has to check them.
qw::ui::Button* GameScene::makeButton(const char* name, qw::Node* layer, const std::string& pressedFrame,
                                      void (GameScene::*action)()) {
  auto* sprite =
      dynamic_cast<LHSprite*>(layer ? LHGetNodeProtocol(layer)->getChildNodeWithName(name) : nullptr);
  if (!sprite) {
    qw::log("GameScene: the level has no button \"%s\"", name);
    return nullptr;
  }
  qw::ui::Button* button = sprite->convertToButton();
  if (!button) return nullptr;
  button->setName(name);  // the button replaces the sprite, name and all
  if (!pressedFrame.empty()) {
    if (qw::SpriteFrameCache::getInstance().getSpriteFrameByName(pressedFrame))
      button->loadTexturePressed(pressedFrame, qw::ui::Button::TextureResType::Plist);
    else
      quizway::reportMissingFrame(pressedFrame);
  }
  button->addTouchEventListener([this, action](qw::Ref*, qw::ui::TouchEventType type) {
    if (soundsButton(type)) (this->*action)();
  });
  return button;
}

void GameScene::wobble(qw::Node* button, float degrees, float seconds) {
  if (!button) return;
  // Swings to +degrees, back to 0, to -degrees and to 0 again, so the button ends upright. It runs
  // once: the skip button's 5 degrees at 2 s a step take 8 s.
  button->runAction(qw::Sequence::create(
      {qw::RotateBy::create(seconds, degrees), qw::RotateBy::create(seconds, -degrees),
       qw::RotateBy::create(seconds, -degrees), qw::RotateBy::create(seconds, degrees)}));
}

void GameScene::updatePowerUpTitle(qw::ui::Button* button, const char* stockKey, float a) {
  if (!button) return;
  const std::string& font = DataShared::getInstance().fontName;
  // A damaged store's negative stock shows as none. The badge is drawn for two
  // digits; packs add up to three or four, which shrink to the width of two.
  const std::string stock = formatInt("%i", std::max(0, store().getIntegerForKey(stockKey)));
  const float badgeWidth = quizway::measureText("00", font, kStockFontSize).width;
  quizway::fitTitle(button, stock, font, kStockFontSize, kStockFloorSize, badgeWidth);
  button->setTitleColor(kStockColour);
  button->setTitlePositionDivisors(a, 1.2f);
}

// Builds in an order that later steps rely on: state, level nodes, character, buttons, first
// round, labels. It answers false when a layer or one of the five named nodes is missing, since
// those are used without checks later; the trail, the character and the buttons may be absent.
bool GameScene::buildScreen() {
  DataShared& data = DataShared::getInstance();
  qw::SettingsStore& settings = store();
  quizway::SDKShared& sdk = *quizway::SDKShared::getInstance();

  // 1-2: counters and analytics.
  settings.setIntegerForKey(progress::kPlayCounter, settings.getIntegerForKey(progress::kPlayCounter) + 1);
  sdk.logScreen("Game Scene");
  sdk.logEvent("play", formatInt("Level %i", data.currentLevel), "Level", data.currentLevel);
  std::string firstKey = progress::firstTimeLevel(data.currentLevel);
  if (!settings.getBoolForKey(firstKey)) {
    settings.setBoolForKey(firstKey, true);
    sdk.logEvent("play", formatInt("First Time Level %i", data.currentLevel), "Level", data.currentLevel);
  }

  // 3-4: the play's state.
  data.endedByTimeout = false;
  touchDisabled_ = roundChanging_ = skipped_ = gameEnded_ = frozen_ = false;
  offeredThisStatement_ = 0;
  continueOffers_ = 0;
  clockDuration_ =
      static_cast<float>(static_cast<double>(data.timerMultiplier) * kClockSecondsPerMultiplier) +
      kClockExtraSecond;
  data.correctCount = 0;

  gameWorld_ = getGameWorldNode();
  ui_ = getUINode();
  if (!gameWorld_ || !ui_) {
    qw::log("GameScene: the level has no game world or UI layer");
    return false;
  }
  LHNodeProtocol* world = LHGetNodeProtocol(gameWorld_);
  labelBox_ = world->getChildNodeWithName(kLabelBox);
  street_ = world->getChildNodeWithName(kStreet);
  snake_ = street_ ? LHGetNodeProtocol(street_)->getChildNodeWithName(kSnake) : nullptr;
  car_ = street_ ? LHGetNodeProtocol(street_)->getChildNodeWithName(kCar) : nullptr;
  carSign_ = car_ ? LHGetNodeProtocol(car_)->getChildNodeWithName(kCarSign) : nullptr;
  if (!labelBox_ || !street_ || !snake_ || !car_ || !carSign_) {
    qw::log("GameScene: the level lacks one of \"LabelNode1\", \"Street\", \"Snake\", \"car\", \"LabelCar\"");
    return false;
  }

  // 5: the finger's trail.
  trail_ = qw::MotionStreak::create(0.6f, 3.0f, 25.0f, kWhite, "Published/Line.png");
  if (trail_) addChild(trail_, kTrailZ, kTrailTag);

  // 6: the character, before the buttons so "Wrong" is still a sprite of the level.
  qw::Node* wrongSprite = world->getChildNodeWithName(kWrong);
  character_ = quizway::CharacterShop::createCharacter(
      *this, settings.getIntegerForKey(progress::kSelectedCharacter), kCharacterScale);
  if (character_) {
    character_->setName(kCharacterName);
    gameWorld_->addChild(character_);
    character_->setAnimation(0, "dance 1", true);
    character_->setMix("dance 1", "yes", kMixSeconds);
    character_->setMix("dance 1", "no", kMixSeconds);
    character_->setMix("yes", "dance 1", kMixSeconds);
    character_->setMix("no", "dance 1", kMixSeconds);
    float x =
        gameWorld_->convertToNodeSpace({qw::Director::getInstance().getVisibleSize().width / 2.0f, 0.0f}).x;
    // Level with the bottom edge of the "Wrong" sprite, for an anchor in its middle: at y 100,
    // height 80 and scale 0.5 that is 100 - 80 * 0.5 / 2 = 80. fabs() keeps a mirrored sprite,
    // with its negative scale, from giving the top edge instead.
    float y = wrongSprite ? wrongSprite->getPositionY() - wrongSprite->getContentSize().height *
                                                              std::fabs(wrongSprite->getScaleY()) / 2.0f
                          : 0.0f;
    character_->setPosition({x, y});
  }

  // 7: the buttons.
  const PressedFrames& pressed = kPressed[data.world - 1];
  backButton_ = makeButton(kBack, ui_, {}, &GameScene::goMainMenu);
  skipButton_ = makeButton(kSkip, gameWorld_, pressed.skip, &GameScene::skipFunction);
  freezeButton_ = makeButton(kFreeze, gameWorld_, pressed.freeze, &GameScene::freezeFunction);
  rightButton_ = makeButton(kRight, gameWorld_, pressed.right, &GameScene::okFunction);
  wrongButton_ = makeButton(kWrong, gameWorld_, pressed.wrong, &GameScene::noFunction);
  if (skipButton_) {
    updatePowerUpTitle(skipButton_, progress::kSkip, 1.2f);
    // With the anchor near the bottom the wobble swings the top of the button, instead of turning
    // it about its middle.
    skipButton_->setAnchorPoint({0.5f, 0.1f});
    wobble(skipButton_, 5.0f, 2.0f);
  }
  if (freezeButton_) {
    updatePowerUpTitle(freezeButton_, progress::kFreeze, 8.0f);
    freezeButton_->setAnchorPoint({0.5f, 0.1f});
    wobble(freezeButton_, 8.0f, 1.7f);
  }
  if (rightButton_) rightButtonPos_ = rightButton_->getPosition();
  if (wrongButton_) wrongButtonPos_ = wrongButton_->getPosition();

  // 8: the first round.
  data.newRound(labelBox_);

  // 9: the header.
  const qw::Size box = labelBox_->getContentSize();
  headerLabel_ = makeLabel("", box.width / 8.0f, kHeaderLabelName);
  headerLabel_->setPosition({box.width / 2.0f, 0.0f});
  headerLabel_->setColor(headerColour(data.world));
  headerLabel_->setDimensions(box.width * 1.1f, box.height * 2.0f);
  headerLabel_->setAlignment(qw::TextHAlignment::Center, qw::TextVAlignment::Center);
  labelBox_->addChild(headerLabel_, kStatementZ, kLabelTag);
  headerLabel_->runAction(qw::RepeatForever::create(
      qw::Sequence::create({qw::ScaleTo::create(1.0f, 0.8f), qw::ScaleTo::create(0.5f, 1.0f)})));

  // 10: the statement lines.
  const qw::Size streetSize = street_->getContentSize();
  line1BaseFont_ = box.width / 7.0f;
  line1Label_ = makeLabel("", line1BaseFont_, kLine1LabelName);
  line1Label_->setPosition({streetSize.width / 2.0f, streetSize.height / 1.7f});
  line1Label_->setColor(kWhite);
  street_->addChild(line1Label_, kStatementZ, kLabelTag);
  line2Label_ = makeLabel("", line1BaseFont_, kLine2LabelName);
  line2Label_->setPosition({streetSize.width / 2.0f, streetSize.height / 2.5f});
  line2Label_->setColor(kWhite);
  street_->addChild(line2Label_, kStatementZ, kLabelTag);

  // 11: progress.
  progressLabel_ =
      makeLabel(progressText(data.correctCount, data.targetScore), box.width / 4.0f, kProgressLabelName);
  progressLabel_->setPosition(
      {streetSize.width / 2.0f, data.world == 4 ? streetSize.height / 4.2f : streetSize.height / 6.0f});
  progressLabel_->setColor(kWhite);
  progressLabel_->setOpacity(kProgressOpacity);
  street_->addChild(progressLabel_);

  // 12: the clock's path.
  snakeStartX_ = snake_->getPositionX();
  // The run ends in the middle of the street, having started where the level file puts the snake.
  // startClock() and startRoundChange() return it to that start, so its position must be read
  // before the first clock moves it.
  snakeEndX_ = streetSize.width / 2.0f;

  // 13: the car's sign.
  const qw::Size sign = carSign_->getContentSize();
  carLabel_ = makeLabel("0", box.width / 7.0f, kCarLabelName);
  carLabel_->setColor(kCarLabelColour);
  carLabel_->setPosition(
      {sign.width / 2.0f, data.language == DataShared::kArabic ? sign.height / 1.6f : sign.height / 2.0f});
  carSign_->addChild(carLabel_);

  // 14.
  if (qw::Node* highScore = world->getChildNodeWithName(kHighScore)) highScore->removeFromParent();

  // 15: the tutorial panel, or the first statement after a breath.
  if (data.currentLevel == 2 || data.currentLevel == 4 || data.currentLevel == 7) {
    // The panel decides when its callback runs, and the scene may be gone by then, so the callback
    // holds a weak pointer. On the other levels the scene runs the delay itself and captures this
    // directly.
    qw::WeakPtr<GameScene> self(this);
    quizway::MessageTut::open(this, [self] {
      if (GameScene* scene = self.get()) scene->reloadData();
    });
  } else {
    runAction(qw::Sequence::create(
        {qw::DelayTime::create(kFirstStatementDelay), qw::CallFunc::create([this] { reloadData(); })}));
  }
  quizway::PlayKeys::attach(this);
  return true;
}

// Answers -1 when no tagged clock is on the snake, which is the case after stopClock() and during
// a freeze. Otherwise the elapsed time is taken from the full length: 28 s with 10 s gone leaves
// 18.
float GameScene::clockLeft() const {
  auto* clock = snake_ ? dynamic_cast<qw::ActionInterval*>(snake_->getActionByTag(kClockActionTag)) : nullptr;
  if (!clock) return -1.0f;
  return clockDuration_ - static_cast<float>(clock->getElapsed());
}

void GameScene::stopClock() { snake_->stopAllActions(); }

// Stopping comes first, as a leftover move would pull the snake along and could call gameOver()
// for a statement already answered. The tag sits on the whole sequence; its CallFunc takes no
// time, so the sequence's elapsed time is that of the move, as clockLeft() needs.
void GameScene::startClock() {
  stopClock();
  snake_->setPositionX(snakeStartX_);
  auto* move = qw::MoveTo::create(clockDuration_, {snakeEndX_, snake_->getPositionY()});
  auto* sequence = qw::Sequence::create({move, qw::CallFunc::create([this] { gameOver(); })});
  sequence->setTag(kClockActionTag);
  snake_->runAction(sequence);
}

// Runs at the start, after a right answer, after a skip and when the car has crossed. It must bank
// the remaining time first, as both the round change and the next statement stop the old clock and
// the number would be lost.
void GameScene::reloadData() {
  if (gameEnded_) return;
  DataShared& data = DataShared::getInstance();
  offeredThisStatement_ = 0;

  // Time is banked only through the marker's own clock, never after a skip or
  // a continue (skipped) or a freeze (whose move carries no tag).
  if (!skipped_ && snake_->getActionByTag(kClockActionTag)) {
    float left = clockLeft();
    if (left > 0.0f) data.bonusTime += left;
  }
  frozen_ = false;

  if (data.correctCount == data.targetScore) {
    // Marking the offer as already made lets gameOver() go straight to the ending, without the
    // continue offer that more than five right answers would bring.
    data.levelWon = true;
    offeredThisStatement_ = 1;
    gameOver();
    return;
  }

  touchDisabled_ = false;
  if (questionPicture_) {
    questionPicture_->removeFromParent();
    questionPicture_.reset();
  }

  // A new round comes after a skip or at a count of 5, 10, 15 and so on; the >= 2 test keeps 0
  // out, as 0 % 5 is 0 too. roundChanging_ is still true when the car's arrival calls back here,
  // so a skip made at count 5 leads to a statement and not to another car.
  bool newRound = skipped_ || (data.correctCount >= 2 && data.correctCount % 5 == 0 && !roundChanging_);
  if (newRound) {
    startRoundChange();
  } else {
    showStatement();
  }
}

void GameScene::startRoundChange() {
  DataShared& data = DataShared::getInstance();
  // Cleared here, or the reloadData() call at the end of the crossing would start another round
  // change, and so on without end.
  skipped_ = false;
  askedQuestions_.clear();

  const qw::Size streetSize = street_->getContentSize();
  const float carWidth = car_->getContentSize().width;
  car_->stopAllActions();
  // The car starts left of the street and ends past its right edge: with a street of 320 and a car
  // of 100 it goes from -160 - 100 = -260 to 320 + 50 = 370. Its arrival calls reloadData(), which
  // brings the next statement.
  car_->setPositionX(-(streetSize.width / 2.0f) - carWidth);
  car_->runAction(qw::Sequence::create(
      {qw::MoveTo::create(kCarSeconds, {streetSize.width + carWidth / 2.0f, car_->getPositionY()}),
       qw::CallFunc::create([this] { reloadData(); })}));

  roundChanging_ = true;
  // No statement is on show while the car crosses, so no hint points at a button.
  removeHand();
  carLabel_->setString(data.getTextName("NewRound"));
  const qw::Size sign = carSign_->getContentSize();
  fitLabel(carLabel_,
           sign.width > 0 ? std::min(carLabel_->getSystemFontSize(), labelBox_->getContentSize().width / 7.0f)
                          : carLabel_->getSystemFontSize(),
           kHeaderFloorFont, sign.width * 0.92f, sign.height);

  // Removes the tagged action, so the clock of the last statement cannot run out, or have its time
  // banked, while the car crosses.
  stopClock();
  snake_->setPositionX(snakeStartX_);
  line1Label_->setScale(0.0f);
  line2Label_->setScale(0.0f);

  runAction(qw::Sequence::create(
      {qw::DelayTime::create(kShakeDelay),
       quizway::Shake::actionWithDuration(kShakeSeconds, kShakeStrength, kShakeStrength)}));

  if (data.world == 4)
    playEffect("sounds/bike.wav");
  else if (data.world == 3)
    playEffect("sounds/trolley.wav");
  else
    playEffect("sounds/car.wav");

  data.newRound(street_);
  headerLabel_->setString(data.getHeader(0));
  fitLabel(headerLabel_, labelBox_->getContentSize().width / 8.0f, kHeaderFloorFont,
           headerLabel_->getDimensions().width, headerLabel_->getDimensions().height);
  data.drawQuestion(askedQuestions_);

  touchDisabled_ = true;
  runAction(qw::Sequence::create(
      {qw::DelayTime::create(kRoundTouchOffSeconds), qw::CallFunc::create([this] { reEnableTouch(); })}));
}

// Each line is fitted from the base size again, so a long statement does not leave the next one
// small. Clearing the dimensions first drops a wrapping box left by an earlier fit. With a street
// of 320 points the lines get 320 - 2 * 10 = 300.
void GameScene::fitStatementLines() {
  const float width = street_->getContentSize().width - 2.0f * kStreetMargin;
  for (qw::Label* line : {line1Label_, line2Label_}) {
    line->setDimensions(0.0f, 0.0f);
    fitLabel(line, line1BaseFont_, kStatementFloorFont, width, 0.0f);
  }
}

// Draws a question, fills the header and the lines, then starts the clock, so the time begins with
// the statement on show. Clearing roundChanging_ lets skips and swipes through again and allows
// the next multiple of five to start a round.
void GameScene::showStatement() {
  DataShared& data = DataShared::getInstance();
  roundChanging_ = false;
  statementNumber_ += 1;
  int i = data.drawQuestion(askedQuestions_);
  std::string header = data.getHeader(i);
  std::string line1 = data.getLine1(i);
  std::string line2 = data.getLine2(i);
  headerLabel_->setString(header);
  fitLabel(headerLabel_, labelBox_->getContentSize().width / 8.0f, kHeaderFloorFont,
           headerLabel_->getDimensions().width, headerLabel_->getDimensions().height);

  const qw::Color3B colour = statementColour(nextRandom());
  const qw::Size streetSize = street_->getContentSize();
  // A first line of "{}" stands for a picture: the label is hidden and the frame named by
  // getImage() takes its place. A missing frame is reported, and the second line and the clock
  // still go ahead.
  if (line1 == "{}") {
    line1Label_->setScale(0.0f);
    line1Label_->setString("");
    std::string frame = data.getImage(i) + ".png";
    qw::Sprite* picture = nullptr;
    if (qw::SpriteFrameCache::getInstance().getSpriteFrameByName(frame))
      picture = qw::Sprite::createWithSpriteFrameName(frame);
    else
      quizway::reportMissingFrame(frame);
    if (picture) {
      picture->setName(kPictureName);
      picture->setPosition(
          {line1Label_->getPositionX(), line2.empty() ? streetSize.height / 1.7f : streetSize.height / 1.3f});
      picture->setScale(0.0f);
      street_->addChild(picture);
      picture->runAction(qw::ScaleTo::create(0.2f, 1.0f));
      questionPicture_ = picture;
    }
  } else {
    line1Label_->setString(line1);
    line1Label_->setScale(0.0f);
    line1Label_->runAction(qw::ScaleTo::create(0.2f, 1.0f));
    line1Label_->setColor(colour);
  }
  line2Label_->setString(line2);
  line2Label_->setScale(0.0f);
  line2Label_->runAction(qw::ScaleTo::create(0.3f, 1.0f));
  line2Label_->setColor(colour);
  // A statement without a first line has its second in the middle of the street. A picture
  // statement keeps the lower place, since its first line is "{}" and not empty.
  line2Label_->setPositionY(line1.empty() ? streetSize.height / 2.0f : streetSize.height / 2.5f);
  fitStatementLines();

  startClock();

  if (data.currentLevel == 1 || data.currentLevel == 11) {
    removeHand();
    auto* pending = qw::Sequence::create(
        {qw::DelayTime::create(kHandDelay), qw::CallFunc::create([this] { tutorialHand(); })});
    pending->setTag(kHandActionTag);
    runAction(pending);
  }
}

void GameScene::removeHand() {
  if (hand_) {
    hand_->removeFromParent();
    hand_.reset();
  }
  // A hand still waiting for its delay has no node yet, so the tagged action has to be stopped as
  // well; otherwise it would appear later, after the removal.
  stopActionByTag(kHandActionTag);
}

void GameScene::judge(bool saidRight) {
  DataShared& data = DataShared::getInstance();
  if (gameEnded_) return;
  // Settled before reloadData(), which may draw another question for the answer to be compared
  // with.
  bool correct = data.getAnswer(data.questionIndex) == saidRight;
  showJudgementMark(correct);
  if (correct) {
    qw::SettingsStore& settings = store();
    settings.setIntegerForKey(progress::kCorrectCounter,
                              settings.getIntegerForKey(progress::kCorrectCounter) + 1);
    // reloadData() runs before the count goes up, so its checks see the count without this answer.
    // With a target of 10 the tenth right answer still brings a statement and the label reads
    // 10/10; the next right answer finds 10 and wins. The count is then 11, which is why the label
    // is capped at the target. In the same way it is the sixth right answer that starts a round
    // change.
    reloadData();
    data.correctCount += 1;
    progressLabel_->setString(progressText(std::min(data.correctCount, data.targetScore), data.targetScore));
    if (character_) {
      character_->setAnimation(0, saidRight ? "yes" : "no", false);
      character_->addAnimation(0, "dance 1", true);
    }
    if (data.language == DataShared::kTurkish) {
      playEffect(saidRight ? formatInt("sounds/Evet%i.wav", static_cast<int>(nextRandom() % 3) + 1)
                           : formatInt("sounds/hayir%i.wav", static_cast<int>(nextRandom() % 4) + 1));
    } else {
      playEffect(saidRight ? "sounds/yesA.wav" : "sounds/no.wav");
    }
    touchDisabled_ = true;
    runAction(qw::Sequence::create(
        {qw::DelayTime::create(kTouchPauseSeconds), qw::CallFunc::create([this] { reEnableTouch(); })}));
  } else {
    // Stopped so that the clock cannot run out during the pause. With the tagged action gone,
    // gameOver() does not count this ending as a timeout either.
    snake_->stopAllActions();
    touchDisabled_ = true;
    runAction(qw::Sequence::create(
        {qw::DelayTime::create(kTouchPauseSeconds), qw::CallFunc::create([this] { gameOver(); })}));
  }
}

void GameScene::showJudgementMark(bool correct) {
  // On the street over the answer count, not over the lines: the next
  // statement is already there and its clock is running.
  quizway::JudgementMark::show(
      street_, progressLabel_->getPosition(),
      correct ? quizway::JudgementMark::Kind::Tick : quizway::JudgementMark::Kind::Cross);
}

void GameScene::okFunction() { judge(true); }
void GameScene::noFunction() { judge(false); }

void GameScene::skipFunction() {
  // The state is tested before usePowerUp(), so that a skip refused here is not taken from the
  // stock.
  if (roundChanging_ || gameEnded_) return;
  if (!progress::usePowerUp(store(), progress::kSkip, progress::kSkipCounter)) return;
  updatePowerUpTitle(skipButton_, progress::kSkip, 1.2f);
  // reloadData() reads this flag twice: to leave the remaining time unbanked and to start a new
  // round.
  skipped_ = true;
  reloadData();
}

void GameScene::freezeFunction() {
  if ((frozen_ && roundChanging_) || gameEnded_) return;
  if (!progress::usePowerUp(store(), progress::kFreeze, progress::kFreezeCounter)) return;
  frozen_ = true;
  updatePowerUpTitle(freezeButton_, progress::kFreeze, 8.0f);
  // The time left must be read before stopClock() removes the action it comes from. With 10 s left
  // the frozen clock takes 3 * 10 = 30 s to the same end point; a second freeze of the statement
  // gives 3 * 2 = 6 s.
  float left = kFreezeFallbackLeft;
  if (snake_->getActionByTag(kClockActionTag)) left = clockLeft();
  stopClock();
  // No tag: a frozen statement banks nothing, and a second freeze of it
  // starts again from the fallback.
  snake_->runAction(
      qw::Sequence::create({qw::MoveTo::create(kFreezeSlowdown * left, {snakeEndX_, snake_->getPositionY()}),
                            qw::CallFunc::create([this] { gameOver(); })}));
}

void GameScene::gameOver() {
  if (gameEnded_) return;
  DataShared& data = DataShared::getInstance();
  // A continue is offered with six or more right answers, and once per statement; reloadData()
  // resets the mark. After an offer, another gameOver() call for the same statement goes on to the
  // ending below.
  if (offeredThisStatement_ == 0 && data.correctCount > 5) {
    continueOffers_ += 1;
    offeredThisStatement_ = 1;
    DeathTimer::open(this, this, continueOffers_);
    return;
  }
  gameEnded_ = true;
  touchDisabled_ = true;
  playEffect(data.levelWon ? "sounds/win.wav" : "sounds/lose.wav");
  quizway::SDKShared::getInstance()->takeScreenshot();
  // Still held and finished only when the clock's own arrival called us: a
  // run-out that ends the play with no offer in between.
  qw::Action* clock = snake_->getActionByTag(kClockActionTag);
  if (clock && clock->isDone()) data.endedByTimeout = true;
  runAction(qw::Sequence::create(
      {qw::DelayTime::create(kTouchPauseSeconds), qw::CallFunc::create([this] { goToResult(); })}));
}

// The next screen is built a moment after the request, under the fade's full
// cover, from what the play left: nothing of the play may move meanwhile (the
// clock running out, a continue offer, its sounds and screenshot).
void GameScene::freezePlay() {
  // This flag turns away reloadData(), judge(), gameOver() and both power-ups, so a delayed call
  // to one of them changes nothing any more.
  gameEnded_ = true;
  touchDisabled_ = true;
  if (snake_) stopClock();
}

void GameScene::goToResult() {
  freezePlay();
  quizway::changeScene(&Result::createScene, Result::kLevelFile);
}

void GameScene::goMainMenu() {
  freezePlay();
  quizway::changeScene(&quizway::MapScene::createScene, quizway::MapScene::kLevelFile);
}

void GameScene::tutorialHand() {
  DataShared& data = DataShared::getInstance();
  if (hand_) {
    hand_->removeFromParent();
    hand_.reset();
  }
  const char* frame = "HandT";
  if (!qw::SpriteFrameCache::getInstance().getSpriteFrameByName(frame)) {
    quizway::reportMissingFrame(frame);
    return;
  }
  qw::Sprite* hand = qw::Sprite::createWithSpriteFrameName(frame);
  if (!hand) return;
  hand->setName(kHandName);
  // The hand goes to the button that answers the current question. That button lives in the game
  // world's layer and the hand in the UI layer, so the place is converted through world space;
  // without the button it falls back to (0, 0).
  qw::Node* target = data.getAnswer(data.questionIndex) ? rightButton_ : wrongButton_;
  qw::Vec2 place =
      target ? ui_->convertToNodeSpace(target->getParent()->convertToWorldSpace(target->getPosition()))
             : qw::Vec2{};
  hand->setPosition(place);
  hand->setScale(0.0f);
  ui_->addChild(hand, kHandZ);
  hand->runAction(qw::ScaleTo::create(0.2f, 1.5f));
  hand->runAction(qw::RepeatForever::create(
      qw::Sequence::create({qw::SkewTo::create(0.3f, -10.0f, 1.0f), qw::SkewTo::create(0.3f, 10.0f, 1.0f)})));
  hand_ = hand;
}

bool GameScene::onTouchBegan(qw::Touch* touch) {
  touchStart_ = touch->getLocation();
  if (trail_) {
    // Without the reset the trail would draw a line from the end of the last stroke to the new
    // touch.
    trail_->reset();
    trail_->tintWithColor(kWhite);
    trail_->setPosition(touchStart_);
  }
  playEffect("sounds/swp.wav");
  return true;
}

void GameScene::onTouchMoved(qw::Touch* touch) {
  qw::Vec2 at = touch->getLocation();
  if (!trail_) return;
  trail_->setPosition(at);
  // Vertical distance is tested first, so a slanted stroke takes the colour of a skip or a freeze,
  // which is also how onTouchEnded() reads it.
  if (at.y > touchStart_.y + kSwipeDistance)
    trail_->tintWithColor(kTrailUp);
  else if (at.y < touchStart_.y - kSwipeDistance)
    trail_->tintWithColor(kTrailDown);
  else if (at.x < touchStart_.x + 40.0f)
    trail_->tintWithColor(kTrailLeft);
  else if (at.x > touchStart_.x + 40.0f)
    trail_->tintWithColor(kTrailRight);
}

void GameScene::onTouchEnded(qw::Touch* touch) {
  // Swipes do not pass through soundsButton(), so the block is tested here again. The release
  // point is compared with the start: up by more than kSwipeDistance skips, down by more freezes,
  // and a sideways stroke does nothing.
  if (touchDisabled_ || roundChanging_) return;
  qw::Vec2 end = touch->getLocation();
  if (end.y > touchStart_.y + kSwipeDistance)
    skipFunction();
  else if (end.y < touchStart_.y - kSwipeDistance)
    freezeFunction();
}

void GameScene::onEnter() { LHScene::onEnter(); }

void GameScene::onExit() { LHScene::onExit(); }
