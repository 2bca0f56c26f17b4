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
constexpr float kCaptionFloorFont = 8.0f;
constexpr int kPanelZ = 3;
constexpr int kDimZ = 2;
constexpr int kCountdownZ = 2;
constexpr uint8_t kDimOpacity = 166;
constexpr uint8_t kNoGemsOpacity = 100;
const qw::Color3B kDimColour{99, 152, 254};

qw::SettingsStore& store() { return *qw::SettingsStore::getInstance(); }
}  // namespace

// The common overlay steps: dim layer, asset, swallowing listener, closing.
struct DeathTimer::Overlay {
  qw::WeakPtr<LHScene> host;
  qw::RefPtr<qw::LayerColor> dim;
  qw::RefPtr<LHAsset> asset;
  qw::RefPtr<qw::EventListenerTouchOneByOne> listener;
  bool closing = false;
};

int DeathTimer::priceFor(int offerNumber) {
  // 2^31 would overflow; no play gets near that many offers.
  return 1 << std::min(std::max(offerNumber, 1), 30);
}

DeathTimer::~DeathTimer() = default;

bool DeathTimer::isClosing() const { return overlay_ && overlay_->closing; }
qw::Node* DeathTimer::getAsset() const { return overlay_ ? overlay_->asset.get() : nullptr; }

DeathTimer* DeathTimer::open(LHScene* hostScene, DeathTimerHost* game, int offerNumber) {
  if (!hostScene || !game) return nullptr;
  std::shared_ptr<DeathTimer> panel(new DeathTimer());
  panel->self_ = panel;
  if (!panel->build(hostScene, game, offerNumber)) return nullptr;
  // The listener keeps the panel alive until endChild removes it.
  panel->overlay_->listener->onTouchBegan = [panel](qw::Touch* touch) {
    panel->handleNodesAtLocation(touch->getLocation());
    return true;
  };
  return panel.get();
}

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

bool DeathTimer::build(LHScene* hostScene, DeathTimerHost* game, int offerNumber) {
  qw::Node* ui = hostScene->getUINode();
  if (!ui) return false;
  const qw::Size size = qw::Director::getInstance().getVisibleSize();
  overlay_ = std::make_unique<Overlay>();
  overlay_->host = hostScene;
  game_ = game;
  gameAlive_ = qw::WeakPtr<qw::Ref>(hostScene);

  overlay_->dim =
      qw::LayerColor::create({kDimColour.r, kDimColour.g, kDimColour.b, 0}, size.width, size.height);
  overlay_->dim->runAction(qw::FadeTo::create(1.0f, kDimOpacity));
  ui->addChild(overlay_->dim.get(), kDimZ);

  overlay_->asset = LHAsset::createWithName(kAssetName, kAssetFile, ui);
  if (!overlay_->asset) return false;
  if (!overlay_->asset->getParent()) ui->addChild(overlay_->asset.get());
  overlay_->asset->setLocalZOrder(kPanelZ);
  overlay_->asset->setPosition({size.width / 2.0f, size.height / 2.0f});

  overlay_->listener = qw::EventListenerTouchOneByOne::create();
  overlay_->listener->setSwallowTouches(true);
  qw::Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(
      overlay_->listener.get(), overlay_->asset.get());

  // 1: the banner pops in.
  qw::Node* banner = overlay_->asset->getChildByName(kBanner);
  if (!banner) {
    qw::log("DeathTimer: %s has no \"%s\"", kAssetFile, kBanner);
  } else {
    banner->setScale(0.0f);
    banner->runAction(
        qw::EaseElasticOut::create(qw::ScaleTo::create(kBannerSeconds, kBannerScale), kElasticPeriod));
  }

  // 2-4: the two ways to continue.
  int gems = store().getIntegerForKey(progress::kGems);
  LHNodeProtocol* scene = hostScene;
  if (qw::Node* video = scene->getChildNodeWithName(kVideoButton)) {
    addCaption(video, "watchVideo");
    if (offerNumber > kMaxVideoOffer) video->removeFromParent();
  }
  price_ = priceFor(offerNumber);
  if (qw::Node* pay = scene->getChildNodeWithName(kPayButton)) {
    addCaption(pay, "payGem");
    const qw::Size s = pay->getContentSize();
    char text[32];
    std::snprintf(text, sizeof text, "%i -", price_);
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
  qw::Sprite* ring = frame ? qw::Sprite::createWithSpriteFrame(frame) : qw::Sprite::create();
  countdown_ = qw::ProgressTimer::create(ring);
  countdown_->setType(qw::ProgressTimer::Type::Radial);
  countdown_->setMidpoint({0.5f, 0.5f});
  countdown_->setBarChangeRate({1.0f, 1.0f});
  countdown_->setScale(0.7f);
  countdown_->setPercentage(100.0f);
  countdown_->setName("countdown");
  qw::Node* parent = holder ? holder : overlay_->asset.get();
  const qw::Size hs = parent->getContentSize();
  countdown_->setPosition({hs.width / 2.0f, hs.height / 2.0f});
  parent->addChild(countdown_, kCountdownZ);
  remaining_ = 100.0f;
  // The countdown node lives in the asset's tree, so this pointer dies with it.
  std::weak_ptr<DeathTimer> self = self_;
  countdown_->runAction(qw::RepeatForever::create(
      qw::Sequence::create({qw::DelayTime::create(0.0f), qw::CallFunc::create([self] {
                              if (auto panel = self.lock()) panel->countdownScheduler();
                            })})));
  return true;
}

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
  LHScene* host = overlay_->host.get();
  if (!host) return;
  qw::WeakPtr<qw::Ref> alive = gameAlive_;
  DeathTimerHost* game = game_;
  host->runAction(
      qw::Sequence::create({qw::DelayTime::create(kGameOverDelay), qw::CallFunc::create([alive, game] {
                              if (!alive.expired()) game->gameOver();
                            })}));
}

