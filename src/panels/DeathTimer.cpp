/*
 * Runs the timed offer to continue a lost play, from building the panel to the single outcome
 * handed back to the game. open() sets the panel's link to itself, build() fills the asset and
 * starts a countdown that steps once a frame, and the overlay then passes touches to
 * handleNodesAtLocation(). Paying, promising a video and running out of time compete for
 * finished_: the first to happen sets it, stops the countdown and shuts out the others. Continuing
 * reloads the game at once, while running out schedules gameOver() on the host scene.
 */
#include "panels/DeathTimer.h"

#include <cstdio>
#include <string>

#include "data/DataShared.h"
#include "data/ProgressKeys.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "levelkit/LHAsset.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUINode.h"
#include "panels/ContentGuards.h"
#include "panels/DeathTimerHost.h"
#include "panels/LabelFit.h"

using quizway::DataShared;
namespace progress = quizway::progress;

namespace {
constexpr const char* kAssetName = "DeathTimer";
constexpr const char* kAssetFile = "DeathTimer.lhasset";
constexpr const char* kBanner = "BannerMes";
constexpr const char* kVideoButton = "watchVideo";
constexpr const char* kPayButton = "PayGems";
constexpr const char* kCountdownHolder = "loadingParent";
constexpr const char* kCountdownFrame = "setting-24.png";
constexpr float kBannerScale = 0.6f;
constexpr float kBannerSeconds = 1.0f;
constexpr float kElasticPeriod = 0.8f;
constexpr float kExitSlideSeconds = 0.1f;
// In points: fitLabel shrinks a caption no further than this and then wraps it.
constexpr float kCaptionFloorFont = 8.0f;
constexpr int kPanelZ = 3;
constexpr int kDimZ = 2;
constexpr int kCountdownZ = 2;
constexpr uint8_t kDimOpacity = 166;
constexpr uint8_t kNoGemsOpacity = 100;
const qw::Color3B kDimColour{99, 152, 254};

qw::SettingsStore& store() { return *qw::SettingsStore::getInstance(); }
}  // namespace

quizway::OverlayStyle DeathTimer::style() {
  quizway::OverlayStyle style;
  style.assetName = kAssetName;
  style.assetFile = kAssetFile;
  style.heightDivisor = 2.0f;
  style.slideIn = false;  // the banner pops in instead
  style.tagged = false;
  style.exitSlideSeconds = kExitSlideSeconds;
  style.enterSound = false;
  style.pressSound = false;
  // Matches build(), which also looks up both buttons from the host scene and not under the
  // banner.
  style.buttonLookup = quizway::OverlayStyle::ButtonLookup::WholeScene;
  style.enterButton = kPayButton;
  return style;
}

// Doubles with each offer: the first costs 2, the second 4, the third 8. Numbers below 1 are
// priced as 1, and those above 30 as 30.
int DeathTimer::priceFor(int offerNumber) {
  // 2^31 would overflow; no play gets near that many offers.
  return 1 << std::min(std::max(offerNumber, 1), 30);
}

// The game is held as a plain pointer, so its lifetime is watched through the host scene. That
// works only while both arguments are the same object.
DeathTimer::DeathTimer(LHScene* hostScene, DeathTimerHost* game)
    : overlay_(hostScene, style()), game_(game), gameAlive_(qw::WeakPtr<qw::Ref>(hostScene)) {}

qw::Node* DeathTimer::getAsset() const { return overlay_.getAsset(); }

DeathTimer* DeathTimer::open(LHScene* hostScene, DeathTimerHost* game, int offerNumber) {
  if (!hostScene || !game) return nullptr;
  std::shared_ptr<DeathTimer> panel(new DeathTimer(hostScene, game));
  if (!panel->overlay_.isOpen()) return nullptr;
  // Must come before build(), which copies this link into the countdown's callback; with an empty
  // link each step would do nothing.
  panel->self_ = panel;
  if (!panel->build(offerNumber)) {
    panel->overlay_.abandon();
    return nullptr;
  }
  DeathTimer* raw = panel.get();
  panel->overlay_.start(
      panel, {[raw](qw::Vec2 at) { raw->handleNodesAtLocation(at); }, {}, [raw] { raw->endChild(); }});
  return raw;
}

// The caption sits right of the middle, and its width is limited by the nearer edge. On a button
// 150 wide the centre is at 100, which leaves 50 to the right and gives a box of 2 x 50 x 0.92 =
// 92.
void DeathTimer::addCaption(qw::Node* button, const char* textKey) {
  DataShared& data = DataShared::getInstance();
  const qw::Size s = button->getContentSize();
  qw::Label* label =
      qw::Label::createWithSystemFont(data.getTextName(textKey), data.fontName, s.height / 3.5f);
  label->setPosition({s.width / 1.5f, s.height / 2.0f});
  label->setName(std::string(textKey) + "Label");
  button->addChild(label);
  // From the caption's centre to the button's right edge, both ways.
  quizway::fitLabel(label, s.height / 3.5f, kCaptionFloorFont, 2.0f * (s.width - s.width / 1.5f) * 0.92f,
                    s.height * 0.9f);
}

