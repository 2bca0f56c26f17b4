#include "panels/OverlayPanel.h"

#include <algorithm>
#include <utility>

#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "levelkit/LHUINode.h"

namespace quizway {

namespace {

constexpr float kSlideBaseSeconds = 0.2f;
constexpr qw::Color3B kPressTint{150, 150, 150};
constexpr float kPressTintSeconds = 0.1f;
constexpr float kPressTintBackSeconds = 0.3f;

std::function<uint32_t()>& randomSource() {
  static std::function<uint32_t()> source;
  return source;
}

// Off-screen to the left, or to the right when the draw's lowest bit is 0.
float sideX(uint32_t r, float width) { return (r & 1u) == 0 ? 2.0f * width : -width; }

// Holds a panel object until the end of the frame, so that removing its
// listener (which may hold the last reference) never frees the panel while one
// of its own functions is still running.
class DeferredRelease : public qw::Ref {
 public:
  explicit DeferredRelease(std::shared_ptr<void> held) : held_(std::move(held)) {}

 private:
  std::shared_ptr<void> held_;
};

void runPressTint(qw::Node* node) {
  node->runAction(qw::Sequence::create({qw::TintTo::create(kPressTintSeconds, kPressTint),
                                        qw::TintTo::create(kPressTintBackSeconds, qw::Color3B::WHITE)}));
}

}  // namespace

uint32_t OverlayPanel::draw() {
  if (randomSource()) return randomSource()();
  return qw::Random::shared().next();
}

void OverlayPanel::setRandomSource(std::function<uint32_t()> source) { randomSource() = std::move(source); }

qw::Rect OverlayPanel::keepClearOf(const qw::Rect& box, const qw::Rect& obstacle, float gap, qw::Size floor) {
  const float minX = obstacle.getMinX() - gap;
  const float maxX = obstacle.getMaxX() + gap;
  const float minY = obstacle.getMinY() - gap;
  const float maxY = obstacle.getMaxY() + gap;
  if (maxX <= box.getMinX() || minX >= box.getMaxX() || maxY <= box.getMinY() || minY >= box.getMaxY())
    return box;
  // Centred text narrows about its centre; top-aligned text gives up only its
  // bottom, so a short text stays where it was.
  const float centreX = box.getMidX();
  float halfWidth = 0.0f;
  if (maxX <= centreX) halfWidth = box.getMaxX() - centreX - std::max(0.0f, maxX - box.getMinX());
  if (minX >= centreX) halfWidth = centreX - box.getMinX() - std::max(0.0f, box.getMaxX() - minX);
  const qw::Rect cuts[] = {
      {centreX - halfWidth, box.getMinY(), 2.0f * halfWidth, box.size.height},  // narrower
      {box.getMinX(), maxY, box.size.width, box.getMaxY() - maxY},              // the part above it
  };
  qw::Rect best = box;
  float bestArea = -1.0f;
  for (const qw::Rect& cut : cuts) {
    if (cut.size.width < floor.width || cut.size.height < floor.height) continue;
    const float area = cut.size.width * cut.size.height;
    if (area > bestArea) {
      bestArea = area;
      best = cut;
    }
  }
  return best;
}

OverlayPanel::OverlayPanel(LHScene* host, OverlayStyle style) : style_(std::move(style)) {
  if (!host) return;
  qw::Node* ui = host->getUINode();
  if (!ui) ui = host;  // a screen without a UI layer still shows the panel on top
  const qw::Size visible = qw::Director::getInstance().getVisibleSize();

  qw::LayerColor* dim = qw::LayerColor::create(qw::Color4B{kDimColor.r, kDimColor.g, kDimColor.b, 0},
                                               visible.width, visible.height);
  dim->runAction(qw::FadeTo::create(kDimFadeSeconds, kDimOpacity));
  dim->setName(kDimLayerName);
  ui->addChild(dim, kDimZOrder);
  dim_ = dim;
  closing_ = false;
  host_ = host;
  uiNode_ = ui;

  LHAsset* asset = LHAsset::createWithName(style_.assetName, style_.assetFile, ui);
  // The kit answers an empty, unattached node for a file it cannot read.
  if (!asset || asset->getParent() != ui) {
    qw::log("\nERROR: Could not load asset file %s for the panel %s.\n", style_.assetFile.c_str(),
            style_.assetName.c_str());
    removeNodes();
    return;
  }
  asset_ = asset;
  if (style_.slideIn) slideChildrenIn(visible.width);
  if (style_.tagged) asset->setTag(kPanelTag);
  asset->setLocalZOrder(kAssetZOrder);
  asset->setPosition(visible.width / 2.0f, visible.height / style_.heightDivisor);
  open_ = true;
}

OverlayPanel::~OverlayPanel() = default;

bool OverlayPanel::isShownOver(LHScene* host) {
  if (!host) return false;
  qw::Node* ui = host->getUINode();
  return (ui ? ui : host)->getChildByName(kDimLayerName) != nullptr;
}

void OverlayPanel::slideChildrenIn(float width) {
  LHAsset* asset = asset_.get();
  // A copy: the list is re-sorted when children move.
  const std::vector<qw::Node*> children = asset->getChildren();
  for (qw::Node* child : children) {
    const qw::Vec2 designed = child->getPosition();
    child->setPosition(sideX(draw(), width), designed.y);
    // Whole seconds first, so the slide lasts 0.2 s or 1.2 s.
    const uint32_t r = draw();
    const float seconds = kSlideBaseSeconds + static_cast<float>((r % 10u) / 5u);
    child->runAction(qw::Sequence::create(
        {qw::DelayTime::create(0.0f), qw::EaseBackOut::create(qw::MoveTo::create(seconds, designed))}));
  }
}

void OverlayPanel::start(std::shared_ptr<void> owner, Hooks hooks) {
  LHAsset* asset = asset_.get();
  if (!open_ || started_ || !asset) return;
  started_ = true;
  hooks_ = std::move(hooks);
  owner_ = owner;

  qw::EventListenerTouchOneByOne* listener = qw::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // The listener holds the panel: it is dropped by endChild, or with the asset.
  listener->onTouchBegan = [this, owner](qw::Touch* touch) {
    if (hooks_.touchDown) hooks_.touchDown(touch->getLocation());
    return true;
  };
  listener->onTouchEnded = [](qw::Touch*) {};
  qw::EventDispatcher* dispatcher = qw::Director::getInstance().getEventDispatcher();
  dispatcher->addEventListenerWithSceneGraphPriority(listener, asset);

  if (!style_.enterButton.empty()) {
    // Enter goes through the same hit test as a finger on the button's centre,
    // so the panel's own rules (price, closing) decide as they do for a touch.
    qw::EventListenerKeyboard* keys = qw::EventListenerKeyboard::create();
    std::weak_ptr<void> weak = owner;
    keys->onKeyReleased = [this, weak](qw::KeyCode key) {
      if (key != qw::KeyCode::Enter || closing_ || !weak.lock() || !hooks_.touchDown) return;
      qw::Node* button = findInAsset(style_.enterButton);
      if (!button || !button->getParent()) return;
      const qw::Rect box = button->getBoundingBox();
      hooks_.touchDown(button->getParent()->convertToWorldSpace(
          {box.origin.x + box.size.width / 2.0f, box.origin.y + box.size.height / 2.0f}));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, asset);
  }

  if (style_.enterSound) {
    std::weak_ptr<void> weak = owner;
    asset->runAction(
        qw::Sequence::create({qw::DelayTime::create(kEnterSoundDelay), qw::CallFunc::create([this, weak] {
                                if (weak.lock() && hooks_.enterSound) hooks_.enterSound();
                              })}));
  }
}

void OverlayPanel::abandon() {
  removeNodes();
  open_ = false;
}

bool OverlayPanel::isButton(qw::Vec2 point, const std::string& name, qw::Node* parent) {
  qw::Node* button = nullptr;
  if (style_.buttonLookup == OverlayStyle::ButtonLookup::ChildrenOfParent) {
    button = parent ? parent->getChildByName(name) : nullptr;
  } else if (LHScene* host = host_.get()) {
    button = host->getChildNodeWithName(name);
  }
  if (!button || !button->getBoundingBox().containsPoint(point)) return false;

  runPressTint(button);
  if (style_.tintButtonChildren) {
    for (qw::Node* child : button->getChildren()) runPressTint(child);
  }
  if (style_.pressSound) qw::AudioEngine::getInstance().playEffect(kPressSound, false, 1.0f, 0.0f, 1.0f);
  return true;
}

void OverlayPanel::closeLayer() {
  if (closing_ || !open_) return;
  closing_ = true;
  const float width = qw::Director::getInstance().getVisibleSize().width;
  if (LHAsset* asset = asset_.get()) {
    const std::vector<qw::Node*> children = asset->getChildren();
    for (qw::Node* child : children) {
      const uint32_t r = draw();
      // The random part is (r mod 10) / 10 in whole seconds: always 0.
      const float seconds = style_.exitSlideSeconds + static_cast<float>((r % 10u) / 10u);
      child->runAction(qw::EaseBackIn::create(
          qw::MoveTo::create(seconds, qw::Vec2{sideX(r, width), child->getPositionY()})));
    }
  }
  if (qw::LayerColor* dim = dim_.get()) dim->runAction(qw::FadeTo::create(kDimFadeSeconds, 0));
  if (LHScene* host = host_.get()) {
    // The pending call holds the panel until it has run.
    std::shared_ptr<void> owner = owner_.lock();
    host->runAction(
        qw::Sequence::create({qw::DelayTime::create(kRemovalDelay), qw::CallFunc::create([this, owner] {
                                if (hooks_.endChild) {
                                  hooks_.endChild();
                                } else {
                                  endChild();
                                }
                              })}));
  }
}

void OverlayPanel::endChild() { removeNodes(); }

void OverlayPanel::removeNodes() {
  if (std::shared_ptr<void> owner = owner_.lock()) (new DeferredRelease(std::move(owner)))->autorelease();
  qw::Node* ui = uiNode_.get();
  if (qw::LayerColor* dim = dim_.get()) {
    if (ui && dim->getParent() == ui) {
      ui->removeChild(dim, true);
    } else {
      dim->removeFromParentAndCleanup(true);
    }
  }
  if (qw::RefPtr<LHAsset> asset = asset_.get()) {
    asset->removeFromParentAndCleanup(true);
    // The asset's own listener only: its children's are theirs.
    qw::Director::getInstance().getEventDispatcher()->removeEventListenersForTarget(asset.get(), false);
  }
  dim_.reset();
  asset_.reset();
}

qw::Node* OverlayPanel::findInAsset(const std::string& name) const {
  LHAsset* asset = asset_.get();
  return asset ? asset->getChildNodeWithName(name) : nullptr;
}

qw::Node* OverlayPanel::findDirectChild(const std::string& name) const {
  LHAsset* asset = asset_.get();
  return asset ? asset->getChildByName(name) : nullptr;
}

}  // namespace quizway