bool DeathTimer::isButton(qw::Vec2 point, const char* name) {
  LHScene* host = overlay_->host.get();
  if (!host) return false;
  qw::Node* button = static_cast<LHNodeProtocol*>(host)->getChildNodeWithName(name);
  if (!button || !button->getParent()) return false;
  if (!button->getBoundingBox().containsPoint(point)) return false;
  button->runAction(qw::Sequence::create(
      {qw::TintTo::create(0.1f, {150, 150, 150}), qw::TintTo::create(0.3f, {255, 255, 255})}));
  return true;
}

void DeathTimer::handleNodesAtLocation(qw::Vec2 location) {
  if (overlay_->closing || finished_) return;
  qw::Node* banner = overlay_->asset->getChildByName(kBanner);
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
  game_->setSkipped(true);
  game_->reloadData();
}

void DeathTimer::closeLayer() {
  if (overlay_->closing) return;
  overlay_->closing = true;
  const qw::Size size = qw::Director::getInstance().getVisibleSize();
  for (qw::Node* child : overlay_->asset->getChildren()) {
    float x = (qw::Random::shared().next() & 1u) == 0 ? 2.0f * size.width : -size.width;
    child->runAction(
        qw::EaseBackIn::create(qw::MoveTo::create(kExitSlideSeconds, {x, child->getPositionY()})));
  }
  overlay_->dim->runAction(qw::FadeTo::create(1.0f, 0));
  LHScene* host = overlay_->host.get();
  if (!host) return;
  // The scene carries the removal, so it outlives the panel's own nodes; the
  // listener holds the panel until then.
  std::weak_ptr<DeathTimer> self = self_;
  host->runAction(qw::Sequence::create({qw::DelayTime::create(kGameOverDelay), qw::CallFunc::create([self] {
                                          if (auto panel = self.lock()) panel->endChild();
                                        })}));
}

void DeathTimer::endChild() {
  // The listener's handler holds the last reference to this panel: it is
  // released when this function returns, and nothing touches the panel after.
  auto handler = std::move(overlay_->listener->onTouchBegan);
  overlay_->listener->onTouchBegan = nullptr;
  overlay_->dim->removeFromParentAndCleanup(true);
  overlay_->asset->removeFromParentAndCleanup(true);
  qw::Director::getInstance().getEventDispatcher()->removeEventListenersForTarget(overlay_->asset.get());
}