// Only a missing banner makes this fail, and it is checked before anything is added. A missing
// button, holder or picture is skipped or replaced, and the offer still runs.
bool DeathTimer::build(int offerNumber) {
  LHScene* hostScene = overlay_.getHost();
  qw::Node* banner = overlay_.findDirectChild(kBanner);
  if (!banner) {
    qw::log("DeathTimer: %s has no \"%s\"", kAssetFile, kBanner);
    return false;
  }
  // 1: the banner pops in.
  banner->setScale(0.0f);
  banner->runAction(
      qw::EaseElasticOut::create(qw::ScaleTo::create(kBannerSeconds, kBannerScale), kElasticPeriod));

  // 2-4: the two ways to continue.
  int gems = store().getIntegerForKey(progress::kGems);
  LHNodeProtocol* scene = hostScene;
  if (qw::Node* video = scene->getChildNodeWithName(kVideoButton)) {
    addCaption(video, "watchVideo");
    // Offers 1 and 2 keep the button; the third is the first without it.
    if (offerNumber > kMaxVideoOffer) video->removeFromParent();
  }
  price_ = priceFor(offerNumber);
  if (qw::Node* pay = scene->getChildNodeWithName(kPayButton)) {
    addCaption(pay, "payGem");
    const qw::Size s = pay->getContentSize();
    char text[32];
    // A cost as the gem shop writes it: the minus before the number (a
    // trailing one read "2 -" in every language).
    std::snprintf(text, sizeof text, "-%i", price_);
    qw::Label* price =
        qw::Label::createWithSystemFont(text, DataShared::getInstance().fontName, s.height / 3.0f);
    price->setName("priceLabel");
    price->setPosition({s.width / 5.0f, s.height / 2.0f});
    pay->addChild(price);
    if (gems < 1) pay->setOpacity(kNoGemsOpacity);
  }

  // 5: the countdown, one step a frame.
  qw::Node* holder = scene->getChildNodeWithName(kCountdownHolder);
  qw::SpriteFrame* frame = qw::SpriteFrameCache::getInstance().getSpriteFrameByName(kCountdownFrame);
  if (!frame) quizway::reportMissingFrame(kCountdownFrame);
  // An empty sprite stands in for a missing picture, because the countdown node must exist: its
  // action is what drives the offer to its end.
  qw::Sprite* ring = frame ? qw::Sprite::createWithSpriteFrame(frame) : qw::Sprite::create();
  countdown_ = qw::ProgressTimer::create(ring);
  countdown_->setType(qw::ProgressTimer::Type::Radial);
  countdown_->setMidpoint({0.5f, 0.5f});
  countdown_->setBarChangeRate({1.0f, 1.0f});
  countdown_->setScale(0.7f);
  countdown_->setPercentage(100.0f);
  countdown_->setName("countdown");
  qw::Node* parent = holder ? holder : banner;
  const qw::Size hs = parent->getContentSize();
  countdown_->setPosition({hs.width / 2.0f, hs.height / 2.0f});
  parent->addChild(countdown_, kCountdownZ);
  remaining_ = 100.0f;
  // The countdown node lives in the asset's tree, so this pointer dies with it.
  std::weak_ptr<DeathTimer> self = self_;
  // The callback holds the panel weakly, so the action does not keep it alive, and a step arriving
  // after the panel has gone does nothing.
  countdown_->runAction(qw::RepeatForever::create(
      qw::Sequence::create({qw::DelayTime::create(0.0f), qw::CallFunc::create([self] {
                              if (auto panel = self.lock()) panel->countdownScheduler();
                            })})));
  return true;
}

// One step takes 0.8 off the remaining percentage, so the ring shows 99.2 after the first. The
// step that reaches zero closes the panel and leads to the end of the play.
void DeathTimer::countdownScheduler() {
  if (finished_) return;
  remaining_ -= kStepPercent;
  if (remaining_ > 0.0f) {
    countdown_->setPercentage(remaining_);
    return;
  }
  remaining_ = 0.0f;
  finished_ = true;
  countdown_->setPercentage(0.0f);
  countdown_->stopAllActions();
  closeLayer();
  LHScene* host = overlay_.getHost();
  if (!host) return;
  qw::WeakPtr<qw::Ref> alive = gameAlive_;
  DeathTimerHost* game = game_;
  // Runs on the host because the panel is already closing. The callback copies the game pointer
  // and its weak link and never touches the panel, which may be gone after 1.3 seconds.
  host->runAction(
      qw::Sequence::create({qw::DelayTime::create(kGameOverDelay), qw::CallFunc::create([alive, game] {
                              if (!alive.expired()) game->gameOver();
                            })}));
}

bool DeathTimer::isButton(qw::Vec2 point, const char* name) {
  return overlay_.isButton(point, name, nullptr);
}

// Setting finished_ before anything is stored keeps a second touch from paying twice while the
// panel closes. With 10 gems at the third offer, paying 8 leaves 2.
void DeathTimer::handleNodesAtLocation(qw::Vec2 location) {
  if (overlay_.isClosing() || finished_) return;
  qw::Node* banner = overlay_.findDirectChild(kBanner);
  if (!banner) return;
  qw::Vec2 local = banner->convertToNodeSpace(location);
  qw::SettingsStore& settings = store();
  int gems = settings.getIntegerForKey(progress::kGems);
  if (gems >= price_ && isButton(local, kPayButton)) {
    finished_ = true;
    countdown_->stopAllActions();
    settings.setIntegerForKey(progress::kGems, gems - price_);
    playAgain();
  } else if (isButton(local, kVideoButton)) {
    // Returns with finished_ still unset, so the countdown goes on and the player can still pay.
    if (settings.getBoolForKey(progress::kForceToWatchVideo)) return;  // one video owed at a time
    finished_ = true;
    countdown_->stopAllActions();
    settings.setBoolForKey(progress::kForceToWatchVideo, true);
    playAgain();
  }
}

void DeathTimer::playAgain() {
  closeLayer();
  if (gameAlive_.expired()) return;
  // The flag goes first, since reloadData() depends on it to start a new round.
  game_->setSkipped(true);
  game_->reloadData();
}

void DeathTimer::closeLayer() { overlay_.closeLayer(); }

void DeathTimer::endChild() { overlay_.endChild(); }
